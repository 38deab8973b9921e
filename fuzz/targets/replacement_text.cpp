// Pallomir's replace text on random replacements dense in "$" forms and
// random matches with up to a dozen groups, held against a small reading of
// the object's "$" rules written here on its own: the longest form that
// names something wins, and whatever names nothing is text. Under
// AddressSanitizer a read outside the groups or the source shows too. The
// test for "$00" (which Wine's object faults on) agrees with the reading.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "regex_tool/replacement_text.h"

namespace {

// What "$" followed by `rest` stands for, and how many characters it takes
// (the "$" included); nothing taken means the "$" is text.
struct Form {
  std::wstring text;
  size_t taken = 0;
};

Form ReadDollar(const std::wstring& rest, const std::wstring& source, const corvala::MatchSpan& match) {
  auto digit = [&](size_t at) { return at < rest.size() && rest[at] >= L'0' && rest[at] <= L'9'; };
  auto group = [&](size_t number) -> const std::wstring* {
    return number >= 1 && number <= match.groups.size() ? &match.groups[number - 1] : nullptr;
  };
  if (rest.empty()) return {};
  switch (rest[0]) {
    case L'$': return {L"$", 2};
    case L'&': return {source.substr(match.start, match.length), 2};
    case L'`': return {source.substr(0, match.start), 2};
    case L'\'': return {source.substr(match.start + match.length), 2};
    default: break;
  }
  if (digit(0) && digit(1)) {
    if (const std::wstring* g = group(std::stoul(rest.substr(0, 2)))) return {*g, 3};
  }
  if (digit(0)) {
    if (const std::wstring* g = group(std::stoul(rest.substr(0, 1)))) return {*g, 2};
  }
  return {};
}

std::wstring ReferenceExpand(const std::wstring& replacement, const std::wstring& source,
                             const corvala::MatchSpan& match, bool& groupZero) {
  std::wstring out;
  groupZero = false;
  for (size_t at = 0; at < replacement.size();) {
    if (replacement[at] == L'$') {
      groupZero = groupZero || replacement.compare(at + 1, 2, L"00") == 0;
      const Form form = ReadDollar(replacement.substr(at + 1), source, match);
      if (form.taken > 0) {
        out += form.text;
        at += form.taken;
        continue;
      }
    }
    out.push_back(replacement[at++]);
  }
  return out;
}

std::wstring Pieces(FuzzedDataProvider& in, size_t most, const wchar_t* alphabet, size_t letters) {
  std::wstring text;
  const size_t length = in.ConsumeIntegralInRange<size_t>(0, most);
  for (size_t i = 0; i < length && in.remaining_bytes() > 0; ++i)
    text.push_back(alphabet[in.ConsumeIntegralInRange<size_t>(0, letters - 1)]);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  static const wchar_t kText[] = L"ab中$0";
  static const wchar_t kReplacement[] = L"$$$$$0123456789&`'a中";
  const std::wstring source = Pieces(in, 12, kText, 5);
  corvala::MatchSpan match;
  match.start = in.ConsumeIntegralInRange<size_t>(0, source.size());
  match.length = in.ConsumeIntegralInRange<size_t>(0, source.size() - match.start);
  const size_t groups = in.ConsumeIntegralInRange<size_t>(0, 12);
  for (size_t j = 0; j < groups; ++j) match.groups.push_back(Pieces(in, 3, kText, 5));
  const std::wstring replacement =
      in.ConsumeBool() ? Pieces(in, 24, kReplacement, 20) : [&] {
        const std::string raw = in.ConsumeRemainingBytesAsString();
        return std::wstring(raw.begin(), raw.end());
      }();
  bool groupZero = false;
  if (corvala::ExpandReplacement(replacement, source, match) != ReferenceExpand(replacement, source, match, groupZero))
    abort();
  // Where the reading meets "$00" the object's own Replace is kept away.
  if (corvala::NamesGroupZero(replacement) != groupZero) abort();
  // The whole replace, the match given again behind itself (it is skipped).
  (void)corvala::ReplaceSpans(source, {match, match}, replacement);
  return 0;
}
