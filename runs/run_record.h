// One run as the game saw it: the controls of every pass and how the run ended, in
// fixed storage. Each pass's clock reads all answer its slot of the pass's length, so the controls
// and the pass count are all the game's logic depends on.
#ifndef QUARVIX_RUNS_RUN_RECORD_H
#define QUARVIX_RUNS_RUN_RECORD_H

#include <SDL.h>

#include <cstddef>

#include "shell/shell_public.h"

// Pass k's clock reads answer start + k * this, ms: the game's own pass.
constexpr Uint32 RUN_SLOT_MS = FRAME_TIME_MS;
constexpr Uint32 RUN_MAX_PASSES = 48000;     // 32 minutes of passes: a record never holds more
constexpr std::size_t RUN_MAX_VERSION = 32;  // characters of a version string, at most

// The controls of one pass, as bits of one byte; nothing else of the input reaches play.
constexpr Uint8 RUN_LEFT = 1;       // the left arrow, the pad, or motion of 2 pixels or more left
constexpr Uint8 RUN_RIGHT = 2;      // likewise right
constexpr Uint8 RUN_UP = 4;         // likewise up
constexpr Uint8 RUN_DOWN = 8;       // likewise down
constexpr Uint8 RUN_FIRE = 16;      // space, the left mouse button, or the pad's fire button
constexpr Uint8 RUN_CONTROLS = 31;  // all of them
constexpr int RUN_CONTROL_BITS = 5;

// How a run ended. A record that fills up ends as an end request in its last pass.
enum class RunEndKind : Uint8 {
    EndRequest = 0,  // Escape or the window's close, handed to the game in the last pass
    GameOver = 1,    // the game's own end: no lives left, in the last pass
};

struct RunEnd {
    Uint32 passes = 0;  // passes run, the last one included; 1 ... RUN_MAX_PASSES
    Sint32 score = -1;  // the ship's score at the end; -1 when the run never reached play
    Sint32 lives = 0;   // lives left at the end; 0 when the run never reached play
    RunEndKind how = RunEndKind::EndRequest;
};

// 48 KB: keep it in static storage, never on a stack.
struct RunRecord {
    char version[RUN_MAX_VERSION + 1] = {};  // the game version that made it, NUL-terminated
    Uint64 tag = 0;                          // the build tag of the build that made it
    RunEnd end;                              // end.passes entries of controls are valid
    Uint8 controls[RUN_MAX_PASSES] = {};     // pass k's RUN_* bits
};

// Empties the record and stamps it with this build's version and tag.
void clearRecord(RunRecord& record);

#endif
