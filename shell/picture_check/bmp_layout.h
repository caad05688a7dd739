// The layout of a BMP file's headers as the picture check reads them: where each
// field sits, the fields the check and the rewrite need, and what follows from them.
#ifndef QUARVIX_SHELL_PICTURE_CHECK_BMP_LAYOUT_H
#define QUARVIX_SHELL_PICTURE_CHECK_BMP_LAYOUT_H

#include <SDL.h>

#include <cstddef>
#include <cstdint>

// Where the fields sit. The file header's are counted from the start of the file.
constexpr std::size_t FILE_SIZE_AT = 2;  // after the signature "BM"
constexpr std::size_t PIXEL_OFFSET_AT = 10;
constexpr std::size_t FILE_HEADER_BYTES = 14;

// The info header's are counted from its start, right after the file header. Every
// kind begins with its own size.
constexpr std::size_t INFO_SIZE_AT = 0;
constexpr std::size_t INFO_SIZE_BYTES = 4;
// The 12-byte core header has 16-bit sides and neither compression nor palette size.
constexpr Uint32 CORE_INFO_BYTES = 12;
constexpr std::size_t CORE_WIDTH_AT = 4;
constexpr std::size_t CORE_HEIGHT_AT = 6;
constexpr std::size_t CORE_PLANES_AT = 8;
constexpr std::size_t CORE_BITS_AT = 10;
// Every longer header begins with the fields of the 40-byte one.
constexpr Uint32 SHORT_INFO_BYTES = 40;  // the info header both libraries read alike
constexpr std::size_t WIDTH_AT = 4;
constexpr std::size_t HEIGHT_AT = 8;
constexpr std::size_t PLANES_AT = 12;
constexpr std::size_t BITS_AT = 14;
constexpr std::size_t COMPRESSION_AT = 16;
constexpr std::size_t COLOURS_USED_AT = 32;
constexpr Uint32 ALPHA_MASK_INFO_BYTES = 56;  // the shortest header that holds an alpha mask
constexpr Uint32 MAX_INFO_BYTES = 124;

// The bit-field masks sit right after the 40-byte header, whatever the header: inside
// a longer one, or after the 40-byte one as a table of their own.
constexpr std::size_t MASKS_AT = FILE_HEADER_BYTES + SHORT_INFO_BYTES;
constexpr std::size_t RED_MASK_AT = 0;
constexpr std::size_t GREEN_MASK_AT = 4;
constexpr std::size_t BLUE_MASK_AT = 8;
constexpr std::size_t ALPHA_MASK_AT = 12;
constexpr std::size_t COLOUR_MASKS_BYTES = 12;  // red, green and blue

constexpr Uint32 CORE_PALETTE_ENTRY_BYTES = 3;
constexpr Uint32 PALETTE_ENTRY_BYTES = 4;

// The compression field's values.
constexpr Uint32 UNCOMPRESSED = 0;
constexpr Uint32 RUN_LENGTH_8 = 1;
constexpr Uint32 RUN_LENGTH_4 = 2;
constexpr Uint32 BIT_FIELDS = 3;
constexpr Uint32 HOLDS_JPEG = 4;
constexpr Uint32 HOLDS_PNG = 5;

// Little-endian fields.
inline Uint32 readU32(const Uint8* p) {
    return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16 | Uint32(p[3]) << 24;
}
inline Uint16 readU16(const Uint8* p) {
    return static_cast<Uint16>(p[0] | p[1] << 8);
}
inline void writeU32(Uint8* p, Uint32 v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<Uint8>(v >> (8 * i));
    }
}

// The fields of a header, as far as the checks and the rewrite need them.
struct BmpHeader {
    Uint32 pixelOffset = 0;
    Uint32 infoSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    Uint16 planes = 0;
    Uint16 bitsPerPixel = 0;
    Uint32 compression = UNCOMPRESSED;
    Uint32 coloursUsed = 0;
};

// The fields of the file header and the info header at h, which holds them all.
BmpHeader readBmpHeader(const Uint8* h);
// A negative height means rows stored top-down; its size is what counts.
std::int64_t rowsOf(const BmpHeader& f);
// Rows are padded to whole 32-bit words.
std::int64_t rowBytesOf(const BmpHeader& f);
// A colour count of 0 means the whole palette of the pixels' depth.
Uint32 paletteEntries(const BmpHeader& f);

#endif
