// The Windows start-up: the game reads images/ and writes screenshot.bmp in its
// working directory, but a shortcut or a double click may start it anywhere. So
// before anything else runs, the working directory becomes the folder that holds
// quarvix.exe, where the zip put images/ beside it. SDL's own Windows entry point
// (SDLmain) then sends standard output and standard error to stdout.txt and
// stderr.txt in that same folder and calls the game's main.
#include "windows/program_folder.h"

namespace {

// Runs before main and before SDL's entry point: a constructor of the program.
__attribute__((constructor)) void startInOwnFolder() {
    enterProgramFolder();
}

}  // namespace
