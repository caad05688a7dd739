// Software surfaces in wasm memory with SDL 1.2's rules for the calls the game
// makes: palettes and the nearest-colour match, colour keys, clipping and its
// write-back, fills, conversion to the display's format, and BMP files.
#include <cstdio>
#include <cstring>
#include <new>

#include "web/sdl_layer.h"
#include "web/web_display.h"

namespace {

// A surface and everything it points at, in one block; `surface` comes first, so a
// pointer to it is a pointer to the whole.
struct WebSurface {
    SDL_Surface surface;
    SDL_PixelFormat format;
    SDL_Palette palette;
    SDL_Color colours[256];
    // When set, lowerBlit skips source pixels equal to key. The key is a raw pixel value in the
    // surface's own format: a palette index at 8 bits, 0xRRGGBB in direct colour.
    bool keyed;
    Uint32 key;
    // The source palette's match in the last destination palette blitted onto.
    const SDL_Palette* mappedTo;
    // Sum of the source and destination palette versions at the time map was filled; paletteMap
    // compares it to decide whether map still holds.
    Uint32 mappedVersion;
    Uint8 map[256];
};

// Valid only for surfaces that newSurface made, the display included, since the cast relies on a
// WebSurface lying around the SDL_Surface.
WebSurface* whole(SDL_Surface* s) {
    return reinterpret_cast<WebSurface*>(s);
}

// SDL 1.2's default 8-bit palette: 3 bits of red, 3 of green, 2 of blue, each
// widened by repeating its bits.
void defaultPalette(SDL_Color* c) {
    // Index 0xb6 (binary 101 101 10), for example, gives red 0xa0 | 0x14 | 0x02 = 0xb6, the same
    // for green, and blue 2, then 0x0a, then 0xaa. Repeating the bits lets the highest level of
    // each channel reach 255 rather than 224 or 192.
    for (int i = 0; i < 256; ++i) {
        int r = i & 0xe0;
        r |= r >> 3 | r >> 6;
        int g = (i << 3) & 0xe0;
        g |= g >> 3 | g >> 6;
        int b = i & 0x3;
        b |= b << 2;
        b |= b << 4;
        c[i] = SDL_Color{static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), 0};
    }
}

// Counts the zero bits below the mask's lowest set bit, so 0x7c00 gives 10. The test for zero
// keeps an empty mask from looping for ever.
unsigned shiftOf(Uint32 mask) {
    unsigned s = 0;
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// Every surface is allocated here. The struct and the pixels are both zero-initialised, so a new
// surface has no colour key, no cached map and all pixels 0. Returns null, with nothing left
// allocated, when either allocation fails.
SDL_Surface* newSurface(int w, int h, int bpp) {
    WebSurface* ws = new (std::nothrow) WebSurface();
    if (ws == nullptr) {
        return nullptr;
    }
    const int bytes = bpp / 8;
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes and get a pitch
    // of 16. Code that walks rows has to step by pitch, not by width.
    const int pitch = (w * bytes + 3) & ~3;
    Uint8* pixels = new (std::nothrow) Uint8[static_cast<std::size_t>(pitch) * h]();
    if (pixels == nullptr) {
        delete ws;
        return nullptr;
    }
    SDL_PixelFormat& f = ws->format;
    f.BitsPerPixel = static_cast<Uint8>(bpp);
    f.BytesPerPixel = static_cast<Uint8>(bytes);
    if (bpp == 8) {
        ws->palette.ncolors = 256;
        ws->palette.colors = ws->colours;
        ws->palette.version = 1;
        defaultPalette(ws->colours);
        f.palette = &ws->palette;
    } else {
        // Blue sits in the lowest byte, so Bshift keeps the 0 it was initialised with, as do the
        // alpha fields.
        f.Rmask = 0x00ff0000;
        f.Gmask = 0x0000ff00;
        f.Bmask = 0x000000ff;
        f.Rshift = 16;
        f.Gshift = 8;
    }
    f.refcount = 1;
    SDL_Surface& s = ws->surface;
    s.format = &f;
    s.w = w;
    s.h = h;
    s.pitch = pitch;
    s.pixels = pixels;
    s.clip_rect = SDL_Rect{0, 0, w, h};
    s.refcount = 1;
    return &s;
}

// SDL_FindColor: the first entry nearest in the sum of squared differences.
Uint8 nearest(const SDL_Palette* p, int r, int g, int b) {
    int best = 0;
    // -1 means no entry has been measured yet, so the first one is taken whatever its distance.
    // The strict comparison below then keeps the earlier of two equally near entries.
    long bestDistance = -1;
    for (int i = 0; i < p->ncolors; ++i) {
        const long dr = p->colors[i].r - r;
        const long dg = p->colors[i].g - g;
        const long db = p->colors[i].b - b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
            if (d == 0) {
                break;
            }
        }
    }
    return static_cast<Uint8>(best);
}

// SDL 1.2's direct-colour to 8-bit step: the top 3, 3 and 2 bits.
Uint8 quantised(Uint32 xrgb) {
    // 0xFF8040 becomes 0xe0 | 0x10 | 0x01 = 0xf1. The result is an index laid out as
    // defaultPalette lays out its colours; the destination's own palette is not consulted.
    return static_cast<Uint8>(((xrgb >> 16) & 0xe0) | ((xrgb >> 11) & 0x1c) | ((xrgb >> 6) & 0x3));
}

// Where each colour of src's palette lands in dst's, made again when either changes.
const Uint8* paletteMap(WebSurface* src, const SDL_Palette* dst) {
    // Only one destination is remembered, so blitting one source onto two palettes in turn fills
    // the table again each time. A new surface has a null mappedTo, which makes its first blit
    // fill it.
    if (src->mappedTo != dst || src->mappedVersion != src->palette.version + dst->version) {
        for (int i = 0; i < 256; ++i) {
            // Entries past the palette's count are matched as black, because colours still holds
            // default-palette values there. All 256 slots get filled, so any pixel byte finds a
            // defined index.
            const SDL_Color c = i < src->palette.ncolors ? src->colours[i] : SDL_Color{0, 0, 0, 0};
            src->map[i] = nearest(dst, c.r, c.g, c.b);
        }
        src->mappedTo = dst;
        src->mappedVersion = src->palette.version + dst->version;
    }
    return src->map;
}

// Copies a w x h block, both rectangles already clipped: 8-bit onto 8-bit, and 24- or
// 32-bit direct colour onto any of the three. A keyed source skips its key's pixels.
void lowerBlit(SDL_Surface* src, int sx, int sy, SDL_Surface* dst, int dx, int dy, int w, int h) {
    WebSurface* s = whole(src);
    const int srcBytes = src->format->BytesPerPixel;
    const int dstBytes = dst->format->BytesPerPixel;
    for (int row = 0; row < h; ++row) {
        const Uint8* in =
            static_cast<const Uint8*>(src->pixels) + (sy + row) * src->pitch + sx * srcBytes;
        Uint8* out = static_cast<Uint8*>(dst->pixels) + (dy + row) * dst->pitch + dx * dstBytes;
        if (srcBytes == 1 && dstBytes == 1) {
            // Asked for on each row, but the cache means the table is filled at most once per
            // blit.
            const Uint8* map = paletteMap(s, dst->format->palette);
            for (int x = 0; x < w; ++x) {
                // The key is tested on the source index before mapping, so two source colours that
                // land on the same destination index are still told apart.
                if (!s->keyed || in[x] != s->key) {
                    out[x] = map[in[x]];
                }
            }
        } else if (srcBytes >= 3) {
            for (int x = 0; x < w; ++x) {
                const Uint8* at = in + x * srcBytes;
                // Only the low three bytes make up the pixel, so a 32-bit source's fourth byte
                // plays no part in the key test, and a key with any bit set above the low 24
                // matches nothing.
                const Uint32 p = Uint32(at[0]) | Uint32(at[1]) << 8 | Uint32(at[2]) << 16;
                if (s->keyed && p == s->key) {
                    continue;
                }
                Uint8* to = out + x * dstBytes;
                if (dstBytes == 1) {
                    *to = quantised(p);
                } else {
                    to[0] = static_cast<Uint8>(p);
                    to[1] = static_cast<Uint8>(p >> 8);
                    to[2] = static_cast<Uint8>(p >> 16);
                    if (dstBytes == 4) {
                        to[3] = 0;
                    }
                }
            }
        }
    }
}

}  // namespace

// With a palette the result is the index of the nearest colour, otherwise the channels are packed:
// 0x12, 0x34, 0x56 gives 0x123456 with the shifts newSurface sets.
Uint32 webMapRGB(const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b) {
    if (format->palette != nullptr) {
        return nearest(format->palette, r, g, b);
    }
    return Uint32{r} << format->Rshift | Uint32{g} << format->Gshift | Uint32{b} << format->Bshift;
}

// Stores the overlap of rect and the surface; null restores the whole surface. Fills and blits
// onto this surface are limited to the stored rectangle.
SDL_bool webSetClipRect(SDL_Surface* surface, const SDL_Rect* rect) {
    SDL_Rect& clip = surface->clip_rect;
    if (rect == nullptr) {
        clip = SDL_Rect{0, 0, surface->w, surface->h};
        return SDL_TRUE;
    }
    const int x0 = rect->x > 0 ? rect->x : 0;
    const int y0 = rect->y > 0 ? rect->y : 0;
    const int x1 = rect->x + rect->w < surface->w ? rect->x + rect->w : surface->w;
    const int y1 = rect->y + rect->h < surface->h ? rect->y + rect->h : surface->h;
    // For x = -10 and w = 30 on a surface 320 wide, x0 is 0 and x1 is 20, so the clip starts at 0
    // and is 20 wide. With no overlap the size becomes 0 rather than negative, and later drawing
    // does nothing.
    clip = SDL_Rect{x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
    return clip.w > 0 && clip.h > 0 ? SDL_TRUE : SDL_FALSE;
}

int webFillRect(SDL_Surface* dst, SDL_Rect* rect, Uint32 colour) {
    // A null rect therefore fills the clip rectangle, which may be smaller than the surface.
    SDL_Rect area = dst->clip_rect;
    if (rect != nullptr) {
        // As SDL 1.2 does, the rectangle is cut to the clip rectangle and keeps the cut.
        const SDL_Rect& c = dst->clip_rect;
        const int x0 = rect->x > c.x ? rect->x : c.x;
        const int y0 = rect->y > c.y ? rect->y : c.y;
        const int x1 = rect->x + rect->w < c.x + c.w ? rect->x + rect->w : c.x + c.w;
        const int y1 = rect->y + rect->h < c.y + c.h ? rect->y + rect->h : c.y + c.h;
        // Nothing to fill still counts as success, and the caller's rectangle is left as it was
        // passed.
        if (x1 <= x0 || y1 <= y0) {
            return 0;
        }
        area = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
        *rect = area;
    }
    const int bytes = dst->format->BytesPerPixel;
    for (int y = area.y; y < area.y + area.h; ++y) {
        Uint8* row = static_cast<Uint8*>(dst->pixels) + y * dst->pitch + area.x * bytes;
        if (bytes == 1) {
            std::memset(row, static_cast<int>(colour & 0xff), static_cast<std::size_t>(area.w));
        } else {
            for (int x = 0; x < area.w; ++x) {
                for (int k = 0; k < bytes; ++k) {
                    // Lowest byte first, the order lowerBlit reads: 0x123456 is stored as 56 34
                    // 12, with a 0 after it at 32 bits.
                    row[x * bytes + k] = static_cast<Uint8>(colour >> (8 * k));
                }
            }
        }
    }
    return 0;
}

int webUpperBlit(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect) {
    if (src == nullptr || dst == nullptr) {
        return -1;
    }
    // Stands in for a missing dstRect: the blit goes to the top left corner, and the clipping
    // below has somewhere to write.
    SDL_Rect fullDst = {0, 0, 0, 0};
    if (dstRect == nullptr) {
        dstRect = &fullDst;
    }
    int srcX = 0;
    int srcY = 0;
    int w = src->w;
    int h = src->h;
    if (srcRect != nullptr) {
        srcX = srcRect->x;
        w = srcRect->w;
        // A source that starts left of the surface loses that part, and the destination moves by
        // the same amount so that the remaining pixels stay in place: x = -5, w = 20 becomes x =
        // 0, w = 15, drawn 5 further right.
        if (srcX < 0) {
            w += srcX;
            dstRect->x -= srcX;
            srcX = 0;
        }
        if (src->w - srcX < w) {
            w = src->w - srcX;
        }
        srcY = srcRect->y;
        h = srcRect->h;
        if (srcY < 0) {
            h += srcY;
            dstRect->y -= srcY;
            srcY = 0;
        }
        if (src->h - srcY < h) {
            h = src->h - srcY;
        }
    }
    const SDL_Rect& clip = dst->clip_rect;
    // Overhang on the left of the clip rectangle: with clip.x = 0, a destination x of -8 and w =
    // 32, d is 8, leaving w = 24, x = 0 and srcX = 8.
    int d = clip.x - dstRect->x;
    if (d > 0) {
        w -= d;
        dstRect->x += d;
        srcX += d;
    }
    // Overhang on the right, worked out from the x and w the left cut has already adjusted, so the
    // left has to come first. With the clip ending at 320, x = 310 and w = 24 give d = 14 and
    // leave w = 10.
    d = dstRect->x + w - clip.x - clip.w;
    if (d > 0) {
        w -= d;
    }
    d = clip.y - dstRect->y;
    if (d > 0) {
        h -= d;
        dstRect->y += d;
        srcY += d;
    }
    d = dstRect->y + h - clip.y - clip.h;
    if (d > 0) {
        h -= d;
    }
    // The cuts can take w or h below zero when the rectangles don't meet, so lowerBlit is reached
    // only with both positive.
    if (w > 0 && h > 0) {
        dstRect->w = w;
        dstRect->h = h;
        lowerBlit(src, srcX, srcY, dst, dstRect->x, dstRect->y, w, h);
        return 0;
    }
    dstRect->w = 0;
    dstRect->h = 0;
    return 0;
}

// The display is left alone, so that a game freeing its screen surface doesn't pull it from under
// the display side. Anything else is released at once, without looking at refcount.
void webFreeSurface(SDL_Surface* surface) {
    if (surface == nullptr || surface == webDisplay()) {
        return;
    }
    delete[] static_cast<Uint8*>(surface->pixels);
    delete whole(surface);
}

int webSetAlpha(SDL_Surface*, Uint32, Uint8) {
    // No surface here has per-pixel or per-surface alpha: every blit is opaque.
    return 0;
}

// Only the SDL_SRCCOLORKEY bit of flags counts. Without it the key is still stored but blits
// ignore it.
int webSetColorKey(SDL_Surface* surface, int flags, Uint32 key) {
    WebSurface* ws = whole(surface);
    ws->keyed = (static_cast<Uint32>(flags) & SDL_SRCCOLORKEY) != 0;
    ws->key = key;
    return 0;
}

SDL_Surface* webDisplayFormat(SDL_Surface* surface) {
    SDL_Surface* display = webDisplay();
    if (display == nullptr) {
        return nullptr;
    }
    // The new surface gets the same default palette that webNewDisplay gives the display. The
    // caller owns it and releases it with webFreeSurface.
    SDL_Surface* copy = newSurface(surface->w, surface->h, 8);
    if (copy == nullptr) {
        return nullptr;
    }
    WebSurface* ws = whole(surface);
    const bool keyed = ws->keyed;
    // The key is switched off for the copy, since skipped pixels would stay at index 0 instead of
    // taking their own colour. The source gets its setting back afterwards.
    ws->keyed = false;
    SDL_Rect at = {0, 0, 0, 0};
    webUpperBlit(surface, nullptr, copy, &at);
    ws->keyed = keyed;
    return copy;
}

// Pixels lie in ordinary memory from newSurface and can be reached at any time, so locking has
// nothing to do.
int webLockSurface(SDL_Surface*) {
    return 0;
}

void webUnlockSurface(SDL_Surface*) {}

// ---- streams ----

namespace {

// Backs both kinds of stream: the mem functions work on bytes, size and at, the file functions on
// file alone, and the pointers set in ops decide which group runs.
struct MemoryStream {
    SDL_RWops ops;  // first, so that the two pointers convert
    Uint8* bytes;
    long size;
    long at;
    bool owned;       // bytes were read from a file and are freed on close
    std::FILE* file;  // for streams open for writing
};

MemoryStream* streamOf(SDL_RWops* ops) {
    return reinterpret_cast<MemoryStream*>(ops);
}

// A whence other than RW_SEEK_SET and RW_SEEK_CUR counts from the end: -10 in a stream of 100
// bytes goes to 90. Position 100 itself is allowed; a target outside 0 to size returns -1 and
// leaves the position alone.
long memSeek(SDL_RWops* ops, long offset, int whence) {
    MemoryStream* m = streamOf(ops);
    const long base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? m->at : m->size;
    const long to = base + offset;
    if (to < 0 || to > m->size) {
        return -1;
    }
    m->at = to;
    return to;
}

size_t memRead(SDL_RWops* ops, void* ptr, size_t size, size_t count) {
    MemoryStream* m = streamOf(ops);
    // Guards the division below.
    if (size == 0) {
        return 0;
    }
    // Only whole items are read: with 10 bytes left, 5 items of 4 bytes yield 2, and the position
    // moves on by 8. memSeek keeps at within size, so the difference is never negative.
    const size_t whole = static_cast<size_t>(m->size - m->at) / size;
    const size_t n = count < whole ? count : whole;
    std::memcpy(ptr, m->bytes + m->at, n * size);
    m->at += static_cast<long>(n * size);
    return n;
}

// Memory streams are read-only: every write reports 0 items written.
size_t memWrite(SDL_RWops*, const void*, size_t, size_t) {
    return 0;
}

int memClose(SDL_RWops* ops) {
    MemoryStream* m = streamOf(ops);
    if (m->owned) {
        delete[] m->bytes;
    }
    delete m;
    return 0;
}

// Returns the new position as SDL expects, not fseek's 0; webLoadBMP_RW relies on it to learn a
// file's size.
long fileSeek(SDL_RWops* ops, long offset, int whence) {
    std::FILE* f = streamOf(ops)->file;
    const int how = whence == RW_SEEK_SET ? SEEK_SET : whence == RW_SEEK_CUR ? SEEK_CUR : SEEK_END;
    return std::fseek(f, offset, how) == 0 ? std::ftell(f) : -1;
}

size_t fileRead(SDL_RWops* ops, void* ptr, size_t size, size_t count) {
    return std::fread(ptr, size, count, streamOf(ops)->file);
}

size_t fileWrite(SDL_RWops* ops, const void* ptr, size_t size, size_t count) {
    return std::fwrite(ptr, size, count, streamOf(ops)->file);
}

// fclose writes out what is still buffered, so a failed write may show only here. webFileClosed
// comes after it, so the display side isn't told of a file that is still open.
int fileClose(SDL_RWops* ops) {
    MemoryStream* m = streamOf(ops);
    const int status = std::fclose(m->file);
    delete m;
    webFileClosed();
    return status == 0 ? 0 : -1;
}

// Zero-initialised: position 0, no file, and owned false.
MemoryStream* newStream() {
    MemoryStream* m = new (std::nothrow) MemoryStream();
    return m;
}

}  // namespace

SDL_RWops* webRWFromMem(void* mem, int size) {
    MemoryStream* m = newStream();
    if (m == nullptr || mem == nullptr || size < 0) {
        delete m;
        return nullptr;
    }
    m->ops.seek = memSeek;
    m->ops.read = memRead;
    m->ops.write = memWrite;
    m->ops.close = memClose;
    // The caller's memory is used in place, so it has to outlive the stream. As owned stays false,
    // closing doesn't free it.
    m->bytes = static_cast<Uint8*>(mem);
    m->size = size;
    return &m->ops;
}

SDL_RWops* webRWFromFile(const char* path, const char* mode) {
    // Only the first letter of mode matters: 'w' creates or empties the file, anything else, null
    // included, opens it for reading.
    const bool writing = mode != nullptr && mode[0] == 'w';
    std::FILE* f = std::fopen(path, writing ? "wb" : "rb");
    if (f == nullptr) {
        return nullptr;
    }
    MemoryStream* m = newStream();
    if (m == nullptr) {
        std::fclose(f);
        return nullptr;
    }
    m->file = f;
    m->ops.seek = fileSeek;
    m->ops.read = fileRead;
    m->ops.write = fileWrite;
    m->ops.close = fileClose;
    return &m->ops;
}

// ---- BMP files ----

namespace {

// Built up byte by byte, so p needs no alignment; BMP header fields such as the one at offset 10
// aren't on 4-byte boundaries.
Uint32 le32(const Uint8* p) {
    return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16 | Uint32(p[3]) << 24;
}
Uint16 le16(const Uint8* p) {
    return static_cast<Uint16>(p[0] | p[1] << 8);
}
// The reverse of le32: 1078 (0x436) is stored as 36 04 00 00.
void put32(Uint8* p, Uint32 v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<Uint8>(v >> (8 * i));
    }
}

// One channel of a bit-field pixel, widened to 8 bits by shifting, as SDL 1.2 does.
Uint32 channel(Uint32 pixel, Uint32 mask) {
    if (mask == 0) {
        return 0;
    }
    const unsigned shift = shiftOf(mask);
    Uint32 bits = 0;
    for (Uint32 m = mask >> shift; m != 0; m >>= 1) {
        ++bits;
    }
    const Uint32 v = (pixel & mask) >> shift;
    // A full 5-bit green under mask 0x03e0 gives v = 31 and comes out as 31 << 3 = 248, not 255.
    // Channels wider than 8 bits lose their low bits instead.
    return bits >= 8 ? v >> (bits - 8) : v << (8 - bits);
}

// Decodes a file that the shared header check has let through; null on anything else.
SDL_Surface* decodeBmp(const Uint8* b, long size) {
    // 26 bytes is the 14-byte file header plus the shortest info header, the 12-byte one.
    if (size < 26 || b[0] != 'B' || b[1] != 'M') {
        return nullptr;
    }
    const Uint32 offset = le32(b + 10);
    const Uint32 infoSize = le32(b + 14);
    // The 12-byte header has 16-bit sizes, 3-byte palette entries, and neither a compression field
    // nor a colour count, hence the separate offsets below.
    const bool core = infoSize == 12;
    if (size < static_cast<long>(14 + infoSize)) {
        return nullptr;
    }
    const int width = core ? le16(b + 18) : static_cast<Sint32>(le32(b + 18));
    const int height = core ? le16(b + 20) : static_cast<Sint32>(le32(b + 22));
    const int bpp = core ? le16(b + 24) : le16(b + 28);
    const Uint32 compression = core ? 0 : le32(b + 30);
    const Uint32 used = core ? 0 : le32(b + 46);
    // A negative height marks a file whose first row is the top one; otherwise the rows are stored
    // from the bottom up.
    const bool topDown = height < 0;
    const int rows = topDown ? -height : height;
    // File rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, so 16 bytes.
    const long rowBytes = ((static_cast<long>(width) * bpp + 31) / 32) * 4;
    if (width <= 0 || rows <= 0 || static_cast<long>(offset) + rowBytes * rows > size) {
        return nullptr;
    }
    SDL_Surface* s = newSurface(width, rows, bpp <= 8 ? 8 : 32);
    if (s == nullptr) {
        return nullptr;
    }
    Uint32 masks[3] = {0, 0, 0};
    if (bpp <= 8) {
        WebSurface* ws = whole(s);
        // A colour count of 0 means a full palette, 16 entries at 4 bits.
        const int entries = used != 0 ? static_cast<int>(used) : 1 << bpp;
        const Uint8* table = b + 14 + infoSize;
        const int stride = core ? 3 : 4;
        for (int i = 0; i < entries; ++i) {
            // The file stores blue, green, red, so the order is turned round for SDL_Color.
            const Uint8* e = table + i * stride;
            ws->colours[i] = SDL_Color{e[2], e[1], e[0], 0};
        }
        ws->palette.ncolors = entries;
    } else if (compression == 3) {
        // Bit-field files carry their own red, green and blue masks right after the 40-byte info
        // header, at 14 + 40 = 54.
        for (int i = 0; i < 3; ++i) {
            masks[i] = le32(b + 54 + 4 * i);
        }
    } else if (bpp == 16) {
        // Plain 16-bit files use 5 bits per channel, with the top bit unused.
        masks[0] = 0x7c00;
        masks[1] = 0x03e0;
        masks[2] = 0x001f;
    } else {
        masks[0] = 0x00ff0000;
        masks[1] = 0x0000ff00;
        masks[2] = 0x000000ff;
    }
    for (int y = 0; y < rows; ++y) {
        // In a bottom-up file of 10 rows, surface row 0 is read from file row 9.
        const Uint8* in = b + offset + rowBytes * (topDown ? y : rows - 1 - y);
        Uint8* out = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < width; ++x) {
            if (bpp <= 8) {
                const int perByte = 8 / bpp;
                // The leftmost pixel is in the highest bits: at 4 bits per pixel, x = 0 gives
                // shift 4 and x = 1 gives shift 0.
                const int shift = 8 - bpp * (x % perByte + 1);
                out[x] = static_cast<Uint8>((in[x / perByte] >> shift) & ((1 << bpp) - 1));
                // As SDL 1.2 does, a pixel past the palette's colours refuses the file.
                if (out[x] >= s->format->palette->ncolors) {
                    webFreeSurface(s);
                    return nullptr;
                }
                continue;
            }
            Uint32 pixel = 0;
            if (bpp == 24) {
                pixel =
                    Uint32(in[3 * x]) | Uint32(in[3 * x + 1]) << 8 | Uint32(in[3 * x + 2]) << 16;
            } else if (bpp == 16) {
                pixel = le16(in + 2 * x);
            } else {
                pixel = le32(in + 4 * x);
            }
            reinterpret_cast<Uint32*>(out)[x] = channel(pixel, masks[0]) << 16 |
                                                channel(pixel, masks[1]) << 8 |
                                                channel(pixel, masks[2]);
        }
    }
    return s;
}

}  // namespace

// Finds the size by seeking to the end, then reads the whole stream and decodes it from memory. An
// empty stream, a failed seek or a short read gives null. With freeSrc set, src is closed whether
// or not the picture loaded.
SDL_Surface* webLoadBMP_RW(SDL_RWops* src, int freeSrc) {
    if (src == nullptr) {
        return nullptr;
    }
    SDL_Surface* result = nullptr;
    const long size = SDL_RWseek(src, 0, RW_SEEK_END);
    if (size > 0 && SDL_RWseek(src, 0, RW_SEEK_SET) == 0) {
        Uint8* bytes = new (std::nothrow) Uint8[static_cast<std::size_t>(size)];
        if (bytes != nullptr &&
            SDL_RWread(src, bytes, 1, static_cast<size_t>(size)) == static_cast<size_t>(size)) {
            result = decodeBmp(bytes, size);
        }
        delete[] bytes;
    }
    if (freeSrc != 0) {
        SDL_RWclose(src);
    }
    return result;
}

int webSaveBMP_RW(SDL_Surface* surface, SDL_RWops* dst, int freeDst) {
    int status = -1;
    if (dst != nullptr && surface->format->BitsPerPixel == 8) {
        const SDL_Palette* p = surface->format->palette;
        const int rowBytes = (surface->w + 3) & ~3;
        // Pixels start after the two headers and the 4-byte palette entries: 14 + 40 + 4 * 256 =
        // 1078 for a full palette.
        const Uint32 offset = 14 + 40 + 4 * static_cast<Uint32>(p->ncolors);
        // Bytes not set below stay 0, which among others marks the data as uncompressed.
        Uint8 header[54] = {'B', 'M'};
        put32(header + 2, offset + static_cast<Uint32>(rowBytes * surface->h));
        put32(header + 10, offset);
        put32(header + 14, 40);
        put32(header + 18, static_cast<Uint32>(surface->w));
        put32(header + 22, static_cast<Uint32>(surface->h));
        header[26] = 1;
        header[28] = 8;
        put32(header + 34, static_cast<Uint32>(rowBytes * surface->h));
        put32(header + 46, static_cast<Uint32>(p->ncolors));
        bool ok = SDL_RWwrite(dst, header, sizeof header, 1) == 1;
        for (int i = 0; ok && i < p->ncolors; ++i) {
            const Uint8 entry[4] = {p->colors[i].b, p->colors[i].g, p->colors[i].r, 0};
            ok = SDL_RWwrite(dst, entry, 4, 1) == 1;
        }
        static Uint8 row[4096];
        // The height is written as a positive number, so the rows have to go out bottom first.
        for (int y = surface->h - 1; ok && y >= 0; --y) {
            // The buffer is shared by all rows; clearing it makes the padding after the last pixel
            // 0.
            std::memset(row, 0, static_cast<std::size_t>(rowBytes));
            std::memcpy(row, static_cast<const Uint8*>(surface->pixels) + y * surface->pitch,
                        static_cast<std::size_t>(surface->w));
            ok = SDL_RWwrite(dst, row, static_cast<size_t>(rowBytes), 1) == 1;
        }
        status = ok ? 0 : -1;
    }
    // dst is closed even when the surface was refused or a write failed, so a caller that passes
    // freeDst must not touch it again.
    if (dst != nullptr && freeDst != 0) {
        SDL_RWclose(dst);
    }
    return status;
}

SDL_Surface* webCreateRGBSurface(Uint32, int width, int height, int depth, Uint32 rMask,
                                 Uint32 gMask, Uint32 bMask, Uint32 aMask) {
    // The masks matter only at 24 and 32 bits; an 8-bit request is accepted whatever they are.
    const bool rgb = rMask == 0xFF0000 && gMask == 0x00FF00 && bMask == 0x0000FF && aMask == 0;
    if (width <= 0 || height <= 0 || !(depth == 8 || ((depth == 24 || depth == 32) && rgb))) {
        return nullptr;
    }
    return newSurface(width, height, depth);
}

// Going through newSurface makes the display a WebSurface as well, so it can serve as a blit
// source or take a colour key like any other surface.
SDL_Surface* webNewDisplay(int w, int h) {
    return newSurface(w, h, 8);
}
