// A long run of seeded random input, held to the model of the rules like every
// scenario (and, with a twin, to the browser and Windows builds): it is made to reach
// every bullet picture, enemies launched partly off the left edge, a screenshot in
// every state and a game over, and checks from the log that it did.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

#include "tests/replay/replay_fixture.h"

namespace {

// Phase one fires all the time with wide bullets until the fourth picture is long in
// use; phase two stops firing, so that enemies reach the ship and end the game.
constexpr int FIRING_PASSES = 2600;
constexpr int QUIET_PASSES = 1500;
// The bullet pictures' widths: each its own, so the log tells them apart, and each
// wider than the ship by far, so that an enemy falling onto the ship meets the shots
// first whatever the launch interval, and the lives last through phase one.
constexpr int BULLET_WIDTH = 200;
constexpr int BULLET_WIDTH_STEP = 10;

std::vector<ScriptPass> randomPlay(unsigned seed) {
    std::mt19937 random(seed);
    std::vector<ScriptPass> passes = titleThenPlay();
    passes[0].events = {"f5"};  // the title
    passes[2].events = {"f5"};  // the Loading pass
    int steer = 0;              // -1 left, 0 none, 1 right; kept for a while
    for (int i = 0; i < FIRING_PASSES + QUIET_PASSES; ++i) {
        if (random() % 20 == 0) {
            steer = static_cast<int>(random() % 3) - 1;
        }
        ScriptPass in;
        const bool firing = i < FIRING_PASSES;
        // By keys most of the time, by the mouse now and then: both steer alike.
        if (random() % 4 == 0) {
            in.dx = steer * static_cast<int>(1 + random() % 6);
            in.dy = static_cast<int>(random() % 7) - 3;
        } else if (steer != 0) {
            in.hold.insert(steer < 0 ? "left" : "right");
        }
        if (random() % 10 == 0) {
            in.hold.insert(random() % 2 == 0 ? "up" : "down");
        }
        if (firing) {
            if (random() % 3 == 0) {
                in.buttons = 1;
            } else {
                in.hold.insert("space");
            }
        }
        if (random() % 400 == 0) {
            in.events = {"f5"};
        }
        passes.push_back(in);
    }
    return passes;
}

// The rectangles of a pool's active slots in a flip line ("name=slot:x,y,w,h;...").
std::vector<SDL_Rect> poolRects(const std::string& line, const std::string& name) {
    std::vector<SDL_Rect> rects;
    const std::size_t from = line.find(" " + name + "=");
    if (from == std::string::npos) {
        return rects;
    }
    std::stringstream items(
        line.substr(from + name.size() + 2, line.find(' ', from + 1) - from - name.size() - 2));
    std::string item;
    while (std::getline(items, item, ';')) {
        int slot = 0;
        SDL_Rect rect = {0, 0, 0, 0};
        int x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(item.c_str(), "%d:%d,%d,%d,%d", &slot, &x, &y, &w, &h) == 5) {
            rect.x = static_cast<Sint16>(x);
            rect.y = static_cast<Sint16>(y);
            rect.w = static_cast<Uint16>(w);
            rect.h = static_cast<Uint16>(h);
            rects.push_back(rect);
        }
    }
    return rects;
}

// What a run reached, from its log: the play frames' score and lives at the end of
// phase one, the best score, and the game over's pass.
struct Reached {
    long scoreAtQuiet = -1;
    long livesAtQuiet = -1;
    long bestScore = 0;
    std::string gameOverPass = "none";
};

long fieldValue(const std::string& line, const std::string& name) {
    const std::size_t from = line.find(" " + name + "=");
    return from == std::string::npos ? -1 : std::atol(line.c_str() + from + name.size() + 2);
}

std::string reachedText(const Reached& reached) {
    std::ostringstream out;
    out << "\n  the run had score " << reached.scoreAtQuiet << " and " << reached.livesAtQuiet
        << " lives by the end of its firing phase (FIRING_PASSES = " << FIRING_PASSES
        << "), best score " << reached.bestScore << " (a picture every "
        << rule::POINTS_PER_BULLET_PICTURE << " points, of " << rule::BULLET_PICTURES
        << "), game over in pass " << reached.gameOverPass << " (QUIET_PASSES = " << QUIET_PASSES
        << ");\n  its knobs: bullets " << BULLET_WIDTH << " wide and " << BULLET_WIDTH_STEP
        << " wider a picture (BULLET_WIDTH, BULLET_WIDTH_STEP), the phases' lengths, the seed";
    return out.str();
}

TEST_P(Replay, LongRandomRunReachesEveryBulletPictureTheLeftEdgeAndGameOver) {
    Scenario s;
    s.name = "random-long";
    for (int k = 0; k < rule::BULLET_PICTURES; ++k) {
        s.pictures[BULLET1 + k].w = static_cast<Uint16>(BULLET_WIDTH + BULLET_WIDTH_STEP * k);
    }
    s.passes = randomPlay(12);
    s.libraryFlipEvery = 50;
    s.capture = {0, 3, 500, 1500, 2500};
    const ReplayResult r = runAndCompare(s);

    std::set<int> bulletWidths;
    bool enemyOffLeft = false;
    std::set<std::string> shotStates;
    std::map<long, std::string> passStates;
    Reached reached;
    const long quietPass = passOfFrame(FIRING_PASSES);
    for (const std::string& line : r.log) {
        if (line.rfind("pass ", 0) == 0) {
            passStates[std::atol(line.c_str() + 5)] = line.substr(line.find("state=") + 6);
        } else if (line.rfind("shot ", 0) == 0) {
            shotStates.insert(passStates[std::atol(line.c_str() + 5)]);
        } else if (line.rfind("flip ", 0) == 0 && line.find("state=2") != std::string::npos) {
            reached.bestScore = std::max(reached.bestScore, fieldValue(line, "score"));
            if (std::atol(line.c_str() + 5) <= quietPass) {
                reached.scoreAtQuiet = fieldValue(line, "score");
                reached.livesAtQuiet = fieldValue(line, "lives");
            }
            for (const SDL_Rect& b : poolRects(line, "bullets")) {
                bulletWidths.insert(b.w);
            }
            // Drawn partly off the left edge, an enemy keeps the clipped rectangle the
            // blit wrote back: x 0 and less than its picture's width.
            for (const SDL_Rect& e : poolRects(line, "enemies")) {
                enemyOffLeft = enemyOffLeft || (e.x == 0 && e.w < s.pictures[ENEMY].w);
            }
        }
    }
    auto end = logFields(r, "end ");
    if (end["delayed"] == std::to_string(rule::GAME_OVER_PAUSE_MS)) {
        reached.gameOverPass = end["pass"];
    }
    for (int k = 0; k < rule::BULLET_PICTURES; ++k) {
        const int w = BULLET_WIDTH + BULLET_WIDTH_STEP * k;
        EXPECT_EQ(bulletWidths.count(w), 1u)
            << "no bullet of picture " << k + 1 << ", " << w << " wide" << reachedText(reached);
    }
    EXPECT_TRUE(enemyOffLeft) << "no enemy was ever partly left of the display"
                              << reachedText(reached);
    EXPECT_EQ(shotStates, (std::set<std::string>{"0", "1", "2"})) << "a screenshot in every state";
    EXPECT_EQ(end["delayed"], std::to_string(rule::GAME_OVER_PAUSE_MS))
        << "the run must end by game over" << reachedText(reached);
    EXPECT_LT(std::atol(end["pass"].c_str()), static_cast<long>(s.passes.size()))
        << reachedText(reached);
}

}  // namespace
