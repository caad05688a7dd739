// The reasons a player is told why a picture is refused, written as printf writes.
#ifndef QUARVIX_SHELL_PICTURE_CHECK_REASON_TEXT_H
#define QUARVIX_SHELL_PICTURE_CHECK_REASON_TEXT_H

#include <cstdarg>
#include <cstdio>
#include <string>

inline std::string said(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string said(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

#endif
