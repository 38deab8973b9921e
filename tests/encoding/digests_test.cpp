/*
 * Checks the digest routines against known values for the empty text, "abc" and a GBK sample. It
 * also covers the upper-case and short forms of MD5, MD5 of text with and without a UTF-8 step,
 * and CRC32 formatting. A table of cases drives the system digests; the other tests call each
 * routine directly.
 */
#include <gtest/gtest.h>

#include "encoding_tool/digests.h"

namespace corvala {
namespace {

const Text kGbkText = "中文测试";  // GBK D6 D0 CE C4 B2 E2 CA D4

struct DigestCase {
  const char* name;
  // The MD5 rows wrap Md5Hex in a lambda because its extra defaulted arguments are not part of its
  // type, so the function itself does not fit this pointer.
  Text (*routine)(const Bytes&);
  Text input;
  const char* expected;
};

// "" and "abc" from RFC 1319, 1320, 1321 and FIPS 180; the GBK text's values
// from independent implementations.
const DigestCase kDigestCases[] = {
    {"MD2", Md2Hex, "", "8350e5a3e24c153df2275c9f80692773"},
    {"MD2", Md2Hex, "abc", "da853b0d3f88d99b30283a69e6ded6bb"},
    {"MD2", Md2Hex, kGbkText, "c9a32716353f1946892fe7a82063a174"},
    {"MD4", Md4Hex, "", "31d6cfe0d16ae931b73c59d7e0c089c0"},
    {"MD4", Md4Hex, "abc", "a448017aaf21d8525fc10ae87aa6729d"},
    {"MD4", Md4Hex, kGbkText, "99d49f1e3e5949ca915b50d7bf23d030"},
    {"MD5", [](const Bytes& d) { return Md5Hex(d); }, "", "d41d8cd98f00b204e9800998ecf8427e"},
    {"MD5", [](const Bytes& d) { return Md5Hex(d); }, "abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"MD5", [](const Bytes& d) { return Md5Hex(d); }, kGbkText, "35243d1a3329f1f0720d7de9be1ae4da"},
    {"SHA1", Sha1Hex, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {"SHA1", Sha1Hex, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"SHA1", Sha1Hex, kGbkText, "7227ec3ad453c8e71e20018eb0e92e3bed481e5e"},
};

TEST(Digests, SystemDigestsEqualThePublishedValues) {
  for (const auto& c : kDigestCases) {
    SCOPED_TRACE(std::string(c.name) + " of \"" + c.input + "\"");
    // TextToBytes hands over the text's code-page bytes, so the GBK row hashes the eight bytes
    // listed beside kGbkText.
    EXPECT_EQ(c.routine(TextToBytes(c.input)), c.expected);
  }
}

TEST(Digests, CryptoHashHexIsUpperCaseOfTheGivenLength) {
  // CryptoHashHex prints upper case, while Md5Hex prints lower case by default.
  EXPECT_EQ(CryptoHashHex(TextToBytes("abc"), kHashMd5, 16), "900150983CD24FB0D6963F7D28E17F72");
  // A 20-byte SHA1 digest gives 40 hex digits.
  EXPECT_EQ(CryptoHashHex(TextToBytes("abc"), kHashSha1, 20).size(), 40u);
}

TEST(Digests, UnknownAlgorithmGivesEmptyText) {
  // 0x1234 is no algorithm the routine knows, so the result is empty text.
  EXPECT_EQ(CryptoHashHex(TextToBytes("abc"), 0x1234, 16), "");
  // A buffer the wrong size for the digest is a failure, not a cut digest.
  EXPECT_EQ(CryptoHashHex(TextToBytes("abc"), kHashSha1, 16), "");
}

TEST(Digests, Md5FormsAndCase) {
  const Bytes abc = TextToBytes("abc");
  EXPECT_EQ(Md5Hex(abc, true), "900150983CD24FB0D6963F7D28E17F72");
  // The third flag gives the 16-digit middle of the 32-digit digest: digits 8 to 23 of
  // 900150983cd24fb0d6963f7d28e17f72 are 3cd24fb0d6963f7d.
  EXPECT_EQ(Md5Hex(abc, false, true), "3cd24fb0d6963f7d");
  EXPECT_EQ(Md5Hex(abc, true, true), "3CD24FB0D6963F7D");
}

TEST(Digests, Md5OfTextWithAndWithoutUtf8) {
  EXPECT_EQ(Md5OfText(kGbkText), "35243d1a3329f1f0720d7de9be1ae4da");
  // With the UTF-8 flag the four characters are re-encoded as 12 UTF-8 bytes before hashing, so
  // the digest differs from the GBK one.
  EXPECT_EQ(Md5OfText(kGbkText, true), "089b4943ea034acfa445d050c7913e55");
  // ASCII is the same in both.
  EXPECT_EQ(Md5OfText("abc", true), Md5OfText("abc"));
  EXPECT_EQ(Md5OfText("", true), "d41d8cd98f00b204e9800998ecf8427e");
  // The fourth argument selects the 16-digit middle form, the same one Md5Hex gives with its third
  // flag.
  EXPECT_EQ(Md5OfText("abc", false, false, true), "3cd24fb0d6963f7d");
}

TEST(Crc32, KnownValues) {
  const struct {
    Text input;
    const char* expected;
  } cases[] = {
      {"123456789", "CBF43926"},
      {"a", "E8B7BE43"},
      {"ae", "E7DDCE"},  // below 0x10000000: no leading zeros
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Crc32Hex(TextToBytes(c.input)), c.expected);
  }
  // A single zero byte still gives a value, so the empty result in the table comes from empty
  // input and not from a zero checksum.
  EXPECT_EQ(Crc32Hex(Bytes{0x00}), "D202EF8D");
}

}  // namespace
}  // namespace corvala
