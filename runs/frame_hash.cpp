// The per-flip hash of what the display shows.
#include "runs/frame_hash.h"

#include "runs/build_identity.h"

namespace {
// Both constants are the standard 64-bit FNV values; changing either makes every new hash differ
// from those already noted.
constexpr Uint64 FNV_OFFSET = 14695981039346656037ULL;
constexpr Uint64 FNV_PRIME = 1099511628211ULL;
}  // namespace

Uint64 frameHash(SDL_Surface* surface) {
    const bool lock = SDL_MUSTLOCK(surface);
    if (lock && SDL_LockSurface(surface) != 0) {
        // A failed lock returns before any pixel is read, so 0 stands for no hash.
        return 0;
    }
    Uint64 hash = FNV_OFFSET;
    const int rowBytes = surface->w * surface->format->BytesPerPixel;
    const Uint8* row = static_cast<const Uint8*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y, row += surface->pitch) {
        for (int x = 0; x < rowBytes; ++x) {
            // XOR comes before the multiply, as FNV-1a needs; the product wraps modulo 2^64.
            hash = (hash ^ row[x]) * FNV_PRIME;
        }
    }
    if (lock) {
        SDL_UnlockSurface(surface);
    }
    return hash;
}

void formatFrameHash(Uint64 hash, char out[17]) {
    formatTag(hash, out);
}
