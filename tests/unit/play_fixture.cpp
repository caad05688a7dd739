// Test pictures in a temporary working directory, and the headless display.
#include "tests/unit/play_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "shell/shell_public.h"

// Makes solid-colour picture files for a test and reads back the pixels drawn from them. The list
// functions build or edit descriptions; PlayPictureDir turns each one into a BMP through
// writeSolidBmp, then moves the whole process into the new directory, so relative images/ paths
// resolve there. mapColour and screenPixel use the global screen, so they need the display open.
std::vector<PlayPicture> defaultPlayPictures() {
    return {
        {"nums.bmp", 50, 8, 255, 255, 255},  {"score.bmp", 40, 8, 255, 255, 0},
        {"lives.bmp", 40, 8, 0, 255, 255},   {"ship.bmp", 32, 24, 0, 255, 0},
        {"bullet1.bmp", 5, 9, 255, 0, 0},    {"bullet2.bmp", 7, 11, 0, 0, 255},
        {"bullet3.bmp", 9, 13, 255, 146, 0}, {"bullet4.bmp", 3, 5, 0, 146, 255},
        {"enemy.bmp", 30, 20, 182, 0, 255},  {"destructions.bmp", 600, 50, 255, 219, 85},
    };
}

std::vector<PlayPicture> playPicturesWithout(const std::string& file) {
    std::vector<PlayPicture> pictures = defaultPlayPictures();
    for (auto it = pictures.begin(); it != pictures.end(); ++it) {
        if (it->file == file) {
            // Erasing invalidates the loop's iterator, so the function returns at once; only the
            // first match goes.
            pictures.erase(it);
            return pictures;
        }
    }
    throw std::invalid_argument("no play picture named " + file);
}

// The reference points into the caller's vector, so edits change that list; it dangles once the
// vector reallocates.
PlayPicture& pictureNamed(std::vector<PlayPicture>& pictures, const std::string& file) {
    for (PlayPicture& picture : pictures) {
        if (picture.file == file) {
            return picture;
        }
    }
    throw std::invalid_argument("no play picture named " + file);
}

bool writeSolidBmp(const std::string& path, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    // Blue, green, red in memory: the byte order of a 24-bit BMP.
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    if (surface == nullptr) {
        return false;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, r, g, b));
    const bool saved = SDL_SaveBMP(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

PlayPictureDir::PlayPictureDir(const std::vector<PlayPicture>& pictures) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarvix-play-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so the real name is in pattern only after this call.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("can't make a temporary directory");
    }
    dir = pattern;
    std::filesystem::create_directory(dir + "/images");
    for (const PlayPicture& p : pictures) {
        if (!writeSolidBmp(dir + "/images/" + p.file, p.w, p.h, p.r, p.g, p.b)) {
            throw std::runtime_error("can't write " + p.file);
        }
    }
    previousDir = std::filesystem::current_path().string();
    std::filesystem::current_path(dir);
}

PlayPictureDir::~PlayPictureDir() {
    std::error_code ignored;
    // Leaves the directory before deleting it; the error_code overloads report failure without
    // throwing from the destructor.
    std::filesystem::current_path(previousDir, ignored);
    std::filesystem::remove_all(dir, ignored);
}

Uint32 mapColour(Uint8 r, Uint8 g, Uint8 b) {
    return SDL_MapRGB(screen->format, r, g, b);
}

Uint8 screenPixel(int x, int y) {
    SDL_LockSurface(screen);
    // pitch counts bytes per row, padding included: with a pitch of 640, (3, 2) is byte 1283.
    // Coordinates aren't range-checked.
    const Uint8 pixel = static_cast<const Uint8*>(screen->pixels)[y * screen->pitch + x];
    SDL_UnlockSurface(screen);
    return pixel;
}
