// The rule checks of the soak (see play_rules.h). The numbers are the tests' copy of
// the game's rules (tests/support/rules.h), not the game's own constants.
#include "tests/soak/play_rules.h"

#include <algorithm>
#include <initializer_list>

#include "play/play_public.h"
#include "tests/support/rules.h"

namespace soak {

namespace {

// Clock reads a play pass makes before its shot test (the pass's start) and before
// its launch test (that, the shot test and the shot's own time), give or take
// READ_SLACK further reads, so that a harmless extra read does not fail the soak.
constexpr Uint32 READ_SLACK = 2;

Uint32 since(Uint32 later, Uint32 earlier) {
    return later - earlier;
}

int right(const SDL_Rect& r) {
    return r.x + r.w;
}
int bottom(const SDL_Rect& r) {
    return r.y + r.h;
}

int bulletPictureFor(int score) {
    return std::min(score / rule::POINTS_PER_BULLET_PICTURE, BULLET_IMAGE_COUNT - 1);
}

int pictureIndex(const SDL_Surface* image) {
    for (int i = 0; i < BULLET_IMAGE_COUNT; ++i) {
        if (image == bulletImages[i]) {
            return i;
        }
    }
    return -1;
}

int firstFree(const SpriteState (&pool)[POOL_SIZE]) {
    for (int i = 0; i < POOL_SIZE; ++i) {
        if (!pool[i].active) {
            return i;
        }
    }
    return -1;
}

// A rule as a failure names it: this file's constant and its value, so that a game
// whose rule changed is told which of the soak's own numbers it no longer meets.
struct Rule {
    const char* name;
    long value;
};
constexpr Rule RELOAD_RULE = {"rule::RELOAD_MS", rule::RELOAD_MS};
constexpr Rule LAUNCH_RULE = {"rule::LAUNCH_MS", rule::LAUNCH_MS};
constexpr Rule BULLET_RISE_RULE = {"rule::BULLET_STEP", rule::BULLET_STEP};
constexpr Rule BULLET_PICTURE_RULE = {"rule::POINTS_PER_BULLET_PICTURE",
                                      rule::POINTS_PER_BULLET_PICTURE};
constexpr Rule KILL_RULE = {"rule::POINTS_PER_KILL", rule::POINTS_PER_KILL};
constexpr Rule LIVES_RULE = {"rule::START_LIVES", rule::START_LIVES};
constexpr Rule START_SPEED_RULE = {"rule::START_SPEED", rule::START_SPEED};
constexpr Rule SPEED_STEP_RULE = {"rule::LAUNCHES_PER_SPEED_STEP", rule::LAUNCHES_PER_SPEED_STEP};
constexpr Rule SHIP_STEP_RULE = {"rule::SHIP_STEP", rule::SHIP_STEP};
constexpr Rule EXPLOSION_RULE = {"rule::EXPLOSION_PICTURES", rule::EXPLOSION_PICTURES};
constexpr Rule EXPLOSION_SIDE_RULE = {"rule::EXPLOSION_SIDE", rule::EXPLOSION_SIDE};
constexpr Rule WIDTH_RULE = {"rule::DISPLAY_W", rule::DISPLAY_W};
constexpr Rule HEIGHT_RULE = {"rule::DISPLAY_H", rule::DISPLAY_H};

// A failure that says it is the soak's and, where one decides it, by which rules.
::testing::AssertionResult fail(std::initializer_list<Rule> rules = {}) {
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    result << "against the soak's rules in tests/soak/play_rules.cpp, numbers of "
              "tests/support/rules.h";
    const char* separator = " (";
    for (const Rule& rule : rules) {
        result << separator << rule.name << " = " << rule.value;
        separator = ", ";
    }
    result << (rules.size() > 0 ? "): " : ": ");
    return result;
}

::testing::AssertionResult shipFollowsRules(const PlaySnapshot& s) {
    const SDL_Rect& r = s.shipRect;
    // The bounds of steering: never left of column 1, right of 639, above row 241.
    if (r.x < 1 || right(r) > rule::DISPLAY_W - 1 || r.y < rule::DISPLAY_H / 2 + 1 ||
        bottom(r) > rule::DISPLAY_H) {
        return fail({WIDTH_RULE, HEIGHT_RULE}) << "ship outside its bounds at (" << r.x << ", "
                                               << r.y << ", " << r.w << ", " << r.h << ")";
    }
    if (r.w != shipImage->w || r.h != shipImage->h) {
        return fail() << "ship's size " << r.w << " x " << r.h << " is not its picture's";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult enemiesFollowRules(const PlaySnapshot& s) {
    for (int i = 0; i < POOL_SIZE; ++i) {
        const SpriteState& e = s.enemies[i];
        if (!e.active) {
            continue;
        }
        const SDL_Rect& r = e.rect;
        const int w = enemyImage->w;
        const int h = enemyImage->h;
        // Launched with its right edge at most on column 639. The first draw of one
        // launched partly off the left edge moves it to column 0 and narrows it to
        // what was seen; one launched wholly off the edge becomes 0 x 0 there.
        const bool whole = r.w == w && r.h == h;
        const bool clipped = r.x == 0 && ((r.w < w && r.h == h) || (r.w == 0 && r.h == 0));
        const bool placed = r.x >= 0 && r.x + w <= rule::DISPLAY_W - 1 && (whole || clipped);
        // It fell at least one step from row 0, and past the bottom it is retired.
        const bool fallen = r.y >= rule::START_SPEED && r.y + h <= rule::DISPLAY_H;
        if (e.image != enemyImage || !placed || !fallen) {
            return fail({START_SPEED_RULE, WIDTH_RULE, HEIGHT_RULE})
                   << "enemy " << i << " at (" << r.x << ", " << r.y << ", " << r.w << ", " << r.h
                   << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult bulletsInPlay(const PlaySnapshot& s) {
    for (int i = 0; i < POOL_SIZE; ++i) {
        const SpriteState& b = s.bullets[i];
        if (!b.active) {
            continue;
        }
        const SDL_Rect& r = b.rect;
        const bool sized = pictureIndex(b.image) >= 0 && r.w == b.image->w && r.h == b.image->h;
        // Retired as soon as its top edge comes within its own height of the top.
        if (!sized || r.y < r.h || r.x < 0 || right(r) > rule::DISPLAY_W ||
            bottom(r) > rule::DISPLAY_H) {
            return fail({WIDTH_RULE, HEIGHT_RULE}) << "bullet " << i << " at (" << r.x << ", "
                                                   << r.y << ", " << r.w << ", " << r.h << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult explosionsFollowRules(const PlaySnapshot& s) {
    for (int i = 0; i < POOL_SIZE; ++i) {
        const ExplosionState& e = s.explosions[i];
        const SDL_Rect& r = e.rect;
        if (!e.active) {
            if (e.frameIndex != 0) {
                return fail({EXPLOSION_RULE})
                       << "free explosion " << i << " holds picture " << e.frameIndex;
            }
            continue;
        }
        // Drawn at least once since it started, and still on the display.
        const bool drawn = e.frameIndex >= 1 && e.frameIndex <= rule::EXPLOSION_PICTURES;
        const bool onScreen = r.x >= 0 && r.y >= 0 && r.w <= rule::EXPLOSION_SIDE &&
                              r.h <= rule::EXPLOSION_SIDE && right(r) <= rule::DISPLAY_W &&
                              bottom(r) <= rule::DISPLAY_H;
        if (e.image != destructionsImage || !drawn || !onScreen) {
            return fail({EXPLOSION_RULE, EXPLOSION_SIDE_RULE})
                   << "explosion " << i << " at picture " << e.frameIndex << ", (" << r.x << ", "
                   << r.y << ", " << r.w << ", " << r.h << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult starsOnScreen(const PlaySnapshot& s) {
    for (int layer = 0; layer < STAR_LAYER_COUNT; ++layer) {
        for (int i = 0; i < STARS_PER_LAYER; ++i) {
            const Star& star = s.stars[layer][i];
            if (star.x < 0 || star.x >= rule::DISPLAY_W || star.y < 0 ||
                star.y >= rule::DISPLAY_H) {
                return fail({WIDTH_RULE, HEIGHT_RULE}) << "star " << layer << "/" << i << " at ("
                                                       << star.x << ", " << star.y << ")";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The one step of a frame in each direction: -step, 0 or +step, and only that way
// when it was asked for.
bool steppedAsAsked(int delta, bool towardsLess, bool towardsMore) {
    return delta == 0 || (delta == -rule::SHIP_STEP && towardsLess) ||
           (delta == rule::SHIP_STEP && towardsMore);
}

}  // namespace

::testing::AssertionResult stateFollowsRules(const PlaySnapshot& s) {
    if (s.score < 0 || s.score % rule::POINTS_PER_KILL != 0) {
        return fail({KILL_RULE}) << "score " << s.score << " is not a count of kills";
    }
    if (s.lives > rule::START_LIVES) {
        return fail({LIVES_RULE}) << "lives " << s.lives << " above the start's "
                                  << rule::START_LIVES;
    }
    // The speed rises once every 25 launches since the start or the last hit.
    if (s.spawnCount < 0 ||
        s.enemySpeed != rule::START_SPEED + s.spawnCount / rule::LAUNCHES_PER_SPEED_STEP) {
        return fail({START_SPEED_RULE, SPEED_STEP_RULE})
               << "speed " << s.enemySpeed << " after " << s.spawnCount << " launches";
    }
    for (auto check : {shipFollowsRules, enemiesFollowRules, bulletsInPlay, explosionsFollowRules,
                       starsOnScreen}) {
        ::testing::AssertionResult result = check(s);
        if (!result) {
            return result;
        }
    }
    return ::testing::AssertionSuccess();
}

FrameRules::FrameRules(Uint32 shipCreatedAt)
    : lastShotEarliest(shipCreatedAt + 1), lastShotLatest(shipCreatedAt + 1 + READ_SLACK) {}

::testing::AssertionResult FrameRules::frameFollowsRules(const PlaySnapshot& before,
                                                         const PlaySnapshot& after,
                                                         const PassInput& input) {
    const int scored = after.score - before.score;
    const int lost = before.lives - after.lives;
    if (scored < 0 || lost < 0) {
        return fail() << "score went from " << before.score << " to " << after.score
                      << ", lives from " << before.lives << " to " << after.lives;
    }
    const int frameKills = scored / rule::POINTS_PER_KILL;
    kills += frameKills;
    livesLost += lost;

    // Launches: lastSpawnTime changes exactly when an enemy is launched.
    const bool launched = after.lastSpawnTime != before.lastSpawnTime;
    const int freeEnemy = firstFree(before.enemies);
    const Uint32 c = input.startTicks;
    const bool mayLaunch =
        freeEnemy >= 0 && since(c + 3 + READ_SLACK, before.lastSpawnTime) > rule::LAUNCH_MS;
    const bool mustLaunch = freeEnemy >= 0 && since(c + 1, before.lastSpawnTime) > rule::LAUNCH_MS;
    if ((launched && !mayLaunch) || (!launched && mustLaunch)) {
        return fail({LAUNCH_RULE}) << "launch " << (launched ? "made" : "missed") << " with "
                                   << since(c, before.lastSpawnTime) << " ms since the last";
    }
    if (launched) {
        ++launches;
        // The launch time is a fresh read, after the read that allowed the launch.
        if (since(after.lastSpawnTime, c) < 2 || since(after.lastSpawnTime, c) > 4 + READ_SLACK) {
            return fail() << "launch time " << after.lastSpawnTime << " in a pass started at " << c;
        }
    }
    if (lost > 0) {
        if (after.spawnCount != 0 || after.enemySpeed != rule::START_SPEED) {
            return fail({START_SPEED_RULE}) << "a hit left the speed at " << after.enemySpeed
                                            << " after " << after.spawnCount << " launches";
        }
    } else if (after.spawnCount != before.spawnCount + (launched ? 1 : 0)) {
        return fail() << "launch count went from " << before.spawnCount << " to "
                      << after.spawnCount;
    }

    // Enemies: every one falls the speed of this frame, raised by a 25th launch.
    const bool speedStep = launched && (before.spawnCount + 1) % rule::LAUNCHES_PER_SPEED_STEP == 0;
    const int fall = before.enemySpeed + (speedStep ? 1 : 0);
    int retired = 0;
    int retiredAboveBottom = 0;
    bool launchSeen = false;
    for (int i = 0; i < POOL_SIZE; ++i) {
        const SpriteState& was = before.enemies[i];
        const SpriteState& is = after.enemies[i];
        if (was.active && is.active) {
            if (is.rect.x != was.rect.x || is.rect.y != was.rect.y + fall ||
                is.rect.w != enemyImage->w || is.rect.h != enemyImage->h) {
                return fail({START_SPEED_RULE, SPEED_STEP_RULE})
                       << "enemy " << i << " went from (" << was.rect.x << ", " << was.rect.y
                       << ") to (" << is.rect.x << ", " << is.rect.y << ", " << is.rect.w
                       << ") falling " << fall;
            }
        } else if (was.active) {
            ++retired;
            if (was.rect.y + fall + was.rect.h <= rule::DISPLAY_H) {
                ++retiredAboveBottom;
            }
        } else if (is.active) {
            if (launchSeen || !launched || i != freeEnemy || is.rect.y != fall) {
                return fail({START_SPEED_RULE}) << "enemy " << i << " appeared at (" << is.rect.x
                                                << ", " << is.rect.y << ")";
            }
            launchSeen = true;
        }
    }
    // Each enemy leaves play once: by a bullet, the ship, or the bottom edge. The one
    // launched this frame may have gone already.
    const int destroyed = frameKills + lost;
    const int launchedUnseen = launched && !launchSeen ? 1 : 0;
    if (destroyed < retiredAboveBottom || destroyed > retired + launchedUnseen) {
        return fail({KILL_RULE}) << frameKills << " kills and " << lost << " lives lost, but "
                                 << retired << " enemies retired (" << retiredAboveBottom
                                 << " above the bottom)";
    }

    // Explosions: one for each kill, in the lowest slots that were free.
    int freeExplosions = 0;
    for (int i = 0; i < POOL_SIZE; ++i) {
        const ExplosionState& was = before.explosions[i];
        const ExplosionState& is = after.explosions[i];
        if (was.active) {
            const bool finished = was.frameIndex == rule::EXPLOSION_PICTURES;
            const bool advanced = is.active && is.frameIndex == was.frameIndex + 1 &&
                                  is.rect.x == was.rect.x && is.rect.y == was.rect.y;
            if (finished ? is.active : !advanced) {
                return fail({EXPLOSION_RULE})
                       << "explosion " << i << " went from picture " << was.frameIndex << " to "
                       << (is.active ? is.frameIndex : -1);
            }
            continue;
        }
        ++freeExplosions;
        const bool shouldStart = freeExplosions <= frameKills;
        if (is.active != shouldStart || (is.active && is.frameIndex != 1)) {
            return fail({EXPLOSION_RULE})
                   << "explosion " << i << (is.active ? " started" : " not started") << " with "
                   << frameKills << " kills";
        }
    }

    // The ship: one step a frame each way, and only the way asked for.
    const int dx = after.shipRect.x - before.shipRect.x;
    const int dy = after.shipRect.y - before.shipRect.y;
    if (!steppedAsAsked(dx, input.left, input.right) || !steppedAsAsked(dy, input.up, input.down)) {
        return fail({SHIP_STEP_RULE}) << "ship moved by (" << dx << ", " << dy << ")";
    }

    for (int layer = 0; layer < STAR_LAYER_COUNT; ++layer) {
        for (int i = 0; i < STARS_PER_LAYER; ++i) {
            if (after.stars[layer][i].x != before.stars[layer][i].x) {
                return fail() << "star " << layer << "/" << i << " left its column";
            }
        }
    }
    return bulletsFollowRules(before, after, input, frameKills);
}

::testing::AssertionResult FrameRules::bulletsFollowRules(const PlaySnapshot& before,
                                                          const PlaySnapshot& after,
                                                          const PassInput& input, int frameKills) {
    const int freeBullet = firstFree(before.bullets);
    const Uint32 c = input.startTicks;
    const bool asked = input.fire && freeBullet >= 0;
    const bool mayFire = asked && since(c + 1 + READ_SLACK, lastShotEarliest) > rule::RELOAD_MS;
    const bool mustFire = asked && since(c + 1, lastShotLatest) > rule::RELOAD_MS;
    bool fired = false;
    for (int i = 0; i < POOL_SIZE; ++i) {
        const SpriteState& was = before.bullets[i];
        const SpriteState& is = after.bullets[i];
        if (was.active && is.active) {
            if (is.rect.x != was.rect.x || is.rect.y != was.rect.y - rule::BULLET_STEP ||
                is.image != was.image) {
                return fail({BULLET_RISE_RULE})
                       << "bullet " << i << " went from (" << was.rect.x << ", " << was.rect.y
                       << ") to (" << is.rect.x << ", " << is.rect.y << ")";
            }
        } else if (was.active) {
            // Only the top edge or a hit takes a bullet out of play.
            if (was.rect.y - rule::BULLET_STEP >= was.rect.h && frameKills == 0) {
                return fail({BULLET_RISE_RULE})
                       << "bullet " << i << " vanished at row " << was.rect.y;
            }
        } else if (is.active) {
            const SDL_Rect& s = after.shipRect;
            const SDL_Rect& r = is.rect;
            // Centred over the ship, bottom on its top edge, then one rise already.
            const bool placed =
                r.x == s.x + s.w / 2 - r.w / 2 && r.y == s.y - r.h - rule::BULLET_STEP;
            const bool picture = is.image == bulletImages[bulletPictureFor(before.score)];
            if (fired || !mayFire || i != freeBullet || !placed || !picture) {
                return fail({RELOAD_RULE, BULLET_RISE_RULE, BULLET_PICTURE_RULE})
                       << "bullet " << i << " fired at (" << r.x << ", " << r.y << ") with picture "
                       << pictureIndex(is.image) << ", " << since(c, lastShotEarliest)
                       << " ms after the last shot";
            }
            fired = true;
        }
    }
    if (mustFire && !fired && frameKills == 0) {
        return fail({RELOAD_RULE})
               << "no shot " << since(c, lastShotLatest) << " ms after the last";
    }
    // A shot that hits in its own frame is never seen; a kill this frame leaves it open
    // whether the ship fired, so the window of the last shot widens to cover both.
    const Uint32 shotEarliest = c + 2;
    const Uint32 shotLatest = c + 2 + READ_SLACK;
    if (fired || mustFire) {
        lastShotEarliest = shotEarliest;
        lastShotLatest = shotLatest;
    } else if (mayFire && frameKills > 0) {
        lastShotLatest = shotLatest;
    }
    shots += fired ? 1 : 0;
    return ::testing::AssertionSuccess();
}

}  // namespace soak
