// Header checks made before SDL is handed a picture file, the reasons a player is
// told when one fails, and the rewrite of long paletted headers into the short form.
#include "shell/picture_check/checked_bmp.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t FILE_HEADER_BYTES = 14;
constexpr std::size_t MAX_INFO_BYTES = 124;
constexpr std::size_t SHORT_INFO_BYTES = 40;  // the info header both libraries read alike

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

bool infoSizeKnown(Uint32 size) {
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

constexpr std::size_t MASKS_AT = 54;  // file offset of the bit-field masks, whatever the header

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
    const Uint32 alpha = infoSize >= 56 ? readU32(h + MASKS_AT + 12) : 0;
    for (const Layout& l : known) {
        if (l.bits == bitsPerPixel && l.red == readU32(h + MASKS_AT) &&
            l.green == readU32(h + MASKS_AT + 4) && l.blue == readU32(h + MASKS_AT + 8) &&
            (alpha == 0 || alpha == l.alpha)) {
            return true;
        }
    }
    return false;
}

const char* compressionName(Uint32 compression) {
    switch (compression) {
        case 1:
        case 2:
            return "run-length compressed BMP";
        case 3:
            return "BMP with colour masks on pixels that take none";
        case 4:
            return "BMP holding a JPEG picture";
        case 5:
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
    Uint32 compression = 0;
    Uint32 coloursUsed = 0;
};

Header readHeader(const Uint8* h) {
    Header f;
    f.pixelOffset = readU32(h + 10);
    f.infoSize = readU32(h + 14);
    const Uint8* info = h + FILE_HEADER_BYTES;
    if (f.infoSize == 12) {
        f.width = readU16(info + 4);
        f.height = readU16(info + 6);
        f.planes = readU16(info + 8);
        f.bitsPerPixel = readU16(info + 10);
    } else {
        f.width = static_cast<Sint32>(readU32(info + 4));
        f.height = static_cast<Sint32>(readU32(info + 8));
        f.planes = readU16(info + 12);
        f.bitsPerPixel = readU16(info + 14);
        f.compression = readU32(info + 16);
        f.coloursUsed = readU32(info + 32);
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

}  // namespace

std::string bmpHeaderProblem(const Uint8* h, std::size_t headerBytes, long fileSize) {
    if (fileSize < 0) {
        return "its size can't be told; copy it to an ordinary file";
    }
    if (headerBytes < 2 || h[0] != 'B' || h[1] != 'M') {
        return "not a BMP picture; save it as BMP";
    }
    if (headerBytes < FILE_HEADER_BYTES + 4) {
        return "cut short inside its header; save it again";
    }
    const Uint32 infoSize = readU32(h + 14);
    if (!infoSizeKnown(infoSize)) {
        return said("BMP header of an unknown kind (%u bytes); save it again as a plain BMP",
                    static_cast<unsigned>(infoSize));
    }
    if (headerBytes < FILE_HEADER_BYTES + infoSize) {
        return "cut short inside its header; save it again";
    }
    const Header f = readHeader(h);  // only now are all its fields there to read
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
    switch (f.bitsPerPixel) {
        case 1:
        case 4:
        case 8:
        case 24:
            // Bit fields describe 16- and 32-bit pixels only.
            if (f.compression != 0) {
                return said("%s; save it uncompressed", compressionName(f.compression));
            }
            break;
        case 16:
        case 32:
            // Run-length and other compressions are read by one library and not the other.
            if (f.compression != 0 && f.compression != 3) {
                return said("%s; save it uncompressed", compressionName(f.compression));
            }
            break;
        default:
            return said("%u bits per pixel, which the game can't read; save it with 8 or 24",
                        static_cast<unsigned>(f.bitsPerPixel));
    }
    std::size_t tablesEnd = FILE_HEADER_BYTES + f.infoSize;  // masks and palette end here
    if (f.bitsPerPixel <= 8) {
        if (f.coloursUsed > (1u << f.bitsPerPixel)) {
            return said("palette of %u colours for %u-bit pixels; save it again",
                        static_cast<unsigned>(f.coloursUsed),
                        static_cast<unsigned>(f.bitsPerPixel));
        }
        tablesEnd += paletteEntries(f) * (f.infoSize == 12 ? 3u : 4u);
    } else if (f.compression == 3) {
        if (f.infoSize == 40) {
            tablesEnd += 12;  // the three masks follow the header
        }
        if (headerBytes < MASKS_AT + 12 || !masksKnown(h, f.bitsPerPixel, f.infoSize)) {
            return said("%u-bit pixels with an unusual colour layout; save it with 24 bits",
                        static_cast<unsigned>(f.bitsPerPixel));
        }
    } else if (f.bitsPerPixel != 24 && f.pixelOffset != FILE_HEADER_BYTES + f.infoSize) {
        // Classic SDL keeps the default masks of 16- and 32-bit pixels only when the
        // pixels follow the header at once; otherwise it takes the next bytes as masks.
        return said("%u-bit pixels that don't follow the header; save it with 24 bits",
                    static_cast<unsigned>(f.bitsPerPixel));
    }
    if (f.pixelOffset < tablesEnd) {
        return "pixels overlapping its header or palette; save it again";
    }
    const std::int64_t end = std::int64_t{f.pixelOffset} + rowBytesOf(f) * rows;
    if (end > fileSize) {
        return said("cut short: %lld bytes, its pixels end at %lld; save it again",
                    static_cast<long long>(fileSize), static_cast<long long>(end));
    }
    return {};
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
    const std::size_t paletteBytes = paletteEntries(f) * 4u;
    const std::size_t pixelBytes = static_cast<std::size_t>(rowBytesOf(f) * rowsOf(f));
    const std::size_t pixelOffset = FILE_HEADER_BYTES + SHORT_INFO_BYTES + paletteBytes;
    std::vector<Uint8> out(pixelOffset + pixelBytes);
    const auto from = [&file](std::size_t at) { return file.begin() + static_cast<long>(at); };
    std::copy(from(0), from(FILE_HEADER_BYTES + SHORT_INFO_BYTES), out.begin());
    writeU32(&out[2], static_cast<Uint32>(out.size()));
    writeU32(&out[10], static_cast<Uint32>(pixelOffset));
    writeU32(&out[14], SHORT_INFO_BYTES);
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
