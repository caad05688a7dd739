// This build's version and tag, from the values CMake wrote when it configured.
#include "runs/build_identity.h"

#include "build_identity_values.h"

const char* buildVersion() {
    return QUARVIX_RUN_VERSION_TEXT;
}

Uint64 buildTag() {
    return QUARVIX_RUN_TAG_VALUE;
}

void formatTag(Uint64 tag, char out[17]) {
    static const char DIGITS[] = "0123456789abcdef";
    for (int i = 15; i >= 0; --i) {
        out[i] = DIGITS[tag & 15];
        tag >>= 4;
    }
    out[16] = '\0';
}
