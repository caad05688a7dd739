// CRC-32 bit by bit: a record is checked once, so no table is kept.
#include "runs/crc32.h"

Uint32 crc32(const Uint8* bytes, std::size_t size) {
    Uint32 crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}
