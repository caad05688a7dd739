// The Windows viewer's pictures: in the images folder beside quarvix-runs.exe. The
// run file named on the command line has been read, and the file to save made a full
// path, before the working directory moves there.
#include <windows.h>

#include "viewer/own_data_dir.h"

void enterOwnDataDir() {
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
