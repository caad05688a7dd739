// Reading the fields of a BMP file's headers.
#include "shell/picture_check/bmp_layout.h"

BmpHeader readBmpHeader(const Uint8* h) {
    BmpHeader f;
    f.pixelOffset = readU32(h + PIXEL_OFFSET_AT);
    const Uint8* info = h + FILE_HEADER_BYTES;
    f.infoSize = readU32(info + INFO_SIZE_AT);
    // A core header leaves compression and coloursUsed at 0, which reads as uncompressed with a
    // full palette.
    if (f.infoSize == CORE_INFO_BYTES) {
        f.width = readU16(info + CORE_WIDTH_AT);
        f.height = readU16(info + CORE_HEIGHT_AT);
        f.planes = readU16(info + CORE_PLANES_AT);
        f.bitsPerPixel = readU16(info + CORE_BITS_AT);
    } else {
        // The signed cast comes before widening, so 0xFFFFFFFF becomes -1 rather than 4294967295.
        f.width = static_cast<Sint32>(readU32(info + WIDTH_AT));
        f.height = static_cast<Sint32>(readU32(info + HEIGHT_AT));
        f.planes = readU16(info + PLANES_AT);
        f.bitsPerPixel = readU16(info + BITS_AT);
        f.compression = readU32(info + COMPRESSION_AT);
        f.coloursUsed = readU32(info + COLOURS_USED_AT);
    }
    return f;
}

std::int64_t rowsOf(const BmpHeader& f) {
    // In 64 bits even -2147483648 negates without overflow.
    return f.height < 0 ? -f.height : f.height;
}
std::int64_t rowBytesOf(const BmpHeader& f) {
    // Three 24-bit pixels: 72 + 31 = 103 bits, 3 words, 12 bytes.
    return ((f.width * f.bitsPerPixel + 31) / 32) * 4;
}
Uint32 paletteEntries(const BmpHeader& f) {
    // Meant for depths up to 8; a shift by 32 would be undefined.
    return f.coloursUsed != 0 ? f.coloursUsed : 1u << f.bitsPerPixel;
}
