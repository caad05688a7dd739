// Bounded reading and writing of a record's fields: bytes, little-endian words and
// variable-length numbers (7 bits a byte, low first). A reader past its end, or a
// writer past its room, only notes it, so a caller checks once at the end.
#ifndef QUARVIX_RUNS_RECORD_BYTES_H
#define QUARVIX_RUNS_RECORD_BYTES_H

#include <SDL.h>

#include <cstddef>

constexpr int VARINT_MAX_BYTES = 5;  // a 32-bit number takes at most this many

class ByteWriter {
  public:
    ByteWriter(Uint8* to, std::size_t room) : out(to), capacity(room) {}
    void byte(Uint8 value);
    void word64(Uint64 value);  // little-endian
    void word32(Uint32 value);  // little-endian
    void varint(Uint32 value);
    void bytes(const Uint8* from, std::size_t count);
    std::size_t size() const { return used; }
    bool overran() const { return used > capacity; }
    Uint8* at(std::size_t offset) { return out + offset; }

  private:
    Uint8* out;
    std::size_t capacity;
    std::size_t used = 0;
};

class ByteReader {
  public:
    ByteReader(const Uint8* from, std::size_t length) : in(from), size(length) {}
    Uint8 byte();
    Uint64 word64();
    Uint32 word32();
    // A number of at most VARINT_MAX_BYTES bytes; a longer one, or one past 32 bits,
    // reads as 0xFFFFFFFF, beyond every bound a field has.
    Uint32 varint();
    // The next count bytes in place, or null when fewer are left (then all are used up).
    const Uint8* bytes(std::size_t count);
    std::size_t offset() const { return next; }
    bool overran() const { return past; }

  private:
    const Uint8* in;
    std::size_t size;
    std::size_t next = 0;
    bool past = false;
};

#endif
