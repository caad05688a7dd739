// The same replay run again by another build of the driver, when QUARVIX_TWIN_DRIVER
// names it: the browser build under node, the Windows build under Wine. The two runs
// must end alike, print alike, log alike (all but the library line, line endings
// aside) and leave the same frames and the same screenshots, pixel for pixel.
//   QUARVIX_TWIN_NAME    what the twin is ("web", "windows"): its scratch directories
//                        and its messages
//   QUARVIX_TWIN_RUNNER  the program that runs the driver (node, wine)
//   QUARVIX_TWIN_DRIVER  the driver, handed to the runner with the script and OUTDIR
#ifndef QUARVIX_TESTS_REPLAY_REPLAY_TWIN_H
#define QUARVIX_TESTS_REPLAY_REPLAY_TWIN_H

#include <string>

#include "tests/replay/replay_run.h"

// The twin's name when QUARVIX_TWIN_DRIVER is set, else empty.
std::string twinName();

// Runs the twin beside the native run's directory and adds a test failure for each
// difference; does nothing when no twin is wanted.
void compareWithTwin(const ReplayResult& native);

#endif
