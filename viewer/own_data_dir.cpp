// The desktop's answer: the pictures are found from the working directory, as the
// game finds them (the launcher, or ./start, starts both where images/ is).
#include "viewer/own_data_dir.h"

void enterOwnDataDir() {}
