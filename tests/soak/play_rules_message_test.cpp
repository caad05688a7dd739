// A broken rule of the soak names the soak's own file and constant: a reload changed
// in the game alone shows first as a shot the soak's rules don't allow, and its
// message must lead to tests/soak/play_rules.cpp rather than only to the frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "play/play_public.h"
#include "tests/soak/play_rules.h"

namespace soak {
namespace {

TEST(SoakRuleMessage, AShotTooSoonNamesTheSoaksFileAndItsReloadRule) {
    SDL_Surface* bullet = SDL_CreateRGBSurface(SDL_SWSURFACE, 5, 8, 8, 0, 0, 0, 0);
    ASSERT_NE(bullet, nullptr);
    SDL_Surface* kept[BULLET_IMAGE_COUNT];
    for (int i = 0; i < BULLET_IMAGE_COUNT; ++i) {
        kept[i] = bulletImages[i];
        bulletImages[i] = bullet;
    }
    // The ship was made at 1000, the last launch was at 1100 and nothing is in flight;
    // in the pass of 1100 a bullet appears where a shot belongs: centred over the
    // ship (320 + 33 / 2 - 5 / 2 = 334) and risen once (450 - 8 - 8 = 434).
    PlaySnapshot before{};
    before.lives = 6;
    before.enemySpeed = 4;
    before.shipRect = {320, 450, 33, 20};
    before.lastSpawnTime = 1100;
    PlaySnapshot after = before;
    after.bullets[0] = {true, {334, 434, 5, 8}, bullet};
    FrameRules rules(1000);
    const PassInput input = {1100, false, false, false, false, true};

    const ::testing::AssertionResult result = rules.frameFollowsRules(before, after, input);
    const std::string message = result.message();
    EXPECT_FALSE(result);
    EXPECT_NE(message.find("tests/soak/play_rules.cpp"), std::string::npos) << message;
    EXPECT_NE(message.find("RELOAD_MS = "), std::string::npos) << message;
    EXPECT_NE(message.find("99 ms after the last shot"), std::string::npos) << message;

    for (int i = 0; i < BULLET_IMAGE_COUNT; ++i) {
        bulletImages[i] = kept[i];
    }
    SDL_FreeSurface(bullet);
}

}  // namespace
}  // namespace soak
