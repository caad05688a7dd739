// The bytes of BMP files built field by field, so that tests can write ordinary
// pictures of every kind and then break one field at a time.
// Header-only: used by the unit tests and by the hostile-file generator alike.
#ifndef QUARVIX_TESTS_SUPPORT_BMP_BYTES_H
#define QUARVIX_TESTS_SUPPORT_BMP_BYTES_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace bmp {

constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_RLE8 = 1;
constexpr std::uint32_t BI_RLE4 = 2;
constexpr std::uint32_t BI_BITFIELDS = 3;

// File offsets of the fields, whichever info header follows the 14-byte file header.
constexpr std::size_t OFF_PIXEL_OFFSET = 10;
constexpr std::size_t OFF_INFO_SIZE = 14;
constexpr std::size_t OFF_WIDTH = 18;
constexpr std::size_t OFF_HEIGHT = 22;
constexpr std::size_t OFF_PLANES = 26;  // 22 in a 12-byte header
constexpr std::size_t OFF_BITS = 28;    // 24 in a 12-byte header
constexpr std::size_t OFF_COMPRESSION = 30;
constexpr std::size_t OFF_COLOURS_USED = 46;
constexpr std::size_t OFF_MASKS = 54;  // red, green, blue, then alpha for 56 bytes and up

struct Layout {
    std::uint32_t infoSize = 40;  // 12, 40, 52, 56, 108 or 124
    std::int32_t width = 8;
    std::int32_t height = 6;  // negative: rows stored top-down
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = BI_RGB;  // BI_RLE8 / BI_RLE4 encode the rows as runs
    std::uint32_t coloursUsed = 0;       // header field; 0 means the whole palette
    // Red, green, blue and alpha masks, written when compression is BI_BITFIELDS.
    std::uint32_t masks[4] = {0xF800, 0x07E0, 0x001F, 0};
};

inline void putU16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void putU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    putU16(b, at, v & 0xFFFF);
    putU16(b, at + 2, v >> 16);
}

// The file b with one 32-bit (with32) or 16-bit (with16) field at byte at replaced.
inline std::vector<std::uint8_t> with32(std::vector<std::uint8_t> b, std::size_t at,
                                        std::uint32_t value) {
    putU32(b, at, value);
    return b;
}

inline std::vector<std::uint8_t> with16(std::vector<std::uint8_t> b, std::size_t at,
                                        std::uint32_t value) {
    putU16(b, at, value);
    return b;
}

inline std::uint32_t getU32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

// Palette entries written to the file: the header's count, or all of them.
inline std::uint32_t paletteEntries(const Layout& l) {
    if (l.bitsPerPixel > 8) {
        return 0;
    }
    return l.coloursUsed != 0 ? l.coloursUsed : 1u << l.bitsPerPixel;
}

// Bytes of one stored row of uncompressed pixels, padded to four.
inline std::size_t rowBytes(const Layout& l) {
    return (static_cast<std::size_t>(l.width) * l.bitsPerPixel + 31) / 32 * 4;
}

// The palette index or the colour of pixel (x, y): a pattern using every colour the
// palette has, magenta included, so a blit has something to key out.
inline std::uint32_t pixelValue(const Layout& l, int x, int y) {
    const std::uint32_t n = paletteEntries(l);
    if (n != 0) {
        return static_cast<std::uint32_t>(x + y) % n;
    }
    if ((x + y) % 3 == 0) {
        return 0xFFFFFFFFu;  // magenta after masking below
    }
    return static_cast<std::uint32_t>(x * 40 + y * 1000);
}

inline std::vector<std::uint8_t> rawRow(const Layout& l, int y) {
    std::vector<std::uint8_t> row(rowBytes(l), 0);
    for (int x = 0; x < l.width; ++x) {
        std::uint32_t v = pixelValue(l, x, y);
        switch (l.bitsPerPixel) {
            case 1:
                row[x / 8] |= static_cast<std::uint8_t>((v & 1) << (7 - x % 8));
                break;
            case 4:
                row[x / 2] |= static_cast<std::uint8_t>((v & 15) << (x % 2 == 0 ? 4 : 0));
                break;
            case 8:
                row[x] = static_cast<std::uint8_t>(v);
                break;
            case 16:
                if (v == 0xFFFFFFFFu) {
                    v = l.compression == BI_BITFIELDS ? (l.masks[0] | l.masks[2]) : 0x7C1F;
                }
                row[x * 2] = static_cast<std::uint8_t>(v);
                row[x * 2 + 1] = static_cast<std::uint8_t>(v >> 8);
                break;
            default:  // 24 and 32: blue, green, red (, unused) in the default masks
                if (v == 0xFFFFFFFFu) {
                    v = l.compression == BI_BITFIELDS && l.bitsPerPixel == 32
                            ? (l.masks[0] | l.masks[2])
                            : 0xFF00FF;
                }
                for (int k = 0; k < l.bitsPerPixel / 8; ++k) {
                    row[x * (l.bitsPerPixel / 8) + k] = static_cast<std::uint8_t>(v >> (8 * k));
                }
                break;
        }
    }
    return row;
}

// One row as runs: one run per pixel (RLE8) or per pixel pair (RLE4, whose run
// alternates the two nibbles of its byte), then the end of the line.
inline void rleRow(const Layout& l, int y, std::vector<std::uint8_t>& out) {
    const int step = l.bitsPerPixel == 4 ? 2 : 1;
    for (int x = 0; x < l.width; x += step) {
        const int count = x + step <= l.width ? step : 1;
        const std::uint32_t a = pixelValue(l, x, y);
        const std::uint32_t b = count == 2 ? pixelValue(l, x + 1, y) : a;
        out.push_back(static_cast<std::uint8_t>(count));
        out.push_back(l.bitsPerPixel == 4 ? static_cast<std::uint8_t>(a << 4 | b)
                                          : static_cast<std::uint8_t>(a));
    }
    out.push_back(0);
    out.push_back(0);
}

// A whole, well-formed file for the layout: file header, info header, bit-field masks
// after a 40-byte header, palette, pixels.
inline std::vector<std::uint8_t> fileBytes(const Layout& l) {
    const bool core = l.infoSize == 12;
    const bool masksAfterHeader = l.compression == BI_BITFIELDS && l.infoSize == 40;
    const std::size_t paletteBytes = paletteEntries(l) * (core ? 3 : 4);
    const std::size_t pixelOffset = 14 + l.infoSize + (masksAfterHeader ? 12 : 0) + paletteBytes;
    const int rows = std::abs(l.height);

    std::vector<std::uint8_t> pixels;
    for (int r = 0; r < rows; ++r) {
        // Bottom-up files store the last row first.
        const int y = l.height < 0 ? r : rows - 1 - r;
        if (l.compression == BI_RLE8 || l.compression == BI_RLE4) {
            rleRow(l, y, pixels);
        } else {
            const std::vector<std::uint8_t> row = rawRow(l, y);
            pixels.insert(pixels.end(), row.begin(), row.end());
        }
    }
    if (l.compression == BI_RLE8 || l.compression == BI_RLE4) {
        pixels.push_back(0);
        pixels.push_back(1);
    }

    std::vector<std::uint8_t> b(pixelOffset + pixels.size(), 0);
    b[0] = 'B';
    b[1] = 'M';
    putU32(b, 2, static_cast<std::uint32_t>(b.size()));
    putU32(b, OFF_PIXEL_OFFSET, static_cast<std::uint32_t>(pixelOffset));
    putU32(b, OFF_INFO_SIZE, l.infoSize);
    if (core) {
        putU16(b, 18, static_cast<std::uint32_t>(l.width));
        putU16(b, 20, static_cast<std::uint32_t>(l.height));
        putU16(b, 22, 1);
        putU16(b, 24, l.bitsPerPixel);
    } else {
        putU32(b, OFF_WIDTH, static_cast<std::uint32_t>(l.width));
        putU32(b, OFF_HEIGHT, static_cast<std::uint32_t>(l.height));
        putU16(b, OFF_PLANES, 1);
        putU16(b, OFF_BITS, l.bitsPerPixel);
        putU32(b, OFF_COMPRESSION, l.compression);
        putU32(b, 34, static_cast<std::uint32_t>(pixels.size()));
        putU32(b, 38, 2835);  // 72 dots per inch
        putU32(b, 42, 2835);
        putU32(b, OFF_COLOURS_USED, l.coloursUsed);
        if (l.compression == BI_BITFIELDS) {
            const int count = l.infoSize >= 56 ? 4 : 3;
            for (int i = 0; i < count; ++i) {
                putU32(b, OFF_MASKS + 4 * static_cast<std::size_t>(i), l.masks[i]);
            }
        }
        if (l.infoSize >= 108) {
            putU32(b, 14 + 56, 0x73524742);  // colour space "sRGB"
        }
    }
    std::size_t at = 14 + l.infoSize + (masksAfterHeader ? 12 : 0);
    for (std::uint32_t i = 0; i < paletteEntries(l); ++i) {
        // A spread of colours, with magenta as the last entry.
        const bool last = i + 1 == paletteEntries(l);
        const std::uint8_t red = last ? 255 : static_cast<std::uint8_t>(i * 37);
        const std::uint8_t green = last ? 0 : static_cast<std::uint8_t>(i * 91);
        const std::uint8_t blue = last ? 255 : static_cast<std::uint8_t>(i * 53);
        b[at++] = blue;
        b[at++] = green;
        b[at++] = red;
        if (!core) {
            b[at++] = 0;
        }
    }
    std::copy(pixels.begin(), pixels.end(), b.begin() + static_cast<std::ptrdiff_t>(pixelOffset));
    return b;
}

}  // namespace bmp

#endif
