// A file's whole content as a string, for tests that compare what a program wrote:
// read as bytes, so that line ends and binary pictures come back as they are. A file
// that can't be read gives an empty string, which the comparison then shows.
#ifndef QUARVIX_TESTS_SUPPORT_FILE_TEXT_H
#define QUARVIX_TESTS_SUPPORT_FILE_TEXT_H

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

#endif
