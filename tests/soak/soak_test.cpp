// The soak: a long game of random input with a fixed seed, driven through the main
// loop's own passes from the title on, with the virtual clock started three seconds
// before it wraps past 2^32 ms. After every pass the game's rules are checked, and
// every pass without a screenshot must leave the heap untouched, but for what SDL
// does inside the flip (see soak_platform.h). The frame count is
// QUARVIX_SOAK_FRAMES (by default 100,000, a few seconds, on classic SDL); the soak
// refuses fewer than 12,501, as it checks the screenshot it takes at frame 12,500.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "play/play_public.h"
#include "shell/shell_public.h"
#include "tests/soak/alloc_counter.h"
#include "tests/soak/play_rules.h"
#include "tests/soak/play_snapshot.h"
#include "tests/soak/soak_game.h"
#include "tests/soak/soak_input.h"
#include "tests/soak/soak_platform.h"

namespace soak {
namespace {

constexpr Uint32 START_TICKS = 0xFFFFFFFFu - 3000 + 1;  // 3 s before the wrap
constexpr std::uint64_t SEED = 20261218;
constexpr long DEFAULT_FRAMES = 100000;
// sdl12-compat takes some five times as long a frame (its blits and fills go through
// SDL 2), so it plays a shorter game by default; the clock still wraps early on.
constexpr long DEFAULT_FRAMES_ON_COMPAT = 20000;
constexpr long SCREENSHOT_EVERY = 25000;  // frames; the save allocates, so a few only
// The first screenshot is taken halfway through the first SCREENSHOT_EVERY frames and
// checked at the end, so a shorter soak can't pass.
constexpr long FEWEST_FRAMES = SCREENSHOT_EVERY / 2 + 1;
constexpr int SLOW_FRAMES_PER_MILLE = 10;
constexpr int SOAK_FRAMES_PER_PRESENT = 100;  // see presentEvery()
constexpr int FULL_LIVES = 6;

// The frames to play: QUARVIX_SOAK_FRAMES, or the library's default when it is unset
// or empty; 0, with the reason in *why, when it holds no count the soak can play.
long soakFrames(std::string* why) {
    // Classic SDL's releases stay below 1.2.50; sdl12-compat counts on from there.
    const bool compat = SDL_Linked_Version()->patch >= 50;
    const long byDefault = compat ? DEFAULT_FRAMES_ON_COMPAT : DEFAULT_FRAMES;
    const char* text = std::getenv("QUARVIX_SOAK_FRAMES");
    if (text == nullptr || *text == '\0') {
        return byDefault;
    }
    char* end = nullptr;
    const long frames = std::strtol(text, &end, 10);
    if (*end != '\0' || frames < FEWEST_FRAMES) {
        *why = std::string("QUARVIX_SOAK_FRAMES=") + text +
               ": the soak plays a whole number of at least " + std::to_string(FEWEST_FRAMES) +
               " frames, as it checks the screenshot it takes at frame " +
               std::to_string(SCREENSHOT_EVERY / 2);
        return 0;
    }
    return frames;
}

// Game over ends the process with exit(0), which would end the soak looking like a
// success: while the soak runs, an exit is a failure.
bool soakRunning = false;
void refuseExitDuringSoak() {
    if (soakRunning) {
        std::fputs("the game ended the process in the middle of the soak\n", stderr);
        _exit(3);
    }
}
struct SoakRunning {
    SoakRunning() {
        std::atexit(refuseExitDuringSoak);
        soakRunning = true;
    }
    ~SoakRunning() { soakRunning = false; }
};

// In the child of the game-over check: the pause must have been the full second.
void requireGameOverPause() {
    if (delayedMs() != 1000) {
        _exit(4);
    }
}

void playGameOverFrame() {
    soakRunning = false;
    std::atexit(cleanup);  // as start-up hands it to atexit: the teardown runs at game over
    std::atexit(requireGameOverPause);
    ship->setLives(0);
    runPass();
}

TEST(Soak, RandomPlayKeepsTheRulesAndTheHeapStill) {
    std::string why;
    const long frames = soakFrames(&why);
    ASSERT_GT(frames, 0) << why;
    SoakGame game(START_TICKS);
    Random random(SEED);
    SoakRunning running;
    presentEvery(SOAK_FRAMES_PER_PRESENT);

    Uint32 loadingStart = 0;
    ASSERT_TRUE(game.playFromTitle(random, &loadingStart));
    FrameRules rules(loadingStart);
    PlaySnapshot before = takeSnapshot();
    ASSERT_TRUE(stateFollowsRules(before));

    const std::int64_t liveAtStart = allocationCounts().liveBytes;
    std::int64_t mostLive = liveAtStart;
    long topUps = 0;
    long screenshots = 0;
    bool wrapped = false;
    for (long frame = 0; frame < frames; ++frame) {
        const bool screenshot = frame % SCREENSHOT_EVERY == SCREENSHOT_EVERY / 2;
        queueRandomInput(random);
        if (screenshot) {
            queueScreenshotRequest();
            ++screenshots;
        }
        if (random.chance(SLOW_FRAMES_PER_MILLE)) {
            slowNextFlip(static_cast<Uint32>(random.between(1, 100)));
        }
        const PassInput input = takePassInput();
        const AllocationCounts heapBefore = allocationCounts();
        const AllocationCounts flipsBefore = heapUseInFlips();
        runPass();
        const AllocationCounts used = allocationCounts() - heapBefore;
        const AllocationCounts inFlip = heapUseInFlips() - flipsBefore;
        PlaySnapshot after = takeSnapshot();
        if (!screenshot) {
            ASSERT_EQ(used.allocations - inFlip.allocations, 0u) << "frame " << frame;
            ASSERT_EQ(used.releases - inFlip.releases, 0u) << "frame " << frame;
        }
        mostLive = std::max(mostLive, allocationCounts().liveBytes - heapUseInFlips().liveBytes);

        ASSERT_TRUE(stateFollowsRules(after)) << "frame " << frame;
        ASSERT_TRUE(rules.frameFollowsRules(before, after, input)) << "frame " << frame;
        wrapped = wrapped || clockNow() < input.startTicks;
        // The soak keeps the game alive: the next frame's game-over test would end the
        // process, so lives that ran out are given back, after their frame was drawn.
        if (after.lives <= 0) {
            ship->setLives(FULL_LIVES);
            after.lives = FULL_LIVES;
            ++topUps;
        }
        before = after;
    }
    // What SDL keeps from inside its flips (sdl12-compat sets up its presenting at the
    // first one) is set apart like the flips' allocations.
    const std::int64_t liveAtEnd = allocationCounts().liveBytes - heapUseInFlips().liveBytes;

    EXPECT_TRUE(wrapped) << "the clock never wrapped";
    EXPECT_LE(liveAtEnd, liveAtStart) << "the heap grew; at most " << mostLive << " bytes";
    // The random input must really have played the game.
    EXPECT_GT(rules.shotsSeen(), 0);
    EXPECT_GT(rules.killsSeen(), 0);
    EXPECT_GT(rules.livesLostSeen(), 0);
    const SDL_version* sdl = SDL_Linked_Version();
    const AllocationCounts flips = heapUseInFlips();
    std::printf(
        "soak: %ld frames on SDL %d.%d.%d; %ld shots, %ld launches, %ld kills, %ld lives lost"
        " (%ld top-ups), %ld screenshots, final score %d; heap %lld bytes live at the start"
        " of play, %lld at most, %lld at end;"
        " %llu allocations inside SDL_Flip (%s)\n",
        frames, sdl->major, sdl->minor, sdl->patch, rules.shotsSeen(), rules.launchesSeen(),
        rules.killsSeen(), rules.livesLostSeen(), topUps, screenshots, ship->score(),
        static_cast<long long>(liveAtStart), static_cast<long long>(mostLive),
        static_cast<long long>(liveAtEnd), static_cast<unsigned long long>(flips.allocations),
        allocationCountingMethod());

    // The screenshot is the display at the time of the request.
    SDL_Surface* saved = SDL_LoadBMP("screenshot.bmp");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->w, SCREEN_WIDTH);
    EXPECT_EQ(saved->h, SCREEN_HEIGHT);
    SDL_FreeSurface(saved);

    // After all that, the game still ends as it should: at game over with status 0
    // after a second's pause, in a child process...
    EXPECT_EXIT(playGameOverFrame(), ::testing::ExitedWithCode(0), "");
    // ...and on Escape through the main loop.
    queueEvent(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    runPass();
    EXPECT_TRUE(quitRequested);
}

}  // namespace
}  // namespace soak
