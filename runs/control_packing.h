// The controls of a run's passes, packed: each pass's five bits go through a binary
// tree of range-coder contexts, chosen by the previous pass's controls, so a control
// held or left alone for many passes costs a small fraction of a bit a pass.
#ifndef QUARVIX_RUNS_CONTROL_PACKING_H
#define QUARVIX_RUNS_CONTROL_PACKING_H

#include <SDL.h>

#include <cstddef>

// Packs passes entries of controls into out; the byte count, or 0 when they don't
// fit in capacity.
std::size_t packControls(const Uint8* controls, Uint32 passes, Uint8* out, std::size_t capacity);

// Unpacks passes entries into controls from the size bytes at in. False when the
// unpacking did not use exactly the size bytes (they are not a packing of that many).
bool unpackControls(const Uint8* in, std::size_t size, Uint32 passes, Uint8* controls);

#endif
