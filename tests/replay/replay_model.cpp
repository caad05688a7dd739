// The model of the game's rules used to work out expected replays.
#include "tests/replay/replay_model.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

using namespace rule;

// Works out, without running the game, the log, frames and screenshots that a script of passes
// should give. run() steps through title, loading and play; each pass takes one clock reading,
// handles its events, does the work of its state and appends log lines. In play, playFrame() moves
// and collides the objects, then paints them as palette indices into a display that run() copies
// after each flip. Drawing is part of the rules, as blit() writes clipped rectangles back into the
// objects and later collisions read them. Random values come from one list read in order, so the
// order of draws matters.
constexpr std::size_t RANDOM_VALUES = 20000;

bool holds(const ScriptPass& in, const char* key) {
    return in.hold.count(key) != 0;
}

// The overlap test: inclusive edges, sums in int.
bool overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.y + a.h >= b.y && a.y <= b.y + b.h && a.x + a.w >= b.x && a.x <= b.x + b.w;
}

std::string rectText(const SDL_Rect& r) {
    std::ostringstream out;
    out << r.x << "," << r.y << "," << r.w << "," << r.h;
    return out.str();
}

template <typename T>
T* firstFree(T* pool) {
    // The lowest free slot wins, which matters because the log names slots by number.
    for (int i = 0; i < POOL; ++i) {
        if (!pool[i].active) {
            return &pool[i];
        }
    }
    return nullptr;
}

}  // namespace

GameModel::GameModel(const PictureSet& set, Uint32 startMs)
    : pictures(set), clock(startMs), display(DISPLAY_W * DISPLAY_H, 0) {
    // Same sequence as a generator never seeded.
    std::srand(1);
    // Drawing the values here keeps other rand() calls from shifting them. Stars and launches
    // share nextRandom, and their total must stay within RANDOM_VALUES.
    randomValues.reserve(RANDOM_VALUES);
    for (std::size_t i = 0; i < RANDOM_VALUES; ++i) {
        randomValues.push_back(std::rand());
    }
}

void GameModel::run(const std::vector<ScriptPass>& passes) {
    // Ends at the latest in pass passes.size(), where the added quit takes effect.
    for (long pass = 0;; ++pass) {
        ScriptPass in;
        if (pass < static_cast<long>(passes.size())) {
            in = passes[static_cast<std::size_t>(pass)];
        } else if (pass == static_cast<long>(passes.size())) {
            in.events.push_back("quit");  // the fake platform's end of script
        }
        const Uint32 t = clock;
        lines.push_back("pass " + std::to_string(pass) + " t=" + std::to_string(t) +
                        " state=" + std::to_string(gameState));
        // A quit only sets a flag: the pass still does its work and flips its frame before the end
        // line.
        bool quit = false;
        int shotCount = 0;
        for (const std::string& event : in.events) {
            if (event == "escape" || event == "quit") {
                quit = true;
            } else if (event == "f5") {
                // The display as it is now, before this pass's frame.
                shots[{pass, ++shotCount}] = flipCount > 0 ? display : Frame{};
                lines.push_back("shot " + std::to_string(pass) + " " + std::to_string(shotCount));
            }
        }
        if (gameState == TITLE) {
            if (holds(in, "space") || (in.buttons & 1) != 0) {
                // This pass flips no frame, and neither does the loading pass after it, so with a
                // title frame in pass 0 the first play frame comes in pass 3.
                gameState = LOADING;
            } else {
                blit(SPLASH, nullptr, nullptr);
                ++flipCount;
                lines.push_back(flipLine(pass, t));
                flips[pass] = display;
            }
        } else if (gameState == LOADING) {
            enterPlay(t);
        } else {
            // Tested before the frame, so the frame that takes the last life is still flipped and
            // the pause comes one pass later. This path returns before the clock's usual step,
            // whether or not a quit came.
            if (lives <= 0) {
                clock += GAME_OVER_PAUSE_MS;
                delayed += GAME_OVER_PAUSE_MS;
                lines.push_back(endLine(pass));
                return;
            }
            playFrame(in, t);
            ++flipCount;
            lines.push_back(flipLine(pass, t));
            flips[pass] = display;
        }
        // The end line below carries this new time: with a start at 1000 and 40 ms a pass, a quit
        // in pass 4 ends at 1200.
        clock = t + PASS_MS;
        if (quit) {
            lines.push_back(endLine(pass));
            return;
        }
    }
}

void GameModel::enterPlay(Uint32 t) {
    gameState = PLAYING;
    playSetUp = true;
    livesLabel = SDL_Rect{0, HUD_Y, 0, 0};
    scoreLabel = SDL_Rect{DISPLAY_W - SCORE_LABEL_FROM_RIGHT, HUD_Y, 0, 0};
    lives = START_LIVES;
    score = 0;
    lastShot = t;
    const TestPicture& shipPicture = pictures[SHIP];
    ship.w = static_cast<Uint16>(shipPicture.w);
    ship.h = static_cast<Uint16>(shipPicture.h);
    ship.x = static_cast<Sint16>(DISPLAY_W / 2 + ship.w / 2);
    ship.y = static_cast<Sint16>(DISPLAY_H - ship.h);
    for (Sprite& enemy : enemies) {
        enemy.picture = ENEMY;
        enemy.rect.w = static_cast<Uint16>(pictures[ENEMY].w);
        enemy.rect.h = static_cast<Uint16>(pictures[ENEMY].h);
    }
    lastSpawnTime = t;
    Uint8 colours[STAR_LAYERS];
    for (int layer = 0; layer < STAR_LAYERS; ++layer) {
        const Uint8 grey = STAR_GREYS[layer];
        colours[layer] = nearestIndex(grey, grey, grey);
    }
    for (int i = 0; i < STARS_PER_LAYER; ++i) {
        for (int layer = 0; layer < STAR_LAYERS; ++layer) {
            // x is drawn before y, and star i of every layer before star i + 1, so layer 0 takes
            // values 0 and 1 and layer 1 takes 2 and 3. Swapping the loops or these lines would
            // move the stars.
            stars[layer][i].x = randomValues[nextRandom++] % STARS_W;
            stars[layer][i].y = randomValues[nextRandom++] % STARS_H;
            stars[layer][i].colour = colours[layer];
        }
    }
    for (Explosion& explosion : explosions) {
        explosion.rect.w = EXPLOSION_SIDE;
        explosion.rect.h = EXPLOSION_SIDE;
    }
}

// The launch comes before the move, so a new enemy first shows at y = speed, and a launch that
// raises the speed moves every active enemy faster in the same frame. Collisions follow the moves
// and so see the new positions.
void GameModel::playFrame(const ScriptPass& in, Uint32 t) {
    controlShip(in, t);
    spawnEnemy(t);
    for (Sprite& enemy : enemies) {
        if (enemy.active) {
            enemy.rect.y = static_cast<Sint16>(enemy.rect.y + enemySpeed);
        }
    }
    checkCollisions();
    moveStars();
    drawFrame();
}

void GameModel::controlShip(const ScriptPass& in, Uint32 t) {
    if (holds(in, "left") || in.dx <= -MOUSE_STEER) {
        if (ship.x > SHIP_STEP) {
            ship.x = static_cast<Sint16>(ship.x - SHIP_STEP);
        }
    }
    if (holds(in, "right") || in.dx >= MOUSE_STEER) {
        if (ship.x + ship.w < DISPLAY_W - SHIP_STEP) {
            ship.x = static_cast<Sint16>(ship.x + SHIP_STEP);
        }
    }
    if (holds(in, "up") || in.dy <= -MOUSE_STEER) {
        if (ship.y > DISPLAY_H / 2 + SHIP_STEP) {
            ship.y = static_cast<Sint16>(ship.y - SHIP_STEP);
        }
    }
    if (holds(in, "down") || in.dy >= MOUSE_STEER) {
        if (ship.y + ship.h < DISPLAY_H - SHIP_STEP) {
            ship.y = static_cast<Sint16>(ship.y + SHIP_STEP);
        }
    }
    if (holds(in, "space") || (in.buttons & 1) != 0) {
        // More than RELOAD_MS must have passed; exactly that long is too early. The unsigned
        // difference holds across a wrap of the clock. With no free slot lastShot keeps its value,
        // so a shot can follow as soon as a slot is free.
        Sprite* bullet =
            static_cast<Uint32>(t - lastShot) > RELOAD_MS ? firstFree(bullets) : nullptr;
        if (bullet != nullptr) {
            const TestPicture& p = pictures[static_cast<std::size_t>(bulletPicture)];
            bullet->picture = bulletPicture;
            bullet->rect.w = static_cast<Uint16>(p.w);
            bullet->rect.h = static_cast<Uint16>(p.h);
            bullet->rect.x = static_cast<Sint16>(ship.x + ship.w / 2 - bullet->rect.w / 2);
            bullet->rect.y = static_cast<Sint16>(ship.y - bullet->rect.h);
            bullet->active = true;
            lastShot = t;
        }
    }
    // This includes a bullet fired just above, which moves one step before it is first drawn.
    for (Sprite& bullet : bullets) {
        if (bullet.active) {
            bullet.rect.y = static_cast<Sint16>(bullet.rect.y - BULLET_STEP);
        }
    }
}

void GameModel::spawnEnemy(Uint32 t) {
    if (static_cast<Uint32>(t - lastSpawnTime) <= LAUNCH_MS) {
        return;
    }
    Sprite* enemy = firstFree(enemies);
    // A full pool leaves the timer, the count and the random list alone, so a launch that is due
    // happens in the first frame with a free slot.
    if (enemy == nullptr) {
        return;
    }
    // Counted before the test, so launch number LAUNCHES_PER_SPEED_STEP itself already raises the
    // speed.
    if (++spawnCount % LAUNCHES_PER_SPEED_STEP == 0) {
        ++enemySpeed;
    }
    // The remainder comes first, then the width: 1000 mod 640 is 360, so a 30 wide enemy starts at
    // 330. A remainder below the width starts it partly or wholly left of the display.
    enemy->rect.x = static_cast<Sint16>(randomValues[nextRandom++] % DISPLAY_W - pictures[ENEMY].w);
    enemy->rect.y = 0;
    enemy->active = true;
    lastSpawnTime = t;
}

void GameModel::checkCollisions() {
    for (Sprite& bullet : bullets) {
        if (!bullet.active) {
            continue;
        }
        if (bullet.rect.y < bullet.rect.h) {
            bullet.active = false;
            continue;
        }
        // The loop goes on after a hit, so one bullet that touches two enemies takes both and
        // scores twice.
        for (Sprite& enemy : enemies) {
            if (!enemy.active || !overlap(bullet.rect, enemy.rect)) {
                continue;
            }
            bullet.active = false;
            score += POINTS_PER_KILL;
            enemy.active = false;
            Explosion* explosion = firstFree(explosions);
            if (explosion != nullptr) {
                explosion->active = true;
                explosion->rect.x = enemy.rect.x;
                explosion->rect.y = enemy.rect.y;
            }
            bulletPicture =
                BULLET1 + std::min(score / POINTS_PER_BULLET_PICTURE, BULLET_PICTURES - 1);
        }
    }
    for (Sprite& enemy : enemies) {
        if (!enemy.active) {
            continue;
        }
        // Tested before the ship, so an enemy that leaves the display costs no life; one whose
        // bottom edge just touches the limit stays.
        if (enemy.rect.y + enemy.rect.h > DISPLAY_H) {
            enemy.active = false;
            continue;
        }
        if (overlap(ship, enemy.rect)) {
            // The reset speed holds for enemies already in flight too. Two hits in one frame take
            // two lives, so lives can fall below zero.
            enemySpeed = START_SPEED;
            spawnCount = 0;
            enemy.active = false;
            --lives;
        }
    }
}

void GameModel::moveStars() {
    for (int i = 0; i < STARS_PER_LAYER; ++i) {
        for (int layer = 0; layer < STAR_LAYERS; ++layer) {
            Star& star = stars[layer][i];
            const int speed = layer + 1;
            // Wraps to row 0 without carrying a remainder over; at speed 3 a star on the third row
            // from the bottom goes to 0.
            star.y = star.y >= STARS_H - speed ? 0 : star.y + speed;
        }
    }
}

void GameModel::drawFrame() {
    std::fill(display.begin(), display.end(), Uint8{0});
    for (int i = 0; i < STARS_PER_LAYER; ++i) {
        for (int layer = 0; layer < STAR_LAYERS; ++layer) {
            const Star& star = stars[layer][i];
            display[static_cast<std::size_t>(star.y * DISPLAY_W + star.x)] = star.colour;
        }
    }
    for (Sprite& bullet : bullets) {
        if (bullet.active) {
            blit(bullet.picture, nullptr, &bullet.rect);
        }
    }
    blit(SHIP, nullptr, &ship);
    for (Sprite& enemy : enemies) {
        if (enemy.active) {
            blit(ENEMY, nullptr, &enemy.rect);
        }
    }
    for (Explosion& explosion : explosions) {
        if (!explosion.active) {
            continue;
        }
        // The frame after the last picture draws nothing and frees the slot. The index goes back
        // to 0 here because a new explosion doesn't set it.
        if (explosion.frameIndex >= EXPLOSION_PICTURES) {
            explosion.active = false;
            explosion.frameIndex = 0;
            continue;
        }
        const SDL_Rect source = {static_cast<Sint16>(explosion.frameIndex * EXPLOSION_SIDE), 0,
                                 EXPLOSION_SIDE, EXPLOSION_SIDE};
        blit(DESTRUCTIONS, &source, &explosion.rect);
        ++explosion.frameIndex;
    }
    blit(LIVES_LABEL, nullptr, &livesLabel);
    drawNumber(DISPLAY_W - SCORE_FROM_RIGHT, HUD_Y, score);
    blit(SCORE_LABEL, nullptr, &scoreLabel);
    drawNumber(LIVES_X, HUD_Y, lives);
}

// A number as "%d" writes it, worked out from the digit sheet's rules rather than by
// walking the text: one character every GLYPH_ADVANCE pixels from x on, and a minus
// sign (lives below zero, in the last frame) takes its place and draws nothing. So the
// units digit stands at the text's right end and each higher digit one advance to its
// left. Digit d is the sheet's cell d: from column GLYPH_CELL * d, a tenth of the
// sheet wide, the sheet's full height. Both numbers stand inside the display, so no
// position is refused. Drawn from the left, as a glyph wider than the advance lies
// under the next one.
void GameModel::drawNumber(int x, int y, int value) {
    int digits[10];  // units first; a 32-bit int has at most ten
    int count = 0;
    long rest = value < 0 ? -static_cast<long>(value) : value;
    do {
        digits[count++] = static_cast<int>(rest % 10);
        rest /= 10;
    } while (rest != 0);
    const int characters = count + (value < 0 ? 1 : 0);
    // For 120 the units digit stands two advances right of x; for -1 it stands one advance right,
    // after the empty place of the minus.
    const int unitsX = x + GLYPH_ADVANCE * (characters - 1);
    const TestPicture& sheet = pictures[NUMS];
    for (int place = count - 1; place >= 0; --place) {
        const SDL_Rect cell = {static_cast<Sint16>(GLYPH_CELL * digits[place]), 0,
                               static_cast<Uint16>(sheet.w / DIGIT_CELLS),
                               static_cast<Uint16>(sheet.h)};
        SDL_Rect at = {static_cast<Sint16>(unitsX - GLYPH_ADVANCE * place), static_cast<Sint16>(y),
                       0, 0};
        blit(NUMS, &cell, &at);
    }
}

void GameModel::blit(int id, const SDL_Rect* source, SDL_Rect* dst) {
    const TestPicture& p = pictures[static_cast<std::size_t>(id)];
    int sx = 0;
    int sy = 0;
    int w = p.w;
    int h = p.h;
    if (source != nullptr) {
        // The source rectangle, cut to the picture.
        sx = std::max<int>(source->x, 0);
        sy = std::max<int>(source->y, 0);
        w = std::min<int>(source->x + source->w, p.w) - sx;
        h = std::min<int>(source->y + source->h, p.h) - sy;
    }
    // A null target means the top left corner; the rectangle written back for it is dropped.
    SDL_Rect whole = {0, 0, 0, 0};
    SDL_Rect& d = dst != nullptr ? *dst : whole;
    // Clipped against the whole display, the clipped rectangle written back.
    if (d.x < 0) {
        // An enemy 30 wide at x -10 is cut to 20 columns from picture column 10, drawn at x 0.
        // That x stays, and the width starts again from the picture each time, so the next frame
        // draws the whole enemy at x 0.
        w += d.x;
        sx -= d.x;
        d.x = 0;
    }
    if (d.x + w > DISPLAY_W) {
        w = DISPLAY_W - d.x;
    }
    if (d.y < 0) {
        h += d.y;
        sy -= d.y;
        d.y = 0;
    }
    if (d.y + h > DISPLAY_H) {
        h = DISPLAY_H - d.y;
    }
    if (w <= 0 || h <= 0) {
        d.w = 0;
        d.h = 0;
        return;
    }
    d.w = static_cast<Uint16>(w);
    d.h = static_cast<Uint16>(h);
    for (int v = 0; v < h; ++v) {
        for (int u = 0; u < w; ++u) {
            const Uint8 index = p.pixel(sx + u, sy + v);
            if (p.keyed && index == MAGENTA_INDEX) {
                continue;
            }
            display[static_cast<std::size_t>((d.y + v) * DISPLAY_W + d.x + u)] = index;
        }
    }
}

std::string GameModel::flipLine(long pass, Uint32 t) const {
    std::ostringstream out;
    out << "flip " << pass << " t=" << t << " state=" << gameState;
    if (gameState != PLAYING) {
        return out.str();
    }
    // Field names, order and separators must match the driver's playStateText(), as the two logs
    // are compared line by line.
    out << " ship=" << rectText(ship) << " lives=" << lives << " score=" << score
        << " speed=" << enemySpeed << " spawns=" << spawnCount << " lastSpawn=" << lastSpawnTime
        << " bullets=";
    const char* sep = "";
    for (int i = 0; i < POOL; ++i) {
        if (bullets[i].active) {
            out << sep << i << ":" << rectText(bullets[i].rect);
            sep = ";";
        }
    }
    out << " enemies=";
    sep = "";
    for (int i = 0; i < POOL; ++i) {
        if (enemies[i].active) {
            out << sep << i << ":" << rectText(enemies[i].rect);
            sep = ";";
        }
    }
    out << " explosions=";
    sep = "";
    // drawFrame() has already stepped the index, so this is the next picture, and after the last
    // one it equals EXPLOSION_PICTURES.
    for (int i = 0; i < POOL; ++i) {
        if (explosions[i].active) {
            out << sep << i << ":" << rectText(explosions[i].rect) << ","
                << explosions[i].frameIndex;
            sep = ";";
        }
    }
    return out.str();
}

// run() calls this after moving the clock on, so t is the time after the last pass or pause, not
// its start.
std::string GameModel::endLine(long pass) const {
    std::ostringstream out;
    // Whatever state the run ends in, the exit handler has released the play state and
    // shut SDL down; only a title left behind keeps its picture.
    out << "end pass=" << pass << " t=" << clock << " delayed=" << delayed << " state=" << gameState
        << " flips=" << flipCount
        << " sdl=0 ship=0 enemies=0 explosions=0 pictures=0 splash=" << (gameState != TITLE ? 1 : 0)
        << " lastSpawn=" << lastSpawnTime << " star0=" << stars[0][0].x << "," << stars[0][0].y
        << " scoreLabel=" << scoreLabel.x << "," << scoreLabel.y;
    return out.str();
}
