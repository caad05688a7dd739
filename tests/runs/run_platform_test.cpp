// The recording and playing table around the fake platform: what of the input a pass
// keeps, that the game sees the same in the recording as in the playback, the clock's
// slots, and the end request in its pass.
#include <gtest/gtest.h>

#include <vector>

#include "play/ship.h"
#include "runs/run_platform.h"
#include "shell/platform.h"
#include "tests/support/fake_platform.h"

namespace run_platform {
namespace {

struct InputCase {
    const char* name;
    std::vector<SDLKey> keys;
    int dx;
    int dy;
    Uint8 buttons;
    Uint8 controls;  // what the pass keeps
};

// Motion is tried at MOUSE_THRESHOLD and one pixel under it, so the table fixes the bound as
// inclusive: exactly the threshold counts as a direction, one less as nothing.
const std::vector<InputCase>& inputCases() {
    static const std::vector<InputCase> cases = {
        {"nothing", {}, 0, 0, 0, 0},
        {"left arrow", {SDLK_LEFT}, 0, 0, 0, RUN_LEFT},
        {"right arrow", {SDLK_RIGHT}, 0, 0, 0, RUN_RIGHT},
        {"up arrow", {SDLK_UP}, 0, 0, 0, RUN_UP},
        {"down arrow", {SDLK_DOWN}, 0, 0, 0, RUN_DOWN},
        {"space", {SDLK_SPACE}, 0, 0, 0, RUN_FIRE},
        {"motion left at the threshold", {}, -MOUSE_THRESHOLD, 0, 0, RUN_LEFT},
        {"motion left under it", {}, -(MOUSE_THRESHOLD - 1), 0, 0, 0},
        {"motion right at it", {}, MOUSE_THRESHOLD, 0, 0, RUN_RIGHT},
        {"motion right under it", {}, MOUSE_THRESHOLD - 1, 0, 0, 0},
        {"motion up", {}, 0, -MOUSE_THRESHOLD, 0, RUN_UP},
        {"motion down", {}, 0, MOUSE_THRESHOLD, 0, RUN_DOWN},
        {"left button", {}, 0, 0, SDL_BUTTON(SDL_BUTTON_LEFT), RUN_FIRE},
        {"right button", {}, 0, 0, SDL_BUTTON(SDL_BUTTON_RIGHT), 0},
        {"arrow and motion the same way", {SDLK_LEFT}, -5, 0, 0, RUN_LEFT},
        {"keys the game never reads", {SDLK_a, SDLK_RETURN, SDLK_F5}, 0, 0, 0, 0},
        {"everything at once",
         {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_SPACE},
         9,
         -9,
         SDL_BUTTON(SDL_BUTTON_LEFT),
         RUN_CONTROLS},
    };
    return cases;
}

// What the game reads in a pass, the way controlShip() reads it.
struct Seen {
    // The 99s are values that no case expects, so a read that leaves dx or dy unwritten shows up
    // instead of passing for no motion.
    int dx = 99;
    int dy = 99;
    Uint8 buttons = 99;
    std::vector<Uint8> keys;
    bool operator==(const Seen& o) const {
        return dx == o.dx && dy == o.dy && buttons == o.buttons && keys == o.keys;
    }
};

// Keys are brought down to 0 or 1, so that two readings compare equal whatever nonzero value
// stands for a held key. Their order is that of the list below, so keys[0] is left and keys[1] is
// right, which ReadsTheInputOnceAPass counts on.
Seen readAsTheGame() {
    Seen s;
    s.buttons = platform.relativeMouse(&s.dx, &s.dy);
    const Uint8* keys = platform.keyState();
    for (SDLKey key : {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_SPACE}) {
        s.keys.push_back(keys[key] != 0 ? 1 : 0);
    }
    return s;
}

// Keys are only pressed here, never released, so each case depends on a fresh fake::install before
// it.
void holdInput(const InputCase& c) {
    for (SDLKey key : c.keys) {
        fake::keys[key] = 1;
    }
    fake::motionX = c.dx;
    fake::motionY = c.dy;
    fake::buttons = c.buttons;
}

class RunPlatform : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::install(fake::Clock::Stepping, 1000);
        fake::step = 7;
        // The copy has to be taken after the install and before recording or playing starts, while
        // platform is still the plain fake; it is what the table under test then wraps.
        inner = platform;
    }
    // Puts SDL's own table back, so that no later test runs on a table left over from this one.
    void TearDown() override { platform = sdlPlatform(); }
    Platform inner;
};

TEST_F(RunPlatform, KeepsTheFiveControlsAndPlaysThemBackAsTheGameSawThem) {
    for (const InputCase& c : inputCases()) {
        // GoogleTest calls SetUp() once a test, not once a case. Without this call the second case
        // would start with the playing table of the first still in platform.
        SetUp();
        holdInput(c);
        startRecording(inner);
        beginRunPass();
        const Seen recorded = readAsTheGame();
        endRunPassWork();
        EXPECT_EQ(runRecord.controls[0], c.controls) << c.name;
        // The playback below reads the same global runRecord that this recording filled, so the
        // record has to be finished before startPlaying().
        finishRecording(RunEndKind::EndRequest, -1, 0);

        // The fake is installed anew at another time and holdInput() isn't called again, so what
        // the game sees in the playback has to come from the record and not from the hand.
        fake::install(fake::Clock::Stepping, 5000);
        startPlaying(platform);
        beginRunPass();
        const Seen played = readAsTheGame();
        EXPECT_TRUE(played == recorded) << c.name;
        // The game sees keys only: no motion and no button, whatever the hand did.
        EXPECT_EQ(played.dx, 0) << c.name;
        EXPECT_EQ(played.dy, 0) << c.name;
        EXPECT_EQ(played.buttons, 0) << c.name;
    }
}

TEST_F(RunPlatform, ReadsTheInputOnceAPass) {
    startRecording(inner);
    beginRunPass();
    // The key goes down after beginRunPass() and still counts, because the input is sampled at the
    // first read of the pass and not at its start.
    fake::keys[SDLK_LEFT] = 1;
    readAsTheGame();
    fake::keys[SDLK_LEFT] = 0;
    fake::keys[SDLK_RIGHT] = 1;
    EXPECT_EQ(readAsTheGame().keys[0], 1) << "a second read in the pass sees the first";
    endRunPassWork();
    beginRunPass();
    EXPECT_EQ(readAsTheGame().keys[1], 1) << "the next pass reads again";
    // Each pass keeps its own first sample: the change from left to right in the middle of pass 0
    // shows only in pass 1.
    EXPECT_EQ(runRecord.controls[0], RUN_LEFT);
    EXPECT_EQ(runRecord.controls[1], RUN_RIGHT);
}

TEST_F(RunPlatform, AnswersEachPassItsSlotAndTheInnerClockBetween) {
    for (bool recording : {true, false}) {
        SetUp();
        // Gives the playing round a record long enough for all 100 passes of the loop.
        runRecord.end.passes = 100;
        recording ? startRecording(inner) : startPlaying(inner);
        // Slots are counted from the inner clock's time at the start: pass 0 answers origin, pass
        // 3 answers origin + 3 * RUN_SLOT_MS, however far the inner clock has moved by then.
        const Uint32 origin = fake::now;
        for (Uint32 k = 0; k < 100; ++k) {
            beginRunPass();
            // Repeated reads show that the time stands still within a pass.
            for (int read = 0; read < 5; ++read) {
                ASSERT_EQ(platform.ticks(), origin + k * RUN_SLOT_MS) << "pass " << k;
            }
            endRunPassWork();
            // Noted before the call, so that the comparison holds even if the reading itself moves
            // the fake clock.
            const Uint32 before = fake::now;
            EXPECT_EQ(platform.ticks(), before) << "between passes the inner clock answers";
            fake::now += RUN_SLOT_MS;  // a pass's real length, roughly
        }
    }
}

// Events are added to what HANDED already holds, so callers that look at one pass alone clear it
// first.
int pollAll(std::vector<SDL_Event>& handed) {
    SDL_Event e;
    int n = 0;
    while (platform.pollEvent(&e) != 0) {
        handed.push_back(e);
        ++n;
    }
    return n;
}

bool isQuit(const SDL_Event& e) {
    return e.type == SDL_QUIT;
}

TEST_F(RunPlatform, RecordingHandsOnTheEventsAndEndsAFullRecord) {
    startRecording(inner);
    fake::queue(fake::keyDown(SDLK_ESCAPE));
    beginRunPass();
    std::vector<SDL_Event> handed;
    pollAll(handed);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].key.keysym.sym, SDLK_ESCAPE);
    endRunPassWork();
    // Pass 0 is done above, so this brings the finished passes to RUN_MAX_PASSES - 1 and the next
    // one begun is the last. With a limit of 5, k would run over 1, 2 and 3, making four finished
    // passes.
    for (Uint32 k = 1; k < RUN_MAX_PASSES - 1; ++k) {
        beginRunPass();
        endRunPassWork();
    }
    handed.clear();
    beginRunPass();
    ASSERT_EQ(runPassesBegun(), RUN_MAX_PASSES);
    pollAll(handed);
    // Nothing was queued since the Escape of pass 0, so this event comes from the recording table
    // itself.
    ASSERT_EQ(handed.size(), 1u) << "the last pass a record holds is handed a window close";
    EXPECT_TRUE(isQuit(handed[0]));
}

TEST_F(RunPlatform, PlayingHandsTheEndRequestInTheLastPassOnly) {
    for (RunEndKind how : {RunEndKind::EndRequest, RunEndKind::GameOver}) {
        SetUp();
        // The length and the kind of end are set before startPlaying(), since they decide what the
        // playback hands out.
        runRecord.end.passes = 3;
        runRecord.end.how = how;
        startPlaying(inner);
        std::vector<SDL_Event> handed;
        for (int k = 0; k < 3; ++k) {
            beginRunPass();
            handed.clear();
            pollAll(handed);
            // With 3 passes the last is k == 2. A run that ended in game over is handed no event
            // even there, yet its playback is done after the same three passes.
            const bool quit = k == 2 && how == RunEndKind::EndRequest;
            EXPECT_EQ(handed.size(), quit ? 1u : 0u) << "pass " << k;
            endRunPassWork();
        }
        EXPECT_TRUE(runPlaybackDone());
    }
}

TEST_F(RunPlatform, PlayingKeepsTheViewersOwnInputFromTheGame) {
    // Ten passes keep pass 0 from being the last, so the recorded end request can't add an event
    // to the count below.
    runRecord.end.passes = 10;
    runRecord.end.how = RunEndKind::EndRequest;
    startPlaying(inner);
    beginRunPass();
    fake::queue(fake::keyDown(SDLK_LEFT));
    fake::queue(fake::keyDown(SDLK_F5));
    fake::queue(fake::keyDown(SDLK_ESCAPE));
    fake::queue(fake::windowClose());
    std::vector<SDL_Event> handed;
    pollAll(handed);
    ASSERT_EQ(handed.size(), 1u) << "F5 alone reaches the game";
    EXPECT_EQ(handed[0].key.keysym.sym, SDLK_F5);
    // The viewer's wish to stop is told through this flag, while the game itself is handed neither
    // the Escape nor the window close.
    EXPECT_TRUE(runStopRequested());
}

TEST_F(RunPlatform, MatchesAnEndOnlyWhenEveryFieldIsTheRecords) {
    runRecord.end = RunEnd{900, 4500, 2, RunEndKind::GameOver};
    EXPECT_TRUE(endMatchesRecord(RunEnd{900, 4500, 2, RunEndKind::GameOver}));
    // Each row differs from the record in one field and agrees in the other three, so a comparison
    // that skipped a field would let its row through.
    const RunEnd others[] = {{901, 4500, 2, RunEndKind::GameOver},
                             {900, 5000, 2, RunEndKind::GameOver},
                             {900, 4500, 1, RunEndKind::GameOver},
                             {900, 4500, 2, RunEndKind::EndRequest}};
    for (const RunEnd& other : others) {
        EXPECT_FALSE(endMatchesRecord(other));
    }
}

}  // namespace
}  // namespace run_platform
