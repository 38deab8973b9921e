// The committed fixture files, embedded into the test program
// (fixtures/make_fixtures.py tells how they were made).
#pragma once

#include <cstdint>
#include <vector>

extern const unsigned char fixture_pages_zip[];
extern const unsigned long long fixture_pages_zip_size;
extern const unsigned char fixture_pixels_png[];
extern const unsigned long long fixture_pixels_png_size;
extern const unsigned char fixture_halves_jpg[];
extern const unsigned long long fixture_halves_jpg_size;

inline std::vector<uint8_t> FixtureBytes(const unsigned char* data, unsigned long long size) {
  return std::vector<uint8_t>(data, data + size);
}
