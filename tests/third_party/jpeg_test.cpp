#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// jpeglib.h expects the stdio types to be declared first.
#include <jpeglib.h>

#include "tests/third_party/fixtures.h"

namespace {

// The default error handler ends the process; a decoder in a window must
// jump back and report instead.
struct JumpingErrorManager {
  jpeg_error_mgr base;
  jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

void JumpBack(j_common_ptr info) {
  auto* manager = reinterpret_cast<JumpingErrorManager*>(info->err);
  info->err->format_message(info, manager->message);
  std::longjmp(manager->back, 1);
}

struct DecodedJpeg {
  bool ok = false;
  std::string message;
  unsigned width = 0;
  unsigned height = 0;
  std::vector<uint8_t> rgb;
};

// No object with a destructor lives in this frame: the jump back skips
// destructors, so the result is filled in the caller's frame.
void DecodeInto(const std::vector<uint8_t>& file, DecodedJpeg* result) {
  jpeg_decompress_struct info{};
  JumpingErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = JumpBack;
  if (setjmp(errors.back)) {
    result->message = errors.message;
    jpeg_destroy_decompress(&info);
    return;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  result->width = info.output_width;
  result->height = info.output_height;
  result->rgb.resize(static_cast<size_t>(info.output_width) * info.output_height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &result->rgb[static_cast<size_t>(info.output_scanline) * info.output_width * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  result->ok = true;
}

DecodedJpeg Decode(const std::vector<uint8_t>& file) {
  DecodedJpeg result;
  DecodeInto(file, &result);
  return result;
}

TEST(JpegTest, DecodesSizeAndColoursOfBothHalves) {
  const DecodedJpeg jpeg = Decode(FixtureBytes(fixture_halves_jpg, fixture_halves_jpg_size));
  ASSERT_TRUE(jpeg.ok) << jpeg.message;
  ASSERT_EQ(jpeg.width, 16u);
  ASSERT_EQ(jpeg.height, 8u);
  struct Probe { unsigned x, y; int r, g, b; };
  // Lossy coding: colours within a small tolerance of the source.
  const Probe probes[] = {{1, 1, 220, 30, 30}, {5, 6, 220, 30, 30},
                          {10, 2, 30, 30, 220}, {14, 7, 30, 30, 220}};
  for (const Probe& p : probes) {
    const uint8_t* at = &jpeg.rgb[(p.y * jpeg.width + p.x) * 3];
    EXPECT_NEAR(at[0], p.r, 16) << p.x << "," << p.y;
    EXPECT_NEAR(at[1], p.g, 16) << p.x << "," << p.y;
    EXPECT_NEAR(at[2], p.b, 16) << p.x << "," << p.y;
  }
}

TEST(JpegTest, NotAJpegIsReportedThroughTheErrorManager) {
  std::vector<uint8_t> file = FixtureBytes(fixture_halves_jpg, fixture_halves_jpg_size);
  file[1] = 0x00;  // breaks the start-of-image marker
  const DecodedJpeg jpeg = Decode(file);
  EXPECT_FALSE(jpeg.ok);
  EXPECT_NE(jpeg.message.find("Not a JPEG file"), std::string::npos) << jpeg.message;
}

}  // namespace
