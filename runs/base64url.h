// base64url without padding (the URL-safe alphabet of RFC 4648): the alphabet a link's fragment
// carries through chat programs and address bars unchanged.
#ifndef QUARVIX_RUNS_BASE64URL_H
#define QUARVIX_RUNS_BASE64URL_H

#include <SDL.h>

#include <cstddef>

// The text's length for size bytes, without padding.
constexpr std::size_t base64urlLength(std::size_t size) {
    return size / 3 * 4 + (size % 3 == 0 ? 0 : size % 3 + 1);
}

// Writes the bytes as text into out, NUL-terminated; the length without the NUL, or 0
// when it doesn't fit in capacity.
std::size_t toBase64url(const Uint8* bytes, std::size_t size, char* out, std::size_t capacity);

// Reads text into out. False when a character is outside the alphabet, the length
// can't be a whole number of bytes (one character left over), or the bytes don't fit
// in capacity; *size gets the byte count. The last character's unused low bits are 0
// in any text toBase64url wrote: when they are not, the text is refused, unless
// looseBits is given, which then tells (a link cut short ends in such a character).
bool fromBase64url(const char* text, std::size_t length, Uint8* out, std::size_t capacity,
                   std::size_t* size, bool* looseBits = nullptr);

#endif
