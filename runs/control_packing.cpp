// Packing the controls with the range coder; the same contexts both ways.
#include "runs/control_packing.h"

#include "runs/range_coder.h"
#include "runs/run_record.h"

namespace {

constexpr int CONTEXTS = 1 << RUN_CONTROL_BITS;
// One tree of contexts for each previous pass's controls: node 1 is the first bit,
// and each bit coded leads to its child. Static: the same storage for every call.
BitModel models[CONTEXTS][CONTEXTS];

void resetModels() {
    for (auto& tree : models) {
        for (BitModel& model : tree) {
            model = BitModel{};
        }
    }
}

}  // namespace

std::size_t packControls(const Uint8* controls, Uint32 passes, Uint8* out, std::size_t capacity) {
    resetModels();
    RangeEncoder encoder(out, capacity);
    Uint8 previous = 0;
    for (Uint32 k = 0; k < passes; ++k) {
        const Uint8 bits = controls[k] & RUN_CONTROLS;
        int node = 1;
        for (int i = RUN_CONTROL_BITS - 1; i >= 0; --i) {
            const int bit = (bits >> i) & 1;
            encoder.encode(models[previous][node], bit);
            node = node * 2 + bit;
        }
        previous = bits;
    }
    return encoder.finish();
}

bool unpackControls(const Uint8* in, std::size_t size, Uint32 passes, Uint8* controls) {
    resetModels();
    RangeDecoder decoder(in, size);
    Uint8 previous = 0;
    for (Uint32 k = 0; k < passes; ++k) {
        int node = 1;
        for (int i = 0; i < RUN_CONTROL_BITS; ++i) {
            node = node * 2 + decoder.decode(models[previous][node]);
        }
        controls[k] = static_cast<Uint8>(node - CONTEXTS);
        previous = controls[k];
    }
    return decoder.consumed() == size;
}
