// The headless game the benchmarks measure: the game's display under SDL's dummy
// driver, the fake platform holding space and letting every timer run out, and the
// busiest play frame the rules allow without anything being destroyed or lost.
#ifndef QUARVIX_TESTS_BENCH_BENCH_SCENE_H
#define QUARVIX_TESTS_BENCH_BENCH_SCENE_H

#include <SDL.h>

// SDL up with the dummy driver, the 640 x 480 x 8 display in `screen`, `black` and
// `colourKey` mapped, and the working directory set to the tree that holds images/.
// False, with a message on stderr, when any of it fails.
bool openBenchDisplay();
void closeBenchDisplay();

// Input and clock for the frames: space held, the mouse still, and 1 s more on the
// clock at every reading, so the reload and launch timers always let the pools be
// searched. Flips go to SDL.
void useBenchPlatform();

// After enterPlay: 15 bullets, 15 enemies and 15 explosions in flight, all wholly on
// the display, none touching another thing it could collide with; a ten-digit score
// and six lives. Call it before every frame: it puts everything back where the
// previous frame moved it from.
void resetBusiestScene();

// True when a frame run after resetBusiestScene left every object in flight, the
// lives and the score alone; otherwise the scene is not the one meant.
bool busiestSceneHeld();

#endif
