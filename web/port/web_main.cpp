// The game's entry point in the page. The shared start-up, then one pass of the
// shared pass body every 40 ms of the game's clock, each from a timer of the
// browser (a page may not busy-wait). The run ends as on the desktop, on Escape, on
// game over and on a fatal message; the page is told and keeps the last frame.
//
// While the page is hidden no pass runs and the game's clock stands still, so that
// on its return the game goes on as if no time had passed. A hidden tab would
// otherwise get about one pass a second, each of which launches an enemy by the
// clock while the enemies fall by the pass: lives lost where the player can't see.
//
// Every run is recorded (web/port/web_runs.h); an instance the page hands a run plays
// it instead, at one or two passes a slot, paused when the page asks.
//
// Every std::exit of the game reaches the page's Module.quit, which calls
// quarvixExited below before the exit unwinds the pass.
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "play/play_public.h"
#include "play/ship.h"
#include "play/sprite.h"
#include "runs/run_platform.h"
#include "shell/platform.h"
#include "shell/shell_public.h"
#include "web/port/web_platform.h"
#include "web/port/web_runs.h"

namespace {

constexpr double MAX_BEHIND_MS = 200;  // passes made up at most, in ms of their slots

bool ended = false;
bool hidden = false;
bool paused = false;            // a watched run, paused by the page
double passMs = FRAME_TIME_MS;  // real ms from one pass to the next: half when watched at 2x
long timer = 0;                 // the pending pass's timer, 0 when none
double nextPassAt = 0;          // the game's clock when the next pass is due, ms
unsigned long passes = 0;       // passes run so far

// score and lives are the ship's at the end; score -1 when the run never reached play.
EM_JS(void, quarvixTellRunEnded, (int status, int delayMs, int score, int lives), {
    if (Module['onRunEnded'])
        Module['onRunEnded'](status, delayMs, score, lives);
});

// Tells the page's input that the game reads the keys (1) or no longer does (0).
EM_JS(void, quarvixTellPlaying, (int on), {
    if (typeof window != 'undefined' && window['quarvixInput'])
        window['quarvixInput']['playing'](!!on);
});

// After each pass: the count, and the page's hook for tests when one is set.
EM_JS(void, quarvixTellPassDone, (double count), {
    Module['quarvixPasses'] = count;
    if (Module['onPassDone'])
        Module['onPassDone']();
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
    // Only F5 writes one, and SDL writes it through stdio and closes it within the
    // pass; other passes don't look.
    if (takeF5Handed() && access("screenshot.bmp", F_OK) == 0) {
        quarvixOfferScreenshot();
    }
}

// No pass runs again, the keys are the browser's, and nothing of the page's holds
// this instance any more.
void stopPasses() {
    ended = true;
    if (timer != 0) {
        emscripten_clear_timeout(timer);
        timer = 0;
    }
    quarvixTellPlaying(0);
    // The page starts each run as a new instance; the document's listener is the
    // one thing that would keep this one, and its 32 MB heap, alive.
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
}

// exited: the game ended itself (game over, or a fatal message), rather than the
// loop between passes.
void endRun(int status, bool exited) {
    if (ended) {
        return;
    }
    stopPasses();
    offerWrittenFile();
    // The game's messages carry no newline; one ends the line so the page sees it.
    std::fputs("\n", stdout);
    std::fflush(stdout);
    // The page says how the run ended, from the play state that cleanup releases.
    const int score = ship != nullptr ? ship->score() : -1;
    const int lives = ship != nullptr ? ship->lives() : 0;
    if (status == 0) {
        tellRunEnded(exited ? RunEndKind::GameOver : RunEndKind::EndRequest, score, lives);
    }
    cleanup();
    quarvixTellRunEnded(status, static_cast<int>(takeDelayedMs()), score, lives);
}

void pagePass() {
    setPassSlot(passes);
    if (!watchingRun()) {
        takeInput();
    }
    beginRunPass();
    passWork();
    endRunPassWork();
    offerWrittenFile();
    quarvixTellPassDone(static_cast<double>(++passes));
    // As on the desktop, the end request is honoured between passes. A watched run
    // that has not ended with its record's last pass has gone another way: it ends
    // there, and the page is told its end is not the record's.
    if (quitRequested || (watchingRun() && runPlaybackDone())) {
        endRun(0, false);
    }
}

void onTimer(void*);

void schedule() {
    const double wait = nextPassAt - gameNow();
    timer = emscripten_set_timeout(onTimer, wait > 0 ? wait : 0, nullptr);
}

void onTimer(void*) {
    timer = 0;
    if (ended || hidden || paused) {
        return;
    }
    const double now = gameNow();
    // Timers may wake a little early; the pass waits for its time on the game's clock.
    if (now < nextPassAt - 0.5) {
        schedule();
        return;
    }
    // Passes keep to their 40 ms slots, so that a late timer is made up by the next
    // wait, and passes a busy machine held back run at once, up to MAX_BEHIND_MS of
    // them; further behind, the count starts anew rather than run a long burst.
    nextPassAt += passMs;
    if (now - nextPassAt > MAX_BEHIND_MS) {
        nextPassAt = now + passMs;
    }
    pagePass();
    if (!ended) {
        schedule();
    }
}

// Stops the passes and the game's clock while the page is hidden or the watched run
// paused, and lets them go on when neither is.
void holdOrGo(bool nowHidden, bool nowPaused) {
    const bool wasHeld = hidden || paused;
    hidden = nowHidden;
    paused = nowPaused;
    const bool held = hidden || paused;
    if (held == wasHeld || ended) {
        return;
    }
    if (held) {
        stopClock();
        if (timer != 0) {
            emscripten_clear_timeout(timer);
            timer = 0;
        }
    } else {
        startClock();
        schedule();
    }
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    holdOrGo(event->hidden != 0, paused);
    return EM_FALSE;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void quarvixExited(int status) {
    endRun(status, true);
}

// The page ends a run that can't go on, or that the next one replaces, where it
// stands: no cleanup (after an error the game's state may be anything) and no word
// back, since the page already knows.
extern "C" EMSCRIPTEN_KEEPALIVE void quarvixStop() {
    if (!ended) {
        stopPasses();
    }
}

// For the link-size benchmark, which plays minutes of scripted input in seconds:
// count passes at once, each reading the page's input and recorded as a timed pass
// is. The timers go on as before.
extern "C" EMSCRIPTEN_KEEPALIVE void quarvixPassesNow(int count) {
    for (int i = 0; i < count && !ended; ++i) {
        pagePass();
    }
}

// The page's controls of a watched run: paused or not, and one or two passes a slot.
extern "C" EMSCRIPTEN_KEEPALIVE void quarvixWatchAt(int pause, int speed) {
    if (!watchingRun()) {
        return;
    }
    passMs = speed >= 2 ? FRAME_TIME_MS / 2.0 : FRAME_TIME_MS;
    holdOrGo(hidden, pause != 0);
}

// The lowest enemy in flight that can still reach the ship (its top above the ship's
// bottom), or null.
const Sprite* lowestEnemy() {
    const Sprite* lowest = nullptr;
    const int shipBottom = ship->rect().y + ship->rect().h;
    for (int i = 0; enemies != nullptr && i < POOL_SIZE; ++i) {
        const Sprite& e = enemies[i];
        if (e.isActive() != 0 && e.rect().y < shipBottom &&
            (lowest == nullptr || e.rect().y > lowest->rect().y)) {
            lowest = &e;
        }
    }
    return lowest;
}

// For the page's tests, which follow the game pass by pass: 0 lives, 1 score, 2 the
// enemies in flight, 3 the game's clock in ms, 4 the passes run, 5 and 6 the ship's
// left and top edges in display pixels, 7 and 8 the left and top edges of the lowest
// enemy that can still reach the ship; -1 for what play has not set up.
extern "C" EMSCRIPTEN_KEEPALIVE double quarvixGameStatus(int what) {
    const bool playing = ship != nullptr && enemies != nullptr && gameState == Playing;
    switch (what) {
        case 0:
            return playing ? ship->lives() : -1;
        case 1:
            return playing ? ship->score() : -1;
        case 2: {
            int flying = 0;
            for (int i = 0; playing && i < POOL_SIZE; ++i) {
                flying += enemies[i].isActive() != 0 ? 1 : 0;
            }
            return playing ? flying : -1;
        }
        case 3:
            return gameNow();
        case 4:
            return static_cast<double>(passes);
        case 5:
            return playing ? ship->rect().x : -1;
        case 6:
            return playing ? ship->rect().y : -1;
        case 7:
        case 8: {
            const Sprite* lowest = playing ? lowestEnemy() : nullptr;
            return lowest == nullptr ? -1 : what == 7 ? lowest->rect().x : lowest->rect().y;
        }
        default:
            return -1;
    }
}

int main() {
    // SDL's only driver here, which it picks only when asked by name.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!startPageRun(webPlatform())) {
        // A run the page can't play: it has said why, and drops this instance.
        emscripten_exit_with_live_runtime();
        return 0;
    }
    startGame();
    if (!watchingRun()) {
        quarvixTellPlaying(1);
    }
    EmscriptenVisibilityChangeEvent visibility;
    hidden = emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS &&
             visibility.hidden != 0;
    if (hidden) {
        stopClock();
    }
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    nextPassAt = gameNow();
    if (!hidden) {
        schedule();
    }
    // Never returns: a return from main would count as the program's exit.
    emscripten_exit_with_live_runtime();
    return 0;
}
