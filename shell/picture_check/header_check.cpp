// The header check: each part of a BMP file's headers in the order it is read, and
// the reason a player is told for the first part that fails.
#include "shell/picture_check/checked_bmp.h"

#include <algorithm>
#include <iterator>

#include "shell/picture_check/bmp_layout.h"
#include "shell/picture_check/reason_text.h"

namespace {

// The core header, the 40-byte one, the two that add masks (with and without alpha),
// and the two later versions with colour spaces.
bool infoSizeKnown(Uint32 size) {
    static const Uint32 known[] = {
        CORE_INFO_BYTES, SHORT_INFO_BYTES, 52, ALPHA_MASK_INFO_BYTES, 108, MAX_INFO_BYTES};
    return std::find(std::begin(known), std::end(known), size) != std::end(known);
}

// Bit fields that both libraries turn into the same pixel format. sdl12-compat knows
// only these layouts and refuses the rest; classic SDL takes any masks, also ones
// whose channels overlap or are wider than 8 bits. An alpha mask is read only from
// an info header of 56 bytes or more, and only by sdl12-compat.
bool masksKnown(const Uint8* h, Uint16 bitsPerPixel, Uint32 infoSize) {
    struct Layout {
        Uint16 bits;
        Uint32 red, green, blue, alpha;
    };
    static const Layout known[] = {
        {16, 0x7C00, 0x03E0, 0x001F, 0x8000},
        {16, 0x001F, 0x03E0, 0x7C00, 0x8000},
        {16, 0xF800, 0x07E0, 0x001F, 0},
        {16, 0x001F, 0x07E0, 0xF800, 0},
        {16, 0x0F00, 0x00F0, 0x000F, 0xF000},
        {16, 0x000F, 0x00F0, 0x0F00, 0xF000},
        {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
        {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
        {32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
        {32, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF},
    };
    const Uint8* masks = h + MASKS_AT;
    const Uint32 alpha = infoSize >= ALPHA_MASK_INFO_BYTES ? readU32(masks + ALPHA_MASK_AT) : 0;
    for (const Layout& l : known) {
        if (l.bits == bitsPerPixel && l.red == readU32(masks + RED_MASK_AT) &&
            l.green == readU32(masks + GREEN_MASK_AT) && l.blue == readU32(masks + BLUE_MASK_AT) &&
            (alpha == 0 || alpha == l.alpha)) {
            return true;
        }
    }
    return false;
}

const char* compressionName(Uint32 compression) {
    switch (compression) {
        case RUN_LENGTH_8:
        case RUN_LENGTH_4:
            return "run-length compressed BMP";
        case BIT_FIELDS:
            return "BMP with colour masks on pixels that take none";
        case HOLDS_JPEG:
            return "BMP holding a JPEG picture";
        case HOLDS_PNG:
            return "BMP holding a PNG picture";
        default:
            return "compressed BMP of an unknown kind";
    }
}

// The file header: a BMP's signature, and bytes enough to tell the info header's kind.
std::string fileHeaderProblem(const Uint8* h, std::size_t headerBytes, long fileSize) {
    if (fileSize < 0) {
        return "its size can't be told; copy it to an ordinary file";
    }
    if (headerBytes < 2 || h[0] != 'B' || h[1] != 'M') {
        return "not a BMP picture; save it as BMP";
    }
    if (headerBytes < FILE_HEADER_BYTES + INFO_SIZE_AT + INFO_SIZE_BYTES) {
        return "cut short inside its header; save it again";
    }
    return {};
}

// The info header: of a kind both libraries know, and all there.
std::string infoHeaderProblem(const Uint8* h, std::size_t headerBytes) {
    const Uint32 infoSize = readU32(h + FILE_HEADER_BYTES + INFO_SIZE_AT);
    if (!infoSizeKnown(infoSize)) {
        return said("BMP header of an unknown kind (%u bytes); save it again as a plain BMP",
                    static_cast<unsigned>(infoSize));
    }
    if (headerBytes < FILE_HEADER_BYTES + infoSize) {
        return "cut short inside its header; save it again";
    }
    return {};
}

// The picture's sides and colour planes.
std::string sidesProblem(const BmpHeader& f) {
    const std::int64_t rows = rowsOf(f);
    if (f.width <= 0) {
        return "no pixels wide; save it again";
    }
    if (f.width > MAX_BMP_SIDE) {
        return said("%lld pixels wide, more than %d", static_cast<long long>(f.width),
                    MAX_BMP_SIDE);
    }
    if (rows == 0) {
        return "no pixels high; save it again";
    }
    if (rows > MAX_BMP_SIDE) {
        return said("%lld pixels high, more than %d", static_cast<long long>(rows), MAX_BMP_SIDE);
    }
    if (f.planes != 1) {
        return "damaged BMP header (colour planes other than 1); save it again";
    }
    return {};
}

// The pixels' depth and their compression.
std::string pixelFormatProblem(const BmpHeader& f) {
    switch (f.bitsPerPixel) {
        case 1:
        case 4:
        case 8:
        case 24:
            // Bit fields describe 16- and 32-bit pixels only.
            if (f.compression != UNCOMPRESSED) {
                return said("%s; save it uncompressed", compressionName(f.compression));
            }
            return {};
        case 16:
        case 32:
            // Run-length and other compressions are read by one library and not the other.
            if (f.compression != UNCOMPRESSED && f.compression != BIT_FIELDS) {
                return said("%s; save it uncompressed", compressionName(f.compression));
            }
            return {};
        default:
            return said("%u bits per pixel, which the game can't read; save it with 8 or 24",
                        static_cast<unsigned>(f.bitsPerPixel));
    }
}

// The palette of paletted pixels, the masks of bit fields, and the masks that classic
// SDL would take from the pixels of 16- and 32-bit pictures without bit fields.
std::string colourTablesProblem(const Uint8* h, std::size_t headerBytes, const BmpHeader& f) {
    if (f.bitsPerPixel <= 8) {
        if (f.coloursUsed > (1u << f.bitsPerPixel)) {
            return said("palette of %u colours for %u-bit pixels; save it again",
                        static_cast<unsigned>(f.coloursUsed),
                        static_cast<unsigned>(f.bitsPerPixel));
        }
    } else if (f.compression == BIT_FIELDS) {
        if (headerBytes < MASKS_AT + COLOUR_MASKS_BYTES ||
            !masksKnown(h, f.bitsPerPixel, f.infoSize)) {
            return said("%u-bit pixels with an unusual colour layout; save it with 24 bits",
                        static_cast<unsigned>(f.bitsPerPixel));
        }
    } else if (f.bitsPerPixel != 24 && f.pixelOffset != FILE_HEADER_BYTES + f.infoSize) {
        // Classic SDL keeps the default masks of 16- and 32-bit pixels only when the
        // pixels follow the header at once; otherwise it takes the next bytes as masks.
        return said("%u-bit pixels that don't follow the header; save it with 24 bits",
                    static_cast<unsigned>(f.bitsPerPixel));
    }
    return {};
}

// Where the header's palette or masks end, once colourTablesProblem has passed them.
std::size_t colourTablesEnd(const BmpHeader& f) {
    std::size_t end = FILE_HEADER_BYTES + f.infoSize;
    if (f.bitsPerPixel <= 8) {
        const Uint32 entryBytes =
            f.infoSize == CORE_INFO_BYTES ? CORE_PALETTE_ENTRY_BYTES : PALETTE_ENTRY_BYTES;
        end += paletteEntries(f) * entryBytes;
    } else if (f.compression == BIT_FIELDS && f.infoSize == SHORT_INFO_BYTES) {
        end += COLOUR_MASKS_BYTES;  // the three masks follow the header
    }
    return end;
}

// The pixel rows: after the header's tables, and within the file.
std::string pixelDataProblem(const BmpHeader& f, long fileSize) {
    if (f.pixelOffset < colourTablesEnd(f)) {
        return "pixels overlapping its header or palette; save it again";
    }
    const std::int64_t end = std::int64_t{f.pixelOffset} + rowBytesOf(f) * rowsOf(f);
    if (end > fileSize) {
        return said("cut short: %lld bytes, its pixels end at %lld; save it again",
                    static_cast<long long>(fileSize), static_cast<long long>(end));
    }
    return {};
}

}  // namespace

// Each part in the order it is read, as each relies on the ones before: the fields
// of the info header are read only once it is known to be all there.
std::string bmpHeaderProblem(const Uint8* h, std::size_t headerBytes, long fileSize) {
    std::string problem = fileHeaderProblem(h, headerBytes, fileSize);
    if (problem.empty()) {
        problem = infoHeaderProblem(h, headerBytes);
    }
    if (!problem.empty()) {
        return problem;
    }
    const BmpHeader f = readBmpHeader(h);
    problem = sidesProblem(f);
    if (problem.empty()) {
        problem = pixelFormatProblem(f);
    }
    if (problem.empty()) {
        problem = colourTablesProblem(h, headerBytes, f);
    }
    if (problem.empty()) {
        problem = pixelDataProblem(f, fileSize);
    }
    return problem;
}

bool bmpHeaderIsWellFormed(const Uint8* h, std::size_t headerBytes, long fileSize) {
    return bmpHeaderProblem(h, headerBytes, fileSize).empty();
}
