// base64url both ways, with every malformed text refused rather than guessed at.
#include "runs/base64url.h"

namespace {

const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The character's six bits, or -1 outside the alphabet.
int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '-') {
        return 62;
    }
    if (c == '_') {
        return 63;
    }
    return -1;
}

}  // namespace

std::size_t toBase64url(const Uint8* bytes, std::size_t size, char* out, std::size_t capacity) {
    const std::size_t length = base64urlLength(size);
    // The extra one is for the NUL. An empty input that fits also returns 0, so 0 alone doesn't
    // tell failure from an empty text.
    if (length + 1 > capacity) {
        return 0;
    }
    std::size_t o = 0;
    Uint32 bits = 0;
    int held = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Bits already written are never cleared; they shift off the top, and the mask of 63 hides
        // the rest.
        bits = (bits << 8) | bytes[i];
        held += 8;
        while (held >= 6) {
            held -= 6;
            out[o++] = ALPHABET[(bits >> held) & 63];
        }
    }
    // Two or four bits are left, padded with zeros on the right: the single byte 0xFF gives 63,
    // then 3 << 4 = 48, so "_w".
    if (held > 0) {
        out[o++] = ALPHABET[(bits << (6 - held)) & 63];
    }
    out[o] = '\0';
    return o;
}

bool fromBase64url(const char* text, std::size_t length, Uint8* out, std::size_t capacity,
                   std::size_t* size, bool* looseBits) {
    // Six characters need 3 + 1 = 4 bytes. Checking this first lets the loop write without a
    // bounds test.
    if (length % 4 == 1 || length / 4 * 3 + (length % 4 == 0 ? 0 : length % 4 - 1) > capacity) {
        return false;
    }
    std::size_t o = 0;
    Uint32 bits = 0;
    int held = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const int v = valueOf(text[i]);
        if (v < 0) {
            return false;
        }
        bits = (bits << 6) | static_cast<Uint32>(v);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out[o++] = static_cast<Uint8>(bits >> held);
        }
    }
    // After "_x", four bits remain, 0001, so the text is loose. A refusal here leaves *size unset
    // though out is already written.
    const bool loose = (bits & ((1u << held) - 1u)) != 0;
    if (looseBits != nullptr) {
        *looseBits = loose;
    } else if (loose) {
        return false;
    }
    *size = o;
    return true;
}
