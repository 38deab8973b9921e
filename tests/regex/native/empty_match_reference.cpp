#include "tests/regex/native/empty_match_reference.h"

#include <regex>
#include <vector>

namespace corvala::reference {
namespace {

// Texts with the characters the pieces below name: spaces of both widths,
// line breaks, letters of both cases, digits, "_", "-" and "]".
const std::wstring kSampleTexts[] = {L"", L"a", L"ab 1", L" a\n\nb ", L"\u3000x_-]A", L"aa11  bb"};

// Pieces that take one character (or fail), each escape in its full and in
// its cut short form.
const wchar_t* const kAtoms[] = {
    L"a", L"b", L" ", L"1", L"_", L"-", L"]", L"}", L".", L"\u4e2d", L"x", L"2", L"0",
    L"\\x20", L"\\x41", L"\\x4", L"\\x2", L"\\u0020", L"\\u3000", L"\\u0061", L"\\u002", L"\\cJ", L"\\cj",
    L"\\0", L"\\00", L"\\012", L"\\d", L"\\D", L"\\w", L"\\W", L"\\s", L"\\S", L"\\t", L"\\n", L"\\.",
    L"\\*", L"\\\\", L"\\-", L"\\1", L"\\2", L"\\10",
    L"[\\x20]", L"[^\\]]", L"[a-z\\-]", L"[\\d ]", L"[^a]", L"[\\s\\S]", L"[\\u3000-\\u3001]", L"[.]",
    L"[\\b]", L"[]", L"[^]", L"[\\x41-\\x5a]", L"[|]", L"[)]", L"[\\]a]", L"[\\cJ]",
};
// Pieces that take no character.
const wchar_t* const kAssertions[] = {L"^", L"$", L"\\b", L"\\B"};
const wchar_t* const kQuantifiers[] = {L"*", L"+", L"?", L"{0}", L"{1}", L"{2}", L"{0,2}", L"{1,}", L"{0,}", L"{2,3}"};
const wchar_t* const kGroupOpenings[] = {L"(", L"(?:", L"(?=", L"(?!"};
// What else the fuzzer may put together: the pieces that pieces are made of.
const wchar_t* const kLoosePieces[] = {L")", L"|", L"\\", L"[", L"{", L",", L"c", L"u", L"?"};

template <size_t n>
const wchar_t* Pick(std::mt19937& random, const wchar_t* const (&table)[n]) {
  return table[random() % n];
}

bool Chance(std::mt19937& random, unsigned percent) { return random() % 100 < percent; }

std::wstring Disjunction(std::mt19937& random, int depth);

std::wstring Term(std::mt19937& random, int depth) {
  if (Chance(random, 10)) return Pick(random, kAssertions);
  std::wstring term;
  if (depth < 2 && Chance(random, 20)) {
    term = std::wstring(Pick(random, kGroupOpenings)) + Disjunction(random, depth + 1) + L")";
  } else {
    term = Pick(random, kAtoms);
  }
  if (Chance(random, 45)) {
    term += Pick(random, kQuantifiers);
    if (Chance(random, 25)) term += L"?";
  }
  return term;
}

std::wstring Alternative(std::mt19937& random, int depth) {
  std::wstring alternative;
  for (unsigned terms = random() % 4; terms > 0; --terms) alternative += Term(random, depth);
  return alternative;
}

std::wstring Disjunction(std::mt19937& random, int depth) {
  std::wstring disjunction = Alternative(random, depth);
  while (Chance(random, 25)) disjunction += L"|" + Alternative(random, depth);
  return disjunction;
}

// A run of many digits: the standard library's reader of back references
// and counts overflows its number on it (undefined behaviour).
bool HasLongNumber(const std::wstring& pattern) {
  size_t run = 0;
  for (wchar_t c : pattern) {
    run = (c >= L'0' && c <= L'9') ? run + 1 : 0;
    if (run > 4) return true;
  }
  return false;
}

// A pattern that may take the standard library's backtracking, which has no
// bound, exponential time over even these short texts: a repeated group
// with several alternatives or quantifiers inside ("(?:|||a+){1,}"), or
// many alternatives and quantifiers at all. Counted on the characters,
// escapes and classes included, which only ever refuses more.
bool MayTakeLong(const std::wstring& pattern) {
  size_t operators = 0;
  bool repeatedGroup = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const wchar_t c = pattern[i];
    const bool quantifier = c == L'*' || c == L'+' || c == L'?' || c == L'{';
    if (quantifier || c == L'|') ++operators;
    if (c == L')' && i + 1 < pattern.size() && std::wstring(L"*+?{").find(pattern[i + 1]) != std::wstring::npos) {
      repeatedGroup = true;
    }
  }
  return operators > 10 || (repeatedGroup && operators > 4);
}

}  // namespace

std::optional<bool> FindsEmptyMatch(const std::wstring& pattern) {
  if (HasLongNumber(pattern) || MayTakeLong(pattern)) return std::nullopt;
  try {
    const std::wregex regex(pattern, std::regex_constants::ECMAScript);
    for (const std::wstring& text : kSampleTexts) {
      for (size_t at = 0; at <= text.size(); ++at) {
        // The preferred match that starts at `at`, with the character
        // before it in view of "^", "\b" and "\B".
        auto flags = std::regex_constants::match_continuous;
        if (at > 0) flags |= std::regex_constants::match_prev_avail;
        std::wsmatch match;
        if (std::regex_search(text.cbegin() + static_cast<std::ptrdiff_t>(at), text.cend(), match, regex, flags) &&
            match.length(0) == 0) {
          return true;
        }
      }
    }
    return false;
  } catch (const std::regex_error&) {
    return std::nullopt;
  }
}

std::wstring GeneratedPattern(std::mt19937& random) { return Disjunction(random, 0); }

std::wstring PatternFromBytes(const uint8_t* data, size_t size) {
  static const std::vector<const wchar_t*> pieces = [] {
    std::vector<const wchar_t*> all;
    all.insert(all.end(), std::begin(kAtoms), std::end(kAtoms));
    all.insert(all.end(), std::begin(kAssertions), std::end(kAssertions));
    all.insert(all.end(), std::begin(kQuantifiers), std::end(kQuantifiers));
    all.insert(all.end(), std::begin(kGroupOpenings), std::end(kGroupOpenings));
    all.insert(all.end(), std::begin(kLoosePieces), std::end(kLoosePieces));
    return all;
  }();
  std::wstring pattern;
  for (size_t i = 0; i < size && i < kMostPieces; ++i) pattern += pieces[data[i] % pieces.size()];
  return pattern;
}

}  // namespace corvala::reference
