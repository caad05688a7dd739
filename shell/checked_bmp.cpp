// Header checks made before SDL is handed a picture file.
#include "shell/checked_bmp.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr std::size_t FILE_HEADER_BYTES = 14;
constexpr std::size_t MAX_INFO_BYTES = 124;

Uint32 readU32(const Uint8* p) {
    return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16 | Uint32(p[3]) << 24;
}
Uint16 readU16(const Uint8* p) {
    return static_cast<Uint16>(p[0] | p[1] << 8);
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

}  // namespace

bool bmpHeaderIsSound(const Uint8* h, std::size_t headerBytes, long fileSize) {
    if (fileSize < 0 || headerBytes < FILE_HEADER_BYTES + 4 || h[0] != 'B' || h[1] != 'M') {
        return false;
    }
    const Uint32 pixelOffset = readU32(h + 10);
    const Uint32 infoSize = readU32(h + 14);
    if (!infoSizeKnown(infoSize) || headerBytes < FILE_HEADER_BYTES + infoSize) {
        return false;
    }
    const Uint8* info = h + FILE_HEADER_BYTES;
    std::int64_t width;
    std::int64_t height;
    Uint16 planes;
    Uint16 bitsPerPixel;
    Uint32 compression = 0;
    Uint32 coloursUsed = 0;
    if (infoSize == 12) {
        width = readU16(info + 4);
        height = readU16(info + 6);
        planes = readU16(info + 8);
        bitsPerPixel = readU16(info + 10);
    } else {
        width = static_cast<Sint32>(readU32(info + 4));
        height = static_cast<Sint32>(readU32(info + 8));
        planes = readU16(info + 12);
        bitsPerPixel = readU16(info + 14);
        compression = readU32(info + 16);
        coloursUsed = readU32(info + 32);
    }
    // A negative height means rows stored top-down; its size is what counts.
    const std::int64_t rows = height < 0 ? -height : height;
    if (width <= 0 || width > MAX_BMP_SIDE || rows == 0 || rows > MAX_BMP_SIDE || planes != 1) {
        return false;
    }
    switch (bitsPerPixel) {
        case 1:
        case 4:
        case 8:
        case 24:
            // Bit fields describe 16- and 32-bit pixels only.
            if (compression != 0) {
                return false;
            }
            break;
        case 16:
        case 32:
            // Run-length and other compressions are read by one library and not the other.
            if (compression != 0 && compression != 3) {
                return false;
            }
            break;
        default:
            return false;
    }
    std::size_t tablesEnd = FILE_HEADER_BYTES + infoSize;  // masks and palette end here
    if (bitsPerPixel <= 8) {
        if (coloursUsed > (1u << bitsPerPixel)) {
            return false;
        }
        // Classic SDL reads the palette right after the first 40 bytes of the info
        // header, so it takes the colours of a longer header from the header itself.
        if (infoSize != 12 && infoSize != 40) {
            return false;
        }
        const Uint32 entries = coloursUsed != 0 ? coloursUsed : 1u << bitsPerPixel;
        tablesEnd += entries * (infoSize == 12 ? 3u : 4u);
    } else if (compression == 3) {
        if (infoSize == 40) {
            tablesEnd += 12;  // the three masks follow the header
        }
        if (headerBytes < MASKS_AT + 12 || !masksKnown(h, bitsPerPixel, infoSize)) {
            return false;
        }
    } else if (bitsPerPixel != 24 && pixelOffset != FILE_HEADER_BYTES + infoSize) {
        // Classic SDL keeps the default masks of 16- and 32-bit pixels only when the
        // pixels follow the header at once; otherwise it takes the next bytes as masks.
        return false;
    }
    const std::int64_t rowBytes = ((width * bitsPerPixel + 31) / 32) * 4;
    const std::int64_t end = std::int64_t{pixelOffset} + rowBytes * rows;
    return pixelOffset >= tablesEnd && end <= fileSize;
}

namespace {

// Takes the file's bytes and hands SDL the same bytes: SDL_RWFromMem wants them writable.
SDL_Surface* loadSoundFile(std::vector<Uint8>& file) {
    if (!bmpHeaderIsSound(file.data(), std::min(file.size(), FILE_HEADER_BYTES + MAX_INFO_BYTES),
                          static_cast<long>(file.size()))) {
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromMem(file.data(), static_cast<int>(file.size()));
    if (rw == nullptr) {
        return nullptr;
    }
    return SDL_LoadBMP_RW(rw, 1);
}

// The whole file, or false when it can't be read or is larger than any sound picture.
bool readWholeFile(const char* path, std::vector<Uint8>& file) {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        return false;
    }
    constexpr std::size_t CHUNK = 64 * 1024;
    bool ok = true;
    for (;;) {
        const std::size_t had = file.size();
        if (had > MAX_BMP_FILE_BYTES) {
            ok = false;
            break;
        }
        file.resize(had + CHUNK);
        const std::size_t got = std::fread(file.data() + had, 1, CHUNK, f);
        file.resize(had + got);
        if (got < CHUNK) {
            ok = std::ferror(f) == 0 && file.size() <= MAX_BMP_FILE_BYTES;
            break;
        }
    }
    std::fclose(f);
    return ok;
}

}  // namespace

SDL_Surface* loadCheckedBmpFromMemory(const Uint8* bytes, std::size_t size) {
    if (size > MAX_BMP_FILE_BYTES) {
        return nullptr;
    }
    std::vector<Uint8> file(bytes, bytes + size);
    return loadSoundFile(file);
}

SDL_Surface* loadCheckedBmp(const char* path) {
    std::vector<Uint8> file;
    if (!readWholeFile(path, file)) {
        return nullptr;
    }
    return loadSoundFile(file);
}
