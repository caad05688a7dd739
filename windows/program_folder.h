// The folder that holds the running program, on Windows: where the zip put images/.
#ifndef QUARVIX_WINDOWS_PROGRAM_FOLDER_H
#define QUARVIX_WINDOWS_PROGRAM_FOLDER_H

// Makes that folder the working directory; leaves it as it was when the program's
// path is too long to hold.
void enterProgramFolder();

#endif
