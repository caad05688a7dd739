// The text form of a replay script, as the replay driver reads it.
//
// One directive or one run of passes a line; '#' starts a comment.
//   start <ms>              the clock at the first pass (default 1000)
//   capture <pass>...       passes whose flipped frame is written out as a picture
//   sdlflip <n>             hand every n-th flip to SDL's own flip too (default 1)
//   <count> [words...]      <count> passes with the same input, the words being
//       hold=<key>,<key>    keys held
//       dx=<n> dy=<n>       relative mouse motion in each of these passes
//       buttons=<n>         mouse button mask (1 is the left button)
//       events=<ev>,<ev>    queued for the first of these passes only: a key name
//                           (a key-down of that key) or "quit" (window close)
//       len=<ms>            each pass's length on the clock
// Key names: left right up down space escape f5 a return lshift.
#ifndef QUARVIX_TESTS_REPLAY_REPLAY_SCRIPT_H
#define QUARVIX_TESTS_REPLAY_REPLAY_SCRIPT_H

#include <SDL.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/fake_platform.h"

struct ReplayScript {
    Uint32 startMs = 1000;
    std::set<long> capturePasses;
    long libraryFlipEvery = 1;
    std::vector<fake::PassInput> passes;
};

// Reads the script's text; false with a message in *error when a line can't be read.
bool parseReplayScript(const std::string& text, ReplayScript* script, std::string* error);

#endif
