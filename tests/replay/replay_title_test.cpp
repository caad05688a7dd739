// The title of the project's own splash picture: the flipped frame and a screenshot
// of it show the file's colours pixel for pixel (the picture is drawn in the
// display's palette, so nothing is lost on the 8-bit display).
#include <filesystem>

#include "tests/replay/replay_fixture.h"

namespace {

// The colour of every pixel of a BMP file, row by row from the top; empty when SDL
// can't read it.
std::vector<SDL_Color> fileColours(const std::string& path) {
    std::vector<SDL_Color> colours;
    SDL_Surface* picture = SDL_LoadBMP(path.c_str());
    if (picture == nullptr) {
        return colours;
    }
    SDL_Surface* rgb =
        SDL_CreateRGBSurface(SDL_SWSURFACE, picture->w, picture->h, 32, 0xff0000, 0xff00, 0xff, 0);
    SDL_BlitSurface(picture, nullptr, rgb, nullptr);
    for (int y = 0; y < rgb->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgb->pixels) +
                                                            y * rgb->pitch);
        for (int x = 0; x < rgb->w; ++x) {
            colours.push_back(SDL_Color{static_cast<Uint8>(row[x] >> 16),
                                        static_cast<Uint8>(row[x] >> 8), static_cast<Uint8>(row[x]),
                                        0});
        }
    }
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(picture);
    return colours;
}

TEST_P(Replay, TitleShowsTheSplashFilePixelForPixel) {
    const std::string splash = std::string(PROJECT_IMAGES_DIR) + "/splash.bmp";
    const std::vector<SDL_Color> expected = fileColours(splash);
    ASSERT_EQ(expected.size(), std::size_t{DISPLAY_W * DISPLAY_H}) << splash;
    Scenario s;
    s.name = "project-title";
    s.imagesFrom = PROJECT_IMAGES_DIR;
    s.passes.resize(2);
    s.passes[1].events = {"f5"};  // saves the title frame of pass 0
    s.capture = {0};
    const ReplayResult r = runReplay(s, GetParam());
    EXPECT_TRUE(WIFEXITED(r.waitStatus) && WEXITSTATUS(r.waitStatus) == 0)
        << describe(r.waitStatus);
    const Frame frame = readCapturedFrame(r, 0);
    EXPECT_EQ(frameDifference(frame, expected,
                              [](Uint8 index, const SDL_Color& c) {
                                  return sameColour(paletteColour(index), c);
                              }),
              "")
        << "title frame";
    EXPECT_EQ(
        frameDifference(readScreenshot(r, 1, 1), expected,
                        [](const SDL_Color& a, const SDL_Color& b) { return sameColour(a, b); }),
        "")
        << "screenshot of the title";
}

}  // namespace
