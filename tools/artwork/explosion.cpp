// The explosion, drawn frame by frame from a few curves over time: a white flash,
// a fireball that swells and cools, debris flung outward, and smoke that spreads,
// thins and is nearly gone by the last picture. At 25 pictures a second the whole
// thing lasts under half a second, so each stage gets only two or three pictures.
#include "explosion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "noise.h"
#include "palette.h"

namespace {

constexpr double CENTRE = EXPLOSION_SIZE / 2.0 - 0.5;

// Per picture: fireball radius and heat, smoke radius and density.
constexpr double FIRE_RADIUS[EXPLOSION_FRAMES] = {8, 12, 15, 18, 19, 20, 20, 19, 17, 14, 0, 0};
constexpr double FIRE_HEAT[EXPLOSION_FRAMES] = {1.4, 1.25, 1.1,  0.95, 0.8, 0.65,
                                                0.5, 0.38, 0.26, 0.15, 0,   0};
constexpr double SMOKE_RADIUS[EXPLOSION_FRAMES] = {0, 0, 0, 14, 17, 19, 21, 22, 23, 24, 24, 24};
constexpr double SMOKE_DENSITY[EXPLOSION_FRAMES] = {0,   0,    0,   0.35, 0.5,  0.6,
                                                    0.6, 0.55, 0.5, 0.4,  0.25, 0.1};

struct Debris {
    double angle;
    double speed;
    double life;  // pictures it glows for
};

// Fire colours from cool to hot; heat in [0, 1] picks one.
Uint8 fireColour(double heat) {
    static const int RAMP[][3] = {{109, 0, 0},   {182, 36, 0},   {255, 73, 0},    {255, 146, 0},
                                  {255, 219, 0}, {255, 255, 85}, {255, 255, 170}, {255, 255, 255}};
    const int steps = 8;
    const int i = std::clamp(static_cast<int>(heat * steps), 0, steps - 1);
    return nearestIndex(RAMP[i][0], RAMP[i][1], RAMP[i][2]);
}

Uint8 smokeColour(double shade) {
    static const int RAMP[][3] = {{36, 36, 0}, {73, 73, 85}, {109, 109, 85}, {146, 146, 170}};
    const int i = std::clamp(static_cast<int>(shade * 4), 0, 3);
    return nearestIndex(RAMP[i][0], RAMP[i][1], RAMP[i][2]);
}

void drawSmoke(Canvas& sheet, int left, int frame) {
    const double density = SMOKE_DENSITY[frame];
    if (density <= 0) {
        return;
    }
    const double radius = SMOKE_RADIUS[frame];
    const double rise = frame * 0.6;  // smoke drifts up a little as it spreads
    for (int y = 0; y < EXPLOSION_SIZE; ++y) {
        for (int x = 0; x < EXPLOSION_SIZE; ++x) {
            const double dx = x - CENTRE;
            const double dy = y - CENTRE + rise;
            const double d = std::sqrt(dx * dx + dy * dy) / radius;
            const double n = fractalNoise(x * 0.16, y * 0.16 - frame * 0.35, 7, 3);
            const double value = density * (1.0 - d) * 2.0 + (n - 0.5) * 1.1;
            if (value > 0.3) {
                const double shade = std::clamp((value - 0.3) * 1.5 + n * 0.6 - 0.2, 0.0, 1.0);
                sheet.set(left + x, y, smokeColour(shade));
            }
        }
    }
}

void drawFire(Canvas& sheet, int left, int frame) {
    const double radius = FIRE_RADIUS[frame];
    const double heatScale = FIRE_HEAT[frame];
    if (radius <= 0) {
        return;
    }
    for (int y = 0; y < EXPLOSION_SIZE; ++y) {
        for (int x = 0; x < EXPLOSION_SIZE; ++x) {
            const double dx = x - CENTRE;
            const double dy = y - CENTRE;
            const double d = std::sqrt(dx * dx + dy * dy) / radius;
            const double n = fractalNoise(x * 0.2 + frame * 0.7, y * 0.2 - frame * 0.4, 3, 3);
            // Late on, the noise eats holes in the fireball so it breaks up.
            const double heat = heatScale * (1.0 - d) * 1.3 + (n - 0.5) * (0.5 + frame * 0.06);
            if (heat > 0.08) {
                sheet.set(left + x, y, fireColour(std::min(heat, 1.0)));
            }
        }
    }
}

void drawFlashRays(Canvas& sheet, int left) {
    const Uint8 white = nearestIndex(255, 255, 255);
    const Uint8 yellow = nearestIndex(255, 255, 85);
    for (int i = 0; i < 8; ++i) {
        const double angle = i * M_PI / 4 + M_PI / 8;
        const int length = i % 2 == 0 ? 20 : 14;
        for (int r = 6; r < length; ++r) {
            const int x = static_cast<int>(std::lround(CENTRE + std::cos(angle) * r));
            const int y = static_cast<int>(std::lround(CENTRE + std::sin(angle) * r));
            sheet.set(left + x, y, r < length - 5 ? white : yellow);
        }
    }
}

void drawDebris(Canvas& sheet, int left, int frame, const std::vector<Debris>& debris) {
    for (const Debris& piece : debris) {
        if (frame < 1 || frame > piece.life) {
            continue;
        }
        const double age = frame / piece.life;
        const Uint8 colour = fireColour(1.0 - age * 0.9);
        // Air drag: pieces slow as they fly.
        const double distance = 6 + piece.speed * frame * (1.0 - frame / 28.0);
        for (int trail = 0; trail < 3; ++trail) {
            const double r = distance - trail * 1.2;
            const int x = static_cast<int>(std::lround(CENTRE + std::cos(piece.angle) * r));
            const int y = static_cast<int>(std::lround(CENTRE + std::sin(piece.angle) * r));
            sheet.set(left + x, y, trail == 0 ? colour : fireColour((1.0 - age) * 0.5));
        }
    }
}

}  // namespace

std::unique_ptr<Canvas> drawExplosionSheet() {
    auto sheet =
        std::make_unique<Canvas>(EXPLOSION_FRAMES * EXPLOSION_SIZE, EXPLOSION_SIZE, TRANSPARENT);
    Random random(0x51A7E5ull);
    std::vector<Debris> debris(18);
    for (Debris& piece : debris) {
        piece.angle = random.between(0, 2 * M_PI);
        piece.speed = random.between(1.4, 2.6);
        piece.life = random.between(6, 10);
    }
    for (int frame = 0; frame < EXPLOSION_FRAMES; ++frame) {
        // Each picture is drawn on its own canvas so nothing spills into a neighbour.
        Canvas picture(EXPLOSION_SIZE, EXPLOSION_SIZE, TRANSPARENT);
        drawSmoke(picture, 0, frame);
        drawFire(picture, 0, frame);
        if (frame == 0) {
            drawFlashRays(picture, 0);
        }
        drawDebris(picture, 0, frame, debris);
        sheet->stamp(picture, frame * EXPLOSION_SIZE, 0);
    }
    return sheet;
}
