// libFuzzer target of the picture path, from a file's bytes to pixels on the display:
// the checked loader and the readying for the display, then what play does with a
// picture (display format, magenta key with run-length encoding, blits in and partly
// off every edge) and what the title does.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "shell/display_picture.h"
#include "shell/picture_check/checked_bmp.h"
#include "shell/shell_public.h"

namespace {

SDL_Surface* display = nullptr;  // the 8-bit dummy display, made once for every input
Uint32 magenta = 0;              // the play pictures' colour key in the display's format

// SDL is not instrumented, so on its own the fuzzer sees only the header check. These
// counters (read by libFuzzer as coverage) tell it also what SDL made of a picture: its
// format, its width's last bits, and the shape of its transparent runs, which decide
// how SDL unpacks, converts and run-length encodes it.
constexpr std::size_t FORMAT_SLOTS = 64;
constexpr std::size_t WIDTH_SLOTS = 6 * 8;
constexpr std::size_t RUN_SLOTS = 3 * 14;
__attribute__((section("__libfuzzer_extra_counters")))
Uint8 seen[FORMAT_SLOTS + WIDTH_SLOTS + RUN_SLOTS];

int log2Bucket(int n) {
    int bucket = 0;
    while (n > 0 && bucket < 13) {
        n >>= 1;
        ++bucket;
    }
    return bucket;
}

void noteFormat(const SDL_Surface* loaded) {
    const SDL_PixelFormat* f = loaded->format;
    Uint32 mix = f->BitsPerPixel;
    for (Uint32 v : {f->Rmask, f->Gmask, f->Bmask, f->Amask, loaded->flags & SDL_SRCALPHA}) {
        mix = mix * 31 + v;
    }
    mix =
        mix * 31 + static_cast<Uint32>(log2Bucket(f->palette != nullptr ? f->palette->ncolors : 0));
    ++seen[mix % FORMAT_SLOTS];
    const int depths[] = {1, 4, 8, 16, 24, 32};
    int depth = 0;
    while (depth < 5 && depths[depth] < f->BitsPerPixel) {
        ++depth;
    }
    ++seen[FORMAT_SLOTS + static_cast<std::size_t>(depth * 8 + (loaded->w & 7))];
}

// How much of the converted picture is key colour (none, some, all), with the longest
// run of other pixels in a row.
void noteRuns(SDL_Surface* play) {
    SDL_LockSurface(play);
    const Uint8* pixels = static_cast<const Uint8*>(play->pixels);
    long keyed = 0;
    int longest = 0;
    for (int y = 0; y < play->h; ++y) {
        int run = 0;
        for (int x = 0; x < play->w; ++x) {
            if (pixels[y * play->pitch + x] == magenta) {
                ++keyed;
                run = 0;
            } else if (++run > longest) {
                longest = run;
            }
        }
    }
    SDL_UnlockSurface(play);
    const int share = keyed == 0 ? 0 : keyed == long{play->w} * play->h ? 2 : 1;
    ++seen[FORMAT_SLOTS + WIDTH_SLOTS + static_cast<std::size_t>(share * 14 + log2Bucket(longest))];
}

// Ends the run as a finding when a promise of the loader is broken.
void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "picture path: %s\n", what);
        std::abort();
    }
}

void blitAt(SDL_Surface* picture, SDL_Rect* source, int x, int y) {
    SDL_Rect at = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_UpperBlit(picture, source, display, &at);
}

// Whole and in part (as sprites and the digits of the score are drawn): inside, then
// half off each edge and each corner, then just beyond the right and bottom edges.
void blitAround(SDL_Surface* picture) {
    const int w = picture->w;
    const int h = picture->h;
    const int right = display->w - w / 2;
    const int bottom = display->h - h / 2;
    const int spots[][2] = {
        {0, 0},
        {display->w / 2, display->h / 2},
        {-w / 2, 100},
        {right, 100},
        {100, -h / 2},
        {100, bottom},
        {-w / 2, -h / 2},
        {right, bottom},
        {display->w - 1, display->h - 1},
    };
    SDL_Rect middle = {static_cast<Sint16>(w / 4), static_cast<Sint16>(h / 4),
                       static_cast<Uint16>(w - w / 2 > 0 ? w - w / 2 : 1),
                       static_cast<Uint16>(h - h / 2 > 0 ? h - h / 2 : 1)};
    for (const auto& spot : spots) {
        blitAt(picture, nullptr, spot[0], spot[1]);
        SDL_Rect part = middle;
        blitAt(picture, &part, spot[0], spot[1]);
    }
}

}  // namespace

// Opens its own display rather than tests/support's openTestDisplay(): clang builds this
// target in a tree of its own, which doesn't build or link the test support.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // With no display classic SDL would fall back to a text-mode driver.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) == -1) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        std::exit(2);
    }
    display = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP, VIDEO_FLAGS);
    if (display == nullptr) {
        std::fprintf(stderr, "SDL_SetVideoMode: %s\n", SDL_GetError());
        std::exit(2);
    }
    magenta = SDL_MapRGB(display->format, 255, 0, 255);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    SDL_Surface* loaded = loadCheckedBmpFromMemory(bytes, size);
    if (loaded == nullptr) {
        return 0;
    }
    require(
        loaded->w > 0 && loaded->w <= MAX_BMP_SIDE && loaded->h > 0 && loaded->h <= MAX_BMP_SIDE,
        "a picture larger than the header check allows");
    noteFormat(loaded);
    // As play and the title have every picture: opaque, 32-bit pixels made 24-bit.
    SDL_Surface* picture = readyDisplayPicture(loaded);
    require(picture != nullptr, "a well-formed picture that can't be readied for the display");

    // Play: converted to the display's format, keyed, blitted.
    SDL_Surface* play = SDL_DisplayFormat(picture);
    require(play != nullptr, "a well-formed picture that SDL_DisplayFormat can't convert");
    require(play->w == picture->w && play->h == picture->h && play->format->BitsPerPixel == 8,
            "a converted picture of another size or depth");
    noteRuns(play);
    SDL_SetColorKey(play, SDL_SRCCOLORKEY | SDL_RLEACCEL, magenta);
    blitAround(play);
    SDL_FreeSurface(play);

    // The title: the picture as it is, blitted whole at the top left.
    SDL_UpperBlit(picture, nullptr, display, nullptr);
    SDL_FreeSurface(picture);
    return 0;
}
