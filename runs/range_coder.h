// An adaptive binary range coder: each bit is coded with the probability its context
// has learnt so far, in integers only, so every build writes the same bytes.
#ifndef QUARVIX_RUNS_RANGE_CODER_H
#define QUARVIX_RUNS_RANGE_CODER_H

#include <SDL.h>

#include <cstddef>

constexpr int RANGE_PROBABILITY_BITS = 15;  // a probability is n / 32768
constexpr int RANGE_ADAPT_SHIFT = 4;        // each bit moves it 1/16 of the way

// A context's probability that the next bit is 0, starting at one half.
struct BitModel {
    Uint16 zero = 1 << (RANGE_PROBABILITY_BITS - 1);
};

class RangeEncoder {
  public:
    // Writes into out, at most capacity bytes.
    RangeEncoder(Uint8* out, std::size_t capacity);
    void encode(BitModel& model, int bit);
    // Flushes the last bytes; their count, or 0 when they overran capacity.
    std::size_t finish();

  private:
    void shiftLow();
    Uint8* out;
    std::size_t capacity;
    std::size_t written = 0;  // bytes written, or that would have been
    bool first = true;        // the always-0 first byte is still to come
    Uint64 low = 0;
    Uint32 range = 0xFFFFFFFFu;
    Uint8 cache = 0;
    Uint64 cacheSize = 1;
};

class RangeDecoder {
  public:
    // Reads from the size bytes at in; past them it reads zeros and notes it.
    RangeDecoder(const Uint8* in, std::size_t size);
    int decode(BitModel& model);
    // Bytes read, those past the end included.
    std::size_t consumed() const { return next; }

  private:
    Uint8 nextByte();
    const Uint8* in;
    std::size_t size;
    std::size_t next = 0;
    Uint32 range = 0xFFFFFFFFu;
    Uint32 code = 0;
};

#endif
