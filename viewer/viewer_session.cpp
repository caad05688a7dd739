// The viewer's sessions. A run ends in one of two places: between passes, after an
// end request (the loop below sees it), or inside a pass at game over, where the
// game calls exit(0): the exit handler registered here after the game's runs first,
// while the ship still exists, and finishes the session there.
#include "viewer/viewer_session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "play/play_public.h"
#include "runs/frame_hash.h"
#include "runs/run_codec.h"
#include "runs/run_platform.h"
#include "shell/platform.h"
#include "shell/shell_public.h"
#include "viewer/own_data_dir.h"
#include "viewer/own_window.h"
#include "viewer/run_input.h"

namespace {

constexpr std::size_t MOST_PATH = 4096;

ViewerOptions options;
bool recording = false;
bool finished = false;         // the session's end has been handled
std::FILE* flips = nullptr;    // --flips, or none
Platform sdl;                  // SDL's own table, which the runs' table wraps
char savePath[2 * MOST_PATH];  // options.saveTo, made absolute before --data moves away
char text[RUN_MAX_TEXT];
char message[RUN_MAX_MESSAGE];

int loggedFlip(SDL_Surface* surface) {
    char hash[17];
    formatFrameHash(frameHash(surface), hash);
    std::fprintf(flips, "%s\n", hash);
    std::fflush(flips);  // a line a flip, for whoever watches the log grow
    return sdl.flip(surface);
}

void noDelay(Uint32) {}

Platform innerTable() {
    sdl = sdlPlatform();
    Platform inner = sdl;
    if (flips != nullptr) {
        inner.flip = loggedFlip;
    }
    if (!options.pace) {
        inner.delay = noDelay;
    }
    return inner;
}

bool openFlips() {
    if (options.flipLog == nullptr) {
        return true;
    }
    flips = std::fopen(options.flipLog, "wb");  // the same bytes on every platform
    if (flips == nullptr) {
        std::fprintf(stderr, "quarvix-runs: can't write %s\n", options.flipLog);
        return false;
    }
    return true;
}

void closeFlips() {
    if (flips != nullptr) {
        std::fclose(flips);
        flips = nullptr;
    }
}

// Into the directory that holds images/: the one named, or the platform's own; false
// when the one named can't be entered.
bool enterDataDir() {
    if (options.dataDir == nullptr) {
        enterOwnDataDir();
        return true;
    }
    if (chdir(options.dataDir) == 0) {
        return true;
    }
    std::fprintf(stderr, "quarvix-runs: can't enter %s\n", options.dataDir);
    return false;
}

bool isAbsolute(const char* path) {
    return path[0] == '/' || path[0] == '\\' || (path[0] != '\0' && path[1] == ':');
}

void resolveSavePath() {
    char here[MOST_PATH];
    if (isAbsolute(options.saveTo) || getcwd(here, sizeof here) == nullptr) {
        std::snprintf(savePath, sizeof savePath, "%s", options.saveTo);
    } else {
        std::snprintf(savePath, sizeof savePath, "%s/%s", here, options.saveTo);
    }
}

// The game's display in a window, unless the player asked for the full screen, then a
// caption that says what the window is doing: once it is named so, it is as it stays.
void showInWindow(const char* caption) {
    if (!options.fullscreen && screen != nullptr && (screen->flags & SDL_FULLSCREEN) != 0) {
        showInOwnWindow();
    }
    SDL_WM_SetCaption(caption, nullptr);
}

int finishPlayback(const RunEnd& seen) {
    if (!endMatchesRecord(seen)) {
        endMismatchMessage(runRecord.end, seen, message, sizeof message);
        std::fprintf(stderr, "%s\n", message);
        return VIEWER_MISMATCH;
    }
    describeRunEnd(seen, message, sizeof message);
    std::printf("The playback ended as the run did: it %s.\n", message);
    return VIEWER_OK;
}

int finishRecord(RunEndKind how) {
    const RunEnd seen = endSeen(how);
    finishRecording(how, seen.score, seen.lives);
    describeRunEnd(runRecord.end, message, sizeof message);
    encodeRunText(runRecord, text, sizeof text);
    const char* site = options.site != nullptr ? options.site : "";
    // A file that can't be written loses nothing: the link is the whole run.
    if (!saveRun(runRecord, savePath)) {
        std::fprintf(stderr, "quarvix-runs: can't write the run file %s\n", savePath);
        std::printf("The run %s. It is not saved. Its link:\n%s#%s\n", message, site, text);
        return VIEWER_NOT_SAVED;
    }
    std::printf("The run %s. It is saved in %s. Its link:\n%s#%s\n", message, savePath, site, text);
    return VIEWER_OK;
}

// At game over, inside the pass: finishes the session and ends the program with its
// status. Any other exit (a fatal message of the game's) goes on as the game meant.
void onExit() {
    if (finished || gameState != Playing || ship == nullptr || ship->lives() > 0) {
        return;
    }
    finished = true;
    const int status = recording ? finishRecord(RunEndKind::GameOver)
                                 : finishPlayback(endSeen(RunEndKind::GameOver));
    closeFlips();
    cleanup();
    std::fflush(nullptr);
    std::_Exit(status);
}

void runPasses() {
    while (!quitRequested && !runStopRequested() && !(runPlaybackDone() && !recording)) {
        beginRunPass();
        passWork();
        endRunPassWork();
        if (options.pace) {
            paceFrame();
        }
    }
}

// Reads options.run into the record; false, with its message said, when it can't be.
bool readRun() {
    const RunInputResult read = readNamedRun(options.run, runRecord);
    if (!read.unreadable && read.error == RunError::None) {
        return true;
    }
    runInputMessage(read, options.run, message, sizeof message);
    std::fprintf(stderr, "%s\n", message);
    return false;
}

}  // namespace

int playRun(const ViewerOptions& given) {
    options = given;
    if (!readRun()) {
        return VIEWER_BAD_RUN;
    }
    if (!openFlips() || !enterDataDir()) {
        return VIEWER_USAGE;
    }
    describeRunEnd(runRecord.end, message, sizeof message);
    std::printf("Playing a run that %s.\n", message);
    std::fflush(stdout);
    recording = false;
    startPlaying(innerTable());
    startGame();
    std::atexit(onExit);
    showInWindow("Quarvix - watching a run");
    runPasses();
    finished = true;
    int status = VIEWER_OK;
    if (runStopRequested()) {
        std::printf("The playback was stopped before the end.\n");
        status = VIEWER_STOPPED;
    } else if (quitRequested) {
        status = finishPlayback(endSeen(RunEndKind::EndRequest));
    } else {
        unendedMessage(runRecord.end, message, sizeof message);
        std::fprintf(stderr, "%s\n", message);
        status = VIEWER_MISMATCH;
    }
    closeFlips();
    return status;
}

int recordRun(const ViewerOptions& given) {
    options = given;
    resolveSavePath();
    if (!openFlips() || !enterDataDir()) {
        return VIEWER_USAGE;
    }
    recording = true;
    startRecording(innerTable());
    startGame();
    std::atexit(onExit);
    showInWindow("Quarvix - recording a run");
    std::printf("Recording: play, and Escape or closing the window ends the run.\n");
    std::fflush(stdout);
    runPasses();
    finished = true;
    const int status = finishRecord(RunEndKind::EndRequest);
    closeFlips();
    return status;
}

int checkRun(const ViewerOptions& given) {
    options = given;
    if (!readRun()) {
        return VIEWER_BAD_RUN;
    }
    describeRunEnd(runRecord.end, message, sizeof message);
    encodeRunText(runRecord, text, sizeof text);
    std::printf("A run of Quarvix %s that %s. Its link's text:\n%s\n", runRecord.version, message,
                text);
    return VIEWER_OK;
}
