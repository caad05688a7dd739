// The good, broken and mutated picture files of the hostile-file tests.
#include "tests/hostile/hostile_cases.h"

#include <cstdio>
#include <functional>

#include "tests/support/bmp_bytes.h"
#include "tests/support/split_mix.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a small uncompressed picture's layout by default, and infoSize chooses the header kind by
// its byte count, from 12 up to 124. A negative height means the rows are stored top down, as in
// the rows that pass -6. The size 9 x 6 is what the byte counts in refusedFiles rest on, so
// changing either number here changes the expected messages there.
bmp::Layout layout(std::uint32_t infoSize, std::uint16_t bits, std::int32_t height = 6,
                   std::uint32_t compression = bmp::BI_RGB) {
    bmp::Layout l;
    l.infoSize = infoSize;
    l.bitsPerPixel = bits;
    l.height = height;
    // For example, a 24-bit row is 27 bytes of colour and is padded to 28, and an 8-bit row is 9
    // bytes padded to 12.
    l.width = 9;  // odd: every kind of row gets padding
    l.compression = compression;
    return l;
}

// Masks go in the order red, green, blue, alpha, and an alpha of 0 means that no bits are named as
// alpha. The rows with 40-byte or 52-byte headers leave it at 0; those with longer headers may
// pass one.
bmp::Layout fieldsLayout(std::uint32_t infoSize, std::uint16_t bits, std::uint32_t r,
                         std::uint32_t g, std::uint32_t b, std::uint32_t a = 0) {
    // The height has to be spelled out to reach the compression argument after it. Callers that
    // want a top-down picture overwrite it in the returned layout.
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

Bytes good24() {
    return bmp::fileBytes(layout(40, 24));
}

// A 32-bit picture with an alpha mask whose every pixel is half transparent:
// sdl12-compat reads the alpha, classic SDL doesn't; the game must draw it opaque.
Bytes halfAlpha() {
    // The alpha mask 0xFF000000 is the highest byte of each pixel, which a little-endian file
    // stores as the pixel's fourth byte.
    bmp::Layout l = fieldsLayout(124, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    Bytes b = bmp::fileBytes(l);
    // Starts at the fourth byte of the first pixel and goes on pixel by pixel. A row is 9 x 4 = 36
    // bytes and so has no padding, which is why a plain step of 4 stays on the alpha bytes from
    // one row to the next, right to the end of the file.
    for (std::size_t i = bmp::getU32(b, bmp::OFF_PIXEL_OFFSET) + 3; i < b.size(); i += 4) {
        b[i] = 0x80;
    }
    return b;
}

}  // namespace

// These pictures are also the bases of mutatedFiles, which picks them by index. Adding, removing
// or reordering a row therefore changes what a given seed produces. Each name becomes a file name,
// so two rows must not share one.
std::vector<PictureFile> goodKinds() {
    return {
        {"bits1", bmp::fileBytes(layout(40, 1))},
        {"bits4", bmp::fileBytes(layout(40, 4))},
        {"bits8", bmp::fileBytes(layout(40, 8))},
        {"bits8_few_colours",
         [] {
             bmp::Layout l = layout(40, 8);
             // Sixteen colours where 8-bit pixels could index 256: the count in the header, not
             // the pixel depth, gives the palette's length.
             l.coloursUsed = 16;
             return bmp::fileBytes(l);
         }()},
        {"bits4_palette_counted",
         [] {
             bmp::Layout l = layout(40, 4);
             // Sixteen is exactly the limit for 4-bit pixels, so a count that is given outright
             // and just fits must be accepted. refusedFiles has the other side of this limit, with
             // 17.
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
        {"bits32_bgr_fields", bitfields(40, 32, 0x0000FF, 0x00FF00, 0xFF0000)},
        {"bits32_fields_top_down",
         [] {
             bmp::Layout l = fieldsLayout(40, 32, 0xFF0000, 0x00FF00, 0x0000FF);
             // Set afterwards because fieldsLayout always gives a height of 6. This joins separate
             // colour masks with rows stored top down.
             l.height = -6;
             return bmp::fileBytes(l);
         }()},
        {"core8", bmp::fileBytes(layout(12, 8))},
        {"core24", bmp::fileBytes(layout(12, 24))},
        {"core1", bmp::fileBytes(layout(12, 1))},
        {"core4", bmp::fileBytes(layout(12, 4))},
        {"v2_bits16_fields", bitfields(52, 16, 0xF800, 0x07E0, 0x001F)},
        // Paletted with a long header: the loader hands SDL a 40-byte header instead.
        {"v3_bits1", bmp::fileBytes(layout(56, 1))},
        {"v4_bits8", bmp::fileBytes(layout(108, 8))},
        {"v5_bits4", bmp::fileBytes(layout(124, 4))},
        {"v5_bits8_few_colours",
         [] {
             bmp::Layout l = layout(124, 8);
             // A short palette behind a 124-byte header: the palette must be found after the long
             // header and its length taken from the count.
             l.coloursUsed = 16;
             return bmp::fileBytes(l);
         }()},
        {"v3_bits16_fields", bitfields(56, 16, 0x0F00, 0x00F0, 0x000F, 0xF000)},
        {"v3_bits32_fields", bitfields(56, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000)},
        {"v4_bits24", bmp::fileBytes(layout(108, 24))},
        {"v4_bits16_rgb", bmp::fileBytes(layout(108, 16))},
        {"v4_bits32_fields", bitfields(108, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000)},
        {"v4_rgba8888", bitfields(108, 32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF)},
        {"v5_bits24", bmp::fileBytes(layout(124, 24))},
        {"v5_bits24_top_down", bmp::fileBytes(layout(124, 24, -6))},
        {"v5_bits32_rgb", bmp::fileBytes(layout(124, 32))},
        {"v5_bits16_fields", bitfields(124, 16, 0xF800, 0x07E0, 0x001F)},
        {"v5_xrgb8888_no_alpha", bitfields(124, 32, 0xFF0000, 0x00FF00, 0x0000FF)},
        {"v5_bits32_half_alpha", halfAlpha()},
        {"v5_bits32_fields_top_down",
         [] {
             bmp::Layout l = fieldsLayout(124, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
             // Top-down rows together with an alpha mask and the longest header used here.
             l.height = -6;
             return bmp::fileBytes(l);
         }()},
    };
}

namespace {

// How a row breaks its unbroken file.
using Break = std::function<void(Bytes&)>;

// The offset and value are captured by copy, because these parameters are gone by the time refused
// calls the returned function. The file's length stays as it was, and the offset must leave four
// bytes inside the file, as nothing here checks it.
Break set32(std::size_t at, std::uint32_t v) {
    return [at, v](Bytes& b) { bmp::putU32(b, at, v); };
}
// For two-byte fields: planes, bits per pixel, and the width and height of a 12-byte header. The
// neighbouring field must stay intact so that the file has just one fault.
Break set16(std::size_t at, std::uint32_t v) {
    return [at, v](Bytes& b) { bmp::putU16(b, at, v); };
}
// Sets an absolute length, so the header fields still describe the whole picture. A size above the
// present one would add zero bytes instead of cutting.
Break cutTo(std::size_t size) {
    return [size](Bytes& b) { b.resize(size); };
}
// Cuts relative to the end, so a row needn't know the file's length. The count must not exceed
// that length, or the unsigned subtraction wraps round to a huge size.
Break cutBy(std::size_t bytes) {
    return [bytes](Bytes& b) { b.resize(b.size() - bytes); };
}
// Moves the pixels by the given number of bytes, keeping the file whole; a gap
// opened before them holds the given byte.
Break shiftPixels(std::int32_t by, std::uint8_t gap = 0) {
    return [by, gap](Bytes& b) {
        const std::uint32_t at = bmp::getU32(b, bmp::OFF_PIXEL_OFFSET);
        // The sum is made in 64 signed bits because the shift may be negative while the offset is
        // unsigned. With -12, a 16-bit picture with masks goes from 14 + 40 + 12 = 66 to 54, which
        // puts its pixels on top of the masks.
        bmp::putU32(b, bmp::OFF_PIXEL_OFFSET, static_cast<std::uint32_t>(std::int64_t{at} + by));
        // Only a forward shift adds bytes. A backward one changes the offset alone, and the pixels
        // then overlap what stands before them.
        if (by > 0) {
            // Inserted at the old offset, so the old pixels land exactly at the new one and the
            // file still reaches their end. Without this the file would be refused as cut short,
            // not for the gap.
            b.insert(b.begin() + at, static_cast<std::size_t>(by), gap);
            // Bytes 2 to 5 of a BMP hold the file's size, which must follow the insertion so that
            // the gap remains the only fault.
            bmp::putU32(b, 2, static_cast<std::uint32_t>(b.size()));
        }
    };
}
// Replaces the three colour masks and leaves the fourth, alpha, alone. The row that breaks alpha
// writes at OFF_MASKS + 12 itself.
Break masks(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return [r, g, b](Bytes& f) {
        bmp::putU32(f, bmp::OFF_MASKS, r);
        bmp::putU32(f, bmp::OFF_MASKS + 4, g);
        bmp::putU32(f, bmp::OFF_MASKS + 8, b);
    };
}
// The same picture, written anew in another layout.
Break encodedAs(const bmp::Layout& l) {
    // Throws away the base's bytes altogether, so the base given in such a row matters only for
    // the unbroken copy that refused keeps.
    return [l](Bytes& b) { b = bmp::fileBytes(l); };
}
Break replaceBy(const std::string& text) {
    // The file takes the text's length too, so nothing of the picture is left behind it.
    return [text](Bytes& b) { b.assign(text.begin(), text.end()); };
}

// Makes one row: a well-formed picture from the base layout, then a single break applied to it.
// The reason is the loader's whole message after the fault, including any numbers, so it must be
// worked out for the broken bytes.
RefusedFile refused(const char* name, const bmp::Layout& base, const Break& breakIt,
                    const char* reason) {
    // The picture is encoded twice so that the last member stays an unbroken copy. The break below
    // touches only the first, and a test can tell the fault from a base that was already bad.
    RefusedFile f{name, bmp::fileBytes(base), reason, bmp::fileBytes(base)};
    breakIt(f.bytes);
    return f;
}

}  // namespace

// Each row's message also pins which fault is reported when several apply: run-length compression
// on 24-bit pixels is named as compression, and a picture too large both ways is named by its
// width.
std::vector<RefusedFile> refusedFiles() {
    // Its size is 14 + 40 bytes of headers and 6 rows of 28, which is 54 + 168 = 222. The
    // cut-short messages follow from that: an offset of 100000 ends at 100168, and 0xFFFFFFF0 ends
    // at 4294967448, which needs a sum wider than 32 bits.
    const bmp::Layout rgb24 = layout(40, 24);
    // Uncompressed 32-bit pixels start right after the header, at 54. The gap rows move them 12
    // bytes on, leaving just the room that three colour masks would take.
    const bmp::Layout rgb32 = layout(40, 32);
    const bmp::Layout rgb16 = layout(40, 16);
    // A full palette is 256 entries of 4 bytes, so it runs from 54 to 1078. The offset 54 + 16 =
    // 70 falls inside it.
    const bmp::Layout pal8 = layout(40, 8);
    const bmp::Layout pal4 = layout(40, 4);
    // One bit can index two colours, so the count of 3 is the first one refused.
    const bmp::Layout pal1 = layout(40, 1);
    // The 12-byte header keeps width and height in two bytes each, at 18 and 20, hence the set16
    // rows. 0xFFFF is read there as 65535, not as a negative height.
    const bmp::Layout core8 = layout(12, 8);
    // Its headers end at 14 + 124 = 138, so a cut to 100 bytes keeps the header's size field but
    // loses part of the header it promises.
    const bmp::Layout v5rgb24 = layout(124, 24);
    // Five, six and five bits fill the 16 exactly. A mask such as 0x1F0000 lies wholly above bit
    // 15, where a 16-bit pixel has nothing.
    const bmp::Layout f565 = fieldsLayout(40, 16, 0xF800, 0x07E0, 0x001F);
    const bmp::Layout f8888 = fieldsLayout(40, 32, 0xFF0000, 0x00FF00, 0x0000FF);
    // The 56-byte header has room for a fourth mask, which the alpha row needs so that it can lay
    // alpha over red.
    const bmp::Layout v3argb8888 = fieldsLayout(56, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000);
    const bmp::Layout palettePastColours = [] {
        bmp::Layout l = layout(40, 8);
        // Four colours are declared, so valid pixel values are 0 to 3. The row using this layout
        // writes 200 into the pixels.
        l.coloursUsed = 4;
        return l;
    }();
    return {
        refused("empty", rgb24, cutTo(0), "not a BMP picture; save it as BMP"),
        refused("not_bmp", rgb24, replaceBy("This is a note, not a picture.\n"),
                "not a BMP picture; save it as BMP"),
        refused(
            "not_bm", rgb24, [](Bytes& b) { b[1] = 'A'; }, "not a BMP picture; save it as BMP"),
        refused("file_header_cut", rgb24, cutTo(10), "cut short inside its header; save it again"),
        refused("info_size_cut", rgb24, cutTo(17), "cut short inside its header; save it again"),
        refused("info_header_cut", rgb24, cutTo(30), "cut short inside its header; save it again"),
        refused("v5_header_cut", v5rgb24, cutTo(100), "cut short inside its header; save it again"),
        refused("padding_of_last_row_cut", rgb24, cutBy(1),
                "cut short: 221 bytes, its pixels end at 222; save it again"),
        refused("pixels_cut", rgb24, cutBy(30),
                "cut short: 192 bytes, its pixels end at 222; save it again"),
        refused("info_size_zero", rgb24, set32(bmp::OFF_INFO_SIZE, 0),
                "BMP header of an unknown kind (0 bytes); save it again as a plain BMP"),
        refused("info_size_20", rgb24, set32(bmp::OFF_INFO_SIZE, 20),
                "BMP header of an unknown kind (20 bytes); save it again as a plain BMP"),
        refused("info_size_41", rgb24, set32(bmp::OFF_INFO_SIZE, 41),
                "BMP header of an unknown kind (41 bytes); save it again as a plain BMP"),
        refused("info_size_os2", rgb24, set32(bmp::OFF_INFO_SIZE, 64),
                "BMP header of an unknown kind (64 bytes); save it again as a plain BMP"),
        refused("info_size_huge", rgb24, set32(bmp::OFF_INFO_SIZE, 0xFFFFFFF0u),
                "BMP header of an unknown kind (4294967280 bytes); save it again as a plain BMP"),
        refused("width_zero", rgb24, set32(bmp::OFF_WIDTH, 0), "no pixels wide; save it again"),
        refused("width_negative", rgb24, set32(bmp::OFF_WIDTH, static_cast<std::uint32_t>(-9)),
                "no pixels wide; save it again"),
        refused("width_int_min", rgb24, set32(bmp::OFF_WIDTH, 0x80000000u),
                "no pixels wide; save it again"),
        refused("width_over_limit", rgb24, set32(bmp::OFF_WIDTH, 4097),
                "4097 pixels wide, more than 4096"),
        refused("width_wide", rgb24, set32(bmp::OFF_WIDTH, 20000),
                "20000 pixels wide, more than 4096"),
        refused("width_huge", rgb24, set32(bmp::OFF_WIDTH, 0x7FFFFFFFu),
                "2147483647 pixels wide, more than 4096"),
        refused("height_zero", rgb24, set32(bmp::OFF_HEIGHT, 0), "no pixels high; save it again"),
        refused("height_int_min", rgb24, set32(bmp::OFF_HEIGHT, 0x80000000u),
                "2147483648 pixels high, more than 4096"),
        refused("height_over_limit", rgb24, set32(bmp::OFF_HEIGHT, 4097),
                "4097 pixels high, more than 4096"),
        refused("height_huge", rgb24, set32(bmp::OFF_HEIGHT, 500000000u),
                "500000000 pixels high, more than 4096"),
        refused("height_huge_top_down", rgb24,
                set32(bmp::OFF_HEIGHT, static_cast<std::uint32_t>(-500000000)),
                "500000000 pixels high, more than 4096"),
        refused("height_high_top_down", rgb24,
                set32(bmp::OFF_HEIGHT, static_cast<std::uint32_t>(-5000)),
                "5000 pixels high, more than 4096"),
        refused(
            "both_huge", rgb24,
            [](Bytes& b) {
                // Multiplied in 32 bits, 65536 x 65536 wraps round to 0, so a check on the area
                // alone could take this for an empty picture. The expected message shows that each
                // side is held to its own limit, the width first.
                bmp::putU32(b, bmp::OFF_WIDTH, 65536);
                bmp::putU32(b, bmp::OFF_HEIGHT, 65536);
            },
            "65536 pixels wide, more than 4096"),
        refused("core_width_zero", core8, set16(18, 0), "no pixels wide; save it again"),
        refused("core_height_huge", core8, set16(20, 0xFFFF), "65535 pixels high, more than 4096"),
        refused("planes_zero", rgb24, set16(bmp::OFF_PLANES, 0),
                "damaged BMP header (colour planes other than 1); save it again"),
        refused("planes_two", rgb24, set16(bmp::OFF_PLANES, 2),
                "damaged BMP header (colour planes other than 1); save it again"),
        refused("bits_zero", rgb24, set16(bmp::OFF_BITS, 0),
                "0 bits per pixel, which the game can't read; save it with 8 or 24"),
        refused("bits_two", pal1, set16(bmp::OFF_BITS, 2),
                "2 bits per pixel, which the game can't read; save it with 8 or 24"),
        refused("bits_two_on_24", rgb24, set16(bmp::OFF_BITS, 2),
                "2 bits per pixel, which the game can't read; save it with 8 or 24"),
        refused("bits_seven", rgb24, set16(bmp::OFF_BITS, 7),
                "7 bits per pixel, which the game can't read; save it with 8 or 24"),
        refused("bits_64", rgb24, set16(bmp::OFF_BITS, 64),
                "64 bits per pixel, which the game can't read; save it with 8 or 24"),
        refused("colours_past_8_bit_palette", pal8, set32(bmp::OFF_COLOURS_USED, 257),
                "palette of 257 colours for 8-bit pixels; save it again"),
        refused("colours_past_4_bit_palette", pal4, set32(bmp::OFF_COLOURS_USED, 17),
                "palette of 17 colours for 4-bit pixels; save it again"),
        refused("colours_past_1_bit_palette", pal1, set32(bmp::OFF_COLOURS_USED, 3),
                "palette of 3 colours for 1-bit pixels; save it again"),
        refused("colours_all_ones", pal8, set32(bmp::OFF_COLOURS_USED, 0xFFFFFFFFu),
                "palette of 4294967295 colours for 8-bit pixels; save it again"),
        // The header is well-formed; the pixels use palette entries past its count.
        refused(
            "pixels_past_colours", palettePastColours,
            [](Bytes& b) {
                // Begins at the pixels so that header and palette stay valid; the fault shows only
                // once the pixels are decoded, which is why the message quotes SDL. Row padding is
                // overwritten as well.
                for (std::size_t i = bmp::getU32(b, bmp::OFF_PIXEL_OFFSET); i < b.size(); ++i) {
                    b[i] = 200;
                }
            },
            "SDL can't read it (A BMP image contains a pixel with a color out of the palette); "
            "save it again as a plain BMP"),
        refused("pixel_offset_in_palette", pal8, set32(bmp::OFF_PIXEL_OFFSET, 54 + 16),
                "pixels overlapping its header or palette; save it again"),
        // Whole run-length files, as a paint program saves them: classic SDL reads them.
        refused("rle8", pal8, encodedAs(layout(40, 8, 6, bmp::BI_RLE8)),
                "run-length compressed BMP; save it uncompressed"),
        refused("rle4", pal4, encodedAs(layout(40, 4, 6, bmp::BI_RLE4)),
                "run-length compressed BMP; save it uncompressed"),
        refused("rle8_on_24_bits", rgb24, set32(bmp::OFF_COMPRESSION, bmp::BI_RLE8),
                "run-length compressed BMP; save it uncompressed"),
        refused("compression_jpeg", rgb24, set32(bmp::OFF_COMPRESSION, 4),
                "BMP holding a JPEG picture; save it uncompressed"),
        refused("compression_unknown", rgb24, set32(bmp::OFF_COMPRESSION, 7),
                "compressed BMP of an unknown kind; save it uncompressed"),
        refused("compression_unknown_on_8_bits", pal8, set32(bmp::OFF_COMPRESSION, 7),
                "compressed BMP of an unknown kind; save it uncompressed"),
        refused("compression_unknown_on_32_bits", rgb32, set32(bmp::OFF_COMPRESSION, 7),
                "compressed BMP of an unknown kind; save it uncompressed"),
        refused("bitfields_on_24_bits", rgb24, set32(bmp::OFF_COMPRESSION, bmp::BI_BITFIELDS),
                "BMP with colour masks on pixels that take none; save it uncompressed"),
        refused("bitfields_on_8_bits", pal8, set32(bmp::OFF_COMPRESSION, bmp::BI_BITFIELDS),
                "BMP with colour masks on pixels that take none; save it uncompressed"),
        refused("red_mask_zero", f565, set32(bmp::OFF_MASKS, 0),
                "16-bit pixels with an unusual colour layout; save it with 24 bits"),
        refused("masks_all_zero", f565, masks(0, 0, 0),
                "16-bit pixels with an unusual colour layout; save it with 24 bits"),
        refused("red_mask_wider_than_8_bits", f8888, set32(bmp::OFF_MASKS, 0xFFFF0000u),
                "32-bit pixels with an unusual colour layout; save it with 24 bits"),
        refused("green_mask_overlaps_red", f8888, set32(bmp::OFF_MASKS + 4, 0xFF0000),
                "32-bit pixels with an unusual colour layout; save it with 24 bits"),
        refused("red_mask_past_16_bits", f565, set32(bmp::OFF_MASKS, 0x1F0000),
                "16-bit pixels with an unusual colour layout; save it with 24 bits"),
        refused("blue_mask_past_16_bits", f565, set32(bmp::OFF_MASKS + 8, 0x1F0000),
                "16-bit pixels with an unusual colour layout; save it with 24 bits"),
        refused("masks_of_32_bits_on_16", f565, masks(0xFF0000, 0xFF00, 0xFF),
                "16-bit pixels with an unusual colour layout; save it with 24 bits"),
        refused("masks_of_10_bits", f8888, masks(0x3FF00000, 0x000FFC00, 0x000003FF),
                "32-bit pixels with an unusual colour layout; save it with 24 bits"),
        refused("alpha_mask_over_red", v3argb8888, set32(bmp::OFF_MASKS + 12, 0xFF0000),
                "32-bit pixels with an unusual colour layout; save it with 24 bits"),
        refused("masks_overlap_pixels", f565, shiftPixels(-12),
                "pixels overlapping its header or palette; save it again"),
        refused("rgb32_gap_before_pixels", rgb32, shiftPixels(12),
                "32-bit pixels that don't follow the header; save it with 24 bits"),
        // Classic SDL would take the ones for colour masks.
        refused("rgb32_gap_of_ones", rgb32, shiftPixels(12, 0xFF),
                "32-bit pixels that don't follow the header; save it with 24 bits"),
        refused("rgb16_gap_before_pixels", rgb16, shiftPixels(4),
                "16-bit pixels that don't follow the header; save it with 24 bits"),
        refused("pixel_offset_in_header", rgb24, set32(bmp::OFF_PIXEL_OFFSET, 20),
                "pixels overlapping its header or palette; save it again"),
        refused("pixel_offset_zero", rgb24, set32(bmp::OFF_PIXEL_OFFSET, 0),
                "pixels overlapping its header or palette; save it again"),
        refused("pixel_offset_past_end", rgb24, set32(bmp::OFF_PIXEL_OFFSET, 100000),
                "cut short: 222 bytes, its pixels end at 100168; save it again"),
        refused("pixel_offset_huge", rgb24, set32(bmp::OFF_PIXEL_OFFSET, 0xFFFFFFF0u),
                "cut short: 222 bytes, its pixels end at 4294967448; save it again"),
        refused(
            "pixels_shifted_out_of_file", rgb24,
            [](Bytes& b) {
                // Unlike shiftPixels, this inserts nothing: the pixels now start at 55 and need to
                // reach 55 + 168 = 223, one byte past the file's 222.
                bmp::putU32(b, bmp::OFF_PIXEL_OFFSET, bmp::getU32(b, bmp::OFF_PIXEL_OFFSET) + 1);
            },
            "cut short: 222 bytes, its pixels end at 223; save it again"),
    };
}

// Every choice is drawn from one generator started with the seed, so the same count and seed give
// the same files and a failure can be repeated. Adding a draw, or changing the order of draws,
// alters the files that follow. A count of 0 or less gives an empty list.
std::vector<PictureFile> mutatedFiles(int count, std::uint64_t seed) {
    // Offsets of four-byte fields as a 40-byte header places them, among them the file size at 2,
    // pixel offset at 10, width at 18 and compression at 30. From 54 on come the masks or the
    // palette. In a file with a 12-byte header the same offsets fall across other fields.
    static const std::size_t fields32[] = {2, 10, 14, 18, 22, 30, 34, 46, 54, 58, 62, 66};
    // Two-byte fields of both header kinds: 18 to 24 are width, height, planes and bits of a
    // 12-byte header, while 26 and 28 are planes and bits of the longer ones.
    static const std::size_t fields16[] = {18, 20, 22, 24, 26, 28};
    // Values at which a check may tip over: header sizes and bit depths, 4096 and 4097 on either
    // side of the size limit, and the ends of the signed and unsigned 16-bit and 32-bit ranges.
    static const std::uint32_t edges[] = {
        0,          1,          2,          3,          4,          7,          8,
        12,         16,         24,         32,         40,         124,        255,
        256,        4096,       4097,       0x7FFF,     0x8000,     0xFFFF,     0x10000,
        0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 0xFF000000, 0x00FFFFFF, 500000000};
    // Kept for the whole loop, since base below is a reference into this list.
    const std::vector<PictureFile> bases = goodKinds();
    SplitMix rng{seed};
    std::vector<PictureFile> out;
    for (int n = 0; n < count; ++n) {
        const PictureFile& base = bases[rng.below(bases.size())];
        // A copy, so that the changes don't carry over into later mutants made from the same
        // picture.
        Bytes b = base.bytes;
        std::string what;
        // One to three changes, applied one after another to the same bytes, so a later one may
        // overwrite or cut off an earlier one.
        const int changes = 1 + static_cast<int>(rng.below(3));
        // A file already cut to nothing has nothing left to change.
        for (int c = 0; c < changes && !b.empty(); ++c) {
            char step[48];
            // Of five equal chances, one goes to a four-byte field, one to a two-byte field, two
            // to a single byte and one to a cut.
            switch (rng.below(5)) {
                case 0: {
                    const std::size_t at = fields32[rng.below(std::size(fields32))];
                    // One time in four the value is wholly random; otherwise it is one of the
                    // edges, which random 32-bit numbers would hardly ever hit.
                    const std::uint32_t v = rng.below(4) == 0
                                                ? static_cast<std::uint32_t>(rng.next())
                                                : edges[rng.below(std::size(edges))];
                    // An earlier cut may have removed the field: in a file cut to 20 bytes, the
                    // field at 18 would end at 22. The write is then skipped, but the step still
                    // goes into the name.
                    if (at + 4 <= b.size()) {
                        bmp::putU32(b, at, v);
                    }
                    std::snprintf(step, sizeof step, "-u32at%zu=%x", at, v);
                    break;
                }
                case 1: {
                    const std::size_t at = fields16[rng.below(std::size(fields16))];
                    // Keeps the low 16 bits, so larger edges turn into other values: 0x10000
                    // becomes 0 and 0xFFFFFFFE becomes 0xFFFE.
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
                    // Takes the low byte of the draw. It may happen to equal the old byte, which
                    // leaves the file unchanged.
                    b[at] = static_cast<std::uint8_t>(rng.next());
                    std::snprintf(step, sizeof step, "-byte%zu=%x", at, b[at]);
                    break;
                }
                default: {
                    // The new size is below the present one, so a cut removes at least one byte.
                    // It can be 0, and then the loop ends, as the next draw would have no range to
                    // choose from.
                    const std::size_t size = rng.below(b.size());
                    b.resize(size);
                    std::snprintf(step, sizeof step, "-cut%zu", size);
                    break;
                }
            }
            // Collects the steps in the order they were made, so the file's name tells how to
            // rebuild it from its base.
            what += step;
        }
        char name[24];
        // The number keeps names apart even when two mutants share base and steps. Three digits
        // make them sort in order up to 999.
        std::snprintf(name, sizeof name, "mutant%03d-", n);
        // Gives names such as mutant007-bits24-cut120.
        out.push_back({name + base.name + what, b});
    }
    return out;
}
