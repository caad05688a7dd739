// The same replay run again by the browser build of the driver (under node), when
// QUARVIX_WEB_REPLAY_DRIVER names its script: the two runs must end alike, print
// alike, log alike (all but the library line) and leave the same frames and the same
// screenshots, pixel for pixel.
#ifndef QUARVIX_TESTS_REPLAY_WEB_TWIN_H
#define QUARVIX_TESTS_REPLAY_WEB_TWIN_H

#include "tests/replay/replay_run.h"

// True when QUARVIX_WEB_REPLAY_DRIVER is set.
bool webTwinWanted();

// Runs the twin beside the native run's directory and adds a test failure for each
// difference; does nothing when the variable is not set.
void compareWithWebTwin(const ReplayResult& native);

#endif
