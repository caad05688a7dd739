// Prints, for each picture file named on the command line, what the game makes of
// it: "refused", or the size and a hash of its pixels both as a play picture (through
// loadImage, in the display format) and as the title (drawn onto a black display).
// Run once on each SDL library, the two outputs must be the same line for line.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "play/play_public.h"
#include "shell/display_picture.h"
#include "shell/shell_public.h"
#include "tests/support/test_display.h"

namespace {

unsigned long hashPixels(SDL_Surface* s, int w, int h) {
    unsigned long hash = 5381;
    SDL_LockSurface(s);
    const Uint8* pixels = static_cast<const Uint8*>(s->pixels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            hash = hash * 33 + pixels[y * s->pitch + x];
        }
    }
    SDL_UnlockSurface(s);
    return hash;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        openTestDisplay();
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        SDL_Surface* play = loadImage(argv[i]);
        SDL_Surface* title = loadDisplayPicture(argv[i]);
        if (play == nullptr || title == nullptr) {
            std::printf("%s %s\n", argv[i], play == title ? "refused" : "refused by one loader");
        } else {
            // As loadSplash leaves it.
            SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
            SDL_UpperBlit(title, nullptr, screen, nullptr);
            const int w = play->w < screen->w ? play->w : screen->w;
            const int h = play->h < screen->h ? play->h : screen->h;
            std::printf("%s %dx%d play %lx title %lx\n", argv[i], play->w, play->h,
                        hashPixels(play, play->w, play->h), hashPixels(screen, w, h));
        }
        if (play != nullptr) {
            SDL_FreeSurface(play);
        }
        if (title != nullptr) {
            SDL_FreeSurface(title);
        }
    }
    SDL_Quit();
    return 0;
}
