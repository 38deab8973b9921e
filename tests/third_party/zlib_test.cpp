/*
 * Checks that zlib gives data back unchanged through deflate and inflate, that a damaged stream is
 * reported as a data error, and that CRC-32 matches the standard check value. The first two tests
 * share SampleInput, which builds the same buffer on every run.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Text-like input: repeats for the matcher, a pseudo-random tail for the
// literal coder.
std::vector<uint8_t> SampleInput() {
  // 2000 copies of the 21-byte phrase make 42000 bytes; the 20000 random bytes after them bring
  // the total to 62000.
  std::vector<uint8_t> data;
  for (int i = 0; i < 2000; ++i) {
    for (char c : std::string("corvala page archive ")) data.push_back(static_cast<uint8_t>(c));
  }
  uint32_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    // A linear congruential step; only the top byte is kept, because the low bits of this
    // generator repeat with short periods.
    state = state * 1103515245u + 12345u;
    data.push_back(static_cast<uint8_t>(state >> 24));
  }
  return data;
}

TEST(ZlibTest, DeflateThenInflateGivesTheInputBack) {
  const std::vector<uint8_t> input = SampleInput();

  z_stream deflater{};
  ASSERT_EQ(deflateInit(&deflater, Z_BEST_COMPRESSION), Z_OK);
  // deflateBound is enough room for one Z_FINISH call, so deflate must return Z_STREAM_END here,
  // not Z_OK for lack of output space.
  std::vector<uint8_t> packed(deflateBound(&deflater, input.size()));
  deflater.next_in = const_cast<Bytef*>(input.data());
  deflater.avail_in = static_cast<uInt>(input.size());
  deflater.next_out = packed.data();
  deflater.avail_out = static_cast<uInt>(packed.size());
  ASSERT_EQ(deflate(&deflater, Z_FINISH), Z_STREAM_END);
  packed.resize(deflater.total_out);
  deflateEnd(&deflater);
  // The repeats shrink to almost nothing, so the output stays near the 20000 random bytes, well
  // under 31000.
  EXPECT_LT(packed.size(), input.size() / 2);

  // Inflate in small output steps, as a streaming reader does.
  z_stream inflater{};
  ASSERT_EQ(inflateInit(&inflater), Z_OK);
  inflater.next_in = packed.data();
  inflater.avail_in = static_cast<uInt>(packed.size());
  std::vector<uint8_t> output;
  int status = Z_OK;
  while (status == Z_OK) {
    uint8_t chunk[1000];
    inflater.next_out = chunk;
    inflater.avail_out = sizeof chunk;
    status = inflate(&inflater, Z_NO_FLUSH);
    // Only the bytes written in this pass are appended: the chunk size minus what is left in
    // avail_out.
    output.insert(output.end(), chunk, chunk + (sizeof chunk - inflater.avail_out));
  }
  inflateEnd(&inflater);
  EXPECT_EQ(status, Z_STREAM_END);
  EXPECT_EQ(output, input);
}

TEST(ZlibTest, CorruptStreamIsReportedAsDataError) {
  const std::vector<uint8_t> input = SampleInput();
  uLongf packedSize = compressBound(input.size());
  std::vector<uint8_t> packed(packedSize);
  ASSERT_EQ(compress(packed.data(), &packedSize, input.data(), input.size()), Z_OK);
  packed.resize(packedSize);
  packed[packed.size() - 2] ^= 0xFF;  // inside the Adler-32 trailer

  std::vector<uint8_t> output(input.size());
  uLongf outputSize = output.size();
  // The compressed blocks still decode in full, so the error can come only from the checksum
  // comparison at the end.
  EXPECT_EQ(uncompress(output.data(), &outputSize, packed.data(), packed.size()), Z_DATA_ERROR);
}

TEST(ZlibTest, Crc32MatchesTheStandardCheckValue) {
  const char* text = "123456789";
  EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(text), 9), 0xCBF43926u);
}

}  // namespace
