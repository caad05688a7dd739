// Replays of play: the first frame, shots and the reload rule, a kill and its
// explosion, the bullet picture at 10,000 points, the speed cycle, steering, and six
// hits ending the game. Each runs against both SDL libraries (see replay_fixture.h for
// the clock) and is held to the model of the rules and to values worked out by hand.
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

TEST_P(ReplayShot, BulletRisesEightPixelsAFrameAndReloadsAfterMoreThan400Ms) {
    const ShotCase& c = row();
    Scenario s;
    s.name = c.name;
    s.startMs = c.start;
    s.passes = titleThenPlay();
    addPasses(s.passes, 12);
    addPasses(s.passes, 18, c.fireInput);  // frames 13 to 30
    s.capture = {passOfFrame(14), passOfFrame(24)};
    const ReplayResult r = runAndCompare(s);

    // Frame 13 is 520 ms after the ship was made: the first shot, centred over the
    // ship (336 + 33/2 - 5/2 = 350) and moved once: y = 460 - 8 - 8.
    for (long k = 13; k <= 23; ++k) {
        EXPECT_EQ(frameFields(r, k)["bullets"],
                  "0:350," + std::to_string(444 - 8 * (k - 13)) + ",5,8")
            << "frame " << k;
    }
    // Frame 23 is exactly 400 ms after it: no shot; frame 24 (440 ms) fires.
    EXPECT_EQ(frameFields(r, 24)["bullets"], "0:350,356,5,8;1:350,444,5,8");
    const Frame f = readCapturedFrame(r, passOfFrame(14));
    EXPECT_EQ(at(f, 350, 436), 60);
    EXPECT_EQ(at(f, 353, 443), 60);
    EXPECT_NE(at(f, 354, 436), MAGENTA_INDEX);
}

TEST_P(Replay, KillScoresAndPlaysTwelveExplosionPictures) {
    // A bullet 1280 wide covers every column, whatever rand() gives the enemy.
    Scenario s;
    s.name = "kill";
    s.pictures[BULLET1].w = 1280;
    s.passes = titleThenPlay();
    addPasses(s.passes, 10);
    addPasses(s.passes, 1, holding({"space"}));  // frame 11: the one shot
    addPasses(s.passes, 50);
    // Bullet: y = 444 - 8 (k - 11); enemy launched in frame 16: y = 4 (k - 15), 30 high.
    // They first meet when 444 - 8 (k - 11) <= 4 (k - 15) + 30, that is 12 k >= 562:
    // frame 47, bullet at 156 and enemy at 128.
    const long kill = 47;
    s.capture = {passOfFrame(kill), passOfFrame(kill + 11), passOfFrame(kill + 12)};
    const ReplayResult r = runAndCompare(s);

    // An enemy launched partly left of the screen is at x = 0 after its first draw.
    const int ex = std::max(0, launchX(1, 30));
    EXPECT_EQ(frameFields(r, kill - 1)["score"], "0");
    auto f = frameFields(r, kill);
    EXPECT_EQ(f["score"], "500");
    EXPECT_EQ(f["bullets"], "");
    EXPECT_EQ(f["enemies"].rfind("0:", 0), std::string::npos) << f["enemies"];
    for (long k = kill; k < kill + 12; ++k) {
        EXPECT_EQ(frameFields(r, k)["explosions"], "0:" + std::to_string(ex) + ",128," +
                                                       std::to_string(std::min(50, 640 - ex)) +
                                                       ",50," + std::to_string(k - kill + 1))
            << "frame " << k;
    }
    EXPECT_EQ(frameFields(r, kill + 12)["explosions"], "");
    const Frame first = readCapturedFrame(r, passOfFrame(kill));
    EXPECT_EQ(at(first, ex, 128), 80);
    // "500": 5 (index 25) at 590, partly under the label; 0 at 595 and 600.
    EXPECT_EQ(at(first, 592, 5), 25);
    EXPECT_EQ(at(first, 595, 5), 20);
    EXPECT_EQ(at(first, 600, 5), 20);
    EXPECT_EQ(at(readCapturedFrame(r, passOfFrame(kill + 11)), ex, 128), 91);
    const Frame after = readCapturedFrame(r, passOfFrame(kill + 12));
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](Uint8 p) { return p >= 80 && p < 92; }),
              0);
}

// Wide bullets with space held from the start: every enemy is shot down.
Scenario shootingEverything(const std::string& name, int frames) {
    Scenario s;
    s.name = name;
    s.pictures[BULLET1].w = 1280;
    s.passes = titleThenPlay();
    addPasses(s.passes, frames, holding({"space"}));
    s.libraryFlipEvery = 10;
    return s;
}

TEST_P(Replay, TwentiethKillSwitchesToTheSecondBulletPicture) {
    Scenario s = shootingEverything("bullet-switch", 380);
    GameModel model(s.pictures, s.startMs);
    model.run(s.passes);
    const long switchFrame = firstFrameWith(model.log(), "score", "10000");
    ASSERT_GT(switchFrame, 0) << "the model finds no twentieth kill";
    // Shots come every 11 frames (11, 22, ...); the first after the switch is the first
    // with the new picture: 7 x 10 at 336 + 16 - 3 = 349, y = 460 - 10 - 8.
    const long shot = (switchFrame / 11 + 1) * 11;
    s.capture = {passOfFrame(shot)};
    const ReplayResult r = runAndCompare(s);

    EXPECT_EQ(frameFields(r, switchFrame - 1)["score"], "9500");
    EXPECT_EQ(frameFields(r, switchFrame)["lives"], "6");
    const std::string bullets = frameFields(r, shot)["bullets"];
    EXPECT_NE(bullets.find(":349,442,7,10"), std::string::npos) << bullets;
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
    // All four bullet pictures wide, so that shooting goes on past 10,000 points. Then
    // space is let go in frame 401 and the ship is steered under the 29th enemy: the
    // last bullet (fired in frame 396) leaves at the top in frame 451, before that
    // enemy's launch in frame 464, so no bullet can take it.
    Scenario s = shootingEverything("speed", 400);
    for (int b = BULLET1; b <= BULLET4; ++b) {
        s.pictures[static_cast<std::size_t>(b)].w = 1280;
    }
    // The ship (33 wide, at 336) covers the enemy's columns ex to ex + 30 when
    // ex - 33 <= x <= ex + 30; it gets there in steps of 8.
    const int ex = std::max(0, launchX(29, 30));
    int steps = 0;
    const char* direction = "left";
    for (;; ++steps) {
        ASSERT_LT(steps, 80);
        if (336 - 8 * steps <= ex + 30 && 336 - 8 * steps >= ex - 33 && 336 - 8 * steps > 0) {
            break;
        }
        if (336 + 8 * steps <= ex + 30 && 336 + 8 * steps >= ex - 33) {
            direction = "right";
            break;
        }
    }
    addPasses(s.passes, steps, holding({direction}));
    addPasses(s.passes, 150);
    const ReplayResult r = runAndCompare(s);

    // Launches come every 16 frames while every enemy is shot: the 24th in frame 384,
    // the 25th in frame 400, which falls 5 pixels in its own frame.
    auto f = frameFields(r, 384);
    EXPECT_EQ(f["speed"] + " " + f["spawns"], "4 24");
    EXPECT_EQ(frameFields(r, 399)["speed"], "4");
    f = frameFields(r, 400);
    EXPECT_EQ(f["speed"] + " " + f["spawns"] + " " + f["lives"], "5 25 6");
    EXPECT_NE(f["enemies"].find(",5,30,30"), std::string::npos) << f["enemies"];
    // The 29th enemy, launched in frame 464, falls 5 a frame: its bottom reaches the
    // ship's top when 5 (k - 463) + 30 >= 460, in frame 549.
    const long hit = 549;
    f = frameFields(r, hit - 1);
    EXPECT_EQ(f["speed"] + " " + f["lives"], "5 6");
    f = frameFields(r, hit);
    EXPECT_EQ(f["speed"] + " " + f["spawns"] + " " + f["lives"], "4 0 5");
    EXPECT_EQ(frameFields(r, hit + 1)["speed"], "4");
}

TEST_P(Replay, SixHitsEndTheGameAfterASecond) {
    // A ship 600 wide, steered left to x = 4, is touched by every enemy (those with
    // rand() mod 640 above 634 excepted, and the first six have none).
    Scenario s;
    s.name = "game-over";
    s.pictures[SHIP].w = 600;
    s.passes = titleThenPlay();
    addPasses(s.passes, 230, holding({"left"}));
    s.libraryFlipEvery = 10;
    // Enemy j is launched in frame 16 j and falls 4 a frame: its bottom first reaches the
    // ship's top (460) when 4 (k - 16 j + 1) + 30 >= 460: frame 16 j + 107.
    const long lastHit = 16 * 6 + 107;  // 203
    s.capture = {passOfFrame(lastHit)};
    for (int j = 1; j <= 6; ++j) {
        ASSERT_LE(launchX(j, 30), 604) << "launch " << j << " misses the ship";
    }
    const ReplayResult r = runAndCompare(s);

    // From 620 the ship steps 8 left until x = 4, in frame 77.
    EXPECT_EQ(frameFields(r, 77)["ship"], "4,460,600,20");
    for (int j = 1; j <= 6; ++j) {
        const long k = 16 * j + 107;
        EXPECT_EQ(frameFields(r, k - 1)["lives"], std::to_string(7 - j)) << "hit " << j;
        EXPECT_EQ(frameFields(r, k)["lives"], std::to_string(6 - j)) << "hit " << j;
    }
    EXPECT_EQ(at(readCapturedFrame(r, passOfFrame(lastHit)), 30, 5), 20) << "lives 0 shown";
    // The next frame waits 1000 ms and ends the program: no flip, status 0.
    const long endPass = passOfFrame(lastHit + 1);
    EXPECT_TRUE(logFields(r, flipPrefix(endPass)).empty());
    auto end = logFields(r, "end ");
    EXPECT_EQ(end["pass"], std::to_string(endPass));
    EXPECT_EQ(end["t"], std::to_string(START + 40 * endPass + 1000));
    EXPECT_EQ(end["delayed"], "1000");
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
