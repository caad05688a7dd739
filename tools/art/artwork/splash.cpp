// The title scene, back to front: deep space with a nebula, stars, a banded gas
// giant low on the right, the player's ship climbing past it towards two enemies,
// then the lettering.
// Gradients are ordered-dithered: the display has only 8 levels of red and green
// and 4 of blue.
#include "splash.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "font.h"
#include "noise.h"
#include "palette.h"

namespace {

struct Rgb {
    double r, g, b;
};

Rgb mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void put(Canvas& canvas, int x, int y, Rgb colour) {
    canvas.set(x, y, ditheredIndex(colour.r, colour.g, colour.b, x, y));
}

void drawSpace(Canvas& canvas) {
    for (int y = 0; y < SPLASH_HEIGHT; ++y) {
        for (int x = 0; x < SPLASH_WIDTH; ++x) {
            const double cloud = fractalNoise(x / 150.0, y / 150.0, 11, 5);
            const double wisp = fractalNoise(x / 70.0 + 3, y / 90.0, 23, 4);
            // A band of nebula running from the upper left towards the lower right.
            const double band = std::exp(-std::pow((y - 0.45 * x - 120) / 150.0, 2));
            const double violet = std::max(0.0, cloud - 0.45) * 2.2 * band;
            const double teal = std::max(0.0, wisp - 0.55) * 2.5 * band;
            Rgb colour = {4, 2, 18};
            colour = mix(colour, {90, 20, 150}, violet);
            colour = mix(colour, {20, 110, 150}, teal);
            put(canvas, x, y, colour);
        }
    }
}

void drawStars(Canvas& canvas) {
    Random random(0xC0FFEEull);
    for (int i = 0; i < 420; ++i) {
        const int x = static_cast<int>(random.between(0, SPLASH_WIDTH));
        const int y = static_cast<int>(random.between(0, SPLASH_HEIGHT));
        const double brightness = random.unit();
        const double tint = random.unit();
        Rgb colour = {255, 255, 255};
        if (tint < 0.2) {
            colour = {255, 219, 170};
        } else if (tint < 0.4) {
            colour = {182, 219, 255};
        }
        const double level = 0.35 + 0.65 * brightness * brightness;
        canvas.set(
            x, y,
            nearestIndex(static_cast<int>(colour.r * level), static_cast<int>(colour.g * level),
                         static_cast<int>(colour.b * level)));
        // The brightest few get a small cross of light.
        if (brightness > 0.94) {
            const Uint8 arm =
                nearestIndex(static_cast<int>(colour.r * 0.55), static_cast<int>(colour.g * 0.55),
                             static_cast<int>(colour.b * 0.6));
            for (int d = 1; d <= 2; ++d) {
                canvas.set(x + d, y, arm);
                canvas.set(x - d, y, arm);
                canvas.set(x, y + d, arm);
                canvas.set(x, y - d, arm);
            }
        }
    }
}

void drawPlanet(Canvas& canvas) {
    const double cx = 520;
    const double cy = 430;
    const double radius = 190;
    // Light comes from the upper left.
    const double lx = -0.6;
    const double ly = -0.55;
    const double lz = 0.58;
    for (int y = 0; y < SPLASH_HEIGHT; ++y) {
        for (int x = 0; x < SPLASH_WIDTH; ++x) {
            const double dx = (x - cx) / radius;
            const double dy = (y - cy) / radius;
            const double d2 = dx * dx + dy * dy;
            if (d2 > 1.0) {
                // A thin blue haze of atmosphere just outside the rim.
                const double rim = std::sqrt(d2) - 1.0;
                if (rim < 0.04) {
                    const double glow = (1.0 - rim / 0.04) * std::max(0.0, -(dx * lx + dy * ly));
                    if (glow > 0.05) {
                        put(canvas, x, y, mix({10, 10, 40}, {110, 170, 255}, glow));
                    }
                }
                continue;
            }
            const double dz = std::sqrt(1.0 - d2);
            const double light = std::max(0.0, dx * lx + dy * ly + dz * lz);
            // Bands of cloud across the latitudes, bent by turbulence.
            const double turbulence = fractalNoise(x / 40.0, y / 14.0, 31, 4);
            const double latitude = dy * 9 + (turbulence - 0.5) * 2.2;
            const double band = 0.5 + 0.5 * std::sin(latitude);
            Rgb surface = mix({150, 70, 30}, {235, 175, 110}, band);
            surface = mix(surface, {250, 230, 190}, std::max(0.0, turbulence - 0.7) * 2);
            const double shade = 0.08 + 0.92 * light;
            Rgb colour = {surface.r * shade, surface.g * shade, surface.b * shade};
            // Atmosphere brightens the lit limb.
            colour = mix(colour, {140, 190, 255}, std::pow(1.0 - dz, 3) * light * 0.8);
            put(canvas, x, y, colour);
        }
    }
}

void drawShipScene(Canvas& canvas, const Canvas& ship) {
    const int scale = 3;
    const int x = 150;
    const int y = 250;
    // Engine glow under the exhausts, drawn first so the hull covers its top.
    for (int dy = 0; dy < 40; ++dy) {
        for (int dx = -8; dx <= 8; ++dx) {
            const double fade = 1.0 - dy / 40.0 - std::abs(dx) / 10.0;
            if (fade <= 0) {
                continue;
            }
            for (int engine : {10, 21}) {
                const int px = x + engine * scale + dx;
                const int py = y + 26 * scale + dy;
                put(canvas, px, py, mix({120, 40, 0}, {255, 240, 150}, fade));
            }
        }
    }
    canvas.stamp(ship, x, y, scale);
}

struct TextStyle {
    Rgb upper, lower;        // ordinary letters, top to bottom
    Rgb keyUpper, keyLower;  // the names of keys and buttons
    bool outlined = false;   // a black rim one pixel wide all round every stroke
};

// Text in the 5 x 7 font, each font pixel scale x scale, coloured by a ramp from
// top to bottom, over a black shadow one third of a font pixel down and right.
// A '*' takes no room and switches between ordinary letters and key names.
void drawText(Canvas& canvas, const char* text, int centreX, int top, int scale,
              const TextStyle& style) {
    std::string letters;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c != '*') {
            letters += *c;
        }
    }
    const int left = centreX - textWidth(letters.c_str()) * scale / 2;
    const int shadow = std::max(1, scale / 3);
    for (const bool isShadow : {true, false}) {
        bool key = false;
        int position = 0;
        for (const char* c = text; *c != '\0'; ++c) {
            if (*c == '*') {
                key = !key;
                continue;
            }
            const char* const* rows = fontGlyph(*c);
            const int glyphLeft = left + position * FONT_ADVANCE * scale;
            ++position;
            if (rows == nullptr) {
                continue;
            }
            for (int y = 0; y < FONT_HEIGHT * scale; ++y) {
                for (int x = 0; x < FONT_WIDTH * scale; ++x) {
                    if (rows[y / scale][x / scale] != '#') {
                        continue;
                    }
                    if (isShadow) {
                        const Uint8 black = nearestIndex(0, 0, 0);
                        canvas.set(glyphLeft + x + shadow, top + y + shadow, black);
                        const int rim = style.outlined ? 1 : 0;
                        for (int dy = -rim; dy <= rim; ++dy) {
                            for (int dx = -rim; dx <= rim; ++dx) {
                                canvas.set(glyphLeft + x + dx, top + y + dy, black);
                            }
                        }
                        continue;
                    }
                    const double t = static_cast<double>(y) / (FONT_HEIGHT * scale);
                    const Rgb colour = key ? mix(style.keyUpper, style.keyLower, t)
                                           : mix(style.upper, style.lower, t);
                    put(canvas, glyphLeft + x, top + y, colour);
                }
            }
        }
    }
}

// Darkens the picture inside a rectangle with rounded ends, by strength in its
// middle and fading out over soft pixels at its edges, so lettering on a bright
// background stands out while the background still shows through.
void darkenBand(Canvas& canvas, int left, int top, int width, int height, double strength,
                int soft) {
    const double radius = height / 2.0;
    for (int y = top - soft; y < top + height + soft; ++y) {
        for (int x = left - soft; x < left + width + soft; ++x) {
            // Distance outside the band's shape: a stadium of the given size.
            const double cy = top + radius;
            const double cx =
                std::clamp(static_cast<double>(x), left + radius, left + width - radius);
            const double outside = std::hypot(x - cx, y - cy) - radius;
            const double cover = std::clamp(0.5 - outside / soft, 0.0, 1.0);
            if (cover <= 0) {
                continue;
            }
            const SDL_Color c = paletteColour(canvas.get(x, y));
            const double keep = 1.0 - strength * cover;
            put(canvas, x, y, {c.r * keep, c.g * keep, c.b * keep});
        }
    }
}

// The name: each font pixel a bevelled block, lit from the top left, the whole
// word set off from the nebula by a dark rim and a drop shadow.
void drawTitle(Canvas& canvas, const char* text, int top) {
    const int scale = 12;
    const int width = textWidth(text) * scale;
    const int height = FONT_HEIGHT * scale;
    const int left = SPLASH_WIDTH / 2 - width / 2;
    auto inside = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return false;
        }
        const int column = x / scale;
        const char* const* rows = fontGlyph(text[column / FONT_ADVANCE]);
        const int glyphColumn = column % FONT_ADVANCE;
        return glyphColumn < FONT_WIDTH && rows[y / scale][glyphColumn] == '#';
    };
    const int rim = 2;
    const int drop = 6;
    for (int y = -rim; y < height + rim + drop; ++y) {
        for (int x = -rim; x < width + rim + drop; ++x) {
            if (inside(x, y)) {
                continue;
            }
            bool nearLetter = false;
            for (int dy = -rim; dy <= rim && !nearLetter; ++dy) {
                for (int dx = -rim; dx <= rim && !nearLetter; ++dx) {
                    nearLetter = inside(x + dx, y + dy);
                }
            }
            if (nearLetter) {
                canvas.set(left + x, top + y, nearestIndex(36, 0, 0));
            } else if (inside(x - drop, y - drop)) {
                canvas.set(left + x, top + y, nearestIndex(0, 0, 0));
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!inside(x, y)) {
                continue;
            }
            const int bx = x % scale;
            const int by = y % scale;
            Rgb colour = mix({255, 250, 160}, {255, 110, 0}, static_cast<double>(y) / height);
            // Bevel only where the block meets the outside, so strokes read as one piece.
            if ((by < 2 && !inside(x, y - 2)) || (bx < 2 && !inside(x - 2, y))) {
                colour = mix(colour, {255, 255, 255}, 0.65);
            } else if ((by >= scale - 2 && !inside(x, y + 2)) ||
                       (bx >= scale - 2 && !inside(x + 2, y))) {
                colour = mix(colour, {140, 20, 0}, 0.6);
            }
            put(canvas, left + x, top + y, colour);
        }
    }
}

}  // namespace

std::unique_ptr<Canvas> drawSplash(const Canvas& ship, const Canvas& enemy, const Canvas& bullet) {
    auto canvas = std::make_unique<Canvas>(SPLASH_WIDTH, SPLASH_HEIGHT, nearestIndex(0, 0, 0));
    drawSpace(*canvas);
    drawStars(*canvas);
    drawPlanet(*canvas);
    drawShipScene(*canvas, ship);
    // Two of the enemy coming down on it, one shot on its way up.
    canvas->stamp(enemy, 300, 190, 2);
    canvas->stamp(enemy, 405, 250, 2);
    canvas->stamp(bullet, 192, 200, 2);
    drawTitle(*canvas, "QUARVIX", 40);
    const TextStyle credit = {{200, 230, 255}, {110, 160, 255}, {200, 230, 255}, {110, 160, 255}};
    const TextStyle start = {{255, 255, 255}, {182, 219, 255}, {255, 255, 120}, {255, 170, 0}};
    // The last line falls across the planet's bright edge: a dark band and a rim.
    const TextStyle quit = {{230, 230, 230}, {170, 180, 205}, {255, 255, 120}, {255, 170, 0}, true};
    drawText(*canvas, "GFX and Code by Morvash", SPLASH_WIDTH / 2, 150, 2, credit);
    drawText(*canvas, "Press *SPACE* or the *LEFT MOUSE BUTTON* to start", SPLASH_WIDTH / 2, 410, 2,
             start);
    const char* quitLine = "Press *ESCAPE* to quit";
    const int quitWidth = textWidth("Press ESCAPE to quit") * 2;
    darkenBand(*canvas, SPLASH_WIDTH / 2 - quitWidth / 2 - 14, 440 - 6, quitWidth + 28,
               FONT_HEIGHT * 2 + 12, 0.72, 6);
    drawText(*canvas, quitLine, SPLASH_WIDTH / 2, 440, 2, quit);
    return canvas;
}
