/*
 * Builds PNG files byte by byte. BigEndian32 and Crc32 give each chunk its length and checksum,
 * and PngChunk frames any data with them. StoredPng wraps filtered rows in a zlib stream of one
 * stored block, followed by its Adler-32 sum. SolidPng and SolidPng16 fill those rows with one
 * colour, and PngWithShortData cuts such a stream short behind a header from PngStart.
 */
#include "tests/harness/png_file.h"

namespace corvala::harness {
namespace {

// Writes the most significant byte first, as PNG stores lengths, sizes and checksums; 270 becomes
// the bytes 0, 0, 1, 14.
std::string BigEndian32(uint32_t v) {
  return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                     static_cast<char>(v)};
}

// Computes CRC-32 bit by bit without a table; PngChunk passes it the type and data but not the
// length.
uint32_t Crc32(const std::string& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied only when a one is shifted out.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

}  // namespace

std::string PngChunk(const std::string& type, const std::string& data) {
  return BigEndian32(static_cast<uint32_t>(data.size())) + type + data + BigEndian32(Crc32(type + data));
}

std::string PngStart(uint32_t width, uint32_t height) {
  const std::string header = BigEndian32(width) + BigEndian32(height) + std::string("\x08\x02\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header);
}

namespace {

// The signature, a header chunk of an RGB picture of `bitDepth` bits a
// sample, `chunks`, the rows (each with its filter byte) in one stored zlib
// block, and the end chunk.
std::string StoredPng(int width, int height, int bitDepth, const std::string& rows, const std::string& chunks) {
  uint32_t a = 1, b = 0;
  for (unsigned char c : rows) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block's length field has 16 bits, low byte first, followed by its ones' complement;
  // this is where the 65535-byte limit on rows comes from.
  const auto n = static_cast<uint16_t>(rows.size());
  std::string zlib = "\x78\x01";
  zlib += '\x01';  // the last block, stored
  zlib += static_cast<char>(n & 0xFF);
  zlib += static_cast<char>(n >> 8);
  zlib += static_cast<char>(~n & 0xFF);
  zlib += static_cast<char>((~n >> 8) & 0xFF);
  zlib += rows + BigEndian32((b << 16) | a);
  const std::string header = BigEndian32(static_cast<uint32_t>(width)) + BigEndian32(static_cast<uint32_t>(height)) +
                             static_cast<char>(bitDepth) + std::string("\x02\x00\x00\x00", 4);
  return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + chunks + PngChunk("IDAT", zlib) +
         PngChunk("IEND", "");
}

}  // namespace

std::string SolidPng(int width, int height, uint32_t rgb) {
  std::string rows;
  for (int y = 0; y < height; ++y) {
    // Each row starts with filter type 0, so the samples follow unchanged; a 2 x 2 picture gives 2
    // x (1 + 6) = 14 bytes of rows.
    rows += '\0';
    for (int x = 0; x < width; ++x) {
      rows += static_cast<char>(rgb >> 16);
      rows += static_cast<char>(rgb >> 8);
      rows += static_cast<char>(rgb);
    }
  }
  return StoredPng(width, height, 8, rows, "");
}

std::string SolidPng16(int width, int height, uint16_t red, uint16_t green, uint16_t blue,
                       const std::string& chunks) {
  std::string rows;
  for (int y = 0; y < height; ++y) {
    rows += '\0';
    for (int x = 0; x < width; ++x) {
      for (uint16_t sample : {red, green, blue}) {
        rows += static_cast<char>(sample >> 8);
        rows += static_cast<char>(sample & 0xFF);
      }
    }
  }
  return StoredPng(width, height, 16, rows, chunks);
}

std::string PngWithShortData(uint32_t width, uint32_t height, size_t size) {
  // The signature and header chunk take 33 bytes, the data chunk's own
  // fields 12 and the end chunk 12.
  const std::string stream = SolidPng(static_cast<int>(width), 1, 0).substr(33 + 8);
  return PngStart(width, height) + PngChunk("IDAT", stream.substr(0, size - 57)) + PngChunk("IEND", "");
}

}  // namespace corvala::harness
