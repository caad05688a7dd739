// Writes the picture files of the hostile-file tests into a directory, one
// <name>.bmp each:
//   quarvix_hostile_bmps good DIR               one well-formed picture of each kind
//   quarvix_hostile_bmps broken DIR             the refused files, one fault each
//   quarvix_hostile_bmps mutants DIR COUNT SEED COUNT mutated good headers
//   quarvix_hostile_bmps reasons                 each refused file's name, a tab and
//                                                what the loader says of it, a line each
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/hostile/hostile_cases.h"

namespace {

template <typename File>
bool writeAll(const std::string& dir, const std::vector<File>& files) {
    for (const File& f : files) {
        const std::string path = dir + "/" + f.name + ".bmp";
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (out == nullptr) {
            std::fprintf(stderr, "can't write %s\n", path.c_str());
            return false;
        }
        // An empty file has no data pointer to hand to fwrite.
        const bool ok = f.bytes.empty() ||
                        std::fwrite(f.bytes.data(), 1, f.bytes.size(), out) == f.bytes.size();
        if (std::fclose(out) != 0 || !ok) {
            std::fprintf(stderr, "can't write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "good" && argc == 3) {
        return writeAll(argv[2], goodKinds()) ? 0 : 1;
    }
    if (mode == "broken" && argc == 3) {
        return writeAll(argv[2], refusedFiles()) ? 0 : 1;
    }
    if (argc == 2 && std::string(argv[1]) == "reasons") {
        for (const RefusedFile& f : refusedFiles()) {
            std::printf("%s\t%s\n", f.name.c_str(), f.reason.c_str());
        }
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (mode == "mutants" && argc == 5) {
        const int count = std::atoi(argv[3]);
        const std::uint64_t seed = std::strtoull(argv[4], nullptr, 0);
        return writeAll(argv[2], mutatedFiles(count, seed)) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: %s good DIR | broken DIR | mutants DIR COUNT SEED | reasons\n",
                 argv[0]);
    return 2;
}
