// Runs the replay driver and reads back its output.
#include "tests/replay/replay_run.h"

#include "tests/replay/replay_twin.h"
#include "tests/support/file_text.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Turns a scenario into the text that parseReplayScript reads: the start, sdlflip and capture
// lines, then one line with a count of 1 per pass. An empty capture set leaves the bare word
// "capture", which the parser accepts as adding nothing.
std::string scriptText(const Scenario& s) {
    std::ostringstream out;
    out << "start " << s.startMs << "\nsdlflip " << s.libraryFlipEvery << "\ncapture";
    for (long pass : s.capture) {
        out << " " << pass;
    }
    out << "\n";
    for (const ScriptPass& p : s.passes) {
        out << "1";
        // sep is the word's opening before the first item and a comma after it, so {"a", "return"}
        // gives " hold=a,return" and an empty list writes nothing at all.
        const char* sep = " hold=";
        for (const std::string& key : p.hold) {
            out << sep << key;
            sep = ",";
        }
        out << " dx=" << p.dx << " dy=" << p.dy << " buttons=" << p.buttons;
        sep = " events=";
        for (const std::string& event : p.events) {
            out << sep << event;
            sep = ",";
        }
        out << "\n";
    }
    return out.str();
}

// Reads four bytes, lowest first: 80 02 00 00 in hex gives 0x280, or 640. Each char goes through
// Uint8 because a signed char of 0x80 or more would otherwise spread its sign over the higher
// bytes. The caller must make sure that at + 3 lies inside b.
Uint32 le32(const std::string& b, std::size_t at) {
    return Uint32(Uint8(b[at])) | Uint32(Uint8(b[at + 1])) << 8 | Uint32(Uint8(b[at + 2])) << 16 |
           Uint32(Uint8(b[at + 3])) << 24;
}

}  // namespace

const char* libraryName(Library library) {
    return library == Library::Classic ? "classic" : "compat";
}

std::vector<ScriptPass> titleThenPlay() {
    std::vector<ScriptPass> passes(3);
    passes[1].hold = {"space"};
    return passes;
}

ReplayResult runReplay(const Scenario& scenario, Library library) {
    ReplayResult result;
    // Runs with a twin keep apart from the plain ones, which may run meanwhile.
    const std::string twin = twinName();
    const std::string scratch = std::string(REPLAY_SCRATCH_DIR) + (twin.empty() ? "" : "-" + twin);
    const std::string dir = scratch + "/" + scenario.name + "-" + libraryName(library);
    // Output left from an earlier run of the same scenario could otherwise be read back as this
    // run's.
    fs::remove_all(dir);
    fs::create_directories(dir + "/out");
    if (scenario.imagesFrom.empty()) {
        writePictures(scenario.pictures, dir);
    } else {
        fs::copy(scenario.imagesFrom, dir + "/images", fs::copy_options::recursive);
    }
    // Removal comes after the pictures are in place, whichever way they got there. A name that
    // isn't there is no error for fs::remove.
    for (const std::string& file : scenario.missing) {
        fs::remove(dir + "/images/" + file);
    }
    {
        // The stream closes at the end of this block, before the fork, so the driver finds the
        // whole script on disk.
        std::ofstream script(dir + "/script.txt");
        script << scriptText(scenario);
    }
    result.workDir = dir;
    result.outDir = dir + "/out";

    // What the test program has printed but not yet written would be written again by
    // the child, into the log, when it reopens stdout.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        // The test program has one thread, so the child may use the C library until exec.
        if (chdir(dir.c_str()) != 0) {
            // _exit skips the exit handlers and buffers copied from the test program. The codes
            // tell the failed step apart in waitStatus: 120 for the directory, 121 for the output
            // files, 122 for starting the program.
            _exit(120);
        }
        // These paths are opened after the chdir, so the scratch directory has to be an absolute
        // path.
        const std::string out = dir + "/out/stdout.txt";
        const std::string err = dir + "/out/stderr.txt";
        if (freopen(out.c_str(), "w", stdout) == nullptr ||
            freopen(err.c_str(), "w", stderr) == nullptr) {
            _exit(121);
        }
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The dynamic linker reads this variable when the driver starts, so setting it in the
        // child picks the library for that run alone. The classic run clears it so that an
        // inherited value can't choose another one.
        if (library == Library::Compat) {
            setenv("LD_LIBRARY_PATH", SDL12_COMPAT_DIR, 1);
        } else {
            unsetenv("LD_LIBRARY_PATH");
        }
        if (scenario.underValgrind) {
            // Definite leaks count as errors; memory SDL keeps reachable does not.
            execlp("valgrind", "valgrind", "-q", "--error-exitcode=99", "--leak-check=full",
                   "--errors-for-leak-kinds=definite", REPLAY_DRIVER, "script.txt", "out",
                   static_cast<char*>(nullptr));
        } else {
            execl(REPLAY_DRIVER, REPLAY_DRIVER, "script.txt", "out", static_cast<char*>(nullptr));
        }
        // A successful exec never returns, so this is reached only when the program couldn't be
        // started.
        _exit(122);
    }
    int status = 0;
    waitpid(child, &status, 0);
    result.waitStatus = status;
    result.stdoutText = fileText(dir + "/out/stdout.txt");
    result.stderrText = fileText(dir + "/out/stderr.txt");

    std::stringstream log(fileText(dir + "/out/replay.log"));
    std::string line;
    while (std::getline(log, line)) {
        if (line.rfind("library ", 0) == 0) {
            result.library = line.substr(8);
        } else if (line.rfind("palette", 0) == 0) {
            std::stringstream colours(line.substr(7));
            std::string hex;
            while (colours >> hex) {
                // A colour is one hex number, red highest: ff8000 gives 0xff, 0x80 and 0, each
                // cast keeping the low eight bits of the shifted value.
                const unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
                result.palette.push_back(SDL_Color{static_cast<Uint8>(v >> 16),
                                                   static_cast<Uint8>(v >> 8),
                                                   static_cast<Uint8>(v), 0});
            }
        } else {
            result.log.push_back(line);
        }
    }
    // Only plain classic runs are compared; compat and valgrind runs return as read.
    if (library == Library::Classic && !scenario.underValgrind) {
        compareWithTwin(result);
    }
    return result;
}

// Accepts only the exact 15-byte header followed by one byte per pixel, 307215 bytes for 640 by
// 480. A file cut short or of another size therefore gives an empty frame, not a partial one.
Frame readCapturedFrame(const ReplayResult& result, long pass) {
    const std::string bytes = fileText(result.outDir + "/frame-" + std::to_string(pass) + ".pgm");
    const std::string header = "P5\n640 480\n255\n";
    if (bytes.size() != header.size() + DISPLAY_W * DISPLAY_H ||
        bytes.compare(0, header.size(), header) != 0) {
        return {};
    }
    return Frame(bytes.begin() + static_cast<long>(header.size()), bytes.end());
}

std::vector<SDL_Color> readScreenshot(const ReplayResult& result, long pass, int k) {
    const std::string b = fileText(result.outDir + "/shot-" + std::to_string(pass) + "-" +
                                   std::to_string(k) + ".bmp");
    // 54 bytes are the 14-byte file header and a 40-byte info header, enough for every fixed field
    // read below.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
        return {};
    }
    const Uint32 offset = le32(b, 10);
    const Uint32 infoSize = le32(b, 14);
    const Sint32 w = static_cast<Sint32>(le32(b, 18));
    // The height is signed: a positive one means the rows are stored from the bottom up, a
    // negative one from the top down. The last field tested below is the compression, where 0
    // means plain pixels.
    const Sint32 h = static_cast<Sint32>(le32(b, 22));
    const int bpp = Uint8(b[28]) | Uint8(b[29]) << 8;
    if (w != DISPLAY_W || (h != DISPLAY_H && h != -DISPLAY_H) || le32(b, 30) != 0) {
        return {};
    }
    const bool bottomUp = h > 0;
    // BMP rows are padded to whole groups of four bytes: 640 pixels of 24 bits are 15360 bits,
    // which gives 480 groups or 1920 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>((w * bpp + 31) / 32 * 4);
    if (b.size() < offset + rowBytes * DISPLAY_H) {
        return {};
    }
    std::vector<SDL_Color> pixels;
    pixels.reserve(DISPLAY_W * DISPLAY_H);
    for (int y = 0; y < DISPLAY_H; ++y) {
        // The result always runs from the top, so in a bottom-up file y = 0 reads the last stored
        // row.
        const std::size_t row =
            offset + rowBytes * static_cast<std::size_t>(bottomUp ? DISPLAY_H - 1 - y : y);
        for (int x = 0; x < DISPLAY_W; ++x) {
            if (bpp == 8) {
                // A palette of blue, green, red, unused after the header.
                const std::size_t entry = 14 + infoSize + 4 * Uint8(b[row + x]);
                pixels.push_back(
                    SDL_Color{Uint8(b[entry + 2]), Uint8(b[entry + 1]), Uint8(b[entry]), 0});
            } else if (bpp == 24 || bpp == 32) {
                // Pixels of 24 and 32 bits are stored blue first, hence the reversed indices; the
                // fourth byte of a 32-bit pixel is ignored.
                const std::size_t at = row + static_cast<std::size_t>(x * bpp / 8);
                pixels.push_back(SDL_Color{Uint8(b[at + 2]), Uint8(b[at + 1]), Uint8(b[at]), 0});
            } else {
                return {};
            }
        }
    }
    return pixels;
}

// Uses only the first line that matches, and gives an empty map when none does. End the prefix
// with a space, since "flip 1" would also match "flip 14". Words without '=' are skipped, and a
// key that occurs twice keeps its last value.
std::map<std::string, std::string> logFields(const ReplayResult& result,
                                             const std::string& prefix) {
    std::map<std::string, std::string> fields;
    for (const std::string& line : result.log) {
        if (line.rfind(prefix, 0) != 0) {
            continue;
        }
        std::stringstream words(line);
        std::string word;
        while (words >> word) {
            const std::size_t eq = word.find('=');
            if (eq != std::string::npos) {
                fields[word.substr(0, eq)] = word.substr(eq + 1);
            }
        }
        break;
    }
    return fields;
}
