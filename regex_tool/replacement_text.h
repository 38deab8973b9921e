#pragma once
// The text that takes the place of one match in a replace, by the object's
// own rules: "$$" a dollar sign, "$&" the match, "$`" the source before it,
// "$'" the source after it, "$1" to "$99" a capture group (two digits when
// that many groups exist, else one; "$01" to "$09" are groups 1 to 9; a
// skipped group gives nothing), and any other "$" itself: "$0", "$00", a
// number past the groups ("$2" with one group), a "$" at the end. Used where the tool builds a replace result from the
// matches it found one at a time (regex_object.cpp). Pure logic.
#include <string>
#include <vector>

namespace corvala {

struct MatchSpan {
  size_t start = 0;   // in UTF-16 units, from 0
  size_t length = 0;
  std::vector<std::wstring> groups;  // capture groups 1 to n
};

std::wstring ExpandReplacement(const std::wstring& replacement, const std::wstring& source, const MatchSpan& match);

// True when the object would read a "$00" in `replacement` as a group
// reference ("$$00" is a dollar sign and "00"): Wine's object reads before
// its first group there and faults, so such a replace is built from the
// matches instead.
bool NamesGroupZero(const std::wstring& replacement);

// `source` with every match (in order, not overlapping) replaced.
std::wstring ReplaceSpans(const std::wstring& source, const std::vector<MatchSpan>& matches,
                          const std::wstring& replacement);

}  // namespace corvala
