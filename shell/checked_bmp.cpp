// Header checks made before SDL is handed a picture file.
#include "shell/checked_bmp.h"

#include <cstdint>

namespace {

constexpr std::size_t FILE_HEADER_BYTES = 14;
constexpr std::size_t MAX_INFO_BYTES = 124;

Uint32 readU32(const Uint8* p) {
    return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16 | Uint32(p[3]) << 24;
}
Uint16 readU16(const Uint8* p) { return static_cast<Uint16>(p[0] | p[1] << 8); }

bool infoSizeKnown(Uint32 size) {
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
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
    if (bitsPerPixel <= 8 && coloursUsed > (1u << bitsPerPixel)) {
        return false;
    }
    const std::int64_t rowBytes = ((width * bitsPerPixel + 31) / 32) * 4;
    const std::int64_t end = std::int64_t{pixelOffset} + rowBytes * rows;
    return pixelOffset >= FILE_HEADER_BYTES + infoSize && end <= fileSize;
}

SDL_Surface* loadCheckedBmp(const char* path) {
    SDL_RWops* rw = SDL_RWFromFile(path, "rb");
    if (rw == nullptr) {
        return nullptr;
    }
    Uint8 header[FILE_HEADER_BYTES + MAX_INFO_BYTES] = {};
    const std::size_t got = SDL_RWread(rw, header, 1, sizeof header);
    const long fileSize = SDL_RWseek(rw, 0, RW_SEEK_END);
    if (!bmpHeaderIsSound(header, got, fileSize) || SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) {
        SDL_RWclose(rw);
        return nullptr;
    }
    return SDL_LoadBMP_RW(rw, 1);
}
