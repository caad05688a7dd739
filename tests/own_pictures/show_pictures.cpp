// Says, for each picture file and the PPM of its source, whether the game shows the
// file in its source's colours on the display: as a play picture (loadImage, keyed
// and drawn as play draws it) and as the title (read as loadSplash reads it), each
// drawn onto a black display. Each source colour is expected at the display entry
// SDL_MapRGB gives it; magenta, see-through in play, leaves the black there.
//
//   show_pictures SOURCE.ppm FILE.bmp [SOURCE.ppm FILE.bmp ...]
//
// One line a file: "FILE play RESULT title RESULT", RESULT being "shows", "refused"
// or "wrong:N/M@X,Y" (N of M pixels wrong, the first at X, Y).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "play/play_public.h"
#include "shell/display_picture.h"
#include "shell/shell_public.h"

namespace {

struct Source {
    int w = 0;
    int h = 0;
    std::vector<Uint8> rgb;
};

// A binary PPM of maxval 255 and no comments, as netpbm's ppmtoppm writes it.
bool readPpm(const char* path, Source& s) {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        return false;
    }
    int maxval = 0;
    const bool header = std::fscanf(f, "P6 %d %d %d", &s.w, &s.h, &maxval) == 3 && maxval == 255 &&
                        std::fgetc(f) != EOF && s.w > 0 && s.h > 0;
    if (header) {
        s.rgb.resize(static_cast<std::size_t>(s.w) * s.h * 3);
    }
    const bool whole = header && std::fread(s.rgb.data(), 1, s.rgb.size(), f) == s.rgb.size();
    std::fclose(f);
    return whole;
}

// Compares the top left w x h pixels of an 8-bit surface with the source.
std::string verdict(SDL_Surface* shown, const Source& s, bool keyed) {
    const Uint32 black = SDL_MapRGB(screen->format, 0, 0, 0);
    if (shown->w < s.w || shown->h < s.h || shown->format->BytesPerPixel != 1) {
        return "wrong:size";
    }
    int wrong = 0;
    int firstX = -1;
    int firstY = -1;
    SDL_LockSurface(shown);
    const Uint8* pixels = static_cast<const Uint8*>(shown->pixels);
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < s.w; ++x) {
            const Uint8* c = &s.rgb[(static_cast<std::size_t>(y) * s.w + x) * 3];
            Uint32 want = SDL_MapRGB(screen->format, c[0], c[1], c[2]);
            if (keyed && want == colourKey) {
                want = black;
            }
            if (pixels[y * shown->pitch + x] != want) {
                if (wrong++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
    }
    SDL_UnlockSurface(shown);
    if (wrong == 0) {
        return "shows";
    }
    return "wrong:" + std::to_string(wrong) + "/" + std::to_string(s.w * s.h) + "@" +
           std::to_string(firstX) + "," + std::to_string(firstY);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) == -1) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 2;
    }
    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP, VIDEO_FLAGS);
    if (screen == nullptr) {
        std::fprintf(stderr, "SDL_SetVideoMode: %s\n", SDL_GetError());
        return 2;
    }
    colourKey = SDL_MapRGB(screen->format, 255, 0, 255);
    for (int i = 1; i + 1 < argc; i += 2) {
        Source source;
        if (!readPpm(argv[i], source)) {
            std::fprintf(stderr, "%s: not a PPM this tool reads\n", argv[i]);
            return 2;
        }
        const char* file = argv[i + 1];
        std::string play = "refused";
        std::string title = "refused";
        if (SDL_Surface* picture = loadImage(file)) {
            SDL_SetColorKey(picture, SDL_SRCCOLORKEY | SDL_RLEACCEL, colourKey);
            SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
            SDL_UpperBlit(picture, nullptr, screen, nullptr);
            play = verdict(screen, source, true);
            SDL_FreeSurface(picture);
        }
        if (SDL_Surface* picture = loadDisplayPicture(file)) {
            SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
            SDL_UpperBlit(picture, nullptr, screen, nullptr);
            title = verdict(screen, source, false);
            SDL_FreeSurface(picture);
        }
        std::printf("%s play %s title %s\n", file, play.c_str(), title.c_str());
    }
    SDL_Quit();
    return 0;
}
