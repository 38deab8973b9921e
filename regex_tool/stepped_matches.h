#pragma once
// All matches of a pattern that may match empty text, found with the
// system's regular-expression object one at a time (Global off), as the
// object's own global run finds them on Windows: an empty match is taken
// once and the search goes on one character further. Under Wine the
// object's global run never steps past an empty match (empty_match.h).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "regex_tool/replacement_text.h"

namespace corvala {

struct SteppedSearch {
  std::wstring pattern;
  std::wstring source;
  bool ignoreCase = true;
  bool multiline = true;
  // Asked now and then during a long search; false ends it with the
  // matches found so far.
  std::function<bool()> keepGoing;
};

// The matches in order; nothing when the object rejects the pattern or
// cannot be created.
std::optional<std::vector<MatchSpan>> FindMatchesStepwise(const SteppedSearch& search);

}  // namespace corvala
