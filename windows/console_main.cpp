// The entry point of the Windows replay driver, in place of SDL's (SDLmain): a plain
// console program, so that what it prints reaches the standard output and standard
// error it was given rather than stdout.txt and stderr.txt. SDL's headers rename the
// driver's main to SDL_main; this is the real main that calls it.
#include <SDL.h>

#undef main

int main(int argc, char** argv) {
    return SDL_main(argc, argv);
}
