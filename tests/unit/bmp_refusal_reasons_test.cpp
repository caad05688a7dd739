// What a player is told about a refused picture: the reason names the fault in plain
// words and says what to do, and the loader prints it after the file's path.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/checked_bmp.h"
#include "tests/support/bmp_bytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes picture(std::uint16_t bits, std::uint32_t compression = bmp::BI_RGB) {
    bmp::Layout l;
    l.bitsPerPixel = bits;
    l.compression = compression;
    return bmp::fileBytes(l);
}

using bmp::with16;
using bmp::with32;

struct ReasonCase {
    const char* name;
    Bytes file;
    const char* reason;
};

void PrintTo(const ReasonCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusalReason : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(RefusalReason, SaysWhatIsWrongAndWhatToDo) {
    const ReasonCase& c = GetParam();
    std::string why;
    EXPECT_EQ(loadCheckedBmpFromMemory(c.file.data(), c.file.size(), &why), nullptr);
    EXPECT_EQ(why, c.reason);
}

const std::string NOTE = "a note, not a picture";

INSTANTIATE_TEST_SUITE_P(
    Refused, RefusalReason,
    ::testing::Values(
        ReasonCase{"empty", {}, "not a BMP picture; save it as BMP"},
        ReasonCase{"text", Bytes(NOTE.begin(), NOTE.end()), "not a BMP picture; save it as BMP"},
        ReasonCase{"rle8", picture(8, bmp::BI_RLE8),
                   "run-length compressed BMP; save it uncompressed"},
        ReasonCase{"rle4", picture(4, bmp::BI_RLE4),
                   "run-length compressed BMP; save it uncompressed"},
        ReasonCase{"jpeg", with32(picture(24), bmp::OFF_COMPRESSION, 4),
                   "BMP holding a JPEG picture; save it uncompressed"},
        ReasonCase{"wide", with32(picture(24), bmp::OFF_WIDTH, 20000),
                   "20000 pixels wide, more than 4096"},
        ReasonCase{"high_top_down",
                   with32(picture(24), bmp::OFF_HEIGHT, static_cast<std::uint32_t>(-5000)),
                   "5000 pixels high, more than 4096"},
        ReasonCase{"two_bits", with16(picture(24), bmp::OFF_BITS, 2),
                   "2 bits per pixel, which the game can't read; save it with 8 or 24"},
        ReasonCase{"odd_masks",
                   [] {
                       bmp::Layout l;
                       l.bitsPerPixel = 32;
                       l.compression = bmp::BI_BITFIELDS;
                       l.masks[0] = 0x3FF00000;
                       l.masks[1] = 0x000FFC00;
                       l.masks[2] = 0x000003FF;
                       return bmp::fileBytes(l);
                   }(),
                   "32-bit pixels with an unusual colour layout; save it with 24 bits"},
        ReasonCase{"unknown_header", with32(picture(24), bmp::OFF_INFO_SIZE, 64),
                   "BMP header of an unknown kind (64 bytes); save it again as a plain BMP"},
        // Cut inside the info header: nothing past the cut may be read.
        ReasonCase{"cut_in_header",
                   [] {
                       Bytes b = picture(24);
                       b.resize(30);
                       return b;
                   }(),
                   "cut short inside its header; save it again"},
        ReasonCase{"cut_short",
                   [] {
                       Bytes b = picture(24);  // 8 x 6 pixels: rows of 24 bytes
                       b.resize(b.size() - 1);
                       return b;
                   }(),
                   "cut short: 197 bytes, its pixels end at 198; save it again"}),
    [](const ::testing::TestParamInfo<ReasonCase>& param) {
        return std::string(param.param.name);
    });

// The line a player sees: the path, then the reason, on standard error.
TEST(RefusalReason, LoaderPrintsThePathAndTheReasonOnOneLine) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    const std::string path = ::testing::TempDir() + "quarvix-rle.bmp";
    const Bytes rle = picture(8, bmp::BI_RLE8);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(rle.data(), 1, rle.size(), f), rle.size());
    std::fclose(f);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(loadCheckedBmp(path.c_str()), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              path + ": run-length compressed BMP; save it uncompressed\n");
    std::remove(path.c_str());

    const std::string missing = ::testing::TempDir() + "quarvix-none/ship.bmp";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(loadCheckedBmp(missing.c_str()), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              missing + ": missing; put a BMP picture of that name there\n");
    SDL_Quit();
}

}  // namespace
