// The display of the page: SDL's 8-bit frame shown on the canvas at every flip
// (web/port/page_display.js). With WebGL 2 the frame goes to the GPU as it is and
// the palette is applied there, so that a flip costs little more than the upload;
// else it is turned into RGBA here and put on a 2D canvas whole. A frame like the one on
// the canvas, palette and all, is not handed over again: the title flips the same
// picture every pass, and an upload and a draw cost the browser far more than the
// comparison. The frame kept for that comparison is also what the canvas shows again
// when it has lost its picture (a lost WebGL context, the 2D canvas taking over).
#include "web/port/page_display.h"

#include <emscripten.h>
#include <wasm_simd128.h>

#include <cstring>

#include "shell/shell_public.h"

extern "C" {
// web/port/page_display.js: see there.
int quarvixCanvasOpen(int w, int h);
int quarvixCanvasShowIndexed(const Uint8* pixels, int w, int h, int pitch, const Uint8* palette,
                             int changed);
void quarvixCanvasShowRgba(const Uint32* rgba);
void quarvixCanvasKept();
}

namespace {

enum class Canvas { Closed, Indexed, Rgba };
Canvas canvas = Canvas::Closed;
Uint32 rgba[256];           // each palette index as the canvas's bytes R, G, B, A
Uint32 shownRgba[256];      // the palette of the frame on the canvas
bool paletteSent = false;   // the GPU has shownRgba
bool defaultShown = false;  // shownRgba is SDL's default palette
// The frame on the canvas: shownW x shownH indices, rows SHOWN_PITCH bytes apart (whole
// words, as the GPU's texels of four take them).
constexpr int SHOWN_PITCH = (SCREEN_WIDTH + 3) & ~3;
Uint8 shown[SHOWN_PITCH * SCREEN_HEIGHT];
int shownW = 0;
int shownH = 0;
// SCREEN_WIDTH x SCREEN_HEIGHT RGBA pixels for a 2D canvas.
Uint32 frame[SCREEN_WIDTH * SCREEN_HEIGHT];

// True when the palette is SDL's default one, whose colours the bits of an index
// spell out: 3 bits of red, 3 of green, 2 of blue, each widened by repetition.
bool isDefaultPalette(const SDL_Palette* p) {
    if (p->ncolors != 256) {
        return false;
    }
    for (int i = 0; i < 256; ++i) {
        const int r = (i & 0xe0) | (i & 0xe0) >> 3 | (i & 0xe0) >> 6;
        const int g = (i << 3 & 0xe0) | (i << 3 & 0xe0) >> 3 | (i << 3 & 0xe0) >> 6;
        const int b = (i & 3) * 0x55;
        const SDL_Color& c = p->colors[i];
        if (c.r != r || c.g != g || c.b != b) {
            return false;
        }
    }
    return true;
}

// The default palette's colours of 16 indices at a time: each channel looked up in a
// table of its own, small enough for one swizzle, and the four channels interleaved.
// Most of a flip's time goes here; it keeps the busiest pass within 1 ms.
void convertDefault(const Uint8* in, Uint32* out, int count) {
    const v128_t levels3 =
        wasm_i8x16_make(0, 36, 73, 109, -110, -74, -37, -1, 0, 0, 0, 0, 0, 0, 0, 0);
    const v128_t levels2 = wasm_i8x16_make(0, 85, -86, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const v128_t seven = wasm_i8x16_splat(7);
    const v128_t three = wasm_i8x16_splat(3);
    const v128_t opaque = wasm_i8x16_splat(-1);
    for (int i = 0; i + 16 <= count; i += 16) {
        const v128_t v = wasm_v128_load(in + i);
        const v128_t r = wasm_i8x16_swizzle(levels3, wasm_u8x16_shr(v, 5));
        const v128_t g = wasm_i8x16_swizzle(levels3, wasm_v128_and(wasm_u8x16_shr(v, 2), seven));
        const v128_t b = wasm_i8x16_swizzle(levels2, wasm_v128_and(v, three));
        const v128_t rgLow =
            wasm_i8x16_shuffle(r, g, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
        const v128_t rgHigh =
            wasm_i8x16_shuffle(r, g, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
        const v128_t baLow =
            wasm_i8x16_shuffle(b, opaque, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
        const v128_t baHigh = wasm_i8x16_shuffle(b, opaque, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28,
                                                 13, 29, 14, 30, 15, 31);
        Uint32* o = out + i;
        wasm_v128_store(o, wasm_i16x8_shuffle(rgLow, baLow, 0, 8, 1, 9, 2, 10, 3, 11));
        wasm_v128_store(o + 4, wasm_i16x8_shuffle(rgLow, baLow, 4, 12, 5, 13, 6, 14, 7, 15));
        wasm_v128_store(o + 8, wasm_i16x8_shuffle(rgHigh, baHigh, 0, 8, 1, 9, 2, 10, 3, 11));
        wasm_v128_store(o + 12, wasm_i16x8_shuffle(rgHigh, baHigh, 4, 12, 5, 13, 6, 14, 7, 15));
    }
}

// True when the surface's first w x h pixels are those of the frame on the canvas.
bool sameAsShown(const SDL_Surface* surface, int w, int h) {
    if (w != shownW || h != shownH) {
        return false;
    }
    const Uint8* pixels = static_cast<const Uint8*>(surface->pixels);
    if (surface->pitch == SHOWN_PITCH && w == SHOWN_PITCH) {
        return std::memcmp(pixels, shown, static_cast<size_t>(SHOWN_PITCH * h)) == 0;
    }
    for (int y = 0; y < h; ++y) {
        if (std::memcmp(pixels + y * surface->pitch, shown + y * SHOWN_PITCH,
                        static_cast<size_t>(w)) != 0) {
            return false;
        }
    }
    return true;
}

void keep(const SDL_Surface* surface, int w, int h) {
    const Uint8* pixels = static_cast<const Uint8*>(surface->pixels);
    for (int y = 0; y < h; ++y) {
        std::memcpy(shown + y * SHOWN_PITCH, pixels + y * surface->pitch, static_cast<size_t>(w));
    }
    shownW = w;
    shownH = h;
}

// The kept frame as RGBA, for a 2D canvas.
void convertShown() {
    if (defaultShown && shownW % 16 == 0) {
        for (int y = 0; y < shownH; ++y) {
            convertDefault(shown + y * SHOWN_PITCH, frame + y * SCREEN_WIDTH, shownW);
        }
        return;
    }
    // Four indices a read; a width that is no multiple of 4 has its last pixels done
    // one by one.
    const int words = shownW / 4;
    for (int y = 0; y < shownH; ++y) {
        const Uint32* in = reinterpret_cast<const Uint32*>(shown + y * SHOWN_PITCH);
        Uint32* out = frame + y * SCREEN_WIDTH;
        for (int x = 0; x < words; ++x) {
            const Uint32 four = in[x];
            out[0] = shownRgba[four & 0xff];
            out[1] = shownRgba[(four >> 8) & 0xff];
            out[2] = shownRgba[(four >> 16) & 0xff];
            out[3] = shownRgba[four >> 24];
            out += 4;
        }
        const Uint8* rest = reinterpret_cast<const Uint8*>(in + words);
        for (int x = 0; x < shownW % 4; ++x) {
            out[x] = shownRgba[rest[x]];
        }
    }
}

// Hands the kept frame to the canvas; the GPU gets the palette too when it lacks it.
void present() {
    if (canvas == Canvas::Indexed) {
        if (quarvixCanvasShowIndexed(shown, shownW, shownH, SHOWN_PITCH,
                                     reinterpret_cast<const Uint8*>(shownRgba),
                                     paletteSent ? 0 : 1) != 0) {
            paletteSent = true;
            return;
        }
        // The canvas went on to 2D (its WebGL context lost for good).
        canvas = Canvas::Rgba;
    }
    convertShown();
    quarvixCanvasShowRgba(frame);
}

}  // namespace

void showFrame(SDL_Surface* surface) {
    if (canvas == Canvas::Closed) {
        canvas =
            quarvixCanvasOpen(SCREEN_WIDTH, SCREEN_HEIGHT) != 0 ? Canvas::Indexed : Canvas::Rgba;
    }
    const int w = surface->w < SCREEN_WIDTH ? surface->w : SCREEN_WIDTH;
    const int h = surface->h < SCREEN_HEIGHT ? surface->h : SCREEN_HEIGHT;
    const SDL_Palette* p = surface->format->palette;
    for (int i = 0; i < p->ncolors; ++i) {
        rgba[i] = Uint32{p->colors[i].r} | Uint32{p->colors[i].g} << 8 |
                  Uint32{p->colors[i].b} << 16 | 0xff000000u;
    }
    const bool paletteChanged = shownW == 0 || std::memcmp(rgba, shownRgba, sizeof rgba) != 0;
    if (!paletteChanged && sameAsShown(surface, w, h)) {
        quarvixCanvasKept();
        return;
    }
    if (paletteChanged) {
        std::memcpy(shownRgba, rgba, sizeof rgba);
        defaultShown = isDefaultPalette(p);
        paletteSent = false;
    }
    keep(surface, w, h);
    present();
}

// The page's call for a canvas that has lost its picture: its WebGL context given back
// (with new textures, which hold no palette yet) or the 2D canvas in its place.
extern "C" EMSCRIPTEN_KEEPALIVE void quarvixShowAgain() {
    if (canvas == Canvas::Closed || shownW == 0) {
        return;
    }
    paletteSent = false;
    present();
}
