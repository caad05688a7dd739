// Entering the program's own folder, for the game's start-up and the viewer's pictures.
#include "windows/program_folder.h"

#include <windows.h>

void enterProgramFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return;  // a path too long to hold: the working directory stays as it was
    }
    for (DWORD i = length; i > 0; --i) {
        if (path[i - 1] == L'\\' || path[i - 1] == L'/') {
            path[i - 1] = L'\0';
            SetCurrentDirectoryW(path);
            return;
        }
    }
}
