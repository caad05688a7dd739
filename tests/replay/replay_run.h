// Running the replay driver on a scenario, in a subprocess, and reading back what it
// wrote: its log, its captured frames and the screenshots the game saved.
#ifndef QUARVIX_TESTS_REPLAY_REPLAY_RUN_H
#define QUARVIX_TESTS_REPLAY_REPLAY_RUN_H

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/replay/replay_model.h"
#include "tests/replay/replay_pictures.h"

// The two SDL 1.2 libraries a replay runs against.
enum class Library { Classic, Compat };
const char* libraryName(Library library);

struct Scenario {
    std::string name;
    Uint32 startMs = 1000;
    std::vector<ScriptPass> passes;
    std::set<long> capture;     // passes whose flipped frame is written out
    long libraryFlipEvery = 1;  // see the fake platform
    PictureSet pictures = standardPictures();
    std::string imagesFrom;            // when set, this images/ directory is used instead
    std::vector<std::string> missing;  // picture files removed before the run
    bool underValgrind = false;        // run the driver under valgrind's memory checker
};

// The usual way into play: one title frame, space held in the next pass (the title
// leaves for Loading), and the Loading pass. Play frame k then runs in pass 2 + k.
std::vector<ScriptPass> titleThenPlay();
constexpr long FIRST_PLAY_PASS = 3;

struct ReplayResult {
    int waitStatus = -1;  // as waitpid gives it
    std::string library;  // "major.minor.patch" as the driver found it linked
    std::vector<SDL_Color> palette;
    std::vector<std::string> log;  // without the library and palette lines
    std::string stdoutText;
    std::string stderrText;
    std::string outDir;
    std::string workDir;
};

// Writes the pictures and the script into a fresh scratch directory, runs the driver
// there under the dummy video driver with the chosen library, and reads its log.
ReplayResult runReplay(const Scenario& scenario, Library library);

// A frame the driver captured, or an empty frame when it wrote none.
Frame readCapturedFrame(const ReplayResult& result, long pass);

// A screenshot the game saved, decoded to one colour per pixel; empty when missing
// or not a BMP of the display's size.
std::vector<SDL_Color> readScreenshot(const ReplayResult& result, long pass, int k);

// The key=value fields of the log line that begins with prefix (e.g. "flip 14 ").
std::map<std::string, std::string> logFields(const ReplayResult& result, const std::string& prefix);

#endif
