// Replays of play: the first frame, shots and the reload rule, a kill and its
// explosion, the bullet picture at 10,000 points, the speed cycle, steering, and six
// hits ending the game. Each runs against both SDL libraries (see replay_fixture.h for
// the clock) and is held to the model of the rules and to values worked out from the
// tests' rules (tests/support/rules.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/replay/replay_fixture.h"

namespace {

TEST_P(Replay, FirstPlayFrameShowsShipHudAndStarsMovedOnce) {
    Scenario s;
    s.name = "first-frame";
    s.passes = titleThenPlay();
    addPasses(s.passes, 1);
    s.capture = {0, FIRST_PLAY_PASS};
    const ReplayResult r = runAndCompare(s);

    // Only the title pass and the play frame flip: the start pass and Loading draw nothing.
    EXPECT_FALSE(logFields(r, "flip 0 ").empty());
    EXPECT_TRUE(logFields(r, "flip 1 ").empty());
    EXPECT_TRUE(logFields(r, "flip 2 ").empty());
    // Ship 33 x 20: x = 320 + 33 / 2 = 336, y = 480 - 20.
    auto f = frameFields(r, 1);
    EXPECT_EQ(f["t"], std::to_string(START + 120));
    EXPECT_EQ(f["ship"], "336,460,33,20");
    EXPECT_EQ(f["lives"], "6");
    EXPECT_EQ(f["score"], "0");

    const Frame title = readCapturedFrame(r, 0);
    EXPECT_EQ(at(title, 0, 0), 73);
    EXPECT_EQ(at(title, 120, 120), MAGENTA_INDEX) << "the title picture has no colour key";
    const Frame play = readCapturedFrame(r, FIRST_PLAY_PASS);
    EXPECT_EQ(at(play, 336, 460), 50);
    EXPECT_EQ(at(play, 367, 479), 50);
    EXPECT_NE(at(play, 368, 479), MAGENTA_INDEX) << "the ship's magenta column is transparent";
    // Lives label at (0, 5), its last column 31 see-through; "6" (index 26) at 30 over it.
    EXPECT_EQ(at(play, 0, 5), 40);
    EXPECT_EQ(at(play, 29, 14), 40);
    EXPECT_EQ(at(play, 30, 5), 26);
    EXPECT_EQ(at(play, 33, 14), 26);
    // Score "0" (index 20) at 590; the score label (540 to 591) is drawn over its first
    // two columns.
    EXPECT_EQ(at(play, 540, 5), 41);
    EXPECT_EQ(at(play, 591, 5), 41);
    EXPECT_EQ(at(play, 592, 5), 20);
    EXPECT_EQ(at(play, 593, 14), 20);
    EXPECT_EQ(at(play, 594, 5), 0);
    // The last star written (layer 2, index 39: white) moved 3 rows down once.
    const int x = randValue(238) % 640;
    const int y0 = randValue(239) % 480;
    const int y = y0 >= 477 ? 0 : y0 + 3;
    EXPECT_EQ(at(play, x, y), 255) << "star at " << x << "," << y;
}

struct ShotCase {
    const char* name;
    ScriptPass fireInput;
    Uint32 start;
};
void PrintTo(const ShotCase& c, std::ostream* out) {
    *out << c.name;
}

ScriptPass leftButton() {
    ScriptPass button;
    button.buttons = 1;
    return button;
}

const ShotCase shotCases[] = {
    {"shot-space", holding({"space"}), START},
    {"shot-button", leftButton(), START},
    // The clock passes 2^32 between the Loading pass and the first shot.
    {"shot-wrap", holding({"space"}), 4294967296u - 200u},
};

using ReplayShot = ReplayTable<ShotCase>;
REPLAY_ROWS(ReplayShot, shotCases);

TEST_P(ReplayShot, BulletRisesEightPixelsAFrameAndReloadsAfterTheReloadTime) {
    const ShotCase& c = row();
    // The first shot comes two frames after the reload has passed since the ship was
    // made, the second as soon as the reload allows after it.
    const long first = RELOAD_FRAMES + 2;
    const long second = first + RELOAD_FRAMES;
    Scenario s;
    s.name = c.name;
    s.startMs = c.start;
    s.passes = titleThenPlay();
    addPasses(s.passes, static_cast<int>(first - 1));
    addPasses(s.passes, static_cast<int>(second - first + 7), c.fireInput);
    s.capture = {passOfFrame(first + 1), passOfFrame(second)};
    const ReplayResult r = runAndCompare(s);

    // The first shot, centred over the ship (336 + 33/2 - 5/2 = 350), its bottom on the
    // ship's top (460) and moved once in its own frame.
    const int y0 = 460 - 8 - rule::BULLET_STEP;
    for (long k = first; k < second; ++k) {
        EXPECT_EQ(frameFields(r, k)["bullets"],
                  "0:350," + std::to_string(y0 - rule::BULLET_STEP * (k - first)) + ",5,8")
            << "frame " << k;
    }
    // The frame before the second is exactly the reload time after the first: no shot.
    EXPECT_EQ(frameFields(r, second)["bullets"],
              "0:350," + std::to_string(y0 - rule::BULLET_STEP * (second - first)) + ",5,8;1:350," +
                  std::to_string(y0) + ",5,8");
    const Frame f = readCapturedFrame(r, passOfFrame(first + 1));
    const int y1 = y0 - rule::BULLET_STEP;
    EXPECT_EQ(at(f, 350, y1), 60);
    EXPECT_EQ(at(f, 353, y1 + 7), 60);
    EXPECT_NE(at(f, 354, y1), MAGENTA_INDEX);
}

TEST_P(Replay, KillScoresAndPlaysTwelveExplosionPictures) {
    // One shot, in the first frame the ship may fire, at the first enemy. A bullet 1280
    // wide covers every column, whatever rand() gives the enemy.
    const long shot = RELOAD_FRAMES;
    const long launch = LAUNCH_FRAMES;
    // The bullet (8 high) rises from 460 - 8, once in its own frame; the enemy (30 high)
    // falls from row 0, once in its own frame. Touching counts: the kill is the first
    // frame with the bullet's top on or above the enemy's bottom.
    const auto bulletY = [&](long k) { return 460 - 8 - rule::BULLET_STEP * (k - shot + 1); };
    const auto enemyY = [&](long k) {
        return rule::START_SPEED * static_cast<int>(k - launch + 1);
    };
    long kill = std::max(shot, launch);
    while (bulletY(kill) > enemyY(kill) + 30) {
        ++kill;
    }
    ASSERT_GE(bulletY(kill), 8) << "the bullet leaves at the top before it meets the enemy";
    const int row = enemyY(kill);  // the explosion's top row

    Scenario s;
    s.name = "kill";
    s.pictures[BULLET1].w = 1280;
    s.passes = titleThenPlay();
    addPasses(s.passes, static_cast<int>(shot - 1));
    addPasses(s.passes, 1, holding({"space"}));
    addPasses(s.passes, static_cast<int>(kill - shot + rule::EXPLOSION_PICTURES + 2));
    s.capture = {passOfFrame(kill), passOfFrame(kill + rule::EXPLOSION_PICTURES - 1),
                 passOfFrame(kill + rule::EXPLOSION_PICTURES)};
    const ReplayResult r = runAndCompare(s);

    // An enemy launched partly left of the screen is at x = 0 after its first draw.
    const int ex = std::max(0, launchX(1, 30));
    EXPECT_EQ(frameFields(r, kill - 1)["score"], "0");
    auto f = frameFields(r, kill);
    EXPECT_EQ(f["score"], std::to_string(rule::POINTS_PER_KILL));
    EXPECT_EQ(f["bullets"], "");
    EXPECT_EQ(f["enemies"].rfind("0:", 0), std::string::npos) << f["enemies"];
    for (long k = kill; k < kill + rule::EXPLOSION_PICTURES; ++k) {
        EXPECT_EQ(frameFields(r, k)["explosions"],
                  "0:" + std::to_string(ex) + "," + std::to_string(row) + "," +
                      std::to_string(std::min(rule::EXPLOSION_SIDE, DISPLAY_W - ex)) + "," +
                      std::to_string(rule::EXPLOSION_SIDE) + "," + std::to_string(k - kill + 1))
            << "frame " << k;
    }
    EXPECT_EQ(frameFields(r, kill + rule::EXPLOSION_PICTURES)["explosions"], "");
    const Frame first = readCapturedFrame(r, passOfFrame(kill));
    EXPECT_EQ(at(first, ex, row), 80);
    // "500": 5 (index 25) at 590, partly under the label; 0 at 595 and 600.
    EXPECT_EQ(at(first, 592, 5), 25);
    EXPECT_EQ(at(first, 595, 5), 20);
    EXPECT_EQ(at(first, 600, 5), 20);
    EXPECT_EQ(at(readCapturedFrame(r, passOfFrame(kill + rule::EXPLOSION_PICTURES - 1)), ex, row),
              91);
    const Frame after = readCapturedFrame(r, passOfFrame(kill + rule::EXPLOSION_PICTURES));
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](Uint8 p) { return p >= 80 && p < 92; }),
              0);
}

// Wide bullets with space held from the start: every enemy is shot down.
Scenario shootingEverything(const std::string& name, long frames) {
    Scenario s;
    s.name = name;
    s.pictures[BULLET1].w = 1280;
    s.passes = titleThenPlay();
    addPasses(s.passes, static_cast<int>(frames), holding({"space"}));
    s.libraryFlipEvery = 10;
    return s;
}

TEST_P(Replay, TwentiethKillSwitchesToTheSecondBulletPicture) {
    // One kill a launch: enough launches for the second picture, and time for the bullet
    // to reach the last of them.
    const long kills = rule::POINTS_PER_BULLET_PICTURE / rule::POINTS_PER_KILL;
    Scenario s = shootingEverything("bullet-switch", kills * LAUNCH_FRAMES + 60);
    GameModel model(s.pictures, s.startMs);
    model.run(s.passes);
    const long switchFrame =
        firstFrameWith(model.log(), "score", std::to_string(rule::POINTS_PER_BULLET_PICTURE));
    ASSERT_GT(switchFrame, 0) << "the model finds no kill number " << kills;
    // Shots come every RELOAD_FRAMES frames from the first; the first after the switch is
    // the first with the new picture: 7 x 10 at 336 + 16 - 3 = 349, y = 460 - 10 - 8.
    const long shot = (switchFrame / RELOAD_FRAMES + 1) * RELOAD_FRAMES;
    s.capture = {passOfFrame(shot)};
    const ReplayResult r = runAndCompare(s);

    EXPECT_EQ(frameFields(r, switchFrame - 1)["score"],
              std::to_string(rule::POINTS_PER_BULLET_PICTURE - rule::POINTS_PER_KILL));
    EXPECT_EQ(frameFields(r, switchFrame)["lives"], std::to_string(rule::START_LIVES));
    const std::string bullets = frameFields(r, shot)["bullets"];
    EXPECT_NE(bullets.find(":349," + std::to_string(460 - 10 - rule::BULLET_STEP) + ",7,10"),
              std::string::npos)
        << bullets;
    EXPECT_EQ(frameFields(r, shot - 1)["bullets"].find(",7,10"), std::string::npos);
    const Frame f = readCapturedFrame(r, passOfFrame(shot));
    EXPECT_EQ(at(f, 349, 442), 61);
    EXPECT_EQ(at(f, 354, 451), 61);
    // "10000" at 590: the 1 (index 21) shows at 592.
    EXPECT_EQ(at(f, 592, 5), 21);
    EXPECT_EQ(at(f, 595, 5), 20);
    EXPECT_EQ(at(f, 610, 5), 20);
}

TEST_P(Replay, SpeedRisesAtThe25thLaunchAndFallsBackOnAHit) {
    // All four bullet pictures wide, so that shooting goes on past 10,000 points, until
    // the frame of the launch that raises the speed. Then space is let go and the ship is
    // steered under the fourth enemy after that one: the last bullet leaves at the top
    // before that enemy's launch, so no bullet can take it.
    const long step = rule::LAUNCHES_PER_SPEED_STEP;
    const long raised = step * LAUNCH_FRAMES;  // while every enemy is shot
    const long target = step + 4;
    Scenario s = shootingEverything("speed", raised);
    for (int b = BULLET1; b <= BULLET4; ++b) {
        s.pictures[static_cast<std::size_t>(b)].w = 1280;
    }
    // The ship (33 wide, at 336) covers the enemy's columns ex to ex + 30 when
    // ex - 33 <= x <= ex + 30; it gets there in steps of 8.
    const int ex = std::max(0, launchX(static_cast<int>(target), 30));
    int steps = 0;
    const char* direction = "left";
    for (;; ++steps) {
        ASSERT_LT(steps, 80);
        const int d = rule::SHIP_STEP * steps;
        if (336 - d <= ex + 30 && 336 - d >= ex - 33 && 336 - d > 0) {
            break;
        }
        if (336 + d <= ex + 30 && 336 + d >= ex - 33) {
            direction = "right";
            break;
        }
    }
    addPasses(s.passes, steps, holding({direction}));
    // That enemy falls one faster than at the start: its bottom reaches the ship's top.
    const long hit = frameReaching(target * LAUNCH_FRAMES, rule::START_SPEED + 1, 30, 460);
    addPasses(s.passes, static_cast<int>(hit + 1 - raised));
    const ReplayResult r = runAndCompare(s);

    const std::string start = std::to_string(rule::START_SPEED);
    const std::string faster = std::to_string(rule::START_SPEED + 1);
    auto f = frameFields(r, (step - 1) * LAUNCH_FRAMES);
    EXPECT_EQ(f["speed"] + " " + f["spawns"], start + " " + std::to_string(step - 1));
    EXPECT_EQ(frameFields(r, raised - 1)["speed"], start);
    // The raising launch falls at the new speed in its own frame.
    f = frameFields(r, raised);
    EXPECT_EQ(f["speed"] + " " + f["spawns"] + " " + f["lives"],
              faster + " " + std::to_string(step) + " " + std::to_string(rule::START_LIVES));
    EXPECT_NE(f["enemies"].find("," + faster + ",30,30"), std::string::npos) << f["enemies"];
    f = frameFields(r, hit - 1);
    EXPECT_EQ(f["speed"] + " " + f["lives"], faster + " " + std::to_string(rule::START_LIVES));
    f = frameFields(r, hit);
    EXPECT_EQ(f["speed"] + " " + f["spawns"] + " " + f["lives"],
              start + " 0 " + std::to_string(rule::START_LIVES - 1));
    EXPECT_EQ(frameFields(r, hit + 1)["speed"], start);
}

TEST_P(Replay, SixHitsEndTheGameAfterASecond) {
    // A ship 600 wide, steered left to x = 4, is touched by every enemy (those with
    // rand() mod 640 above 634 excepted, and the first six have none).
    const auto hitOf = [](int j) {
        // Enemy j is launched in frame j LAUNCH_FRAMES, and its bottom reaches the ship's top.
        return frameReaching(j * LAUNCH_FRAMES, rule::START_SPEED, 30, 460);
    };
    const long lastHit = hitOf(rule::START_LIVES);
    Scenario s;
    s.name = "game-over";
    s.pictures[SHIP].w = 600;
    s.passes = titleThenPlay();
    addPasses(s.passes, static_cast<int>(lastHit + 27), holding({"left"}));
    s.libraryFlipEvery = 10;
    s.capture = {passOfFrame(lastHit)};
    for (int j = 1; j <= rule::START_LIVES; ++j) {
        ASSERT_LE(launchX(j, 30), 604) << "launch " << j << " misses the ship";
    }
    const ReplayResult r = runAndCompare(s);

    // From 620 the ship steps 8 left until x = 4, in frame 77.
    ASSERT_LT(77, hitOf(1)) << "the first enemy comes before the ship is in place";
    EXPECT_EQ(frameFields(r, 77)["ship"], "4,460,600,20");
    for (int j = 1; j <= rule::START_LIVES; ++j) {
        const long k = hitOf(j);
        EXPECT_EQ(frameFields(r, k - 1)["lives"], std::to_string(rule::START_LIVES + 1 - j))
            << "hit " << j;
        EXPECT_EQ(frameFields(r, k)["lives"], std::to_string(rule::START_LIVES - j)) << "hit " << j;
    }
    EXPECT_EQ(at(readCapturedFrame(r, passOfFrame(lastHit)), 30, 5), 20) << "lives 0 shown";
    // The next frame waits out the pause and ends the program: no flip, status 0.
    const long endPass = passOfFrame(lastHit + 1);
    EXPECT_TRUE(logFields(r, flipPrefix(endPass)).empty());
    auto end = logFields(r, "end ");
    EXPECT_EQ(end["pass"], std::to_string(endPass));
    EXPECT_EQ(end["t"], std::to_string(START + rule::PASS_MS * endPass + rule::GAME_OVER_PAUSE_MS));
    EXPECT_EQ(end["delayed"], std::to_string(rule::GAME_OVER_PAUSE_MS));
    EXPECT_EQ(end["ship"] + end["pictures"] + end["sdl"], "000");
}

TEST_P(Replay, ShipSteersByKeysOrMouseWithinTheLowerHalf) {
    Scenario s;
    s.name = "steering";
    s.passes = titleThenPlay();
    ScriptPass in;
    in.dx = -1;  // frame 1: too small to count
    addPasses(s.passes, 1, in);
    in.dx = -2;  // frame 2: 8 left
    addPasses(s.passes, 1, in);
    in = holding({"left"});
    in.dx = -200;  // frame 3: key and mouse together, still 8
    addPasses(s.passes, 1, in);
    addPasses(s.passes, 1, holding({"left", "right"}));  // frame 4: 8 left, then 8 right
    in = ScriptPass{};
    in.dy = -2;
    addPasses(s.passes, 30, in);                 // frames 5 to 34: up while y > 248
    addPasses(s.passes, 30, holding({"down"}));  // frames 35 to 64: down while y + 20 < 472
    in = ScriptPass{};
    in.dx = 5;
    addPasses(s.passes, 40, in);  // frames 65 to 104: right while x + 33 < 632
    const ReplayResult r = runAndCompare(s);

    EXPECT_EQ(frameFields(r, 1)["ship"], "336,460,33,20");
    EXPECT_EQ(frameFields(r, 2)["ship"], "328,460,33,20");
    EXPECT_EQ(frameFields(r, 3)["ship"], "320,460,33,20");
    EXPECT_EQ(frameFields(r, 4)["ship"], "320,460,33,20");
    // 460 - 8 n stops at the first value not above 248: 244, after 27 steps (frame 31).
    EXPECT_EQ(frameFields(r, 30)["ship"], "320,252,33,20");
    EXPECT_EQ(frameFields(r, 34)["ship"], "320,244,33,20");
    // Down from 244 while the bottom edge is above 472: to 452, after 26 steps (frame 60).
    EXPECT_EQ(frameFields(r, 60)["ship"], "320,452,33,20");
    EXPECT_EQ(frameFields(r, 64)["ship"], "320,452,33,20");
    // Right from 320 while x + 33 < 632: to 600 (x + w = 633), after 35 steps (frame 99).
    EXPECT_EQ(frameFields(r, 98)["ship"], "592,452,33,20");
    EXPECT_EQ(frameFields(r, 104)["ship"], "600,452,33,20");
}

}  // namespace
