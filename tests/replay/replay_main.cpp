// The replay driver: runs the game's own runGame() headless from a script of inputs on
// the fake platform, and writes down what it saw for a test to compare.
//
//   quarvix_replay SCRIPT OUTDIR
//
// Run it in the scenario's working directory (the game reads images/ there). It
// writes into OUTDIR:
//   replay.log            one line per event of the run (formats below)
//   frame-<pass>.pgm      the display as flipped in each captured pass: a binary PGM
//                         whose bytes are the 8-bit palette indices of the pixels
//   shot-<pass>-<k>.bmp   the k-th screenshot.bmp the game wrote during that pass,
//                         moved away at the next event poll so none is overwritten
// Lines of replay.log:
//   library <major>.<minor>.<patch>                     SDL as linked at run time
//   palette <256 x rrggbb>                              the display's, at the first flip
//   pass <n> t=<ms> state=<gameState>                   a pass begins (clock, state)
//   flip <n> t=<ms> state=<s> [play state]              a frame is flipped
//   shot <n> <k>                                        a screenshot was collected
//   end pass=<n> t=<ms> delayed=<ms> state=<s> flips=<n> sdl=<SDL_WasInit> ship=<0|1>
//       enemies=<0|1> explosions=<0|1> pictures=<loaded count> splash=<0|1>
//       lastSpawn=<ms> star0=<x>,<y> scoreLabel=<x>,<y>
//   (the last three are left behind by a play set-up, if one ran)
// The end line is written by an exit handler that runs after the game's own, so it
// shows what cleanup left. The play state of a flip line is
//   ship=x,y,w,h lives=<n> score=<n> speed=<n> spawns=<n> lastSpawn=<ms>
//   bullets=<slot>:x,y,w,h;...  enemies=<slot>:x,y,w,h;...
//   explosions=<slot>:x,y,w,h,<frameIndex>;...
// listing active slots only; an explosion's frameIndex is the next picture to draw.
// The driver reads its own arguments; the game reads none.
//
// The clock (the virtual clock of tests/support/fake_platform.h has the whole rule): it stands
// still while a pass works and the pace loop's first read moves it to the pass's start + 40 ms, so
// pass n starts at exactly start + 40 n; delay(ms) moves it on by ms. With the usual way into play
// (a title frame, a pass holding space, the Loading pass), the ship and the launch timer are made
// at start + 80 and play frame k runs at start + 80 + 40 k.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "display/hud.h"
#include "display/starfield.h"
#include "play/enemies.h"
#include "play/play_public.h"
#include "shell/platform.h"
#include "shell/shell_public.h"
#include "shell/title.h"
#include "tests/replay/replay_script.h"
#include "tests/support/fake_platform.h"

namespace {

std::FILE* logFile = nullptr;
std::string outDir;
ReplayScript script;
int shotsThisPass = 0;

std::string rectText(const SDL_Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
           std::to_string(r.h);
}

void logPalette(const SDL_Surface* surface) {
    const SDL_Palette* palette = surface->format->palette;
    std::fprintf(logFile, "palette");
    for (int i = 0; palette != nullptr && i < palette->ncolors; ++i) {
        const SDL_Color& c = palette->colors[i];
        std::fprintf(logFile, " %02x%02x%02x", c.r, c.g, c.b);
    }
    std::fprintf(logFile, "\n");
}

std::string playStateText() {
    std::ostringstream out;
    out << " ship=" << rectText(ship->rect()) << " lives=" << ship->lives()
        << " score=" << ship->score() << " speed=" << enemySpeed << " spawns=" << spawnCount
        << " lastSpawn=" << lastSpawnTime << " bullets=";
    const char* sep = "";
    for (int i = 0; i < POOL_SIZE; ++i) {
        if (ship->bullets()[i].isActive()) {
            out << sep << i << ":" << rectText(ship->bullets()[i].rect());
            sep = ";";
        }
    }
    out << " enemies=";
    sep = "";
    for (int i = 0; i < POOL_SIZE; ++i) {
        if (enemies[i].isActive()) {
            out << sep << i << ":" << rectText(enemies[i].rect());
            sep = ";";
        }
    }
    out << " explosions=";
    sep = "";
    for (int i = 0; i < POOL_SIZE; ++i) {
        if (explosions[i].isActive()) {
            out << sep << i << ":" << rectText(explosions[i].rect()) << ","
                << explosions[i].frameIndex;
            sep = ";";
        }
    }
    return out.str();
}

void writeFrame(const SDL_Surface* surface, long pass) {
    const std::string path = outDir + "/frame-" + std::to_string(pass) + ".pgm";
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << surface->w << " " << surface->h << "\n255\n";
    const Uint8* pixels = static_cast<const Uint8*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        out.write(reinterpret_cast<const char*>(pixels + y * surface->pitch), surface->w);
    }
}

void onFlip(SDL_Surface* surface) {
    const long pass = fake::passNumber();
    if (fake::flips == 0) {  // the hook runs before the flip is counted
        logPalette(surface);
    }
    std::fprintf(logFile, "flip %ld t=%u state=%d%s\n", pass, fake::now,
                 static_cast<int>(gameState), gameState == Playing ? playStateText().c_str() : "");
    if (script.capturePasses.count(pass) != 0) {
        const bool mustLock = SDL_MUSTLOCK(surface);
        if (!mustLock || SDL_LockSurface(surface) == 0) {
            writeFrame(surface, pass);
            if (mustLock) {
                SDL_UnlockSurface(surface);
            }
        }
    }
}

void onPass(long pass) {
    shotsThisPass = 0;
    std::fprintf(logFile, "pass %ld t=%u state=%d\n", pass, fake::now, static_cast<int>(gameState));
}

// Moves a screenshot the game has just written out of the way of the next one.
void collectScreenshot() {
    std::FILE* shot = std::fopen("screenshot.bmp", "rb");
    if (shot == nullptr) {
        return;
    }
    std::fclose(shot);
    ++shotsThisPass;
    const long pass = fake::passNumber();
    const std::string target =
        outDir + "/shot-" + std::to_string(pass) + "-" + std::to_string(shotsThisPass) + ".bmp";
    if (std::rename("screenshot.bmp", target.c_str()) == 0) {
        std::fprintf(logFile, "shot %ld %d\n", pass, shotsThisPass);
    }
}

int loadedPictures() {
    int n = 0;
    for (SDL_Surface* p :
         {numsImage, scoreImage, livesImage, shipImage, bulletImages[0], bulletImages[1],
          bulletImages[2], bulletImages[3], enemyImage, destructionsImage}) {
        n += p != nullptr ? 1 : 0;
    }
    return n;
}

// Runs after the game's exit handler (it was handed to atexit first).
void reportEnd() {
    collectScreenshot();
    std::fprintf(logFile,
                 "end pass=%ld t=%u delayed=%u state=%d flips=%ld sdl=%u ship=%d enemies=%d "
                 "explosions=%d pictures=%d splash=%d lastSpawn=%u star0=%d,%d scoreLabel=%d,%d\n",
                 fake::passNumber(), fake::now, fake::delayedMs, static_cast<int>(gameState),
                 fake::flips, SDL_WasInit(SDL_INIT_EVERYTHING), ship != nullptr, enemies != nullptr,
                 explosions != nullptr, loadedPictures(), splashImage != nullptr, lastSpawnTime,
                 Starfield[0][0].x, Starfield[0][0].y, scoreLabelRect.x, scoreLabelRect.y);
    std::fclose(logFile);
    logFile = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quarvix_replay SCRIPT OUTDIR\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!in || !parseReplayScript(text.str(), &script, &error)) {
        std::fprintf(stderr, "quarvix_replay: %s: %s\n", argv[1], error.c_str());
        return 2;
    }
    outDir = argv[2];
    logFile = std::fopen((outDir + "/replay.log").c_str(), "w");
    if (logFile == nullptr) {
        std::fprintf(stderr, "quarvix_replay: can't write into %s\n", argv[2]);
        return 2;
    }
    // Line by line, so that a run that dies still leaves what it saw.
    std::setvbuf(logFile, nullptr, _IOLBF, 0);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const SDL_version* linked = SDL_Linked_Version();
    std::fprintf(logFile, "library %d.%d.%d\n", linked->major, linked->minor, linked->patch);

    fake::install(fake::Clock::Virtual, script.startMs);
    fake::useScript(&script.passes);
    fake::onFlip = onFlip;
    fake::onPass = onPass;
    fake::beforePoll = [](long) { collectScreenshot(); };
    fake::presentEvery = static_cast<int>(script.libraryFlipEvery);
    std::atexit(reportEnd);
    return runGame();
}
