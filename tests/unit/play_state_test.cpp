// The play state: its set-up from the picture files, the fatal loading failures
// and what the exit handler's teardown then finds, Escape in the Loading pass, the
// game-over frame, and one ordinary frame drawn where its updates left things.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "display/hud.h"
#include "play/explosion.h"
#include "play/play_public.h"
#include "play/sprite.h"
#include "shell/platform.h"
#include "shell/shell_public.h"
#include "tests/support/fake_platform.h"
#include "tests/support/missing_pictures.h"
#include "tests/support/rules.h"
#include "tests/unit/play_fixture.h"

namespace {

using ::testing::ExitedWithCode;

// The dying child's standard error holds this text somewhere.
class ContainsText : public ::testing::MatcherInterface<const std::string&> {
  public:
    explicit ContainsText(std::string wanted) : text(std::move(wanted)) {}
    bool MatchAndExplain(const std::string& s, ::testing::MatchResultListener*) const override {
        return s.find(text) != std::string::npos;
    }
    void DescribeTo(std::ostream* os) const override { *os << "contains \"" << text << '"'; }
    void DescribeNegationTo(std::ostream* os) const override {
        *os << "does not contain \"" << text << '"';
    }

  private:
    std::string text;
};

::testing::Matcher<const std::string&> HasSubstr(const std::string& text) {
    return ::testing::MakeMatcher(new ContainsText(text));
}

// The fake platform's clock and flips, as play sees them.
using fake::flips;
using fake::now;

struct NamedPicture {
    const char* name;
    SDL_Surface** image;
};

// The play pictures in load order.
const NamedPicture playPictures[] = {
    {"nums", &numsImage},          {"score", &scoreImage},
    {"lives", &livesImage},        {"ship", &shipImage},
    {"bullet1", &bulletImages[0]}, {"bullet2", &bulletImages[1]},
    {"bullet3", &bulletImages[2]}, {"bullet4", &bulletImages[3]},
    {"enemy", &enemyImage},        {"destructions", &destructionsImage},
};

// Names of the play state's pictures and objects that exist now, in load order.
std::string existing() {
    std::string names;
    auto add = [&names](const char* name) {
        names += names.empty() ? "" : " ";
        names += name;
    };
    for (const NamedPicture& p : playPictures) {
        if (*p.image != nullptr) {
            add(p.name);
        }
    }
    if (ship != nullptr) {
        add("player");
    }
    if (enemies != nullptr) {
        add("enemies");
    }
    if (explosions != nullptr) {
        add("explosions");
    }
    return names;
}

bool keyedWithMagenta(const SDL_Surface* image) {
    return (image->flags & SDL_SRCCOLORKEY) != 0 && image->format->colorkey == colourKey;
}

class PlayStateTest : public ::testing::Test {
  protected:
    void SetUp() override { start(defaultPlayPictures()); }
    void start(const std::vector<PlayPicture>& files) {
        dir = new PlayPictureDir(files);
        openTestDisplay();
        fake::install(fake::Clock::Stepping, 10000);
        fake::step = 0;
        gameState = Loading;
        quitRequested = false;
        scoreLabelRect = SDL_Rect{};
        livesLabelRect = SDL_Rect{};
    }
    void TearDown() override {
        teardownPlay();
        closeTestDisplay();
        platform = sdlPlatform();
        gameState = Title;
        quitRequested = false;
        keyState = nullptr;
        delete dir;
    }
    PlayPictureDir* dir = nullptr;
};

TEST_F(PlayStateTest, SetUpLoadsEveryPictureKeyedInTheDisplayFormat) {
    enterPlay();
    EXPECT_EQ(gameState, Playing);
    const std::vector<PlayPicture> files = defaultPlayPictures();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const SDL_Surface* image = *playPictures[i].image;
        ASSERT_NE(image, nullptr) << playPictures[i].name;
        EXPECT_EQ(image->w, files[i].w) << playPictures[i].name;
        EXPECT_EQ(image->h, files[i].h) << playPictures[i].name;
        EXPECT_EQ(image->format->BitsPerPixel, 8) << playPictures[i].name << ": display format";
        EXPECT_TRUE(keyedWithMagenta(image)) << playPictures[i].name;
        if (SDL_Linked_Version()->patch < 50) {
            // Only classic SDL shows the run-length request in the flags; sdl12-compat
            // (1.2.50 and up) keeps it to itself.
            EXPECT_NE(image->flags & (SDL_RLEACCEL | SDL_RLEACCELOK), 0u) << playPictures[i].name;
        }
    }
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->image, shipImage);
    EXPECT_EQ(ship->lives(), 6);
    EXPECT_NE(enemies, nullptr);
    EXPECT_NE(explosions, nullptr);
    EXPECT_EQ(livesLabelRect.x, 0);
    EXPECT_EQ(livesLabelRect.y, 5);
    EXPECT_EQ(scoreLabelRect.x, 540);
    EXPECT_EQ(scoreLabelRect.y, 5);

    // The ship's first bullets take the first bullet picture.
    now += rule::RELOADED_MS;
    ship->fire();
    EXPECT_EQ(ship->bullets()[0].image, bulletImages[0]);
}

TEST_F(PlayStateTest, SetUpDrawsNothingAndDoesNotFlip) {
    SDL_FillRect(screen, nullptr, 7);
    enterPlay();
    EXPECT_EQ(flips, 0);
    int changed = 0;
    for (int y = 0; y < screen->h; ++y) {
        for (int x = 0; x < screen->w; ++x) {
            changed += screenPixel(x, y) != 7;
        }
    }
    EXPECT_EQ(changed, 0) << "the display still shows what was there before";
}

TEST_F(PlayStateTest, TeardownReleasesEverythingAndCanRunAgain) {
    enterPlay();
    teardownPlay();
    EXPECT_EQ(existing(), "");
    teardownPlay();
    EXPECT_EQ(existing(), "");
}

struct StartCase {
    const char* name;
    int w, h;  // the ship picture
    int x, y;  // where the ship starts
};

// Failures name the case rather than dump its bytes.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class StartPositionTest : public PlayStateTest, public ::testing::WithParamInterface<StartCase> {
  protected:
    void SetUp() override {
        std::vector<PlayPicture> files = defaultPlayPictures();
        pictureNamed(files, "ship.bmp").w = GetParam().w;
        pictureNamed(files, "ship.bmp").h = GetParam().h;
        start(files);
    }
};

// x = 640 / 2 + w / 2 (plus: right of the middle), y = 480 - h.
TEST_P(StartPositionTest, ShipStartsRightOfTheMiddleOnTheBottomEdge) {
    const StartCase& c = GetParam();
    enterPlay();
    EXPECT_EQ(ship->rect().x, c.x);
    EXPECT_EQ(ship->rect().y, c.y);
    EXPECT_EQ(ship->rect().w, c.w);
    EXPECT_EQ(ship->rect().h, c.h);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartPositionTest,
                         ::testing::Values(StartCase{"Even32x24", 32, 24, 336, 456},
                                           StartCase{"Odd33", 33, 24, 336, 456},
                                           StartCase{"Odd31", 31, 24, 335, 456},
                                           StartCase{"Odd1x1", 1, 1, 320, 479},
                                           StartCase{"Odd41x50", 41, 50, 340, 430}),
                         [](const ::testing::TestParamInfo<StartCase>& p) { return p.param.name; });

// --- A picture that can't be loaded ------------------------------------------------

// In the dying child: what reached stdout, the state the exit handler finds, what
// exists before the teardown and after it.
std::string capturedStdout;

void reportAtExit() {
    std::fflush(stdout);
    std::string out;
    if (FILE* f = std::fopen(capturedStdout.c_str(), "rb")) {
        char buffer[256];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
            out.append(buffer, n);
        }
        std::fclose(f);
    }
    bool keyed = true;
    for (const NamedPicture& p : playPictures) {
        if (*p.image != nullptr) {
            keyed = keyed && keyedWithMagenta(*p.image);
        }
    }
    const bool labelsSet = scoreLabelRect.x == 540 && scoreLabelRect.y == 5 &&
                           livesLabelRect.x == 0 && livesLabelRect.y == 5;
    std::fprintf(stderr, "stdout=[%s]\nstate=%d\nbefore=[%s]\nkeyed=%d\nlabels=%d\n", out.c_str(),
                 static_cast<int>(gameState), existing().c_str(), keyed ? 1 : 0, labelsSet ? 1 : 0);
    teardownPlay();
    std::fprintf(stderr, "after=[%s]\n", existing().c_str());
}

void enterPlayReportingAtExit(const std::string& stdoutPath) {
    capturedStdout = stdoutPath;
    if (std::freopen(stdoutPath.c_str(), "w", stdout) == nullptr) {
        std::_Exit(3);
    }
    std::atexit(reportAtExit);
    enterPlay();
    std::fprintf(stderr, "enterPlay returned\n");
}

// A picture the Loading pass reads, from the shared table of missing pictures, and the
// ones it has read before it (they are what teardown must free).
struct MissingCase {
    MissingPicture picture;
    std::string loadedBefore;  // stems, in the order read, e.g. "nums score"
    bool labelsSet;            // the label rectangles are set right after the score label loads
};

// Failures name the case rather than dump its bytes.
void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.picture.file;
}

std::vector<MissingCase> loadingPassCases() {
    std::vector<MissingCase> cases;
    std::string before;
    for (const MissingPicture& p : missingPictures()) {
        if (p.readByTitle) {
            continue;
        }
        cases.push_back({p, before, (" " + before + " ").find(" score ") != std::string::npos});
        before += (before.empty() ? "" : " ") + p.stem;
    }
    return cases;
}

class MissingPictureTest : public PlayStateTest, public ::testing::WithParamInterface<MissingCase> {
  protected:
    void SetUp() override { start(playPicturesWithout(GetParam().picture.file)); }
};

TEST_P(MissingPictureTest, PrintsItsMessageExitsWithOneAndTeardownFreesWhatWasLoaded) {
    const MissingCase& c = GetParam();
    const std::string expected = "stdout=[" + c.picture.message + "]\nstate=2\nbefore=[" +
                                 c.loadedBefore +
                                 "]\nkeyed=1\nlabels=" + (c.labelsSet ? "1" : "0") + "\nafter=[]\n";
    EXPECT_EXIT(enterPlayReportingAtExit(dir->path() + "/stdout.txt"), ExitedWithCode(1),
                HasSubstr(expected));
}

INSTANTIATE_TEST_SUITE_P(Files, MissingPictureTest, ::testing::ValuesIn(loadingPassCases()),
                         [](const ::testing::TestParamInfo<MissingCase>& p) {
                             return p.param.picture.stem;
                         });

// --- Escape in the Loading pass ------------------------------------------------------

TEST_F(PlayStateTest, EscapeInTheLoadingPassStillSetsEverythingUp) {
    fake::setQueue({fake::keyDown(SDLK_ESCAPE)});
    fake::step = 7;  // lets the pass's wait come to an end
    runPass();
    EXPECT_TRUE(quitRequested);
    EXPECT_EQ(gameState, Playing);
    EXPECT_EQ(existing(),
              "nums score lives ship bullet1 bullet2 bullet3 bullet4 enemy destructions player "
              "enemies explosions");
    EXPECT_EQ(flips, 0) << "the Loading pass draws nothing";

    cleanup();
    EXPECT_EQ(existing(), "");
}

// --- Game over ---------------------------------------------------------------------

SDL_Rect shipBefore;
SDL_Rect bulletBefore;
constexpr Uint8 BEFORE_FILL = 7;

void reportGameOver() {
    int changed = 0;
    for (int y = 0; y < screen->h; ++y) {
        for (int x = 0; x < screen->w; ++x) {
            changed += screenPixel(x, y) != BEFORE_FILL;
        }
    }
    const SDL_Rect& s = ship->rect();
    const SDL_Rect& b = ship->bullets()[0].rect();
    const bool still = s.x == shipBefore.x && s.y == shipBefore.y && b.x == bulletBefore.x &&
                       b.y == bulletBefore.y && ship->bullets()[0].isActive();
    std::fprintf(stderr,
                 "reads: clock %ld polls %ld keys %ld mouse %ld flips %ld; delays=%ld total=%u "
                 "changedPixels=%d still=%d\n",
                 fake::tickReads, fake::polls, fake::keyStateReads, fake::mouseReads, fake::flips,
                 fake::delays, fake::delayedMs, changed, still ? 1 : 0);
}

class GameOverTest : public PlayStateTest, public ::testing::WithParamInterface<int> {};

TEST_P(GameOverTest, WaitsOneSecondAndExitsWithZeroReadingAndDrawingNothing) {
    enterPlay();
    now += rule::RELOADED_MS;
    ship->fire();
    ship->setLives(GetParam());
    shipBefore = ship->rect();
    bulletBefore = ship->bullets()[0].rect();
    SDL_FillRect(screen, nullptr, BEFORE_FILL);
    fake::install(fake::Clock::Stepping, now);  // every count from nothing
    EXPECT_EXIT(
        {
            std::atexit(reportGameOver);
            playFrame();
            std::fprintf(stderr, "playFrame returned\n");
        },
        ExitedWithCode(0),
        HasSubstr("reads: clock 0 polls 0 keys 0 mouse 0 flips 0; delays=1 total=1000 "
                  "changedPixels=0 still=1\n"));
}

INSTANTIATE_TEST_SUITE_P(Lives, GameOverTest, ::testing::Values(0, -1, -5),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return p.param == 0 ? std::string("Zero")
                                                 : "Minus" + std::to_string(-p.param);
                         });

// --- One ordinary frame ------------------------------------------------------------

TEST_F(PlayStateTest, FrameDrawsEverythingWhereItsUpdatesLeftIt) {
    enterPlay();
    // Just past the reload time: the ship may fire, and no enemy is due yet.
    ASSERT_LE(rule::RELOADED_MS, rule::LAUNCH_MS) << "an enemy would launch in this frame";
    now += rule::RELOADED_MS;
    ship->fire();
    const Sprite& bullet = ship->bullets()[0];
    ASSERT_EQ(bullet.rect().x, 336 + 16 - 2);
    ASSERT_EQ(bullet.rect().y, 456 - 9);

    // Painted over in the bullet's colour: whatever the frame doesn't clear shows.
    const Uint32 red = mapColour(255, 0, 0);
    const Uint32 green = mapColour(0, 255, 0);
    SDL_FillRect(screen, nullptr, red);
    playFrame();

    EXPECT_EQ(flips, 1);
    EXPECT_EQ(fake::lastFlipped, screen);
    // Drawn where this frame's controlShip left it, 8 pixels higher.
    EXPECT_EQ(bullet.rect().y, 439);
    int redPixels = 0;
    int redInBullet = 0;
    for (int y = 0; y < screen->h; ++y) {
        for (int x = 0; x < screen->w; ++x) {
            if (screenPixel(x, y) == red) {
                ++redPixels;
                redInBullet += x >= 350 && x < 355 && y >= 439 && y < 448;
            }
        }
    }
    EXPECT_EQ(redInBullet, 5 * 9);
    EXPECT_EQ(redPixels, 5 * 9) << "only the bullet is red: the rest was cleared";
    int greenInShip = 0;
    for (int y = 456; y < 480; ++y) {
        for (int x = 336; x < 368; ++x) {
            greenInShip += screenPixel(x, y) == green;
        }
    }
    EXPECT_EQ(greenInShip, 32 * 24) << "the ship lies over the stars";
    // Between the head-up display and the bullet nothing but stars is drawn: the rest
    // of those rows is the clear colour. At most 120 stars exist.
    int blackInField = 0;
    for (int y = 20; y < 430; ++y) {
        for (int x = 0; x < screen->w; ++x) {
            blackInField += screenPixel(x, y) == black;
        }
    }
    EXPECT_GE(blackInField, 640 * 410 - 120);
}

// Enemies are drawn before explosions: where a live explosion lies over an enemy, the
// explosion shows, and the rest of the enemy around it still shows.
TEST_F(PlayStateTest, ExplosionShowsOverAnEnemyItOverlaps) {
    enterPlay();
    // The enemy (30 x 20) falls 4 in the frame's update, to (200, 104); the explosion
    // (50 x 50) stays where it started, covering its right part from x = 220 on.
    Sprite& enemy = enemies[0];
    enemy.setPosition(200, 100);
    enemy.setActive(1);
    spawnExplosion(220, 90);
    playFrame();

    ASSERT_EQ(enemy.rect().y, 104);
    const Uint32 enemyColour = mapColour(182, 0, 255);
    const Uint32 explosionColour = mapColour(255, 219, 85);
    int enemyOutside = 0;
    int explosionInside = 0;
    for (int y = 104; y < 124; ++y) {
        for (int x = 200; x < 230; ++x) {
            if (x < 220) {
                enemyOutside += screenPixel(x, y) == enemyColour;
            } else {
                explosionInside += screenPixel(x, y) == explosionColour;
            }
        }
    }
    EXPECT_EQ(enemyOutside, 20 * 20) << "the enemy's part left of the explosion";
    EXPECT_EQ(explosionInside, 10 * 20) << "the overlap shows the explosion, not the enemy";
}

}  // namespace
