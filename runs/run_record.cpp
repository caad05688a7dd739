// Emptying a record for a new run.
#include "runs/run_record.h"

#include <cstring>

#include "runs/build_identity.h"

void clearRecord(RunRecord& record) {
    std::memset(record.version, 0, sizeof record.version);
    // Copies at most 32 characters into the 33 zeroed bytes, so a longer version is cut but stays
    // NUL-terminated.
    std::strncpy(record.version, buildVersion(), RUN_MAX_VERSION);
    record.tag = buildTag();
    record.end = RunEnd{};
    std::memset(record.controls, 0, sizeof record.controls);
}
