#include "framework/channel_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvala {
namespace {

using namespace std::string_literals;

// One row per rule of the channel's two numbers. Accepted descriptors must
// also come back byte for byte from BuildChannelDescriptor (up to the first
// zero byte), and accepted packs must unpack to what was packed.
struct CodecCase {
  enum Kind { kDescriptor, kUnpack, kPack } kind;
  std::string rule;
  std::string descriptor;   // kDescriptor: the bytes the receiver read
  std::uint64_t first = 0;  // kUnpack: wParam; kPack: process id
  std::size_t length = 0;   // kPack: L
  bool accepted = false;
  std::uint64_t a = 0, b = 0, c = 0;  // flag/length/address, pid/L, or the packed number
};

CodecCase Descriptor(std::string rule, std::string bytes, std::uint64_t flag, std::uint64_t length,
                     std::uint64_t address) {
  return {CodecCase::kDescriptor, rule, bytes, 0, 0, true, flag, length, address};
}
CodecCase DescriptorRefused(std::string rule, std::string bytes) {
  return {CodecCase::kDescriptor, rule, bytes, 0, 0, false};
}
CodecCase Unpack(std::string rule, std::uint64_t wParam, std::uint64_t pid, std::uint64_t length) {
  return {CodecCase::kUnpack, rule, "", wParam, 0, true, pid, length};
}
CodecCase UnpackRefused(std::string rule, std::uint64_t wParam) {
  return {CodecCase::kUnpack, rule, "", wParam, 0, false};
}
CodecCase Pack(std::string rule, std::uint64_t pid, std::size_t length, std::uint64_t packed) {
  return {CodecCase::kPack, rule, "", pid, length, true, packed};
}
CodecCase PackRefused(std::string rule, std::uint64_t pid, std::size_t length) {
  return {CodecCase::kPack, rule, "", pid, length, false};
}

std::uint64_t Digits(const std::string& text) { return std::stoull(text); }

std::vector<CodecCase> Cases() {
  const std::string tooLong = std::to_string(kDescriptorMaxLength + 1);
  std::vector<CodecCase> cases = {
      Descriptor("example: flag 900, 26 bytes at 932", "900$26&932", 900, 26, 932),
      Descriptor("empty payload has address 0", "900$0&0", 900, 0, 0),
      Descriptor("shortest descriptor", "0$0&0", 0, 0, 0),
      Descriptor("read buffer ends in zero bytes", "900$26&932\0\0\0"s, 900, 26, 932),
      Descriptor("bytes after the first zero are ignored", "900$26&932\0" "77"s, 900, 26, 932),
      Descriptor("payload of exactly 64 KiB", "900$65536&932", 900, 65536, 932),
      DescriptorRefused("payload over 64 KiB", "900$65537&932"),
      DescriptorRefused("huge payload length", "900$99999999999&932"),
      DescriptorRefused("no $", "90026&932"),
      DescriptorRefused("no &", "900$26932"),
      DescriptorRefused("& before $", "900&26$932"),
      DescriptorRefused("zero byte cuts off the &", "900$26\0&932"s),
      DescriptorRefused("zero byte first", "\0" "900$26&932"s),
      DescriptorRefused("empty flag field", "$26&932"),
      DescriptorRefused("empty length field", "900$&932"),
      DescriptorRefused("empty address field", "900$26&"),
      DescriptorRefused("letter in flag", "9a0$26&932"),
      DescriptorRefused("space in length", "900$2 6&932"),
      DescriptorRefused("letter in address", "900$26&93x"),
      DescriptorRefused("signed address", "900$26&-932"),
      DescriptorRefused("plus sign", "+900$26&932"),
      DescriptorRefused("second $ inside the length", "900$2$6&932"),
      DescriptorRefused("second & inside the address", "900$26&9&32"),
      DescriptorRefused("leading zero in flag", "0900$26&932"),
      DescriptorRefused("leading zero in length", "900$026&932"),
      DescriptorRefused("leading zero in address", "900$26&0932"),
      DescriptorRefused("address beyond 64 bits", "18446744073709551616$0&0"),

      Unpack("example: pid 412, L 20", 341220, 412, 20),
      Unpack("six-digit pid", 699999932, 999999, 32),
      Unpack("one-digit pid, shortest L", 155, 5, 5),
      Unpack("longest L", Digits("3412" + std::to_string(kDescriptorMaxLength)), 412, kDescriptorMaxLength),
      UnpackRefused("zero", 0),
      UnpackRefused("beyond signed 32 bits", 2147483648ull),
      UnpackRefused("negative as a 32-bit number", 0xFFFFFFFFull),
      UnpackRefused("wide number", 71234567200ull),
      UnpackRefused("too few digits for d", 3412),
      UnpackRefused("no L digits", 15),
      UnpackRefused("L below 5", 34124),
      UnpackRefused("L above the descriptor limit", Digits("3412" + tooLong)),
      UnpackRefused("leading zero in pid", 3041220),
      UnpackRefused("leading zero in L", 341205),
      UnpackRefused("pid 0", 1020),

      Pack("example: pid 412, L 20", 412, 20, 341220),
      Pack("six-digit pid fits", 999999, 32, 699999932),
      Pack("one-digit pid", 4, 10, 1410),
      PackRefused("seven-digit pid does not fit", 1000000, 10),
      PackRefused("largest pid", 4294967295u, 20),
      PackRefused("L below 5", 412, 4),
      PackRefused("L above the descriptor limit", 412, kDescriptorMaxLength + 1),
      PackRefused("pid 0", 0, 20),
  };
  if (sizeof(void*) == 8) {
    cases.push_back(Descriptor("64-bit addresses of twenty digits",
                               "18446744073709551615$65536&18446744073709551615", 18446744073709551615ull, 65536,
                               18446744073709551615ull));
    cases.push_back(Descriptor("typical 64-bit heap addresses", "140737488355327$24&140737488355328",
                               140737488355327ull, 24, 140737488355328ull));
  } else {
    cases.push_back(DescriptorRefused("address beyond 32 bits", "4294967296$0&0"));
  }
  return cases;
}

TEST(ChannelCodec, EveryRuleOfDescriptorAndPackedNumber) {
  for (const CodecCase& c : Cases()) {
    SCOPED_TRACE(c.rule);
    switch (c.kind) {
      case CodecCase::kDescriptor: {
        const auto parsed = ParseChannelDescriptor(c.descriptor);
        ASSERT_EQ(parsed.has_value(), c.accepted);
        if (!parsed) break;
        EXPECT_EQ(parsed->flagAddress, c.a);
        EXPECT_EQ(parsed->payloadLength, c.b);
        EXPECT_EQ(parsed->payloadAddress, c.c);
        const std::string text = c.descriptor.substr(0, c.descriptor.find('\0'));
        EXPECT_EQ(BuildChannelDescriptor(*parsed), text);
        EXPECT_GE(text.size(), kDescriptorMinLength);
        EXPECT_LE(text.size(), kDescriptorMaxLength);
        break;
      }
      case CodecCase::kUnpack: {
        const auto unpacked = UnpackChannelWParam(c.first);
        ASSERT_EQ(unpacked.has_value(), c.accepted);
        if (!unpacked) break;
        EXPECT_EQ(unpacked->processId, c.a);
        EXPECT_EQ(unpacked->descriptorLength, c.b);
        break;
      }
      case CodecCase::kPack: {
        const auto packed = PackChannelWParam(static_cast<std::uint32_t>(c.first), c.length);
        ASSERT_EQ(packed.has_value(), c.accepted);
        if (!packed) break;
        EXPECT_EQ(*packed, c.a);
        const auto back = UnpackChannelWParam(*packed);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->processId, c.first);
        EXPECT_EQ(back->descriptorLength, c.length);
        break;
      }
    }
  }
}

}  // namespace
}  // namespace corvala
