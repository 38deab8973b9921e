// The patterns Pallomir's one-match-at-a-time run builds around a pattern P
// (regex_tool/empty_match.h): each holds P as the object reads it (up to a
// zero character) once, adds no capture group, and reads as a pattern
// wherever P does, so P's back references and octal escapes ("\2" with one
// group) keep naming what they name in P alone. Held against the standard
// library's ECMAScript reader (its count of groups) and a small count of
// capturing "(" written here.
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <utility>

#include "regex_tool/empty_match.h"
#include "tests/regex/native/empty_match_reference.h"

namespace {

// Capturing groups: "(" not followed by "?", outside classes and escapes.
size_t CapturingGroups(const std::wstring& pattern) {
  size_t groups = 0;
  bool inClass = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const wchar_t c = pattern[i];
    if (c == L'\\') {
      ++i;
    } else if (inClass) {
      inClass = c != L']';
    } else if (c == L'[') {
      inClass = true;
    } else if (c == L'(' && (i + 1 >= pattern.size() || pattern[i + 1] != L'?')) {
      ++groups;
    }
  }
  return groups;
}

// The standard library's count of groups; nothing when it refuses the
// pattern. A run of many digits overflows its reader of numbers.
std::optional<unsigned> MarkCount(const std::wstring& pattern) {
  size_t run = 0;
  for (wchar_t c : pattern) {
    run = (c >= L'0' && c <= L'9') ? run + 1 : 0;
    if (run > 4) return std::nullopt;
  }
  try {
    return static_cast<unsigned>(std::wregex(pattern, std::regex_constants::ECMAScript).mark_count());
  } catch (const std::regex_error&) {
    return std::nullopt;
  }
}

// The helper built around a marker that no pattern here holds: the text
// before P and the text after it, whatever P is.
std::pair<std::wstring, std::wstring> Wrapping(std::wstring (*build)(const std::wstring&)) {
  const std::wstring marker = L"\uFFFF";
  const std::wstring built = build(marker);
  const size_t at = built.find(marker);
  if (at == std::wstring::npos) abort();
  return {built.substr(0, at), built.substr(at + marker.size())};
}

void Check(const std::wstring& pattern, bool parse) {
  const std::wstring read = pattern.substr(0, pattern.find(L'\0'));
  for (auto build : {&corvala::NextMatchStartPattern, &corvala::MatchAfterContextPattern}) {
    const std::wstring helper = build(pattern);
    const auto [before, after] = Wrapping(build);
    if (helper != before + read + after) abort();
    if (!parse) continue;
    const std::optional<unsigned> own = MarkCount(read);
    if (!own) continue;
    const std::optional<unsigned> wrapped = MarkCount(helper);
    if (!wrapped || *wrapped != *own) abort();
    if (CapturingGroups(helper) != CapturingGroups(read)) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Any text at all, and a pattern made of the syntax's pieces.
  Check(std::wstring(data, data + size), size <= 64);
  Check(corvala::reference::PatternFromBytes(data, size), true);
  return 0;
}
