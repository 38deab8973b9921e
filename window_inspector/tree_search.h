#pragma once
// The search of the window tree's captions: Enter finds the next caption
// that contains the text from where the last find stopped, and wraps to the
// first match (with a beep) when none is left below. Pure logic: the window
// keeps one TreeSearch and acts on each result.
#include <cstddef>
#include <vector>

#include "framework/codepage.h"

namespace corvala {

struct TreeSearchResult {
  int found = -1;     // node index found, -1 for none
  bool wrapped = false;  // found only by starting again from node 0: beep
};

class TreeSearch {
 public:
  // The search text changed: the next find starts at node 0.
  void Reset() { start_ = 0; }
  // Finds `text` (case-sensitive, bytes) in the captions, node index order.
  TreeSearchResult FindNext(const std::vector<Text>& captions, const Text& text);
  int Start() const { return start_; }

 private:
  int start_ = 0;
};

}  // namespace corvala
