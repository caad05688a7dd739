// The good, broken and mutated picture files of the hostile-file tests.
#include "tests/hostile/hostile_cases.h"

#include <cstdio>

#include "tests/support/bmp_bytes.h"
#include "tests/support/split_mix.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

bmp::Layout layout(std::uint32_t infoSize, std::uint16_t bits, std::int32_t height = 6,
                   std::uint32_t compression = bmp::BI_RGB) {
    bmp::Layout l;
    l.infoSize = infoSize;
    l.bitsPerPixel = bits;
    l.height = height;
    l.width = 9;  // odd: every kind of row gets padding
    l.compression = compression;
    return l;
}

bmp::Layout fieldsLayout(std::uint32_t infoSize, std::uint16_t bits, std::uint32_t r,
                         std::uint32_t g, std::uint32_t b, std::uint32_t a = 0) {
    bmp::Layout l = layout(infoSize, bits, 6, bmp::BI_BITFIELDS);
    l.masks[0] = r;
    l.masks[1] = g;
    l.masks[2] = b;
    l.masks[3] = a;
    return l;
}

Bytes bitfields(std::uint32_t infoSize, std::uint16_t bits, std::uint32_t r, std::uint32_t g,
                std::uint32_t b, std::uint32_t a = 0) {
    return bmp::fileBytes(fieldsLayout(infoSize, bits, r, g, b, a));
}

using bmp::with16;
using bmp::with32;

Bytes cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

Bytes good24() {
    return bmp::fileBytes(layout(40, 24));
}

// A file whose header is that of a well-formed picture but whose pixels use palette
// entries past the header's count.
Bytes pixelsPastColours() {
    bmp::Layout l = layout(40, 8);
    l.coloursUsed = 4;
    Bytes b = bmp::fileBytes(l);
    for (std::size_t i = bmp::getU32(b, bmp::OFF_PIXEL_OFFSET); i < b.size(); ++i) {
        b[i] = 200;
    }
    return b;
}

// A 32-bit BI_RGB file with a gap between header and pixels, the gap all ones.
Bytes rgb32WithGap() {
    Bytes b = bmp::fileBytes(layout(40, 32));
    b.insert(b.begin() + 54, 12, 0xFF);
    bmp::putU32(b, 2, static_cast<std::uint32_t>(b.size()));
    bmp::putU32(b, bmp::OFF_PIXEL_OFFSET, 66);
    return b;
}

// A 32-bit picture with an alpha mask whose every pixel is half transparent:
// sdl12-compat reads the alpha, classic SDL doesn't; the game must draw it opaque.
Bytes halfAlpha() {
    bmp::Layout l = fieldsLayout(124, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    Bytes b = bmp::fileBytes(l);
    for (std::size_t i = bmp::getU32(b, bmp::OFF_PIXEL_OFFSET) + 3; i < b.size(); i += 4) {
        b[i] = 0x80;
    }
    return b;
}

}  // namespace

std::vector<PictureFile> goodKinds() {
    return {
        {"bits1", bmp::fileBytes(layout(40, 1))},
        {"bits4", bmp::fileBytes(layout(40, 4))},
        {"bits8", bmp::fileBytes(layout(40, 8))},
        {"bits8_few_colours",
         [] {
             bmp::Layout l = layout(40, 8);
             l.coloursUsed = 16;
             return bmp::fileBytes(l);
         }()},
        {"bits24", good24()},
        {"bits24_top_down", bmp::fileBytes(layout(40, 24, -6))},
        {"bits8_top_down", bmp::fileBytes(layout(40, 8, -6))},
        {"bits16_rgb555", bmp::fileBytes(layout(40, 16))},
        {"bits32_rgb", bmp::fileBytes(layout(40, 32))},
        {"bits16_fields565", bitfields(40, 16, 0xF800, 0x07E0, 0x001F)},
        {"bits16_fields555", bitfields(40, 16, 0x7C00, 0x03E0, 0x001F)},
        {"bits32_fields", bitfields(40, 32, 0xFF0000, 0x00FF00, 0x0000FF)},
        {"bits32_fields_top_down",
         [] {
             bmp::Layout l = fieldsLayout(40, 32, 0xFF0000, 0x00FF00, 0x0000FF);
             l.height = -6;
             return bmp::fileBytes(l);
         }()},
        {"core8", bmp::fileBytes(layout(12, 8))},
        {"core24", bmp::fileBytes(layout(12, 24))},
        {"core1", bmp::fileBytes(layout(12, 1))},
        // Paletted with a long header: the loader hands SDL a 40-byte header instead.
        {"v3_bits1", bmp::fileBytes(layout(56, 1))},
        {"v4_bits8", bmp::fileBytes(layout(108, 8))},
        {"v5_bits4", bmp::fileBytes(layout(124, 4))},
        {"v5_bits8_few_colours",
         [] {
             bmp::Layout l = layout(124, 8);
             l.coloursUsed = 16;
             return bmp::fileBytes(l);
         }()},
        {"v3_bits16_fields", bitfields(56, 16, 0x0F00, 0x00F0, 0x000F, 0xF000)},
        {"v3_bits32_fields", bitfields(56, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000)},
        {"v4_bits24", bmp::fileBytes(layout(108, 24))},
        {"v4_bits16_rgb", bmp::fileBytes(layout(108, 16))},
        {"v4_bits32_fields", bitfields(108, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000)},
        {"v5_bits24", bmp::fileBytes(layout(124, 24))},
        {"v5_bits32_rgb", bmp::fileBytes(layout(124, 32))},
        {"v5_bits16_fields", bitfields(124, 16, 0xF800, 0x07E0, 0x001F)},
        {"v5_bits32_half_alpha", halfAlpha()},
        {"v5_bits32_fields_top_down",
         [] {
             bmp::Layout l = fieldsLayout(124, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
             l.height = -6;
             return bmp::fileBytes(l);
         }()},
    };
}

std::vector<PictureFile> brokenFiles() {
    const Bytes g = good24();
    const std::string text = "This is a note, not a picture.\n";
    bmp::Layout paletted = layout(40, 8);
    return {
        {"empty", {}},
        {"not_bmp", Bytes(text.begin(), text.end())},
        {"truncated_file_header", cut(g, 10)},
        {"truncated_info_header", cut(g, 30)},
        {"truncated_pixels", cut(g, g.size() - 5)},
        {"width_zero", with32(g, bmp::OFF_WIDTH, 0)},
        {"height_zero", with32(g, bmp::OFF_HEIGHT, 0)},
        {"width_negative", with32(g, bmp::OFF_WIDTH, static_cast<std::uint32_t>(-9))},
        {"height_int_min", with32(g, bmp::OFF_HEIGHT, 0x80000000u)},
        {"width_int_min", with32(g, bmp::OFF_WIDTH, 0x80000000u)},
        {"width_huge", with32(g, bmp::OFF_WIDTH, 0x7FFFFFFFu)},
        {"height_huge", with32(g, bmp::OFF_HEIGHT, 500000000u)},
        {"height_huge_top_down",
         with32(g, bmp::OFF_HEIGHT, static_cast<std::uint32_t>(-500000000))},
        {"both_huge", with32(with32(g, bmp::OFF_WIDTH, 65536), bmp::OFF_HEIGHT, 65536)},
        {"planes_zero", with16(g, bmp::OFF_PLANES, 0)},
        {"bits_zero", with16(g, bmp::OFF_BITS, 0)},
        {"bits_two", with16(bmp::fileBytes(layout(40, 1)), bmp::OFF_BITS, 2)},
        {"bits_seven", with16(g, bmp::OFF_BITS, 7)},
        {"bits_64", with16(g, bmp::OFF_BITS, 64)},
        {"colours_257_of_8_bits", with32(bmp::fileBytes(paletted), bmp::OFF_COLOURS_USED, 257)},
        {"colours_17_of_4_bits", with32(bmp::fileBytes(layout(40, 4)), bmp::OFF_COLOURS_USED, 17)},
        {"colours_3_of_1_bit", with32(bmp::fileBytes(layout(40, 1)), bmp::OFF_COLOURS_USED, 3)},
        {"colours_all_ones", with32(bmp::fileBytes(paletted), bmp::OFF_COLOURS_USED, 0xFFFFFFFFu)},
        {"pixels_past_colours", pixelsPastColours()},
        {"pixel_offset_in_palette",
         with32(bmp::fileBytes(paletted), bmp::OFF_PIXEL_OFFSET, 54 + 16)},
        {"rle8", bmp::fileBytes(layout(40, 8, 6, bmp::BI_RLE8))},
        {"rle4", bmp::fileBytes(layout(40, 4, 6, bmp::BI_RLE4))},
        {"rle8_on_24_bits", with32(g, bmp::OFF_COMPRESSION, bmp::BI_RLE8)},
        {"compression_unknown", with32(g, bmp::OFF_COMPRESSION, 7)},
        {"compression_unknown_8_bits", with32(bmp::fileBytes(paletted), bmp::OFF_COMPRESSION, 7)},
        {"compression_jpeg", with32(g, bmp::OFF_COMPRESSION, 4)},
        {"bitfields_on_24_bits", with32(g, bmp::OFF_COMPRESSION, bmp::BI_BITFIELDS)},
        {"bitfields_zero_masks", bitfields(40, 16, 0, 0, 0)},
        {"bitfields_wide_mask", bitfields(40, 32, 0xFFFF0000, 0x0000FF00, 0x000000FF)},
        {"bitfields_overlapping", bitfields(40, 32, 0x00FF0000, 0x00FF0000, 0x000000FF)},
        {"bitfields_mask_past_pixel", bitfields(40, 16, 0x001F0000, 0x07E0, 0x001F)},
        {"rgb32_gap_of_ones", rgb32WithGap()},
        {"pixel_offset_past_end",
         with32(g, bmp::OFF_PIXEL_OFFSET, static_cast<std::uint32_t>(g.size() + 100))},
        {"pixel_offset_huge", with32(g, bmp::OFF_PIXEL_OFFSET, 0xFFFFFFF0u)},
        {"pixel_offset_in_header", with32(g, bmp::OFF_PIXEL_OFFSET, 20)},
        {"info_size_zero", with32(g, bmp::OFF_INFO_SIZE, 0)},
        {"info_size_20", with32(g, bmp::OFF_INFO_SIZE, 20)},
        {"info_size_os2_64", with32(g, bmp::OFF_INFO_SIZE, 64)},
        {"info_size_past_end", with32(g, bmp::OFF_INFO_SIZE, 0xFFFFFFF0u)},
    };
}

std::vector<PictureFile> mutatedFiles(int count, std::uint64_t seed) {
    static const std::size_t fields32[] = {2, 10, 14, 18, 22, 30, 34, 46, 54, 58, 62, 66};
    static const std::size_t fields16[] = {18, 20, 22, 24, 26, 28};
    static const std::uint32_t edges[] = {
        0,          1,          2,          3,          4,          7,          8,
        12,         16,         24,         32,         40,         124,        255,
        256,        4096,       4097,       0x7FFF,     0x8000,     0xFFFF,     0x10000,
        0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 0xFF000000, 0x00FFFFFF, 500000000};
    const std::vector<PictureFile> bases = goodKinds();
    SplitMix rng{seed};
    std::vector<PictureFile> out;
    for (int n = 0; n < count; ++n) {
        const PictureFile& base = bases[rng.below(bases.size())];
        Bytes b = base.bytes;
        std::string what;
        const int changes = 1 + static_cast<int>(rng.below(3));
        // A file already cut to nothing has nothing left to change.
        for (int c = 0; c < changes && !b.empty(); ++c) {
            char step[48];
            switch (rng.below(5)) {
                case 0: {
                    const std::size_t at = fields32[rng.below(std::size(fields32))];
                    const std::uint32_t v = rng.below(4) == 0
                                                ? static_cast<std::uint32_t>(rng.next())
                                                : edges[rng.below(std::size(edges))];
                    if (at + 4 <= b.size()) {
                        bmp::putU32(b, at, v);
                    }
                    std::snprintf(step, sizeof step, "-u32at%zu=%x", at, v);
                    break;
                }
                case 1: {
                    const std::size_t at = fields16[rng.below(std::size(fields16))];
                    const std::uint32_t v = edges[rng.below(std::size(edges))] & 0xFFFF;
                    if (at + 2 <= b.size()) {
                        bmp::putU16(b, at, v);
                    }
                    std::snprintf(step, sizeof step, "-u16at%zu=%x", at, v);
                    break;
                }
                case 2:
                case 3: {
                    // Anywhere in the headers, the masks and the start of the palette.
                    const std::size_t at = rng.below(std::min<std::size_t>(b.size(), 160));
                    b[at] = static_cast<std::uint8_t>(rng.next());
                    std::snprintf(step, sizeof step, "-byte%zu=%x", at, b[at]);
                    break;
                }
                default: {
                    const std::size_t size = rng.below(b.size());
                    b.resize(size);
                    std::snprintf(step, sizeof step, "-cut%zu", size);
                    break;
                }
            }
            what += step;
        }
        char name[24];
        std::snprintf(name, sizeof name, "mutant%03d-", n);
        out.push_back({name + base.name + what, b});
    }
    return out;
}
