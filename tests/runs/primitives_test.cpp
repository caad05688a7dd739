// The codec's building blocks against their standards' own test values, and the
// range coder both ways on skewed and on even bits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runs/base64url.h"
#include "runs/control_packing.h"
#include "runs/crc32.h"
#include "runs/frame_hash.h"
#include "runs/range_coder.h"
#include "runs/run_record.h"
#include "tests/support/split_mix.h"

namespace primitives {
namespace {

struct Base64Case {
    const char* bytes;
    const char* text;
};

// RFC 4648's test vectors, without their padding.
constexpr Base64Case RFC_VECTORS[] = {
    {"", ""},           {"f", "Zg"},          {"fo", "Zm8"},         {"foo", "Zm9v"},
    {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"}, {"foobar", "Zm9vYmFy"}};

TEST(Base64url, WritesAndReadsTheStandardsVectors) {
    for (const Base64Case& c : RFC_VECTORS) {
        const std::string bytes = c.bytes;
        char text[16];
        const std::size_t length = toBase64url(reinterpret_cast<const Uint8*>(bytes.data()),
                                               bytes.size(), text, sizeof text);
        EXPECT_EQ(std::string(text, length), c.text);
        Uint8 back[16];
        std::size_t size = 99;
        ASSERT_TRUE(fromBase64url(c.text, std::string(c.text).size(), back, sizeof back, &size));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(back), size), bytes);
    }
}

TEST(Base64url, RefusesWhatNoEncodingWrites) {
    Uint8 out[16];
    std::size_t size = 0;
    const char* refused[] = {"Zg=",             // padding is not in the alphabet
                             "Zm9v+", "Zm9v/",  // base64's own two characters
                             "Zm9vY",           // one character over a whole number of bytes
                             "Zh"};             // the last character's unused bits are set
    for (const char* text : refused) {
        EXPECT_FALSE(fromBase64url(text, std::string(text).size(), out, sizeof out, &size)) << text;
    }
    EXPECT_FALSE(fromBase64url("Zm9vYmFy", 8, out, 5, &size)) << "more bytes than room";
}

TEST(Base64url, UsesTheUrlAlphabetForEverySixBits) {
    std::vector<Uint8> all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<Uint8>(i));
    }
    std::vector<char> text(base64urlLength(all.size()) + 1);
    ASSERT_EQ(toBase64url(all.data(), all.size(), text.data(), text.size()), text.size() - 1);
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const char c = text[i];
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << c;
    }
    std::vector<Uint8> back(all.size());
    std::size_t size = 0;
    ASSERT_TRUE(fromBase64url(text.data(), text.size() - 1, back.data(), back.size(), &size));
    EXPECT_EQ(back, all);
}

TEST(Crc32, GivesTheCheckValueOfItsStandard) {
    const std::string digits = "123456789";
    EXPECT_EQ(crc32(reinterpret_cast<const Uint8*>(digits.data()), digits.size()), 0xCBF43926u);
    EXPECT_EQ(crc32(nullptr, 0), 0u);
}

// Bits with a given chance of a 1 in a thousand, through one context, and back.
void roundTrip(std::uint32_t onesPerThousand, std::size_t count) {
    SplitMix random{onesPerThousand + 1};
    std::vector<int> bits(count);
    for (int& bit : bits) {
        bit = random.below(1000) < onesPerThousand ? 1 : 0;
    }
    std::vector<Uint8> packed(count / 8 + 64);
    BitModel model;
    RangeEncoder encoder(packed.data(), packed.size());
    for (int bit : bits) {
        encoder.encode(model, bit);
    }
    const std::size_t size = encoder.finish();
    ASSERT_GT(size, 0u);
    BitModel again;
    RangeDecoder decoder(packed.data(), size);
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_EQ(decoder.decode(again), bits[i]) << "bit " << i << " of " << onesPerThousand;
    }
    EXPECT_EQ(decoder.consumed(), size);
}

TEST(RangeCoder, DecodesWhatItEncodedAtEverySkew) {
    for (std::uint32_t ones : {0u, 1u, 50u, 500u, 950u, 1000u}) {
        roundTrip(ones, 20000);
    }
}

TEST(ControlPacking, UnpacksEveryControlCombinationInEveryOrder) {
    SplitMix random{5};
    std::vector<Uint8> controls(RUN_MAX_PASSES);
    for (Uint8& c : controls) {
        c = static_cast<Uint8>(random.below(RUN_CONTROLS + 1));
    }
    std::vector<Uint8> packed(RUN_MAX_PASSES);
    const std::size_t size =
        packControls(controls.data(), RUN_MAX_PASSES, packed.data(), packed.size());
    ASSERT_GT(size, 0u);
    std::vector<Uint8> back(RUN_MAX_PASSES);
    ASSERT_TRUE(unpackControls(packed.data(), size, RUN_MAX_PASSES, back.data()));
    EXPECT_EQ(back, controls);
    // A packing is the whole of its bytes: one short, or one over, is not it.
    EXPECT_FALSE(unpackControls(packed.data(), size - 1, RUN_MAX_PASSES, back.data()));
    EXPECT_FALSE(unpackControls(packed.data(), size + 1, RUN_MAX_PASSES, back.data()));
}

TEST(ControlPacking, SaysWhenItDoesNotFit) {
    std::vector<Uint8> controls(1000, RUN_FIRE);
    Uint8 tiny[2];
    EXPECT_EQ(packControls(controls.data(), 1000, tiny, sizeof tiny), 0u);
}

// An 8-bit surface over the tests' own pixels, rows of width bytes set pitch apart.
SDL_Surface* surfaceOver(std::vector<Uint8>& pixels, int width, int height, int pitch) {
    return SDL_CreateRGBSurfaceFrom(pixels.data(), width, height, 8, pitch, 0, 0, 0, 0);
}

TEST(FrameHash, SeesThePixelsAndNotTheRowsPadding) {
    constexpr int W = 5;
    constexpr int H = 3;
    std::vector<Uint8> tight(W * H);
    for (std::size_t i = 0; i < tight.size(); ++i) {
        tight[i] = static_cast<Uint8>(i * 7);
    }
    // The same pixels in rows padded to 8 bytes, the padding filled with noise.
    std::vector<Uint8> padded(8 * H, 0xEE);
    for (int y = 0; y < H; ++y) {
        std::copy(tight.begin() + y * W, tight.begin() + (y + 1) * W, padded.begin() + y * 8);
    }
    SDL_Surface* a = surfaceOver(tight, W, H, W);
    SDL_Surface* b = surfaceOver(padded, W, H, 8);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const Uint64 hash = frameHash(a);
    EXPECT_EQ(frameHash(b), hash) << "the padding counted";
    padded[6] ^= 0xFF;  // padding only
    EXPECT_EQ(frameHash(b), hash);
    padded[8 * (H - 1) + W - 1] ^= 1;  // the last pixel
    EXPECT_NE(frameHash(b), hash);
    // Two pixels swapped are another frame.
    std::swap(tight[0], tight[1]);
    EXPECT_NE(frameHash(a), hash);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);

    char text[17];
    formatFrameHash(0x0123456789abcdefULL, text);
    EXPECT_STREQ(text, "0123456789abcdef");
}

}  // namespace
}  // namespace primitives
