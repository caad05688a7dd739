// base64url without padding (RFC 4648, section 5): the alphabet a link's fragment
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
// can't be a whole number of bytes (one character left over), the unused low bits of
// the last character are not 0, or the bytes don't fit in capacity; *size gets the
// byte count.
bool fromBase64url(const char* text, std::size_t length, Uint8* out, std::size_t capacity,
                   std::size_t* size);

#endif
