/*
 * Splits a hello and an entry at their separators with TextBefore and TextAfter, keeps one entry
 * per window handle, and reads handles from decimal text without ever overflowing intptr_t.
 */
#include "launcher/embedded_tool_entry.h"

#include <limits>

#include "framework/gbk_text.h"

namespace corvala {

namespace {

constexpr char kHelloBar[] = "｜";
constexpr char kEntryDash[] = "-";

}  // namespace

std::optional<Text> HelloEntry(const Text& hello) {
  if (TextBefore(hello, kHelloBar) != kToolHelloHead) return std::nullopt;
  return TextAfter(hello, kHelloBar);
}

ToolEntry ParseToolEntry(const Text& entry) {
  ToolEntry parsed;
  parsed.window = WindowHandleValue(TextBefore(entry, kEntryDash));
  parsed.caption = TextAfter(entry, kEntryDash);
  return parsed;
}

void RememberToolEntry(EmbeddedToolList& list, const Text& entry) {
  const intptr_t window = ParseToolEntry(entry).window;
  // A handle of 0 (missing or bad digits) matches nothing, so every such entry is appended.
  if (window != 0) {
    for (Text& known : list) {
      if (ParseToolEntry(known).window == window) {
        known = entry;
        return;
      }
    }
  }
  list.push_back(entry);
}

intptr_t WindowHandleValue(const Text& digits) {
  size_t at = 0;
  bool negative = false;
  if (at < digits.size() && (digits[at] == '-' || digits[at] == '+')) {
    negative = digits[at] == '-';
    ++at;
  }
  if (at == digits.size()) return 0;
  // Accumulated as a negative number, whose range is the larger one.
  constexpr intptr_t kMin = std::numeric_limits<intptr_t>::min();
  intptr_t value = 0;
  for (; at < digits.size(); ++at) {
    const char c = digits[at];
    if (c < '0' || c > '9') return 0;
    const int digit = c - '0';
    // Checked before multiplying. With 64 bits, kMin is -9223372036854775808; at value
    // -922337203685477580 a digit 9 gives (kMin+9)/10 = -922337203685477579, which is larger than
    // value, so 0 is returned, while a digit 8 still fits and gives exactly kMin.
    if (value < (kMin + digit) / 10) return 0;
    value = value * 10 - digit;
  }
  if (negative) return value;
  // Negating kMin would overflow, so an unsigned or plus-signed text of that magnitude yields 0.
  return value == kMin ? 0 : -value;
}

}  // namespace corvala
