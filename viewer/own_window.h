// How the viewer turns the game's full-screen display into a window: the platform's
// way (the desktop's SDL toggles it in place; Windows' SDL can't, windows/).
#ifndef QUARVIX_VIEWER_OWN_WINDOW_H
#define QUARVIX_VIEWER_OWN_WINDOW_H

// After the game's start-up, before its first pass: the display in a window of its
// size, where the video driver has windows at all.
void showInOwnWindow();

#endif
