// The table of runs that must not play: damaged, cut short, foreign, not runs at all,
// each with the error a reader must give. The codec's tests read it, and
// quarvix_runs_samples writes it out for the viewer's and the page's tests.
#ifndef QUARVIX_TESTS_RUNS_DAMAGED_SAMPLES_H
#define QUARVIX_TESTS_RUNS_DAMAGED_SAMPLES_H

#include <string>
#include <vector>

#include "runs/run_codec.h"

struct DamagedSample {
    std::string name;  // a word, for file names and test output
    bool isText;       // a link's text (else a run file's bytes)
    std::string data;  // the text, or the bytes
    RunError error;    // what every reader must answer
};

// The base run every damaged sample starts from: ordinary play, ended by a request.
const RunRecord& sampleBaseRecord();

std::vector<DamagedSample> damagedSamples();

#endif
