#pragma once
// The two numbers a channel message carries, as pure logic: the descriptor
// text that the sender leaves in its memory ("<flag address>$<payload
// length>&<payload address>") and the wParam number that packs the sender's
// process id with the descriptor's length. Both sides of the channel use
// these, so every rule a receiver applies to foreign input lives here.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/codepage.h"

namespace corvala {

// The payloads of the suite are a hello of a few dozen bytes and the empty
// heartbeat; a receiver refuses anything larger than this.
inline constexpr std::size_t kChannelPayloadLimit = 64 * 1024;

// Each descriptor field is one decimal number; an address field needs up to
// ten digits with 32-bit addresses and up to twenty with 64-bit ones.
inline constexpr std::size_t kDescriptorFieldDigits = sizeof(void*) == 8 ? 20 : 10;
inline constexpr std::size_t kDescriptorMinLength = 5;  // "0$0&0"
inline constexpr std::size_t kDescriptorMaxLength = 3 * kDescriptorFieldDigits + 2;

// The packed number travels as a signed 32-bit value on every build.
inline constexpr std::uint64_t kChannelWParamLimit = 2147483647;

struct ChannelDescriptor {
  std::uint64_t flagAddress = 0;
  std::uint64_t payloadLength = 0;
  std::uint64_t payloadAddress = 0;  // 0 for an empty payload
};

// The descriptor's bytes (no terminating zero); its size is L.
Text BuildChannelDescriptor(const ChannelDescriptor& descriptor);

// Reads the descriptor out of the L bytes a receiver fetched: the text ends at
// the first zero byte; it needs "$" and then "&", three fields of decimal
// digits without leading zeros that fit an address, and a payload length of
// at most kChannelPayloadLimit. Anything else gives nothing.
std::optional<ChannelDescriptor> ParseChannelDescriptor(const std::string& bytes);

struct ChannelWParam {
  std::uint32_t processId = 0;
  std::size_t descriptorLength = 0;
};

// The decimal number made of the process id's digit count, its digits and L;
// nothing when it would exceed kChannelWParamLimit (a process id of seven or
// more digits) or when L lies outside the descriptor limits, so that a
// wrapped or truncated number is never sent.
std::optional<std::uint32_t> PackChannelWParam(std::uint32_t processId, std::size_t descriptorLength);

// The reverse, with the receiver's checks: positive and within the signed
// 32-bit range, at least d + 2 digits, no leading zeros in the process id or
// in L, and L within the descriptor limits.
std::optional<ChannelWParam> UnpackChannelWParam(std::uint64_t wParam);

}  // namespace corvala
