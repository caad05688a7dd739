// A GoogleTest fixture for tests of the checked loader that need SDL and a picture
// file of their own: SDL started on the dummy video driver, a fresh temporary file,
// and a way to write bytes into it.
#ifndef QUARVIX_TESTS_SUPPORT_BMP_FILE_TEST_H
#define QUARVIX_TESTS_SUPPORT_BMP_FILE_TEST_H

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/temp_file.h"

class BmpFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
        path = makeTempFile("quarvix-bmp");
        ASSERT_NE(path, "");
    }
    void TearDown() override {
        std::remove(path.c_str());
        SDL_Quit();
    }
    // The file at path holds exactly these bytes.
    void write(const std::vector<std::uint8_t>& bytes) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
    }
    std::string path;
};

#endif
