// A minimal PNG encoder for the desktop icons: 8-bit RGBA, no interlace, each row
// unfiltered, the image data deflated by zlib.
#ifndef QUARVIX_TOOLS_ICON_PNG_WRITER_H
#define QUARVIX_TOOLS_ICON_PNG_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

// rgba holds width * height pixels, four bytes each (red, green, blue, alpha), row
// by row from the top. Returns the whole PNG file, or nothing when zlib fails.
std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

// Writes bytes to path; false when the file can't be written.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

#endif
