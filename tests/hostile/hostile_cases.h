// The picture files of the hostile-file tests: ordinary pictures of every kind
// the game must keep reading, broken files that it must refuse with their reasons,
// and random mutations of good headers.
#ifndef QUARVIX_TESTS_HOSTILE_HOSTILE_CASES_H
#define QUARVIX_TESTS_HOSTILE_HOSTILE_CASES_H

#include <cstdint>
#include <string>
#include <vector>

struct PictureFile {
    std::string name;  // file name without ".bmp"; says what it is
    std::vector<std::uint8_t> bytes;
};

// One well-formed picture of each kind: 1/4/8/24 bits BI_RGB, 16/32 bits BI_RGB and
// BI_BITFIELDS, top-down and bottom-up, and each info header size.
std::vector<PictureFile> goodKinds();

// A file that no picture may be read from, one fault each, and what the player is
// told; every level that refuses pictures reads these rows.
struct RefusedFile {
    std::string name;                    // file name without ".bmp"; says what is wrong
    std::vector<std::uint8_t> bytes;     // the file
    std::string reason;                  // what the loader says after the path, exactly
    std::vector<std::uint8_t> unbroken;  // the well-formed file it was broken from
};

// The refused files: the loader's unit tests, the real binary's hostile runs on both
// libraries, the fuzz target and the browser build all take these rows.
std::vector<RefusedFile> refusedFiles();

// count mutations of good headers, the same for the same seed: fields set to
// edge values, bytes flipped, files cut short.
std::vector<PictureFile> mutatedFiles(int count, std::uint64_t seed);

#endif
