// The platform table as the browser answers it, and what the page's loop needs of it.
#ifndef QUARVIX_WEB_WEB_PLATFORM_H
#define QUARVIX_WEB_WEB_PLATFORM_H

#include "shell/platform.h"

// The browser's table: SDL's clock, events and keys; motion summed from the
// events; a delay that only records its length (a page may not block), and the flip.
Platform webPlatform();

// Milliseconds of delay asked for since the last call, which then starts again at 0.
Uint32 takeDelayedMs();

#endif
