// A run record's bytes laid out field by field on the tests' side, so that a test can
// write what the encoder never would (a field past its bound, another format) and
// still seal it with a good check. RawRecord{} of a record's fields writes exactly
// what encodeRun writes (a test holds it to that).
#ifndef QUARVIX_TESTS_RUNS_RAW_RECORD_H
#define QUARVIX_TESTS_RUNS_RAW_RECORD_H

#include <SDL.h>

#include <string>
#include <vector>

#include "runs/run_record.h"

struct RawRecord {
    std::string magic = "QVR";
    Uint8 format = 0;  // RUN_FORMAT unless a test says otherwise
    std::string version;
    Uint64 tag = 0;
    Uint32 passes = 0;
    Uint32 scorePlusOne = 0;
    Uint8 lives = 0;
    Uint8 how = 0;
    std::vector<Uint8> packed;  // the packed controls
    long lengthOff = 0;         // added to the true whole length in its field

    // The fields of a record, its controls packed.
    static RawRecord of(const RunRecord& record);
    // The bytes, sealed with the CRC-32 of all before it.
    std::vector<Uint8> bytes() const;
};

#endif
