// The table of missing pictures (missing_pictures.table), read for the C++ levels:
// each picture the game reads, in order, with its message. The table's path comes
// from the build as MISSING_PICTURES_TABLE.
#ifndef QUARVIX_TESTS_SUPPORT_MISSING_PICTURES_H
#define QUARVIX_TESTS_SUPPORT_MISSING_PICTURES_H

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

struct MissingPicture {
    std::string file;     // under images/, e.g. "nums.bmp"
    std::string stem;     // the file without ".bmp", e.g. "nums"
    bool readByTitle;     // false: read by the Loading pass
    std::string message;  // printed exactly, then status 1
};

// Every row, in the order the game reads the pictures; throws if the table is unreadable.
inline std::vector<MissingPicture> missingPictures() {
    std::ifstream in(MISSING_PICTURES_TABLE);
    if (!in) {
        throw std::runtime_error(std::string("can't read ") + MISSING_PICTURES_TABLE);
    }
    auto trim = [](std::string s) {
        const auto first = s.find_first_not_of(' ');
        const auto last = s.find_last_not_of(' ');
        return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
    };
    std::vector<MissingPicture> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto bar1 = line.find('|');
        const auto bar2 = line.find('|', bar1 + 1);
        if (bar1 == std::string::npos || bar2 == std::string::npos) {
            throw std::runtime_error("bad row in " + std::string(MISSING_PICTURES_TABLE) + ": " +
                                     line);
        }
        MissingPicture row;
        row.file = trim(line.substr(0, bar1));
        row.stem = row.file.substr(0, row.file.find('.'));
        row.readByTitle = trim(line.substr(bar1 + 1, bar2 - bar1 - 1)) == "title";
        row.message = trim(line.substr(bar2 + 1));
        rows.push_back(row);
    }
    return rows;
}

#endif
