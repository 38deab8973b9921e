#include "window_inspector/tree_search.h"

namespace corvala {
namespace {

int FirstMatch(const std::vector<Text>& captions, const Text& text, size_t from) {
  for (size_t i = from; i < captions.size(); ++i) {
    if (captions[i].find(text) != Text::npos) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

TreeSearchResult TreeSearch::FindNext(const std::vector<Text>& captions, const Text& text) {
  TreeSearchResult result;
  // An empty text would match every node; it finds nothing instead.
  if (text.empty()) {
    start_ = 0;
    return result;
  }
  const size_t from = start_ > 0 ? static_cast<size_t>(start_) : 0;
  result.found = FirstMatch(captions, text, from);
  if (result.found >= 0) {
    start_ = result.found + 1;
    return result;
  }
  // The wrap-around sets the start to 0, so the next Enter finds the same
  // first match again.
  start_ = 0;
  result.found = FirstMatch(captions, text, 0);
  result.wrapped = result.found >= 0;
  return result;
}

}  // namespace corvala
