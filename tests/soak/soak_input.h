// One pass's worth of random player input for the soak: the steering and fire keys
// pressed and released, other keys, mouse motion small and large, mouse buttons, and
// focus events, all queued on the scripted platform before the pass runs.
#ifndef QUARVIX_TESTS_SOAK_SOAK_INPUT_H
#define QUARVIX_TESTS_SOAK_SOAK_INPUT_H

#include "tests/soak/soak_random.h"

namespace soak {

// Queues the input of one pass. Never Escape or window close: the soak decides when
// the game ends.
void queueRandomInput(Random& random);

// Queues a press and release of F5: the game saves a screenshot in the next pass.
void queueScreenshotRequest();

}  // namespace soak

#endif
