// What a frame costs, each against its floor: the same SDL work done directly, with
// none of the game's logic around it, measured in the same run. The reporter in
// bench_main.cpp prints each frame's time over its floor's.
//
// A busy machine makes two benchmarks run one after the other see different
// conditions, so the *AgainstFloor benchmarks also run frame and floor by turns in
// one loop, timing each, and report the ratio of the sums as a counter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "display/hud.h"
#include "display/starfield.h"
#include "play/collisions.h"
#include "play/enemies.h"
#include "play/play_public.h"
#include "shell/platform.h"
#include "shell/shell_public.h"
#include "shell/title.h"
#include "tests/bench/bench_scene.h"

namespace {

using Clock = std::chrono::steady_clock;

// One blit of the floor: where from, which part, where to.
struct Blit {
    SDL_Surface* image;
    SDL_Rect source;
    bool wholeImage;
    SDL_Rect destination;
};

void addSprite(std::vector<Blit>& blits, Sprite& sprite) {
    blits.push_back({sprite.image, {}, true, sprite.rect()});
}

// The blits of the busiest frame just drawn, in the play frame's order and with its
// rectangles: bullets, ship, enemies, explosions, then the head-up display.
std::vector<Blit> busiestFrameBlits() {
    std::vector<Blit> blits;
    for (int i = 0; i < POOL_SIZE; ++i) {
        addSprite(blits, ship->bullets()[i]);
    }
    addSprite(blits, *ship);
    for (int i = 0; i < POOL_SIZE; ++i) {
        addSprite(blits, enemies[i]);
    }
    for (int i = 0; i < POOL_SIZE; ++i) {
        Explosion& e = explosions[i];
        // The frame has already moved on to the next picture.
        const SDL_Rect source = {static_cast<Sint16>((e.frameIndex - 1) * EXPLOSION_SIZE), 0,
                                 EXPLOSION_SIZE, EXPLOSION_SIZE};
        blits.push_back({e.image, source, false, e.rect()});
    }
    const Uint16 glyphW = static_cast<Uint16>(numsImage->w / 10);
    const Uint16 glyphH = static_cast<Uint16>(numsImage->h);
    blits.push_back({livesImage, {}, true, livesLabelRect});
    const char* score = "1234567890";
    for (int i = 0; score[i] != '\0'; ++i) {
        const SDL_Rect source = {static_cast<Sint16>(DIGIT_CELL_STRIDE * (score[i] - '0')), 0,
                                 glyphW, glyphH};
        const SDL_Rect at = {static_cast<Sint16>(SCREEN_WIDTH - SCORE_NUMBER_INSET + 5 * i),
                             HUD_TOP, 0, 0};
        blits.push_back({numsImage, source, false, at});
    }
    blits.push_back({scoreImage, {}, true, scoreLabelRect});
    const SDL_Rect six = {DIGIT_CELL_STRIDE * START_LIVES, 0, glyphW, glyphH};
    blits.push_back({numsImage, six, false, {LIVES_NUMBER_X, HUD_TOP, 0, 0}});
    return blits;
}

// The play frame's SDL work alone: clear, 120 star writes under the lock, the blits
// and the flip.
void drawFloor(std::vector<Blit>& blits) {
    SDL_FillRect(screen, nullptr, black);
    const bool mustLock = SDL_MUSTLOCK(screen);
    if (mustLock) {
        SDL_LockSurface(screen);
    }
    Uint8* pixels = static_cast<Uint8*>(screen->pixels);
    for (int i = 0; i < STARS_PER_LAYER; ++i) {
        for (int layer = 0; layer < STAR_LAYER_COUNT; ++layer) {
            const Star& star = Starfield[layer][i];
            pixels[star.y * screen->pitch + star.x] = static_cast<Uint8>(star.colour);
        }
    }
    if (mustLock) {
        SDL_UnlockSurface(screen);
    }
    for (Blit& b : blits) {
        SDL_UpperBlit(b.image, b.wholeImage ? nullptr : &b.source, screen, &b.destination);
    }
    SDL_Flip(screen);
}

void busiestFrame() {
    resetBusiestScene();
    playFrame();
}

// Play set up with the busiest scene and checked through one frame; false, with the
// benchmark marked failed, when the scene did not hold.
bool enterBusiestPlay(benchmark::State& state) {
    useBenchPlatform();
    enterPlay();
    busiestFrame();
    if (!busiestSceneHeld()) {
        state.SkipWithError("the busiest scene did not hold through a frame");
        teardownPlay();
        return false;
    }
    return true;
}

void BM_PlayFrame(benchmark::State& state) {
    if (!enterBusiestPlay(state)) {
        return;
    }
    for (auto _ : state) {
        busiestFrame();
    }
    if (!busiestSceneHeld()) {
        state.SkipWithError("the busiest scene did not hold through the run");
    }
    teardownPlay();
}

void BM_PlayFloor(benchmark::State& state) {
    if (!enterBusiestPlay(state)) {
        return;
    }
    std::vector<Blit> blits = busiestFrameBlits();
    for (auto _ : state) {
        drawFloor(blits);
    }
    teardownPlay();
}

// Runs frame and floor by turns; the time reported is that of both together.
template <typename Frame, typename Floor>
void byTurns(benchmark::State& state, Frame frame, Floor floor) {
    Clock::duration frameTime{};
    Clock::duration floorTime{};
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        frame();
        const Clock::time_point t1 = Clock::now();
        floor();
        floorTime += Clock::now() - t1;
        frameTime += t1 - t0;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = std::chrono::duration<double, std::micro>(frameTime).count() / n;
    state.counters["floor_us"] = std::chrono::duration<double, std::micro>(floorTime).count() / n;
    state.counters["ratio"] = floorTime.count() > 0 ? static_cast<double>(frameTime.count()) /
                                                          static_cast<double>(floorTime.count())
                                                    : 0.0;
}

void BM_PlayFrameAgainstFloor(benchmark::State& state) {
    if (!enterBusiestPlay(state)) {
        return;
    }
    std::vector<Blit> blits = busiestFrameBlits();
    byTurns(state, busiestFrame, [&blits] { drawFloor(blits); });
    if (!busiestSceneHeld()) {
        state.SkipWithError("the busiest scene did not hold through the run");
    }
    teardownPlay();
}

// The part of the play frame that is not drawing: every update of the busiest scene,
// with the scene put back as BM_PlayFrame does. The frame over its floor is at most
// the floor plus this.
void BM_PlayUpdates(benchmark::State& state) {
    if (!enterBusiestPlay(state)) {
        return;
    }
    for (auto _ : state) {
        resetBusiestScene();
        controlShip();
        spawnEnemy();
        moveEnemies();
        checkCollisions();
        moveStars();
    }
    teardownPlay();
}

// The title waits: space is let go for these.
void enterTitle() {
    useBenchPlatform();
    platform.keyState()[SDLK_SPACE] = 0;
    gameState = Title;
    loadSplash();
}

void leaveTitle(benchmark::State& state) {
    if (gameState != Title) {
        state.SkipWithError("the title was left");
    }
    freeSplash();
    platform.keyState()[SDLK_SPACE] = 1;
}

void drawTitleFloor() {
    SDL_UpperBlit(splashImage, nullptr, screen, nullptr);
    SDL_Flip(screen);
}

void BM_TitleFrame(benchmark::State& state) {
    enterTitle();
    for (auto _ : state) {
        titleFrame();
    }
    leaveTitle(state);
}

void BM_TitleFloor(benchmark::State& state) {
    enterTitle();
    for (auto _ : state) {
        drawTitleFloor();
    }
    leaveTitle(state);
}

void BM_TitleFrameAgainstFloor(benchmark::State& state) {
    enterTitle();
    byTurns(state, titleFrame, drawTitleFloor);
    leaveTitle(state);
}

// The Loading pass: every picture read and converted, every object made, and all
// of it released again.
void BM_LoadingPass(benchmark::State& state) {
    useBenchPlatform();
    for (auto _ : state) {
        gameState = Loading;
        enterPlay();
        teardownPlay();
    }
}

// The fastest repetition: on a busy machine the least disturbed one.
double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

}  // namespace

BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_PlayFloor)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_PlayFrameAgainstFloor)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_PlayUpdates)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_TitleFloor)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_TitleFrameAgainstFloor)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_LoadingPass)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
