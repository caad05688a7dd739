// The BMP header check and the checked loader: every refused file of the shared table
// (tests/hostile/hostile_cases.cpp), each a good header broken in one field in a way
// either SDL library misreads, fails with its reason; the largest allowed picture
// passes. (The table's good kinds are checked in hostile_table_test.cpp.)
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "shell/picture_check/checked_bmp.h"
#include "tests/hostile/hostile_cases.h"
#include "tests/support/bmp_bytes.h"
#include "tests/support/bmp_file_test.h"
#include "tests/support/test_display.h"

// Failures name the row rather than dump its bytes (beside the type, for lookup).
void PrintTo(const RefusedFile& f, std::ostream* out) {
    *out << f.name;
}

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

// The largest picture allowed, a square of MAX_BMP_SIDE; every other ordinary kind
// is a row of the shared table, checked in hostile_table_test.cpp.
TEST(BmpHeaderIsWellFormed, TakesTheLargestAllowedSides) {
    bmp::Layout l = kind(40, 8, -MAX_BMP_SIDE);
    l.width = MAX_BMP_SIDE;
    EXPECT_TRUE(wellFormed(bmp::fileBytes(l)));
}

const bmp::Layout RGB24 = kind(40, 24);

// Every refused file of the shared table: its unbroken file passes the check, it does
// not, and the loader refuses it before SDL with the row's reason. A file whose
// header is well-formed but whose pixels SDL can't read is refused by SDL itself.
class RefusedBmp : public ::testing::TestWithParam<RefusedFile> {
  protected:
    void SetUp() override { openTestDisplay(); }
    void TearDown() override { closeTestDisplay(); }
};

bool refusedBySdl(const RefusedFile& f) {
    return f.reason.rfind("SDL can't read it", 0) == 0;
}

TEST_P(RefusedBmp, IsRefusedWithItsReason) {
    const RefusedFile& f = GetParam();
    ASSERT_TRUE(wellFormed(f.unbroken)) << "the unbroken file must pass";
    EXPECT_EQ(wellFormed(f.bytes), refusedBySdl(f));
    std::string why;
    SDL_Surface* picture = loadCheckedBmpFromMemory(f.bytes.data(), f.bytes.size(), &why);
    EXPECT_EQ(picture, nullptr);
    SDL_FreeSurface(picture);
    EXPECT_EQ(why, f.reason);
}

INSTANTIATE_TEST_SUITE_P(OneFaultEach, RefusedBmp, ::testing::ValuesIn(refusedFiles()),
                         [](const ::testing::TestParamInfo<RefusedFile>& param) {
                             return param.param.name;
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
class LoadCheckedBmp : public BmpFileTest {};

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
