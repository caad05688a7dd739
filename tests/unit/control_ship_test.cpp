// The control step of a play frame: steering by keys and mouse within the lower
// half of the display, firing on space or the left button, and the bullets' rise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <ostream>

#include "play/play_public.h"
#include "shell/platform.h"
#include "shell/shell_public.h"
#include "tests/support/fake_platform.h"
#include "tests/support/rules.h"
#include "tests/support/test_display.h"

namespace {

// The fake platform's input and clock, as the game reads them.
using fake::buttons;
using fake::keys;
using fake::now;

// The global ship (32 x 24, with a 5 x 9 bullet picture) on a display of a given size.
class ControlShipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        fake::install(fake::Clock::Stepping, 10000);
        fake::step = 0;
        shipPicture = makeSurface(32, 24);
        bulletPicture = makeSurface(5, 9);
        useDisplay(640, 480);
        ship = new Ship(shipPicture, bulletPicture);
    }
    void TearDown() override {
        delete ship;
        ship = nullptr;
        screen = nullptr;
        keyState = nullptr;
        mouseButtons = 0;
        SDL_FreeSurface(display);
        SDL_FreeSurface(bulletPicture);
        SDL_FreeSurface(shipPicture);
        platform = sdlPlatform();
    }
    void useDisplay(int w, int h) {
        screen = nullptr;  // the old one is freed, and the new one needs no palette of it
        SDL_FreeSurface(display);
        display = makeSurface(w, h);
        screen = display;
    }
    void hold(std::initializer_list<SDLKey> held) {
        for (SDLKey k : held) {
            keys[k] = 1;
        }
    }
    int activeBullets() {
        int n = 0;
        for (int i = 0; i < POOL_SIZE; ++i) {
            n += ship->bullets()[i].isActive();
        }
        return n;
    }
    SDL_Surface* shipPicture = nullptr;
    SDL_Surface* bulletPicture = nullptr;
    SDL_Surface* display = nullptr;
};

struct SteerCase {
    const char* name;
    int screenW, screenH;
    int x, y;  // the 32 x 24 ship before the step
    bool left, right, up, down;
    int dx, dy;  // relative mouse motion
    int toX, toY;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const SteerCase& c, std::ostream* os) {
    *os << c.name;
}

class SteerTest : public ControlShipTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteerTest, MovesAtMostEightPixelsEachWayWithinItsBounds) {
    const SteerCase& c = GetParam();
    useDisplay(c.screenW, c.screenH);
    keys[SDLK_LEFT] = c.left;
    keys[SDLK_RIGHT] = c.right;
    keys[SDLK_UP] = c.up;
    keys[SDLK_DOWN] = c.down;
    fake::motionX = c.dx;
    fake::motionY = c.dy;
    ship->setPosition(static_cast<Sint16>(c.x), static_cast<Sint16>(c.y));
    controlShip();
    EXPECT_EQ(ship->rect().x, c.toX);
    EXPECT_EQ(ship->rect().y, c.toY);
}

// On 640 x 480 the ship moves left while x > 8, right while x + w < 632, up while
// y > 248 and down while y + h < 472.
INSTANTIATE_TEST_SUITE_P(
    Keys, SteerTest,
    ::testing::Values(
        SteerCase{"LeftFrom9", 640, 480, 9, 400, true, false, false, false, 0, 0, 1, 400},
        SteerCase{"LeftAt8", 640, 480, 8, 400, true, false, false, false, 0, 0, 8, 400},
        SteerCase{"LeftAtNegativeX", 640, 480, -20, 400, true, false, false, false, 0, 0, -20, 400},
        SteerCase{"RightToEdge639", 640, 480, 599, 400, false, true, false, false, 0, 0, 607, 400},
        SteerCase{"RightAtEdge632", 640, 480, 600, 400, false, true, false, false, 0, 0, 600, 400},
        SteerCase{"UpFrom249", 640, 480, 300, 249, false, false, true, false, 0, 0, 300, 241},
        SteerCase{"UpAt248", 640, 480, 300, 248, false, false, true, false, 0, 0, 300, 248},
        // The start position: the bottom edge on the display's bottom row.
        SteerCase{"DownAtStart", 640, 480, 336, 456, false, false, false, true, 0, 0, 336, 456},
        SteerCase{"DownFrom440", 640, 480, 336, 440, false, false, false, true, 0, 0, 336, 448},
        // One step up from the start, down stops 8 pixels above the bottom.
        SteerCase{"DownAt448", 640, 480, 336, 448, false, false, false, true, 0, 0, 336, 448},
        SteerCase{"LeftAndRight", 640, 480, 300, 400, true, true, false, false, 0, 0, 300, 400},
        SteerCase{"LeftAndRightAt8", 640, 480, 8, 400, true, true, false, false, 0, 0, 16, 400},
        SteerCase{"UpAndDownAt248", 640, 480, 300, 248, false, false, true, true, 0, 0, 300, 256},
        SteerCase{"UpAndDownAtStart", 640, 480, 336, 456, false, false, true, true, 0, 0, 336, 448},
        // Each bound reads the rectangle as the step before left it: the step left opens
        // the right bound, the step up opens the lower one.
        SteerCase{"LeftAndRightAtTheRightBound", 640, 480, 600, 400, true, true, false, false, 0, 0,
                  600, 400},
        SteerCase{"UpAndDownAt449", 640, 480, 336, 449, false, false, true, true, 0, 0, 336, 449},
        // The bounds come from the display's own size.
        SteerCase{"RightOnNarrowDisplay", 320, 200, 280, 150, false, true, false, false, 0, 0, 280,
                  150},
        SteerCase{"UpOnShortDisplay", 320, 200, 100, 109, false, false, true, false, 0, 0, 100,
                  101},
        SteerCase{"UpOnShortDisplayAt108", 320, 200, 100, 108, false, false, true, false, 0, 0, 100,
                  108}),
    [](const ::testing::TestParamInfo<SteerCase>& p) { return p.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Mouse, SteerTest,
    ::testing::Values(
        SteerCase{"DxMinus1", 640, 480, 300, 400, false, false, false, false, -1, 0, 300, 400},
        SteerCase{"DxMinus2", 640, 480, 300, 400, false, false, false, false, -2, 0, 292, 400},
        SteerCase{"DxMinus200", 640, 480, 300, 400, false, false, false, false, -200, 0, 292, 400},
        SteerCase{"DxPlus1", 640, 480, 300, 400, false, false, false, false, 1, 0, 300, 400},
        SteerCase{"DxPlus2", 640, 480, 300, 400, false, false, false, false, 2, 0, 308, 400},
        SteerCase{"DyMinus1", 640, 480, 300, 400, false, false, false, false, 0, -1, 300, 400},
        SteerCase{"DyMinus2", 640, 480, 300, 400, false, false, false, false, 0, -2, 300, 392},
        SteerCase{"DyPlus1", 640, 480, 300, 400, false, false, false, false, 0, 1, 300, 400},
        SteerCase{"DyPlus2", 640, 480, 300, 400, false, false, false, false, 0, 2, 300, 408},
        SteerCase{"DxMinus200At8", 640, 480, 8, 400, false, false, false, false, -200, 0, 8, 400},
        // A key and a push the same way count once.
        SteerCase{"LeftKeyAndDxMinus5", 640, 480, 300, 400, true, false, false, false, -5, 0, 292,
                  400},
        SteerCase{"UpKeyAndDyMinus5", 640, 480, 300, 400, false, false, true, false, 0, -5, 300,
                  392},
        SteerCase{"LeftKeyAndDxPlus5", 640, 480, 300, 400, true, false, false, false, 5, 0, 300,
                  400}),
    [](const ::testing::TestParamInfo<SteerCase>& p) { return p.param.name; });

TEST_F(ControlShipTest, NeverReturnsToTheBottomRowOnceUp) {
    ship->setPosition(336, 456);
    keys[SDLK_UP] = 1;
    controlShip();
    keys[SDLK_UP] = 0;
    keys[SDLK_DOWN] = 1;
    for (int frame = 0; frame < 5; ++frame) {
        controlShip();
    }
    EXPECT_EQ(ship->rect().y, 448);
    EXPECT_EQ(ship->rect().y + ship->rect().h, 472);
}

TEST_F(ControlShipTest, StoresTheInputItFetched) {
    buttons = SDL_BUTTON(SDL_BUTTON_RIGHT);
    controlShip();
    EXPECT_EQ(keyState, keys);
    EXPECT_EQ(mouseButtons, SDL_BUTTON(SDL_BUTTON_RIGHT));
}

struct FireCase {
    const char* name;
    bool space;
    Uint8 buttonMask;
    Uint32 sinceCreation;  // ms on the clock since the ship was made
    bool fires;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const FireCase& c, std::ostream* os) {
    *os << c.name;
}

class FireInputTest : public ControlShipTest, public ::testing::WithParamInterface<FireCase> {};

TEST_P(FireInputTest, FiresOnSpaceOrTheLeftButtonUnderTheReloadRule) {
    const FireCase& c = GetParam();
    ship->setPosition(300, 456);
    keys[SDLK_SPACE] = c.space;
    buttons = c.buttonMask;
    now += c.sinceCreation;
    controlShip();
    EXPECT_EQ(activeBullets(), c.fires ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FireInputTest,
    ::testing::Values(
        FireCase{"Nothing", false, 0, rule::RELOADED_MS, false},
        FireCase{"Space", true, 0, rule::RELOADED_MS, true},
        FireCase{"SpaceTooSoon", true, 0, rule::RELOAD_MS, false},
        FireCase{"LeftButton", false, SDL_BUTTON(SDL_BUTTON_LEFT), rule::RELOADED_MS, true},
        FireCase{"LeftButtonTooSoon", false, SDL_BUTTON(SDL_BUTTON_LEFT), rule::RELOAD_MS, false},
        FireCase{"RightButton", false, SDL_BUTTON(SDL_BUTTON_RIGHT), rule::RELOADED_MS, false},
        FireCase{"MiddleButton", false, SDL_BUTTON(SDL_BUTTON_MIDDLE), rule::RELOADED_MS, false},
        FireCase{"LeftWithOtherButtons", false, 0x07, rule::RELOADED_MS, true}),
    [](const ::testing::TestParamInfo<FireCase>& p) { return p.param.name; });

TEST_F(ControlShipTest, BulletFiredThisFrameHasAlreadyRisenOnce) {
    ship->setPosition(300, 456);
    keys[SDLK_SPACE] = 1;
    now += rule::RELOADED_MS;
    controlShip();
    const Sprite& bullet = ship->bullets()[0];
    ASSERT_EQ(bullet.isActive(), 1);
    EXPECT_EQ(bullet.rect().x, 300 + 16 - 2);
    EXPECT_EQ(bullet.rect().y, 456 - 9 - 8);
}

TEST_F(ControlShipTest, FiresFromWhereTheSteeringLeftTheShip) {
    ship->setPosition(300, 456);
    hold({SDLK_LEFT, SDLK_UP, SDLK_SPACE});
    now += rule::RELOADED_MS;
    controlShip();
    const Sprite& bullet = ship->bullets()[0];
    EXPECT_EQ(bullet.rect().x, 292 + 16 - 2);
    EXPECT_EQ(bullet.rect().y, 448 - 9 - 8);
}

TEST_F(ControlShipTest, BulletsRiseEveryFrameWithoutFiring) {
    ship->setPosition(300, 456);
    keys[SDLK_SPACE] = 1;
    now += rule::RELOADED_MS;
    controlShip();
    keys[SDLK_SPACE] = 0;
    for (int frame = 0; frame < 3; ++frame) {
        now += 1000;
        controlShip();
    }
    EXPECT_EQ(activeBullets(), 1);
    EXPECT_EQ(ship->bullets()[0].rect().y, 456 - 9 - 8 * 4);
}

}  // namespace
