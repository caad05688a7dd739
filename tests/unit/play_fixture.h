// Test pictures and a headless display for tests of the play state.
//
// What it offers:
// - openTestDisplay() / closeTestDisplay() of tests/support/test_display.h.
// - defaultPlayPictures(): the ten play pictures in load order (file name under
//   images/, size, solid fill colour). Edit the list to change a size or drop a file;
//   playPicturesWithout(file) is the list without one of them.
// - PlayPictureDir: writes a list of pictures as BMPs into images/ of a fresh
//   temporary directory and makes that the working directory; its destructor goes
//   back and removes the directory. Pictures can be written before SDL_Init.
// The default colours are exact in the display's 3-3-2 palette, so a pixel read
// back from `screen` can be compared with mapColour() of the same colour.
#ifndef QUARVIX_TESTS_UNIT_PLAY_FIXTURE_H
#define QUARVIX_TESTS_UNIT_PLAY_FIXTURE_H

#include <SDL.h>

#include <string>
#include <vector>

#include "tests/support/test_display.h"

struct PlayPicture {
    std::string file;  // name under images/, e.g. "ship.bmp"
    int w;             // pixels
    int h;             // pixels
    Uint8 r, g, b;     // the whole picture is this colour
};

// nums 50 x 8, score and lives 40 x 8, ship 32 x 24, bullets 5 x 9, 7 x 11, 9 x 13
// and 3 x 5, enemy 30 x 20, destructions 600 x 50.
std::vector<PlayPicture> defaultPlayPictures();

// The default list without the named file.
std::vector<PlayPicture> playPicturesWithout(const std::string& file);

// The picture of that name in the list; the list must hold it.
PlayPicture& pictureNamed(std::vector<PlayPicture>& pictures, const std::string& file);

// Writes one picture as a 24-bit BMP at path; false when it can't be written.
bool writeSolidBmp(const std::string& path, int w, int h, Uint8 r, Uint8 g, Uint8 b);

class PlayPictureDir {
  public:
    explicit PlayPictureDir(const std::vector<PlayPicture>& pictures = defaultPlayPictures());
    ~PlayPictureDir();
    PlayPictureDir(const PlayPictureDir&) = delete;
    PlayPictureDir& operator=(const PlayPictureDir&) = delete;

    // The temporary directory, now the working directory.
    const std::string& path() const { return dir; }

  private:
    std::string dir;
    std::string previousDir;
};

// The colour as the display's palette index.
Uint32 mapColour(Uint8 r, Uint8 g, Uint8 b);

// The display's pixel at (x, y); the display is 8 bits per pixel.
Uint8 screenPixel(int x, int y);

#endif
