// The program's entry point. The command line is never read: nothing on it changes the game.
#include "shell/shell_public.h"

int main(int, char**) {
    return runGame();
}
