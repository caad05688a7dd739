// Which build this is, as a run's record names it: the game's version and a tag
// hashed at configure time over the game's sources and headers, the shared port code
// and the pictures, the same on every platform's build of one tree.
#ifndef QUARVIX_RUNS_BUILD_IDENTITY_H
#define QUARVIX_RUNS_BUILD_IDENTITY_H

#include <SDL.h>

// The game's version, e.g. "1.0.0": the top CMakeLists.txt's project version.
const char* buildVersion();

// This build's tag: 64 bits of a SHA-256 over the files that decide the game.
Uint64 buildTag();

// Writes tag as 16 lowercase hexadecimal digits and a NUL into out.
void formatTag(Uint64 tag, char out[17]);

#endif
