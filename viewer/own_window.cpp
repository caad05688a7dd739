// The desktop's window: classic SDL on X11 and sdl12-compat both toggle the display in
// place, the same surface with its pixels and palette; elsewhere it stays as it is.
#include "viewer/own_window.h"

#include "shell/shell_public.h"

void showInOwnWindow() {
    SDL_WM_ToggleFullScreen(screen);
}
