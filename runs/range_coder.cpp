// The range coder's two halves. The encoder keeps the last byte back (cache) until it
// knows whether a carry will reach it; the first byte it would write is always 0 and
// is left out, and the decoder starts without it.
#include "runs/range_coder.h"

namespace {
constexpr Uint32 TOP = 1u << 24;  // below this the range is widened by a byte
constexpr Uint32 ONE = 1u << RANGE_PROBABILITY_BITS;
}  // namespace

RangeEncoder::RangeEncoder(Uint8* output, std::size_t room) : out(output), capacity(room) {}

void RangeEncoder::encode(BitModel& model, int bit) {
    const Uint32 bound = (range >> RANGE_PROBABILITY_BITS) * model.zero;
    if (bit == 0) {
        range = bound;
        model.zero = static_cast<Uint16>(model.zero + ((ONE - model.zero) >> RANGE_ADAPT_SHIFT));
    } else {
        low += bound;
        range -= bound;
        model.zero = static_cast<Uint16>(model.zero - (model.zero >> RANGE_ADAPT_SHIFT));
    }
    while (range < TOP) {
        range <<= 8;
        shiftLow();
    }
}

void RangeEncoder::shiftLow() {
    if (static_cast<Uint32>(low) < 0xFF000000u || (low >> 32) != 0) {
        const Uint8 carry = static_cast<Uint8>(low >> 32);
        Uint8 pending = cache;
        do {
            if (!first) {
                if (written < capacity) {
                    out[written] = static_cast<Uint8>(pending + carry);
                }
                ++written;
            }
            first = false;
            pending = 0xFF;
        } while (--cacheSize != 0);
        cache = static_cast<Uint8>(low >> 24);
    }
    ++cacheSize;
    low = (low & 0x00FFFFFFu) << 8;
}

std::size_t RangeEncoder::finish() {
    for (int i = 0; i < 5; ++i) {
        shiftLow();
    }
    return written <= capacity ? written : 0;
}

RangeDecoder::RangeDecoder(const Uint8* input, std::size_t length) : in(input), size(length) {
    for (int i = 0; i < 4; ++i) {
        code = (code << 8) | nextByte();
    }
}

Uint8 RangeDecoder::nextByte() {
    const Uint8 byte = next < size ? in[next] : 0;
    ++next;
    return byte;
}

int RangeDecoder::decode(BitModel& model) {
    const Uint32 bound = (range >> RANGE_PROBABILITY_BITS) * model.zero;
    int bit = 0;
    if (code < bound) {
        range = bound;
        model.zero = static_cast<Uint16>(model.zero + ((ONE - model.zero) >> RANGE_ADAPT_SHIFT));
    } else {
        code -= bound;
        range -= bound;
        model.zero = static_cast<Uint16>(model.zero - (model.zero >> RANGE_ADAPT_SHIFT));
        bit = 1;
    }
    while (range < TOP) {
        range <<= 8;
        code = (code << 8) | nextByte();
    }
    return bit;
}
