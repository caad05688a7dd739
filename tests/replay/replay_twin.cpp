// The twin of a native replay run: another build of the driver, run by its runner.
#include "tests/replay/replay_twin.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_text.h"

namespace fs = std::filesystem;

namespace {

// Text as a Unix program writes it: Windows' C library ends its lines with CR LF.
std::string unixLineEnds(std::string text) {
    std::string::size_type at = 0;
    while ((at = text.find("\r\n", at)) != std::string::npos) {
        text.erase(at, 1);
        ++at;
    }
    return text;
}

// The fields of QUARVIX_TWIN, split at '|'; empty when it is not set.
std::vector<std::string> twinFields() {
    std::vector<std::string> fields;
    const char* value = std::getenv("QUARVIX_TWIN");
    if (value == nullptr) {
        return fields;
    }
    std::stringstream text(value);
    std::string field;
    while (std::getline(text, field, '|')) {
        fields.push_back(field);
    }
    return fields;
}

// Every line but the one naming the library, which differs by design.
std::vector<std::string> logWithoutLibrary(const fs::path& outDir) {
    std::stringstream log(unixLineEnds(fileText(outDir / "replay.log")));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(log, line)) {
        if (line.rfind("library ", 0) != 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::set<std::string> filesStarting(const fs::path& dir, const std::string& prefix) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) {
            names.insert(name);
        }
    }
    return names;
}

// Runs PROGRAM ARG... script.txt out (the fields after the name) in dir.
int runTwin(const std::vector<std::string>& fields, const fs::path& dir) {
    std::vector<std::string> words(fields.begin() + 1, fields.end());
    words.push_back("script.txt");
    words.push_back("out");
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // What the test program has printed but not yet written would be written again by
    // the child, into the log, when it reopens stdout.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.c_str()) != 0 || freopen("out/stdout.txt", "w", stdout) == nullptr ||
            freopen("out/stderr.txt", "w", stderr) == nullptr) {
            _exit(120);
        }
        execvp(argv[0], argv.data());
        _exit(122);
    }
    int status = -1;
    if (child > 0) {
        waitpid(child, &status, 0);
    }
    return status;
}

}  // namespace

std::string twinName() {
    const std::vector<std::string> fields = twinFields();
    return fields.empty() ? "" : fields[0];
}

void compareWithTwin(const ReplayResult& native) {
    const std::vector<std::string> fields = twinFields();
    if (fields.empty()) {
        return;
    }
    ASSERT_GE(fields.size(), 2U) << "QUARVIX_TWIN names no program: "
                                 << std::getenv("QUARVIX_TWIN");
    const std::string twinLabel = fields[0];
    const fs::path dir = native.workDir + "-" + twinLabel;
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
    fs::copy(native.workDir + "/images", dir / "images", fs::copy_options::recursive);
    fs::copy(native.workDir + "/script.txt", dir / "script.txt");
    const int status = runTwin(fields, dir);
    SCOPED_TRACE(twinLabel + " twin in " + dir.string());
    EXPECT_EQ(status, native.waitStatus) << "stderr: " << fileText(dir / "out/stderr.txt");
    EXPECT_EQ(unixLineEnds(fileText(dir / "out/stdout.txt")), native.stdoutText);
    const std::vector<std::string> nativeLog = logWithoutLibrary(native.outDir);
    const std::vector<std::string> twinLog = logWithoutLibrary(dir / "out");
    for (std::size_t i = 0; i < nativeLog.size() && i < twinLog.size(); ++i) {
        if (nativeLog[i] != twinLog[i]) {
            ADD_FAILURE() << "log line " << i << " differs\n  native:  " << nativeLog[i] << "\n  "
                          << twinLabel << ": " << twinLog[i];
            break;
        }
    }
    EXPECT_EQ(twinLog.size(), nativeLog.size());
    // Frames are the display's palette indices, so their bytes must be equal.
    const std::set<std::string> frames = filesStarting(native.outDir, "frame-");
    EXPECT_EQ(filesStarting(dir / "out", "frame-"), frames);
    for (const std::string& name : frames) {
        EXPECT_TRUE(fileText(dir / "out" / name) == fileText(fs::path(native.outDir) / name))
            << name << " differs";
    }
    // Screenshots may be written differently; their decoded pixels must be equal.
    const std::set<std::string> shots = filesStarting(native.outDir, "shot-");
    EXPECT_EQ(filesStarting(dir / "out", "shot-"), shots);
    ReplayResult twin = native;
    twin.outDir = (dir / "out").string();
    for (const std::string& name : shots) {
        long pass = 0;
        int k = 0;
        if (std::sscanf(name.c_str(), "shot-%ld-%d.bmp", &pass, &k) != 2) {
            continue;
        }
        const std::vector<SDL_Color> a = readScreenshot(native, pass, k);
        const std::vector<SDL_Color> b = readScreenshot(twin, pass, k);
        ASSERT_EQ(a.size(), b.size()) << name;
        long differing = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            differing += a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << name << ": pixels differ";
        EXPECT_FALSE(a.empty()) << name << " does not decode";
    }
}
