#include "framework/channel_codec.h"

#include <limits>

namespace corvala {

namespace {

constexpr std::uint64_t kAddressMax = std::numeric_limits<std::uintptr_t>::max();

// A field of the wire format: decimal digits only, "0" or no leading zero,
// and a value that fits `max`.
std::optional<std::uint64_t> ParseField(const std::string& digits, std::uint64_t max) {
  if (digits.empty() || digits.size() > 20) return std::nullopt;
  if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  if (value > max) return std::nullopt;
  return value;
}

}  // namespace

Text BuildChannelDescriptor(const ChannelDescriptor& descriptor) {
  return std::to_string(descriptor.flagAddress) + "$" + std::to_string(descriptor.payloadLength) + "&" +
         std::to_string(descriptor.payloadAddress);
}

std::optional<ChannelDescriptor> ParseChannelDescriptor(const std::string& bytes) {
  const std::string text = bytes.substr(0, bytes.find('\0'));
  const auto dollar = text.find('$');
  if (dollar == std::string::npos) return std::nullopt;
  const auto ampersand = text.find('&', dollar + 1);
  if (ampersand == std::string::npos) return std::nullopt;

  const auto flag = ParseField(text.substr(0, dollar), kAddressMax);
  const auto length = ParseField(text.substr(dollar + 1, ampersand - dollar - 1), kChannelPayloadLimit);
  const auto address = ParseField(text.substr(ampersand + 1), kAddressMax);
  if (!flag || !length || !address) return std::nullopt;
  return ChannelDescriptor{*flag, *length, *address};
}

std::optional<std::uint32_t> PackChannelWParam(std::uint32_t processId, std::size_t descriptorLength) {
  if (processId == 0) return std::nullopt;
  if (descriptorLength < kDescriptorMinLength || descriptorLength > kDescriptorMaxLength) return std::nullopt;
  const std::string pid = std::to_string(processId);
  if (pid.size() > 9) return std::nullopt;
  const std::string digits = std::to_string(pid.size()) + pid + std::to_string(descriptorLength);
  const auto value = ParseField(digits, kChannelWParamLimit);
  if (!value) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

std::optional<ChannelWParam> UnpackChannelWParam(std::uint64_t wParam) {
  if (wParam == 0 || wParam > kChannelWParamLimit) return std::nullopt;
  const std::string digits = std::to_string(wParam);
  const std::size_t d = static_cast<std::size_t>(digits[0] - '0');  // 1..9: no leading zero
  if (digits.size() < d + 2) return std::nullopt;
  const std::string pidDigits = digits.substr(1, d);
  if (pidDigits[0] == '0') return std::nullopt;  // a process id is never 0 nor written with a leading zero
  const auto pid = ParseField(pidDigits, std::numeric_limits<std::uint32_t>::max());
  const auto length = ParseField(digits.substr(1 + d), kDescriptorMaxLength);
  if (!pid || !length || *length < kDescriptorMinLength) return std::nullopt;
  return ChannelWParam{static_cast<std::uint32_t>(*pid), static_cast<std::size_t>(*length)};
}

}  // namespace corvala
