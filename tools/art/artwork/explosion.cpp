// The explosion, drawn picture by picture from a few curves over time: a white
// flash, a fireball that swells and cools inside a fading shock ring, sparks and
// violet scraps of the enemy flung outward, and dark smoke that spreads, thins and
// is nearly gone by the last picture. At 25 pictures a second the whole thing
// lasts under half a second, so each stage gets only two or three pictures.
#include "explosion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "noise.h"
#include "palette.h"

namespace {

// The game lays the sheet's corner on the destroyed enemy's corner, and enemies
// are smaller than a picture and still falling: the blast sits a little up and
// left of the picture's middle so it covers where the enemy was.
constexpr double CENTRE_X = 21;
constexpr double CENTRE_Y = 20;
constexpr double PI = 3.14159265358979323846;

// Per picture: fireball radius and heat, shock ring radius and strength, smoke
// radius and density.
constexpr double FIRE_RADIUS[EXPLOSION_FRAMES] = {9, 11, 13, 15, 16, 17, 17, 16, 15, 12, 0, 0};
constexpr double FIRE_HEAT[EXPLOSION_FRAMES] = {1.6,  1.3,  1.15, 1.0,  0.85, 0.7,
                                                0.55, 0.42, 0.3,  0.18, 0,    0};
constexpr double RING_RADIUS[EXPLOSION_FRAMES] = {0, 13, 16, 19, 21, 0, 0, 0, 0, 0, 0, 0};
constexpr double RING_STRENGTH[EXPLOSION_FRAMES] = {0, 0.9, 0.6, 0.35, 0.15, 0, 0, 0, 0, 0, 0, 0};
constexpr double SMOKE_RADIUS[EXPLOSION_FRAMES] = {0, 0, 0, 14, 16, 17, 18, 19, 20, 21, 21, 21};
constexpr double SMOKE_DENSITY[EXPLOSION_FRAMES] = {0,    0,   0,    0.3,  0.45, 0.55,
                                                    0.55, 0.5, 0.42, 0.32, 0.22, 0.13};

struct Debris {
    double angle;
    double speed;
    double life;  // pictures it lasts
    bool scrap;   // a piece of the enemy's violet hull rather than a spark
};

double distanceFromCentre(int x, int y, double rise = 0) {
    const double dx = x - CENTRE_X;
    const double dy = y - CENTRE_Y + rise;
    return std::sqrt(dx * dx + dy * dy);
}

// 1 inside, falling to 0 over the last few pixels before the picture's border, so
// fire and smoke thin out there instead of ending in a straight cut.
double edgeFade(int x, int y) {
    const int border =
        std::min(std::min(x, y), std::min(EXPLOSION_SIZE - 1 - x, EXPLOSION_SIZE - 1 - y));
    return std::clamp(border / 4.0, 0.0, 1.0);
}

// Fire colours from cool to hot; heat in [0, 1] picks one.
Uint8 fireColour(double heat) {
    static const int RAMP[][3] = {{109, 0, 0},   {182, 36, 0},   {255, 73, 0},    {255, 146, 0},
                                  {255, 219, 0}, {255, 255, 85}, {255, 255, 170}, {255, 255, 255}};
    const int steps = 8;
    const int i = std::clamp(static_cast<int>(heat * steps), 0, steps - 1);
    return nearestIndex(RAMP[i][0], RAMP[i][1], RAMP[i][2]);
}

// Smoke is dark and warm-tinted so it never reads as the grey stars behind it.
Uint8 smokeColour(double shade) {
    static const int RAMP[][3] = {{36, 36, 0}, {73, 36, 0}, {73, 73, 85}, {109, 109, 85}};
    const int i = std::clamp(static_cast<int>(shade * 4), 0, 3);
    return nearestIndex(RAMP[i][0], RAMP[i][1], RAMP[i][2]);
}

void drawSmoke(Canvas& picture, int frame) {
    const double density = SMOKE_DENSITY[frame];
    if (density <= 0) {
        return;
    }
    const double rise = frame * 0.3;  // smoke drifts up a little as it spreads
    // The last pictures leave only the densest wisps.
    const double dissolve = 0.25 + std::max(0, frame - 8) * 0.05;
    for (int y = 0; y < EXPLOSION_SIZE; ++y) {
        for (int x = 0; x < EXPLOSION_SIZE; ++x) {
            const double d = distanceFromCentre(x, y, rise) / SMOKE_RADIUS[frame];
            const double n = fractalNoise(x * 0.15, y * 0.15 - frame * 0.3, 7, 3);
            const double cover = (density * (1.0 - d) * 2.2 + (n - 0.5) * 1.2) * edgeFade(x, y);
            if (cover > dissolve + (ditherThreshold(x, y) - 0.5) * 0.12) {
                // Old smoke darkens as it thins.
                const double age = 1.0 - std::max(0, frame - 8) * 0.15;
                const double shade = std::clamp((n * 1.4 - 0.25 + (1.0 - d) * 0.3) * age, 0.0, 1.0);
                picture.set(x, y, smokeColour(shade));
            }
        }
    }
}

void drawRing(Canvas& picture, int frame) {
    const double strength = RING_STRENGTH[frame];
    if (strength <= 0) {
        return;
    }
    for (int y = 0; y < EXPLOSION_SIZE; ++y) {
        for (int x = 0; x < EXPLOSION_SIZE; ++x) {
            const double off = std::abs(distanceFromCentre(x, y) - RING_RADIUS[frame]);
            const double cover = strength * (1.0 - off / 1.6) * edgeFade(x, y);
            if (cover > ditherThreshold(x, y)) {
                picture.set(x, y, off < 0.6 ? fireColour(0.9) : fireColour(0.7));
            }
        }
    }
}

void drawFire(Canvas& picture, int frame) {
    const double radius = FIRE_RADIUS[frame];
    if (radius <= 0) {
        return;
    }
    for (int y = 0; y < EXPLOSION_SIZE; ++y) {
        for (int x = 0; x < EXPLOSION_SIZE; ++x) {
            const double d = distanceFromCentre(x, y) / radius;
            const double n = fractalNoise(x * 0.2 + frame * 0.7, y * 0.2 - frame * 0.4, 3, 3);
            // Late on, the noise weighs more and eats the fireball into tatters.
            const double heat =
                (FIRE_HEAT[frame] * (1.0 - d) * 1.3 + (n - 0.5) * (0.5 + frame * 0.07)) *
                edgeFade(x, y);
            if (heat > 0.1) {
                picture.set(x, y, fireColour(std::min(heat, 1.0)));
            }
        }
    }
}

void drawFlashRays(Canvas& picture) {
    for (int i = 0; i < 8; ++i) {
        const double angle = i * PI / 4 + PI / 8;
        const int length = i % 2 == 0 ? 19 : 14;
        for (int r = 7; r < length; ++r) {
            const int x = static_cast<int>(std::lround(CENTRE_X + std::cos(angle) * r));
            const int y = static_cast<int>(std::lround(CENTRE_Y + std::sin(angle) * r));
            picture.set(x, y, fireColour(r < length - 5 ? 1.0 : 0.8));
        }
    }
}

void drawDebris(Canvas& picture, int frame, const std::vector<Debris>& debris) {
    const Uint8 hull = nearestIndex(146, 36, 170);
    const Uint8 hullDark = nearestIndex(73, 0, 85);
    for (const Debris& piece : debris) {
        if (frame < 1 || frame > piece.life) {
            continue;
        }
        const double age = frame / piece.life;
        // Air drag: pieces slow as they fly.
        const double distance = 5 + piece.speed * frame * (1.0 - frame / 26.0);
        const double c = std::cos(piece.angle);
        const double s = std::sin(piece.angle);
        const int x = static_cast<int>(std::lround(CENTRE_X + c * distance));
        const int y = static_cast<int>(std::lround(CENTRE_Y + s * distance));
        if (piece.scrap) {
            // A tumbling 2 x 2 scrap, its lit corner turning with the picture.
            for (int k = 0; k < 4; ++k) {
                picture.set(x + k % 2, y + k / 2, k == frame % 4 ? hull : hullDark);
            }
            continue;
        }
        // A spark with a tail that cools behind it.
        for (int trail = 0; trail < 4; ++trail) {
            const double r = distance - trail * 1.3;
            picture.set(static_cast<int>(std::lround(CENTRE_X + c * r)),
                        static_cast<int>(std::lround(CENTRE_Y + s * r)),
                        fireColour((1.0 - age) * (1.0 - trail * 0.22)));
        }
    }
}

}  // namespace

std::unique_ptr<Canvas> drawExplosionSheet() {
    auto sheet =
        std::make_unique<Canvas>(EXPLOSION_FRAMES * EXPLOSION_SIZE, EXPLOSION_SIZE, TRANSPARENT);
    Random random(0x51A7E5ull);
    std::vector<Debris> debris(22);
    for (std::size_t i = 0; i < debris.size(); ++i) {
        Debris& piece = debris[i];
        piece.scrap = i % 4 == 0;
        piece.angle = random.between(0, 2 * PI);
        piece.speed = piece.scrap ? random.between(2.4, 3.2) : random.between(3.0, 4.2);
        piece.life = piece.scrap ? random.between(8, 11) : random.between(5, 9);
    }
    for (int frame = 0; frame < EXPLOSION_FRAMES; ++frame) {
        // Each picture is drawn on its own canvas so nothing spills into a neighbour.
        Canvas picture(EXPLOSION_SIZE, EXPLOSION_SIZE, TRANSPARENT);
        drawSmoke(picture, frame);
        drawFire(picture, frame);
        drawRing(picture, frame);
        if (frame == 0) {
            drawFlashRays(picture);
        }
        drawDebris(picture, frame, debris);
        sheet->stamp(picture, frame * EXPLOSION_SIZE, 0);
    }
    return sheet;
}
