// Where the viewer finds images/ when the command line names no folder: on the
// desktop the working directory, as the game; on Windows the program's own folder,
// where the zip puts images/ beside it (windows/viewer_own_folder.cpp).
#ifndef QUARVIX_VIEWER_OWN_DATA_DIR_H
#define QUARVIX_VIEWER_OWN_DATA_DIR_H

// Enters the platform's own folder for the pictures, if it has one.
void enterOwnDataDir();

#endif
