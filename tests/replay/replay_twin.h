// The same replay run again by another build of the driver, when QUARVIX_TWIN says
// how: the browser build under node, the Windows build under Wine. The two runs must
// end alike, print alike, log alike (all but the library line, line endings aside)
// and leave the same frames and the same screenshots, pixel for pixel.
//   QUARVIX_TWIN=NAME|PROGRAM|ARG|...   e.g. "web|node|quarvix_replay.js"
// NAME names the twin's scratch directories and its messages; the twin runs
// PROGRAM ARG... SCRIPT OUTDIR in its own directory. (One variable: CTest's test
// discovery hands a test one environment entry whole, not several.)
#ifndef QUARVIX_TESTS_REPLAY_REPLAY_TWIN_H
#define QUARVIX_TESTS_REPLAY_REPLAY_TWIN_H

#include <string>

#include "tests/replay/replay_run.h"

// The twin's name when QUARVIX_TWIN is set, else empty.
std::string twinName();

// Runs the twin beside the native run's directory and adds a test failure for each
// difference; does nothing when no twin is wanted.
void compareWithTwin(const ReplayResult& native);

#endif
