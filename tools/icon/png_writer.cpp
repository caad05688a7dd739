// PNG chunks, the zlib wrapper with stored blocks, and the two checksums they need.
#include "tools/icon/png_writer.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes the input a byte at a time: the low byte of the running value picks a table entry that
// stands for eight single-bit steps. Empty input gives 0, since the start value and the final
// inversion cancel out.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    // Built on the first call and shared by every later one.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

// Here a is one plus the sum of the bytes and b the sum of the successive values of a. Reducing
// both at each step keeps them under 16 bits, so they pack into one word: a single zero byte gives
// 0x00010001.
std::uint32_t adler32(const Bytes& data) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// High byte first, as PNG's fields and zlib's trailing checksum need; the block lengths in
// storedZlib go low byte first and so don't use it.
void putU32(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void putChunk(Bytes& out, const char type[4], const Bytes& data) {
    putU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the type and the data, not the length.
    putU32(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream holding raw in stored blocks of at most 65535 bytes each.
Bytes storedZlib(const Bytes& raw) {
    Bytes out = {0x78, 0x01};  // deflate, 32 KiB window, no preset dictionary
    std::size_t pos = 0;
    // The body runs once even for empty input, as the stream needs a final block.
    do {
        // A block's length field has 16 bits. 70000 bytes become a block of 65535 with flag 0,
        // then one of 4465 with flag 1.
        const std::size_t len = std::min<std::size_t>(raw.size() - pos, 65535);
        const bool last = pos + len == raw.size();
        out.push_back(last ? 1 : 0);  // BFINAL, and BTYPE 00: stored
        out.push_back(static_cast<std::uint8_t>(len));
        out.push_back(static_cast<std::uint8_t>(len >> 8));
        // The length is repeated with its bits inverted: 4465 (0x1171) is written 71 11 8E EE.
        out.push_back(static_cast<std::uint8_t>(~len));
        out.push_back(static_cast<std::uint8_t>(~len >> 8));
        out.insert(out.end(), raw.begin() + static_cast<long>(pos),
                   raw.begin() + static_cast<long>(pos + len));
        pos += len;
    } while (pos < raw.size());
    // Taken over the raw bytes, without the block headers.
    putU32(out, adler32(raw));
    return out;
}

}  // namespace

// The caller must supply at least width * height * 4 bytes in rgba, rows from the top down without
// padding.
Bytes encodePng(int width, int height, const Bytes& rgba) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putU32(header, static_cast<std::uint32_t>(width));
    putU32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filter 0, no interlace
    putChunk(png, "IHDR", header);

    // Every row starts with its filter type, 0: the pixels as they are.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    Bytes raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const auto row = rgba.begin() + static_cast<long>(rowBytes * static_cast<std::size_t>(y));
        raw.insert(raw.end(), row, row + static_cast<long>(rowBytes));
    }
    putChunk(png, "IDAT", storedZlib(raw));
    putChunk(png, "IEND", Bytes{});
    return png;
}

bool writeFile(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first in the test so that it happens after a short write too; it also flushes
    // buffered bytes, so its failure counts as a failed write.
    return std::fclose(file) == 0 && written;
}
