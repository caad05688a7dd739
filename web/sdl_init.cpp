// SDL's start and end as the game sees them in the browser: which parts are up.
#include "web/sdl_layer.h"
#include "web/web_display.h"

namespace {
Uint32 initialised = 0;
}  // namespace

int webInit(Uint32 flags) {
    if (webPortInit(flags) != 0) {
        return -1;
    }
    initialised |= flags;
    return 0;
}

Uint32 webWasInit(Uint32 flags) {
    return flags == 0 ? initialised : initialised & flags;
}

void webQuit() {
    // The browser's SDL has nothing to shut down; the page stays as it is.
    initialised = 0;
}
