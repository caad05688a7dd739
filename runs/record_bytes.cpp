// The record's field reader and writer.
#include "runs/record_bytes.h"

void ByteWriter::byte(Uint8 value) {
    if (used < capacity) {
        out[used] = value;
    }
    // Counts a byte even when it had no room, so overran() turns true and size() tells the room
    // needed.
    ++used;
}

void ByteWriter::word64(Uint64 value) {
    for (int i = 0; i < 8; ++i) {
        byte(static_cast<Uint8>(value >> (8 * i)));
    }
}

void ByteWriter::word32(Uint32 value) {
    for (int i = 0; i < 4; ++i) {
        byte(static_cast<Uint8>(value >> (8 * i)));
    }
}

void ByteWriter::varint(Uint32 value) {
    while (value >= 0x80) {
        // Bit 7 says more bytes follow. 300 (0x12C) gives 0xAC here, then 300 >> 7 = 2 ends it as
        // 0x02.
        byte(static_cast<Uint8>(value | 0x80));
        value >>= 7;
    }
    byte(static_cast<Uint8>(value));
}

void ByteWriter::bytes(const Uint8* from, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        byte(from[i]);
    }
}

Uint8 ByteReader::byte() {
    if (next >= size) {
        past = true;
        return 0;
    }
    return in[next++];
}

Uint64 ByteReader::word64() {
    Uint64 value = 0;
    for (int i = 0; i < 8; ++i) {
        // The cast widens before the shift; an int could not be shifted by up to 56 bits.
        value |= static_cast<Uint64>(byte()) << (8 * i);
    }
    return value;
}

Uint32 ByteReader::word32() {
    Uint32 value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<Uint32>(byte()) << (8 * i);
    }
    return value;
}

Uint32 ByteReader::varint() {
    Uint64 value = 0;
    for (int i = 0; i < VARINT_MAX_BYTES; ++i) {
        const Uint8 b = byte();
        value |= static_cast<Uint64>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) {
            // Five bytes carry 35 bits, hence the 64-bit sum and the clamp.
            return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<Uint32>(value);
        }
    }
    return 0xFFFFFFFFu;
}

const Uint8* ByteReader::bytes(std::size_t count) {
    // next never passes size, so this subtraction can't wrap, while next + count could with a huge
    // count.
    if (count > size - next) {
        next = size;
        past = true;
        return nullptr;
    }
    const Uint8* start = in + next;
    next += count;
    return start;
}
