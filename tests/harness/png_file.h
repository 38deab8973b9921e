#pragma once
// PNG files made by hand, for tests and benchmarks that must know every byte
// of the picture they serve: chunks with their checksums, a picture of one
// colour stored without compression, and the start of a file whose header
// names any size.
#include <cstddef>
#include <cstdint>
#include <string>

namespace corvala::harness {

// One chunk: its length, type, data and checksum.
std::string PngChunk(const std::string& type, const std::string& data);
// The signature and the header chunk of an 8-bit RGB picture of
// `width` x `height`.
std::string PngStart(uint32_t width, uint32_t height);
// A whole PNG file of one colour (0xRRGGBB) whose rows are stored without
// compression; up to 65535 bytes of rows.
std::string SolidPng(int width, int height, uint32_t rgb);
// The same with 16-bit samples (red, green, blue), and `chunks` (whole
// chunks, such as sRGB or gAMA) before the data; up to 65535 bytes of rows.
std::string SolidPng16(int width, int height, uint16_t red, uint16_t green, uint16_t blue,
                       const std::string& chunks = "");
// A whole file of `size` bytes (at least 64), each chunk complete, whose
// header names `width` x `height` pixels and whose compressed data holds
// only the start of the first black row: a forged header whose data is far
// shorter than its rows need.
std::string PngWithShortData(uint32_t width, uint32_t height, size_t size);

}  // namespace corvala::harness
