// The BMP header check: every ordinary kind of picture passes, and breaking any one
// field of a good header in a way either SDL library misreads makes it fail.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "shell/checked_bmp.h"
#include "tests/support/bmp_bytes.h"
#include "tests/support/temp_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The check as loadCheckedBmp calls it: at most 138 header bytes, and the file's size.
bool wellFormed(const Bytes& file) {
    Bytes header(138, 0);
    const std::size_t got = std::min(file.size(), header.size());
    std::copy(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(got), header.begin());
    return bmpHeaderIsWellFormed(header.data(), got, static_cast<long>(file.size()));
}

bmp::Layout kind(std::uint32_t infoSize, std::uint16_t bits, std::int32_t height = 5) {
    bmp::Layout l;
    l.infoSize = infoSize;
    l.bitsPerPixel = bits;
    l.width = 7;
    l.height = height;
    return l;
}

bmp::Layout fields(std::uint32_t infoSize, std::uint16_t bits, std::uint32_t r, std::uint32_t g,
                   std::uint32_t b, std::uint32_t a = 0, std::int32_t height = 5) {
    bmp::Layout l = kind(infoSize, bits, height);
    l.compression = bmp::BI_BITFIELDS;
    l.masks[0] = r;
    l.masks[1] = g;
    l.masks[2] = b;
    l.masks[3] = a;
    return l;
}

struct GoodCase {
    const char* name;
    bmp::Layout layout;
};

// Test names carry the case's name; gtest would print the bytes of the layout.
void PrintTo(const GoodCase& c, std::ostream* os) {
    *os << c.name;
}

class OrdinaryBmp : public ::testing::TestWithParam<GoodCase> {};

TEST_P(OrdinaryBmp, IsAccepted) {
    EXPECT_TRUE(wellFormed(bmp::fileBytes(GetParam().layout)));
}

bmp::Layout fewColours() {
    bmp::Layout l = kind(40, 8);
    l.coloursUsed = 3;
    return l;
}

bmp::Layout fullPaletteCounted() {
    bmp::Layout l = kind(40, 4);
    l.coloursUsed = 16;
    return l;
}

bmp::Layout largest() {
    bmp::Layout l = kind(40, 8, -MAX_BMP_SIDE);
    l.width = MAX_BMP_SIDE;
    return l;
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, OrdinaryBmp,
    ::testing::Values(
        GoodCase{"bits1", kind(40, 1)}, GoodCase{"bits4", kind(40, 4)},
        GoodCase{"bits8", kind(40, 8)}, GoodCase{"bits24", kind(40, 24)},
        GoodCase{"bits16_rgb", kind(40, 16)}, GoodCase{"bits32_rgb", kind(40, 32)},
        GoodCase{"bits8_few_colours", fewColours()},
        GoodCase{"bits4_palette_counted", fullPaletteCounted()},
        GoodCase{"bits8_top_down", kind(40, 8, -5)}, GoodCase{"bits24_top_down", kind(40, 24, -5)},
        GoodCase{"bits16_565", fields(40, 16, 0xF800, 0x07E0, 0x001F)},
        GoodCase{"bits16_555", fields(40, 16, 0x7C00, 0x03E0, 0x001F)},
        GoodCase{"bits32_fields", fields(40, 32, 0xFF0000, 0xFF00, 0xFF)},
        GoodCase{"bits32_fields_top_down", fields(40, 32, 0xFF0000, 0xFF00, 0xFF, 0, -5)},
        GoodCase{"bits32_bgr_fields", fields(40, 32, 0xFF, 0xFF00, 0xFF0000)},
        GoodCase{"core1", kind(12, 1)}, GoodCase{"core4", kind(12, 4)},
        GoodCase{"core8", kind(12, 8)}, GoodCase{"core24", kind(12, 24)},
        GoodCase{"v2_bits16_fields", fields(52, 16, 0xF800, 0x07E0, 0x001F)},
        GoodCase{"v3_argb4444", fields(56, 16, 0x0F00, 0x00F0, 0x000F, 0xF000)},
        GoodCase{"v3_argb8888", fields(56, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)},
        GoodCase{"v4_bits24", kind(108, 24)}, GoodCase{"v4_bits16_rgb", kind(108, 16)},
        GoodCase{"v4_rgba8888", fields(108, 32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF)},
        GoodCase{"v5_bits24_top_down", kind(124, 24, -5)}, GoodCase{"v5_bits32_rgb", kind(124, 32)},
        GoodCase{"v5_xrgb8888_no_alpha", fields(124, 32, 0xFF0000, 0xFF00, 0xFF)},
        GoodCase{"v5_rgb565", fields(124, 16, 0xF800, 0x07E0, 0x001F)},
        GoodCase{"largest_allowed", largest()}),
    [](const ::testing::TestParamInfo<GoodCase>& param) { return std::string(param.param.name); });

struct BrokenCase {
    const char* name;
    bmp::Layout base;
    std::function<void(Bytes&)> breakIt;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenBmp : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenBmp, IsRefused) {
    Bytes file = bmp::fileBytes(GetParam().base);
    ASSERT_TRUE(wellFormed(file)) << "the unbroken file must pass";
    GetParam().breakIt(file);
    EXPECT_FALSE(wellFormed(file));
}

std::function<void(Bytes&)> set32(std::size_t at, std::uint32_t v) {
    return [at, v](Bytes& b) { bmp::putU32(b, at, v); };
}
std::function<void(Bytes&)> set16(std::size_t at, std::uint32_t v) {
    return [at, v](Bytes& b) { bmp::putU16(b, at, v); };
}
std::function<void(Bytes&)> cutTo(std::size_t size) {
    return [size](Bytes& b) { b.resize(size); };
}
std::function<void(Bytes&)> cutBy(std::size_t bytes) {
    return [bytes](Bytes& b) { b.resize(b.size() - bytes); };
}
// Moves the pixels by the given number of bytes, keeping the file whole.
std::function<void(Bytes&)> shiftPixels(std::int32_t by) {
    return [by](Bytes& b) {
        const std::uint32_t at = bmp::getU32(b, bmp::OFF_PIXEL_OFFSET);
        bmp::putU32(b, bmp::OFF_PIXEL_OFFSET, static_cast<std::uint32_t>(std::int64_t{at} + by));
        if (by > 0) {
            b.insert(b.begin() + at, static_cast<std::size_t>(by), 0);
        }
    };
}

const bmp::Layout RGB24 = kind(40, 24);
const bmp::Layout PAL8 = kind(40, 8);
const bmp::Layout PAL4 = kind(40, 4);
const bmp::Layout PAL1 = kind(40, 1);
const bmp::Layout CORE8 = kind(12, 8);
const bmp::Layout RGB32 = kind(40, 32);
const bmp::Layout RGB16 = kind(40, 16);
const bmp::Layout F565 = fields(40, 16, 0xF800, 0x07E0, 0x001F);
const bmp::Layout F8888 = fields(40, 32, 0xFF0000, 0xFF00, 0xFF);
const bmp::Layout V3_8888 = fields(56, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);

INSTANTIATE_TEST_SUITE_P(OneFieldEach, BrokenBmp,
                         ::
                             testing::Values(BrokenCase{"empty", RGB24, cutTo(0)},
                                             BrokenCase{"not_bm", RGB24,
                                                        [](Bytes& b) { b[1] = 'A'; }},
                                             BrokenCase{"file_header_cut", RGB24, cutTo(13)},
                                             BrokenCase{"info_size_cut", RGB24, cutTo(17)},
                                             BrokenCase{"info_header_cut", RGB24, cutTo(40)},
                                             BrokenCase{"v5_header_cut", kind(124, 24), cutTo(100)},
                                             BrokenCase{"padding_of_last_row_cut", RGB24, cutBy(1)},
                                             BrokenCase{"pixels_cut", RGB24, cutBy(30)},
                                             BrokenCase{"info_size_zero", RGB24,
                                                        set32(bmp::OFF_INFO_SIZE, 0)},
                                             BrokenCase{"info_size_os2", RGB24,
                                                        set32(bmp::OFF_INFO_SIZE, 64)},
                                             BrokenCase{"info_size_41", RGB24,
                                                        set32(bmp::OFF_INFO_SIZE, 41)},
                                             BrokenCase{"info_size_huge", RGB24,
                                                        set32(bmp::OFF_INFO_SIZE, 0xFFFFFFF0u)},
                                             BrokenCase{"width_zero", RGB24,
                                                        set32(bmp::OFF_WIDTH, 0)},
                                             BrokenCase{"width_negative", RGB24,
                                                        set32(bmp::OFF_WIDTH, 0xFFFFFFF9u)},
                                             BrokenCase{"width_int_min", RGB24,
                                                        set32(bmp::OFF_WIDTH, 0x80000000u)},
                                             BrokenCase{"width_over_limit", RGB24,
                                                        set32(bmp::OFF_WIDTH, MAX_BMP_SIDE + 1)},
                                             BrokenCase{"width_huge", RGB24,
                                                        set32(bmp::OFF_WIDTH, 0x7FFFFFFFu)},
                                             BrokenCase{"height_zero", RGB24,
                                                        set32(bmp::OFF_HEIGHT, 0)},
                                             BrokenCase{"height_int_min", RGB24,
                                                        set32(bmp::OFF_HEIGHT, 0x80000000u)},
                                             BrokenCase{"height_over_limit", RGB24,
                                                        set32(bmp::OFF_HEIGHT, MAX_BMP_SIDE + 1)},
                                             BrokenCase{"height_huge", RGB24,
                                                        set32(bmp::OFF_HEIGHT, 500000000u)},
                                             BrokenCase{"height_huge_top_down", RGB24,
                                                        set32(bmp::OFF_HEIGHT, 0xE2329B00u)},
                                             BrokenCase{"core_width_zero", CORE8, set16(18, 0)},
                                             BrokenCase{"core_height_huge", CORE8,
                                                        set16(20, 0xFFFF)},
                                             BrokenCase{"planes_zero", RGB24,
                                                        set16(bmp::OFF_PLANES, 0)},
                                             BrokenCase{"planes_two", RGB24,
                                                        set16(bmp::OFF_PLANES, 2)},
                                             BrokenCase{"bits_zero", RGB24,
                                                        set16(bmp::OFF_BITS, 0)},
                                             BrokenCase{"bits_two", PAL1, set16(bmp::OFF_BITS, 2)},
                                             BrokenCase{"bits_seven", RGB24,
                                                        set16(bmp::OFF_BITS, 7)},
                                             BrokenCase{"bits_64", RGB24, set16(bmp::OFF_BITS, 64)},
                                             BrokenCase{
                                                 "colours_past_8_bit_palette", PAL8,
                                                 set32(bmp::OFF_COLOURS_USED, 257)},
                                             BrokenCase{
                                                 "colours_past_4_bit_palette", PAL4,
                                                 set32(bmp::OFF_COLOURS_USED, 17)},
                                             BrokenCase{
                                                 "colours_past_1_bit_palette", PAL1,
                                                 set32(bmp::OFF_COLOURS_USED, 3)},
                                             BrokenCase{"colours_all_ones", PAL8,
                                                        set32(bmp::OFF_COLOURS_USED, 0xFFFFFFFFu)},
                                             BrokenCase{"palette_longer_than_file", PAL8,
                                                        set32(bmp::OFF_PIXEL_OFFSET, 54 + 16)},
                                             BrokenCase{"rle8", PAL8,
                                                        set32(bmp::OFF_COMPRESSION, bmp::BI_RLE8)},
                                             BrokenCase{"rle4", PAL4,
                                                        set32(bmp::OFF_COMPRESSION, bmp::BI_RLE4)},
                                             BrokenCase{"rle8_on_24_bits", RGB24,
                                                        set32(bmp::OFF_COMPRESSION, bmp::BI_RLE8)},
                                             BrokenCase{"compression_jpeg", RGB24,
                                                        set32(bmp::OFF_COMPRESSION, 4)},
                                             BrokenCase{"compression_unknown_on_8_bits", PAL8,
                                                        set32(bmp::OFF_COMPRESSION, 7)},
                                             BrokenCase{"compression_unknown_on_32_bits", RGB32,
                                                        set32(bmp::OFF_COMPRESSION, 7)},
                                             BrokenCase{
                                                 "bitfields_on_24_bits", RGB24,
                                                 set32(bmp::OFF_COMPRESSION, bmp::BI_BITFIELDS)},
                                             BrokenCase{"bitfields_on_8_bits", PAL8,
                                                        set32(
                                                            bmp::OFF_COMPRESSION, bmp::
                                                                                      BI_BITFIELDS)},
                                             BrokenCase{"masks_zero", F565,
                                                        set32(bmp::OFF_MASKS, 0)},
                                             BrokenCase{
                                                 "red_mask_wider_than_8_bits", F8888, set32(bmp::OFF_MASKS, 0xFFFF0000u)},
                                             BrokenCase{"green_mask_overlaps_red", F8888,
                                                        set32(bmp::OFF_MASKS + 4, 0xFF0000)},
                                             BrokenCase{"blue_mask_past_16_bits", F565,
                                                        set32(bmp::OFF_MASKS + 8, 0x1F0000)},
                                             BrokenCase{"masks_of_32_bits_on_16", F565,
                                                        [](Bytes& b) {
                                                            bmp::putU32(b, bmp::OFF_MASKS,
                                                                        0xFF0000);
                                                            bmp::putU32(b, bmp::OFF_MASKS + 4,
                                                                        0xFF00);
                                                            bmp::putU32(b, bmp::OFF_MASKS + 8,
                                                                        0xFF);
                                                        }},
                                             BrokenCase{"alpha_mask_over_red", V3_8888,
                                                        set32(bmp::OFF_MASKS + 12, 0xFF0000)},
                                             BrokenCase{"masks_overlap_pixels", F565,
                                                        shiftPixels(-12)},
                                             BrokenCase{"rgb32_gap_before_pixels", RGB32,
                                                        shiftPixels(12)},
                                             BrokenCase{"rgb16_gap_before_pixels", RGB16,
                                                        shiftPixels(4)},
                                             BrokenCase{"pixel_offset_in_header", RGB24,
                                                        set32(bmp::OFF_PIXEL_OFFSET, 20)},
                                             BrokenCase{"pixel_offset_zero", RGB24,
                                                        set32(bmp::OFF_PIXEL_OFFSET, 0)},
                                             BrokenCase{"pixel_offset_past_end", RGB24,
                                                        set32(bmp::OFF_PIXEL_OFFSET, 100000)},
                                             BrokenCase{"pixel_offset_huge", RGB24,
                                                        set32(bmp::OFF_PIXEL_OFFSET, 0xFFFFFFF0u)},
                                             BrokenCase{"pixels_shifted_out_of_file", RGB24,
                                                        [](Bytes& b) {
                                                            bmp::putU32(b, bmp::OFF_PIXEL_OFFSET,
                                                                        bmp::getU32(b, 10) + 1);
                                                        }}),
                         [](const ::testing::TestParamInfo<BrokenCase>& param) {
                             return std::string(param.param.name);
                         });

// The loader hands SDL such files with a 40-byte header, palette and pixels moved up.
TEST(BmpHeaderIsWellFormed, TakesAPaletteAfterAHeaderLongerThan40Bytes) {
    for (const std::uint32_t infoSize : {52u, 56u, 108u, 124u}) {
        for (const int bits : {1, 4, 8}) {
            EXPECT_TRUE(
                wellFormed(bmp::fileBytes(kind(infoSize, static_cast<std::uint16_t>(bits)))))
                << infoSize << "-byte header, " << bits << " bits";
        }
    }
}

TEST(BmpHeaderIsWellFormed, RefusesAHeaderShorterThanItsInfoSize) {
    const Bytes file = bmp::fileBytes(kind(124, 24));
    EXPECT_TRUE(bmpHeaderIsWellFormed(file.data(), 138, static_cast<long>(file.size())));
    EXPECT_FALSE(bmpHeaderIsWellFormed(file.data(), 137, static_cast<long>(file.size())));
}

TEST(BmpHeaderIsWellFormed, RefusesAnUnknownFileSize) {
    const Bytes file = bmp::fileBytes(RGB24);
    EXPECT_FALSE(bmpHeaderIsWellFormed(file.data(), 54, -1));
}

// The loader itself: a refused file never reaches SDL, a well-formed one keeps its format.
class LoadCheckedBmp : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
        path = makeTempFile("quarvix-bmp");
        ASSERT_NE(path, "");
    }
    void TearDown() override {
        std::remove(path.c_str());
        SDL_Quit();
    }
    void write(const Bytes& b) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(b.data(), 1, b.size(), f), b.size());
        std::fclose(f);
    }
    std::string path;
};

TEST_F(LoadCheckedBmp, GivesNullForAMissingFile) {
    EXPECT_EQ(loadCheckedBmp("/nonexistent/quarvix/none.bmp"), nullptr);
}

TEST_F(LoadCheckedBmp, GivesNullForARefusedHeaderThatSdlWouldTake) {
    // Classic SDL loads this one with a height of -2^31.
    Bytes b = bmp::fileBytes(RGB24);
    bmp::putU32(b, bmp::OFF_HEIGHT, 0x80000000u);
    write(b);
    EXPECT_EQ(loadCheckedBmp(path.c_str()), nullptr);
}

TEST_F(LoadCheckedBmp, ReadsAWellFormedFileInItsOwnFormat) {
    write(bmp::fileBytes(kind(40, 8, -5)));
    SDL_Surface* s = loadCheckedBmp(path.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 7);
    EXPECT_EQ(s->h, 5);
    EXPECT_EQ(s->format->BitsPerPixel, 8);
    SDL_FreeSurface(s);
}

// Classic SDL would take the colours of a long header from the header itself; the
// picture must come out as its 40-byte twin does, also with a gap before its pixels.
TEST_F(LoadCheckedBmp, ReadsThePaletteAfterALongHeader) {
    for (const std::uint32_t infoSize : {52u, 56u, 108u, 124u}) {
        for (const int bits : {1, 4, 8}) {
            for (const bool gap : {false, true}) {
                bmp::Layout l = kind(infoSize, static_cast<std::uint16_t>(bits));
                l.coloursUsed = bits == 8 ? 20 : 0;
                Bytes file = bmp::fileBytes(l);
                if (gap) {
                    const std::uint32_t offset = bmp::getU32(file, bmp::OFF_PIXEL_OFFSET);
                    file.insert(file.begin() + offset, 6, 0xEE);
                    bmp::putU32(file, 2, static_cast<std::uint32_t>(file.size()));
                    bmp::putU32(file, bmp::OFF_PIXEL_OFFSET, offset + 6);
                }
                write(file);
                SDL_Surface* got = loadCheckedBmp(path.c_str());
                l.infoSize = 40;
                write(bmp::fileBytes(l));
                SDL_Surface* want = loadCheckedBmp(path.c_str());
                ASSERT_NE(got, nullptr) << infoSize << "-byte header, " << bits << " bits";
                ASSERT_NE(want, nullptr);
                ASSERT_EQ(got->format->BitsPerPixel, 8);
                for (int y = 0; y < l.height; ++y) {
                    for (int x = 0; x < l.width; ++x) {
                        const auto colour = [x, y](const SDL_Surface* s) {
                            const Uint8 i = static_cast<const Uint8*>(s->pixels)[y * s->pitch + x];
                            const SDL_Color c = s->format->palette->colors[i];
                            return c.r << 16 | c.g << 8 | c.b;
                        };
                        EXPECT_EQ(colour(got), colour(want))
                            << infoSize << "-byte header, " << bits << " bits, gap " << gap
                            << ", at " << x << "," << y;
                    }
                }
                SDL_FreeSurface(got);
                SDL_FreeSurface(want);
            }
        }
    }
}

}  // namespace
