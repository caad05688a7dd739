// The Windows viewer's pictures: in the images folder beside quarvix-runs.exe. The
// run file named on the command line has been read, and the file to save made a full
// path, before the working directory moves there.
#include "viewer/own_data_dir.h"
#include "windows/program_folder.h"

void enterOwnDataDir() {
    enterProgramFolder();
}
