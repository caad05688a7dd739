// The display of the page: the game's 8-bit frame is turned into RGBA through the
// palette and put on the canvas whole at every flip. The browser's own SDL display
// is asked for only to size the canvas and to listen to the mouse on it.
#include <emscripten.h>

#include "web/sdl_layer.h"
#include "web/web_display.h"

namespace {

SDL_Surface* display = nullptr;
Uint32 rgba[256];         // each palette index as the canvas's bytes R, G, B, A
Uint32* frame = nullptr;  // width x height RGBA pixels, shared with the canvas

// Hands the canvas a view of the frame's memory once; later frames only repaint.
EM_JS(void, quarvixAttachFrame, (Uint32 * pixels, int w, int h), {
    const canvas = Module['canvas'];
    Module['quarvixCanvasContext'] = canvas.getContext('2d');
    Module['quarvixFrame'] =
        new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, w * h * 4), w, h);
});

EM_JS(void, quarvixPaint, (),
      { Module['quarvixCanvasContext'].putImageData(Module['quarvixFrame'], 0, 0); });

}  // namespace

SDL_Surface* webDisplay() {
    return display;
}

int webPortInit(Uint32 flags) {
    return SDL_Init(flags);
}

int webShowCursor(int toggle) {
    // The page locks the pointer on a click; the browser allows it only then.
    return toggle;
}

SDL_Surface* webSetVideoMode(int width, int height, int, Uint32) {
    if (display != nullptr) {
        return display;
    }
    if (SDL_SetVideoMode(width, height, 32, SDL_SWSURFACE) == nullptr) {
        return nullptr;
    }
    display = webNewDisplay(width, height);
    frame = new Uint32[static_cast<unsigned>(width * height)];
    quarvixAttachFrame(frame, width, height);
    return display;
}

int webFlip(SDL_Surface* screen) {
    const SDL_Palette* p = screen->format->palette;
    for (int i = 0; i < p->ncolors; ++i) {
        rgba[i] = Uint32{p->colors[i].r} | Uint32{p->colors[i].g} << 8 |
                  Uint32{p->colors[i].b} << 16 | 0xff000000u;
    }
    const int w = screen->w;
    for (int y = 0; y < screen->h; ++y) {
        const Uint8* in = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
        Uint32* out = frame + y * w;
        for (int x = 0; x < w; ++x) {
            out[x] = rgba[in[x]];
        }
    }
    quarvixPaint();
    return 0;
}
