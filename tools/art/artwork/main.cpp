// The artwork tool: quarvix_artwork DIRECTORY writes every picture the game reads
// into DIRECTORY (images/ of the project regenerates the committed set).
#include <cstdio>
#include <memory>
#include <string>

#include "explosion.h"
#include "hud_art.h"
#include "splash.h"
#include "sprites.h"

namespace {

// The program draws each picture in memory and saves it as a BMP under the directory given on the
// command line. The ship and enemy are kept because the splash is composed from them before they
// are saved themselves. A failed write is reported but doesn't stop the rest.
bool write(const Canvas& canvas, const std::string& directory, const std::string& name) {
    const std::string path = directory + "/" + name;
    if (!canvas.save(path)) {
        std::fprintf(stderr, "artwork: can't write %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::string directory = argv[1];
    const std::unique_ptr<Canvas> ship = drawShip();
    const std::unique_ptr<Canvas> enemy = drawEnemy();
    const std::unique_ptr<Canvas> twinBeams = drawBullet(2);
    bool ok = write(*drawSplash(*ship, *enemy, *twinBeams), directory, "splash.bmp");
    // write stands before && ok so that it still runs after an earlier failure, and ok stays false
    // once any picture has failed.
    ok = write(*ship, directory, "ship.bmp") && ok;
    for (int level = 1; level <= BULLET_COUNT; ++level) {
        ok = write(*drawBullet(level), directory, "bullet" + std::to_string(level) + ".bmp") && ok;
    }
    ok = write(*enemy, directory, "enemy.bmp") && ok;
    ok = write(*drawExplosionSheet(), directory, "destructions.bmp") && ok;
    ok = write(*drawDigitSheet(), directory, "nums.bmp") && ok;
    ok = write(*drawLabel("LIVES"), directory, "lives.bmp") && ok;
    ok = write(*drawLabel("SCORE"), directory, "score.bmp") && ok;
    // The exit status is 1 if any write failed; wrong usage gives 2.
    return ok ? 0 : 1;
}
