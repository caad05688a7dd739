// The checked loader: a picture file read whole, its header checked, and SDL handed
// the bytes, with long paletted headers rewritten into the short form.
#include "shell/picture_check/checked_bmp.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "shell/picture_check/bmp_layout.h"
#include "shell/picture_check/reason_text.h"

namespace {

// Classic SDL reads the palette right after the first 40 bytes of any info header,
// so it would take the colours of a longer header from the header itself. The file
// is rewritten with the 40-byte header both read alike: the same fields, the palette
// right after it and the pixel rows right after that.
std::vector<Uint8> withShortHeader(const std::vector<Uint8>& file) {
    const BmpHeader f = readBmpHeader(file.data());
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
    const BmpHeader f = readBmpHeader(file.data());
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
