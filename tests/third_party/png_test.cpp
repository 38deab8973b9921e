/*
 * Tests libpng's simplified reading API on the embedded fixture. DecodeRgb reads the header, asks
 * for 8-bit RGB, sizes the buffer for that format and then decodes. A failure at either step
 * returns image.message, so callers get a reason instead of a jump out of the reader.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/third_party/fixtures.h"

namespace {

struct DecodedPng {
  bool ok = false;
  std::string message;
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgb;
};

DecodedPng DecodeRgb(const std::vector<uint8_t>& file) {
  DecodedPng result;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    result.message = image.message;
    return result;
  }
  image.format = PNG_FORMAT_RGB;
  // PNG_IMAGE_SIZE depends on image.format, so the format must be set before this line. For the
  // 3x2 fixture the buffer is 3*2*3 = 18 bytes.
  result.rgb.resize(PNG_IMAGE_SIZE(image));
  result.width = image.width;
  result.height = image.height;
  // A row stride of 0 means rows are packed back to back with no padding.
  result.ok = png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr) != 0;
  if (!result.ok) result.message = image.message;
  png_image_free(&image);
  return result;
}

TEST(PngTest, DecodesEveryPixelOfAFilteredImage) {
  const DecodedPng png = DecodeRgb(FixtureBytes(fixture_pixels_png, fixture_pixels_png_size));
  ASSERT_TRUE(png.ok) << png.message;
  ASSERT_EQ(png.width, 3u);
  ASSERT_EQ(png.height, 2u);
  struct Pixel { int x, y; uint8_t r, g, b; };
  const Pixel expected[] = {
    {0, 0, 255, 0, 0}, {1, 0, 0, 255, 0}, {2, 0, 0, 0, 255},
    {0, 1, 10, 20, 30}, {1, 1, 200, 100, 50}, {2, 1, 255, 255, 255},
  };
  for (const Pixel& p : expected) {
    // Pixel (1,1) sits at (1*3+1)*3 = 12.
    const uint8_t* at = &png.rgb[(p.y * png.width + p.x) * 3];
    EXPECT_EQ(at[0], p.r) << p.x << "," << p.y;
    EXPECT_EQ(at[1], p.g) << p.x << "," << p.y;
    EXPECT_EQ(at[2], p.b) << p.x << "," << p.y;
  }
}

// libpng reports errors by longjmp out of its reader; a damaged file must
// come back as a failure with a message, for both damage kinds.
TEST(PngTest, DamagedFilesFailWithAMessage) {
  const std::vector<uint8_t> good = FixtureBytes(fixture_pixels_png, fixture_pixels_png_size);
  std::vector<uint8_t> badSignature = good;
  badSignature[1] = 'X';
  std::vector<uint8_t> badPixelData = good;
  // The 8-byte signature plus the 25-byte IHDR chunk (length, type, 13 data bytes and CRC) put
  // IDAT at 33, so 43 is within it.
  badPixelData[8 + 25 + 10] ^= 0x55;  // inside the IDAT chunk, behind IHDR
  // Keeping 40 bytes cuts the file 7 bytes into the chunk after IHDR.
  std::vector<uint8_t> truncated(good.begin(), good.begin() + 40);
  for (const auto* file : {&badSignature, &badPixelData, &truncated}) {
    const DecodedPng png = DecodeRgb(*file);
    EXPECT_FALSE(png.ok);
    EXPECT_FALSE(png.message.empty());
  }
}

}  // namespace
