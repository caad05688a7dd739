// quarvix_runs_samples: writes the table of damaged and foreign runs out as files, for
// the tests of every reader (the viewer here, the page in tests/web), and with a run
// file given, that run with its end altered and sealed again, which must play but end
// otherwise than it says (DIR/altered.tsv: each file and the message it must get).
//
//   quarvix_runs_samples DIR [RUN]
//
// DIR/samples.tsv then has a line for each: name, file (in DIR), the error's name and
// the message every reader must show (this build's words for it).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/runs/damaged_samples.h"
#include "tests/runs/raw_record.h"

namespace {

RunRecord scratch;

bool writeFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

std::string messageFor(const DamagedSample& s) {
    RunOrigin origin;
    if (s.isText) {
        decodeRunText(s.data.data(), s.data.size(), scratch, &origin);
    } else {
        decodeRunFile(reinterpret_cast<const Uint8*>(s.data.data()), s.data.size(), scratch,
                      &origin);
    }
    char message[RUN_MAX_MESSAGE];
    runErrorMessage(s.error, origin, message, sizeof message);
    return message;
}

// The message a reader must give for a playback that reaches SEEN, of a run that says
// it ended at RECORDED (or that runs out of passes first, when SEEN is null).
std::string endMessage(const RunEnd& recorded, const RunEnd* seen) {
    char message[RUN_MAX_MESSAGE];
    if (seen != nullptr) {
        endMismatchMessage(recorded, *seen, message, sizeof message);
    } else {
        unendedMessage(recorded, message, sizeof message);
    }
    return message;
}

// The run's end altered: each must play and then be told apart from what it says, in
// the words DIR/altered.tsv gives (a line each: file, message).
bool writeAlteredEnds(const std::string& dir, const std::string& runPath) {
    std::ifstream in(runPath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (decodeRun(reinterpret_cast<const Uint8*>(bytes.data()), bytes.size(), scratch, nullptr) !=
        RunError::None) {
        std::fprintf(stderr, "quarvix_runs_samples: %s is not a run of this build\n",
                     runPath.c_str());
        return false;
    }
    const RunEnd played = scratch.end;
    RawRecord score = RawRecord::of(scratch);
    score.scorePlusOne += 500;
    RunEnd claimed = played;
    claimed.score += 500;
    // One pass short: the playback runs out of passes before the run's own end.
    scratch.end.passes -= 1;
    const RawRecord shorter = RawRecord::of(scratch);
    const std::vector<Uint8> a = score.bytes();
    const std::vector<Uint8> b = shorter.bytes();
    std::ofstream table(dir + "/altered.tsv");
    table << "other-score.qrun\t" << endMessage(claimed, &played) << '\n'
          << "one-pass-short.qrun\t" << endMessage(scratch.end, nullptr) << '\n';
    return writeFile(dir + "/other-score.qrun", std::string(a.begin(), a.end())) &&
           writeFile(dir + "/one-pass-short.qrun", std::string(b.begin(), b.end())) &&
           static_cast<bool>(table);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: quarvix_runs_samples DIR [RUN]\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::ofstream table(dir + "/samples.tsv");
    for (const DamagedSample& s : damagedSamples()) {
        const std::string file = s.name + (s.isText ? ".txt" : ".qrun");
        if (!writeFile(dir + "/" + file, s.data)) {
            std::fprintf(stderr, "quarvix_runs_samples: can't write %s\n", file.c_str());
            return 1;
        }
        table << s.name << '\t' << file << '\t' << runErrorName(s.error) << '\t' << messageFor(s)
              << '\n';
    }
    if (argc == 3 && !writeAlteredEnds(dir, argv[2])) {
        return 1;
    }
    return table ? 0 : 1;
}
