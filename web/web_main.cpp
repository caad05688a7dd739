// The game's entry point in the page. The shared start-up, then one pass of the
// shared pass body per callback of the browser's main loop at 25 a second (a
// page may not busy-wait). The run ends as on the desktop, on Escape, on game
// over and on a fatal message; the page is told and keeps the last frame.
//
// Every std::exit of the game reaches the page's Module.quit, which calls
// quarvixExited below before the exit unwinds the pass: in this Emscripten an exit
// inside the main loop stops neither the loop nor runs the exit handlers.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "play/play_public.h"
#include "shell/platform.h"
#include "shell/shell_public.h"
#include "web/web_display.h"
#include "web/web_platform.h"

namespace {

bool ended = false;
bool fileWritten = false;

// score and lives are the ship's at the end; score -1 when the run never reached play.
EM_JS(void, quarvixTellRunEnded, (int status, int delayMs, int score, int lives), {
    if (Module['onRunEnded'])
        Module['onRunEnded'](status, delayMs, score, lives);
});

// Hands the page the screenshot the game has just written, then removes it, so
// that the next F5 writes a fresh one.
EM_JS(void, quarvixOfferScreenshot, (), {
    let bytes = null;
    try {
        bytes = FS.readFile('screenshot.bmp');
        FS.unlink('screenshot.bmp');
    } catch (e) {
        return;
    }
    if (Module['onScreenshot'])
        Module['onScreenshot'](bytes);
});

void offerWrittenFile() {
    if (fileWritten) {
        fileWritten = false;
        quarvixOfferScreenshot();
    }
}

void endRun(int status) {
    if (ended) {
        return;
    }
    ended = true;
    offerWrittenFile();
    emscripten_cancel_main_loop();
    // The game's messages carry no newline; one ends the line so the page sees it.
    std::fputs("\n", stdout);
    std::fflush(stdout);
    // The page says how the run ended, from the play state that cleanup releases.
    const int score = ship != nullptr ? ship->score() : -1;
    const int lives = ship != nullptr ? ship->lives() : 0;
    cleanup();
    quarvixTellRunEnded(status, static_cast<int>(takeDelayedMs()), score, lives);
}

void pagePass() {
    passWork();
    offerWrittenFile();
    // As on the desktop, the end request is honoured between passes.
    if (quitRequested) {
        endRun(0);
    }
}

}  // namespace

void webFileClosed() {
    fileWritten = true;
}

extern "C" EMSCRIPTEN_KEEPALIVE void quarvixExited(int status) {
    endRun(status);
}

int main() {
    platform = webPlatform();
    startGame();
    // Never returns: a return from main would count as the program's exit.
    emscripten_set_main_loop(pagePass, static_cast<int>(1000 / FRAME_TIME_MS), 1);
    return 0;
}
