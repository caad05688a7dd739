// The ship on its own: what its constructor sets, the reload rule and placement
// of fire, the full bullet pool, the bullet picture in use, and the bullets' motion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "play/ship.h"
#include "shell/platform.h"
#include "tests/support/fake_platform.h"
#include "tests/support/rules.h"
#include "tests/support/test_display.h"

namespace {

// The clock as fire sees it: standing at `at`, its reads counted afresh.
void setClock(Uint32 at) {
    fake::now = at;
    fake::step = 0;
    fake::tickReads = 0;
}

bool sameSprite(const Sprite& a, const Sprite& b) {
    return a.image == b.image && a.rect().x == b.rect().x && a.rect().y == b.rect().y &&
           a.rect().w == b.rect().w && a.rect().h == b.rect().h && a.isActive() == b.isActive();
}

int activeBullets(Ship& ship) {
    int n = 0;
    for (int i = 0; i < POOL_SIZE; ++i) {
        n += ship.bullets()[i].isActive();
    }
    return n;
}

class ShipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        fake::install();
        shipPicture = makeSurface(33, 24, 1);
        firstBullet = makeSurface(5, 9, 2);
        secondBullet = makeSurface(8, 12, 3);
    }
    void TearDown() override {
        platform = sdlPlatform();
        SDL_FreeSurface(secondBullet);
        SDL_FreeSurface(firstBullet);
        SDL_FreeSurface(shipPicture);
    }
    // A ship made at tick `createdAt`, standing at (x, y).
    Ship* makeShip(Uint32 createdAt, int x = 300, int y = 400) {
        setClock(createdAt);
        Ship* s = new Ship(shipPicture, firstBullet);
        s->setPosition(static_cast<Sint16>(x), static_cast<Sint16>(y));
        return s;
    }
    SDL_Surface* shipPicture = nullptr;
    SDL_Surface* firstBullet = nullptr;
    SDL_Surface* secondBullet = nullptr;
};

TEST_F(ShipTest, StartsWithSixLivesNoScoreItsPictureAndEveryBulletFree) {
    // Built over memory full of set bytes: every flag the constructor leaves alone shows.
    alignas(Ship) unsigned char storage[sizeof(Ship)];
    std::memset(storage, 1, sizeof storage);
    setClock(1000);
    Ship* s = new (storage) Ship(shipPicture, firstBullet);
    EXPECT_EQ(s->lives(), 6);
    EXPECT_EQ(s->score(), 0);
    EXPECT_EQ(s->image, shipPicture);
    EXPECT_EQ(s->rect().w, 33);
    EXPECT_EQ(s->rect().h, 24);
    EXPECT_EQ(activeBullets(*s), 0);
    EXPECT_EQ(fake::tickReads, 1) << "the reload clock starts at creation";
    s->~Ship();
}

struct ReloadCase {
    const char* name;
    Uint32 createdAt;
    Uint32 firedAt;
    bool fires;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const ReloadCase& c, std::ostream* os) {
    *os << c.name;
}

class ShipReloadTest : public ShipTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(ShipReloadTest, FirstShotNeedsMoreThanTheReloadTimeSinceCreation) {
    const ReloadCase& c = GetParam();
    SCOPED_TRACE("the tests' reload time, rule::RELOAD_MS = " + std::to_string(rule::RELOAD_MS) +
                 " (tests/support/rules.h)");
    Ship* s = makeShip(c.createdAt);
    setClock(c.firedAt);
    s->fire();
    EXPECT_EQ(activeBullets(*s), c.fires ? 1 : 0);
    delete s;
}

// Across the wrap the clock stands half the reload time before 2^32 and reads on from 0:
// the difference is unsigned, so the wrap changes nothing.
constexpr Uint32 BEFORE_WRAP = 0xFFFFFFFFu - rule::RELOAD_MS / 2 + 1;
constexpr Uint32 AFTER_WRAP = rule::RELOAD_MS - rule::RELOAD_MS / 2;  // the rest of it

INSTANTIATE_TEST_SUITE_P(
    Cases, ShipReloadTest,
    ::testing::Values(ReloadCase{"AtOnce", 5000, 5000, false},
                      ReloadCase{"Exactly", 5000, 5000 + rule::RELOAD_MS, false},
                      ReloadCase{"JustPast", 5000, 5000 + rule::RELOADED_MS, true},
                      ReloadCase{"MuchLater", 5000, 5000 + 200 * rule::RELOAD_MS, true},
                      ReloadCase{"ExactlyAcrossTheWrap", BEFORE_WRAP, AFTER_WRAP, false},
                      ReloadCase{"JustPastAcrossTheWrap", BEFORE_WRAP, AFTER_WRAP + 1, true}),
    [](const ::testing::TestParamInfo<ReloadCase>& p) { return p.param.name; });

TEST_F(ShipTest, ReloadCountsFromTheLastShot) {
    Ship* s = makeShip(0);
    setClock(rule::RELOADED_MS);
    s->fire();
    setClock(rule::RELOADED_MS + rule::RELOAD_MS);
    s->fire();
    EXPECT_EQ(activeBullets(*s), 1) << "exactly the reload time after the last shot";
    setClock(2 * rule::RELOADED_MS);
    s->fire();
    EXPECT_EQ(activeBullets(*s), 2) << "just past the reload time after the last shot";
    delete s;
}

TEST_F(ShipTest, LastShotTimeIsReadAfterThePlacement) {
    Ship* s = makeShip(0);
    // Reads: the reload test just past the reload time, then the shot's own time, read
    // twice the reload time later.
    setClock(rule::RELOADED_MS);
    fake::step = 2 * rule::RELOAD_MS;
    s->fire();
    ASSERT_EQ(activeBullets(*s), 1);
    EXPECT_EQ(fake::tickReads, 2);
    const Uint32 shotAt = rule::RELOADED_MS + 2 * rule::RELOAD_MS;

    // Exactly the reload time after the second read: no shot, though three times it
    // have passed since the first.
    setClock(shotAt + rule::RELOAD_MS);
    s->fire();
    EXPECT_EQ(activeBullets(*s), 1);
    EXPECT_EQ(fake::tickReads, 1) << "a refused shot reads the clock once";
    setClock(shotAt + rule::RELOADED_MS);
    s->fire();
    EXPECT_EQ(activeBullets(*s), 2);
    delete s;
}

struct PlacementCase {
    const char* name;
    int shipX, shipY;
    int shipW;  // the ship picture is shipW x 24
    int bulletW, bulletH;
    int bulletX, bulletY;  // where the bullet starts
};

// Failures name the case rather than dump its bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class ShipPlacementTest : public ShipTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(ShipPlacementTest, BulletStartsCentredOnTheShipsTopEdge) {
    const PlacementCase& c = GetParam();
    SDL_Surface* picture = makeSurface(c.shipW, 24, 1);
    SDL_Surface* bulletPicture = makeSurface(c.bulletW, c.bulletH, 2);
    setClock(0);
    Ship s(picture, bulletPicture);
    s.setPosition(static_cast<Sint16>(c.shipX), static_cast<Sint16>(c.shipY));
    setClock(rule::RELOADED_MS);
    s.fire();
    const Sprite& bullet = s.bullets()[0];
    EXPECT_EQ(bullet.isActive(), 1);
    EXPECT_EQ(bullet.image, bulletPicture);
    EXPECT_EQ(bullet.rect().x, c.bulletX);
    EXPECT_EQ(bullet.rect().y, c.bulletY);
    EXPECT_EQ(bullet.rect().w, c.bulletW);
    EXPECT_EQ(bullet.rect().h, c.bulletH);
    SDL_FreeSurface(bulletPicture);
    SDL_FreeSurface(picture);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShipPlacementTest,
    ::testing::Values(
        // x = ship.x + ship.w / 2 - bullet.w / 2, each halving dropping its remainder.
        PlacementCase{"EvenOverEven", 300, 400, 32, 8, 12, 312, 388},
        PlacementCase{"OddOverOdd", 300, 400, 33, 5, 9, 314, 391},
        PlacementCase{"OddShipEvenBullet", 300, 400, 33, 8, 9, 312, 391},
        PlacementCase{"EvenShipOddBullet", 300, 400, 32, 7, 9, 313, 391},
        PlacementCase{"BulletWiderThanShip", 300, 400, 1, 9, 9, 296, 391},
        PlacementCase{"AtTheLeftEdge", 0, 456, 33, 5, 9, 14, 447},
        // The sums are formed in int and stored in 16 bits.
        PlacementCase{"XPastSixteenBits", 32767, 400, 33, 5, 9, -32755, 391},
        PlacementCase{"YPastSixteenBits", 300, -32768, 33, 5, 9, 314, 32759}),
    [](const ::testing::TestParamInfo<PlacementCase>& p) { return p.param.name; });

TEST_F(ShipTest, FullPoolDropsTheShotAndKeepsTheLastShotTime) {
    Ship* s = makeShip(0);
    Uint32 at = 0;
    for (int i = 0; i < POOL_SIZE; ++i) {
        at += rule::RELOADED_MS;
        setClock(at);
        s->fire();
    }
    ASSERT_EQ(activeBullets(*s), POOL_SIZE);
    Sprite before[POOL_SIZE];
    std::copy(s->bullets(), s->bullets() + POOL_SIZE, before);

    const Uint32 lastShot = at;
    setClock(lastShot + rule::RELOADED_MS);
    s->fire();
    for (int i = 0; i < POOL_SIZE; ++i) {
        EXPECT_TRUE(sameSprite(before[i], s->bullets()[i])) << "bullet " << i << " changed";
    }

    // Had the dropped request restarted the reload, this shot would wait another reload time.
    s->bullets()[6].move(0, -100);
    s->bullets()[6].setActive(0);
    s->fire();
    EXPECT_EQ(activeBullets(*s), POOL_SIZE);
    EXPECT_EQ(s->bullets()[6].rect().y, 400 - 9);
    delete s;
}

TEST_F(ShipTest, FreedBulletKeepsItsPictureAndPlaceUntilTakenAgain) {
    Ship* s = makeShip(0);
    setClock(rule::RELOADED_MS);
    s->fire();
    Sprite& bullet = s->bullets()[0];
    bullet.move(0, -100);
    bullet.setActive(0);
    EXPECT_EQ(bullet.image, firstBullet);
    EXPECT_EQ(bullet.rect().x, 314);
    EXPECT_EQ(bullet.rect().y, 391 - 100);
    EXPECT_EQ(bullet.rect().w, 5);

    // Taken again: the slot gets the picture and place of the new shot.
    s->setBulletImage(secondBullet);
    s->setPosition(100, 420);
    setClock(2 * rule::RELOADED_MS);
    s->fire();
    EXPECT_EQ(bullet.isActive(), 1);
    EXPECT_EQ(bullet.image, secondBullet);
    EXPECT_EQ(bullet.rect().x, 100 + 16 - 4);
    EXPECT_EQ(bullet.rect().y, 420 - 12);
    delete s;
}

TEST_F(ShipTest, NewBulletPictureOnlyForLaterShots) {
    Ship* s = makeShip(0);
    setClock(rule::RELOADED_MS);
    s->fire();
    s->setBulletImage(secondBullet);
    const Sprite& inFlight = s->bullets()[0];
    EXPECT_EQ(inFlight.image, firstBullet);
    EXPECT_EQ(inFlight.rect().w, 5);
    EXPECT_EQ(inFlight.rect().h, 9);

    setClock(2 * rule::RELOADED_MS);
    s->fire();
    const Sprite& next = s->bullets()[1];
    EXPECT_EQ(next.image, secondBullet);
    // Placed by the new picture's 8 x 12 size.
    EXPECT_EQ(next.rect().x, 300 + 16 - 4);
    EXPECT_EQ(next.rect().y, 400 - 12);
    EXPECT_EQ(next.rect().w, 8);
    EXPECT_EQ(next.rect().h, 12);
    delete s;
}

TEST_F(ShipTest, OnlyActiveBulletsMoveAndAreDrawn) {
    Ship* s = makeShip(0);
    setClock(rule::RELOADED_MS);
    s->fire();
    setClock(2 * rule::RELOADED_MS);
    s->setPosition(200, 400);
    s->fire();
    s->bullets()[0].setActive(0);

    s->moveBullets();
    EXPECT_EQ(s->bullets()[0].rect().y, 391) << "a free bullet stays";
    EXPECT_EQ(s->bullets()[1].rect().y, 391 - 8);
    EXPECT_EQ(s->bullets()[1].rect().x, 214);

    SDL_Surface* display = makeSurface(640, 480, 0);
    s->drawBullets(display);
    const Uint8* pixels = static_cast<const Uint8*>(display->pixels);
    EXPECT_EQ(pixels[383 * display->pitch + 214], 2) << "the active bullet is drawn";
    EXPECT_EQ(pixels[391 * display->pitch + 314], 0) << "the free one is not";
    SDL_FreeSurface(display);
    delete s;
}

}  // namespace
