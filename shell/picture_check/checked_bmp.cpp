// Header checks made before SDL is handed a picture file, the reasons a player is
// told when one fails, and the rewrite of long paletted headers into the short form.
#include "shell/picture_check/checked_bmp.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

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

Uint32 readU32(const Uint8* p) {
    return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16 | Uint32(p[3]) << 24;
}
Uint16 readU16(const Uint8* p) {
    return static_cast<Uint16>(p[0] | p[1] << 8);
}
void writeU32(Uint8* p, Uint32 v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<Uint8>(v >> (8 * i));
    }
}

std::string said(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string said(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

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

// The fields of a header, as far as the checks and the rewrite need them.
struct Header {
    Uint32 pixelOffset = 0;
    Uint32 infoSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    Uint16 planes = 0;
    Uint16 bitsPerPixel = 0;
    Uint32 compression = UNCOMPRESSED;
    Uint32 coloursUsed = 0;
};

Header readHeader(const Uint8* h) {
    Header f;
    f.pixelOffset = readU32(h + PIXEL_OFFSET_AT);
    const Uint8* info = h + FILE_HEADER_BYTES;
    f.infoSize = readU32(info + INFO_SIZE_AT);
    if (f.infoSize == CORE_INFO_BYTES) {
        f.width = readU16(info + CORE_WIDTH_AT);
        f.height = readU16(info + CORE_HEIGHT_AT);
        f.planes = readU16(info + CORE_PLANES_AT);
        f.bitsPerPixel = readU16(info + CORE_BITS_AT);
    } else {
        f.width = static_cast<Sint32>(readU32(info + WIDTH_AT));
        f.height = static_cast<Sint32>(readU32(info + HEIGHT_AT));
        f.planes = readU16(info + PLANES_AT);
        f.bitsPerPixel = readU16(info + BITS_AT);
        f.compression = readU32(info + COMPRESSION_AT);
        f.coloursUsed = readU32(info + COLOURS_USED_AT);
    }
    return f;
}

// A negative height means rows stored top-down; its size is what counts.
std::int64_t rowsOf(const Header& f) {
    return f.height < 0 ? -f.height : f.height;
}
std::int64_t rowBytesOf(const Header& f) {
    return ((f.width * f.bitsPerPixel + 31) / 32) * 4;
}
Uint32 paletteEntries(const Header& f) {
    return f.coloursUsed != 0 ? f.coloursUsed : 1u << f.bitsPerPixel;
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
std::string sidesProblem(const Header& f) {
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
std::string pixelFormatProblem(const Header& f) {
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
std::string colourTablesProblem(const Uint8* h, std::size_t headerBytes, const Header& f) {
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
std::size_t colourTablesEnd(const Header& f) {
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
std::string pixelDataProblem(const Header& f, long fileSize) {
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
    const Header f = readHeader(h);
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

namespace {

// Classic SDL reads the palette right after the first 40 bytes of any info header,
// so it would take the colours of a longer header from the header itself. The file
// is rewritten with the 40-byte header both read alike: the same fields, the palette
// right after it and the pixel rows right after that.
std::vector<Uint8> withShortHeader(const std::vector<Uint8>& file) {
    const Header f = readHeader(file.data());
    const std::size_t paletteBytes = paletteEntries(f) * PALETTE_ENTRY_BYTES;
    const std::size_t pixelBytes = static_cast<std::size_t>(rowBytesOf(f) * rowsOf(f));
    const std::size_t pixelOffset = FILE_HEADER_BYTES + SHORT_INFO_BYTES + paletteBytes;
    std::vector<Uint8> out(pixelOffset + pixelBytes);
    const auto from = [&file](std::size_t at) { return file.begin() + static_cast<long>(at); };
    std::copy(from(0), from(FILE_HEADER_BYTES + SHORT_INFO_BYTES), out.begin());
    writeU32(&out[FILE_SIZE_AT], static_cast<Uint32>(out.size()));
    writeU32(&out[PIXEL_OFFSET_AT], static_cast<Uint32>(pixelOffset));
    writeU32(&out[FILE_HEADER_BYTES + INFO_SIZE_AT], SHORT_INFO_BYTES);
    const std::size_t palette = FILE_HEADER_BYTES + f.infoSize;
    std::copy(from(palette), from(palette + paletteBytes),
              out.begin() + static_cast<long>(FILE_HEADER_BYTES + SHORT_INFO_BYTES));
    std::copy(from(f.pixelOffset), from(f.pixelOffset + pixelBytes),
              out.begin() + static_cast<long>(pixelOffset));
    return out;
}

// Checks the file's bytes and hands SDL those bytes, or their rewrite: SDL_RWFromMem
// wants them writable.
SDL_Surface* loadWellFormedFile(std::vector<Uint8>& file, std::string* why) {
    const std::string problem =
        bmpHeaderProblem(file.data(), std::min(file.size(), FILE_HEADER_BYTES + MAX_INFO_BYTES),
                         static_cast<long>(file.size()));
    if (!problem.empty()) {
        if (why != nullptr) {
            *why = problem;
        }
        return nullptr;
    }
    const Header f = readHeader(file.data());
    if (f.bitsPerPixel <= 8 && f.infoSize > SHORT_INFO_BYTES) {
        file = withShortHeader(file);
    }
    SDL_RWops* rw = SDL_RWFromMem(file.data(), static_cast<int>(file.size()));
    SDL_Surface* picture = rw != nullptr ? SDL_LoadBMP_RW(rw, 1) : nullptr;
    if (picture == nullptr && why != nullptr) {
        *why = said("SDL can't read it (%s); save it again as a plain BMP", SDL_GetError());
    }
    return picture;
}

std::string tooLarge() {
    return said("larger than any BMP of at most %d x %d pixels needs; save it again", MAX_BMP_SIDE,
                MAX_BMP_SIDE);
}

// The whole file, or a reason when it can't be read or is larger than any well-formed picture.
std::string readWholeFile(const char* path, std::vector<Uint8>& file) {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        if (errno == ENOENT) {
            return "missing; put a BMP picture of that name there";
        }
        return said("can't be opened (%s)", std::strerror(errno));
    }
    constexpr std::size_t CHUNK = 64 * 1024;
    std::string problem;
    for (;;) {
        const std::size_t had = file.size();
        if (had > MAX_BMP_FILE_BYTES) {
            break;
        }
        file.resize(had + CHUNK);
        const std::size_t got = std::fread(file.data() + had, 1, CHUNK, f);
        file.resize(had + got);
        if (got < CHUNK) {
            if (std::ferror(f) != 0) {
                problem = said("can't be read (%s)", std::strerror(errno));
            }
            break;
        }
    }
    std::fclose(f);
    if (problem.empty() && file.size() > MAX_BMP_FILE_BYTES) {
        problem = tooLarge();
    }
    return problem;
}

}  // namespace

SDL_Surface* loadCheckedBmpFromMemory(const Uint8* bytes, std::size_t size, std::string* why) {
    if (size > MAX_BMP_FILE_BYTES) {
        if (why != nullptr) {
            *why = tooLarge();
        }
        return nullptr;
    }
    std::vector<Uint8> file(bytes, bytes + size);
    return loadWellFormedFile(file, why);
}

SDL_Surface* loadCheckedBmp(const char* path) {
    std::vector<Uint8> file;
    std::string why = readWholeFile(path, file);
    SDL_Surface* picture = why.empty() ? loadWellFormedFile(file, &why) : nullptr;
    if (picture == nullptr) {
        std::fprintf(stderr, "%s: %s\n", path, why.c_str());
    }
    return picture;
}
