// Runs the fuzz target once on each file named, without libFuzzer, so that the kept
// corpus can run under memcheck: it sees reads by SDL itself, which the sanitizers
// of the fuzz build do not instrument. Status 1 when a file can't be read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size);

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    for (int i = 1; i < argc; ++i) {
        std::FILE* in = std::fopen(argv[i], "rb");
        std::vector<std::uint8_t> file;
        std::uint8_t chunk[4096];
        std::size_t got = 0;
        while (in != nullptr && (got = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
            file.insert(file.end(), chunk, chunk + got);
        }
        if (in == nullptr || std::ferror(in) != 0) {
            std::fprintf(stderr, "can't read %s\n", argv[i]);
            return 1;
        }
        std::fclose(in);
        LLVMFuzzerTestOneInput(file.data(), file.size());
    }
    return 0;
}
