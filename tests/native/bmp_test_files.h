// Building BMP files in memory for the reader's tests, reading the BMP suite
// kept beside the repository, and watching the reader's allocations.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/bmp_reader.h"
#include "tests/native/bmp_file_writer.h"

namespace fenwisp::bmp::test_files {

namespace fs = std::filesystem;

// While true, the largest `new (std::nothrow) T[n]` request is recorded in
// g_largest_allocation. Every such block is filled with 0xA5 bytes, so a pixel
// the reader forgets to write shows up as 0xA5A5A5A5 in exact comparisons.
extern bool g_watch_allocations;
extern std::size_t g_largest_allocation;

// Sixteen colours that differ in every channel.
std::vector<std::uint32_t> TestPalette(std::size_t n = 16);

// A deterministic pseudo-random sequence for pixel values.
struct Lcg {
  std::uint32_t state;
  std::uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
};

Status DecodeBytes(const Bytes& b, Image& img);
// Decodes the first `len` bytes from a buffer of exactly that size, so that
// AddressSanitizer sees any read past the end.
Status DecodePrefix(const Bytes& b, std::size_t len, Image& img);
std::vector<std::uint32_t> Pixels(const Image& img);
std::vector<std::uint32_t> Flatten(const std::vector<std::vector<std::uint32_t>>& rows);
void ExpectEmpty(const Image& img);
// The exact n-bit to 8-bit scaling the reader promises, written the slow way.
std::uint32_t ScaleTo8(std::uint32_t v, std::uint32_t mask);
std::uint32_t ExpectedFromMasks(std::uint32_t v, const std::uint32_t* m);

// An RLE picture, with rows written top row first as hex digits of colour
// indices ("" when the stream must be rejected).
struct RleCase {
  const char* name;
  int width;
  int height;
  Bytes stream;
  std::vector<const char*> want;
};

// Hand-made RLE8 and RLE4 streams with the pictures they give, shared by the
// RLE tests and the truncation tests.
const std::vector<RleCase>& Rle8Cases();
const std::vector<RleCase>& Rle4Cases();

// The BMP suite beside the repository (never copied into it).
fs::path SuiteDir();
// Whether the suite is there: its folders of good and bad files, with
// .bmp files in each.
bool SuitePresent();
Bytes ReadFile(const fs::path& p);
// The .bmp files of a folder, sorted.
std::vector<fs::path> BmpFiles(const fs::path& dir);

}  // namespace fenwisp::bmp::test_files

// Fails the test, and ends it, when the suite is not there: the suite's
// tests would otherwise pass having read nothing.
#define ASSERT_SUITE_PRESENT()                                                    \
  ASSERT_TRUE(::fenwisp::bmp::test_files::SuitePresent())                         \
      << "BMP suite not found at " << ::fenwisp::bmp::test_files::SuiteDir()     \
      << " (expected beside the repository as ../shared/bmpsuite, with .bmp files in g/ and b/)"
