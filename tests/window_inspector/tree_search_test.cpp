// The search of the tree's captions: next match from where the last find
// stopped, wrap with a beep, restart on every edit.
#include <gtest/gtest.h>

#include "window_inspector/tree_search.h"

namespace corvala {
namespace {

// Twelve captions, where only nodes 5 and 9 contain the searched text.
std::vector<Text> Captions() {
  std::vector<Text> captions(12, "1|Static|");
  captions[5] = "5|Edit|目标窗口";
  captions[9] = "9|Button|目标按钮";
  return captions;
}

TEST(TreeSearch, FindsInOrderThenWrapsWithBeepAndFindsTheFirstAgain) {
  TreeSearch search;
  const auto captions = Captions();
  struct Step {
    int found;
    bool wrapped;
  };
  // After 9 there is no later match, so the search wraps to 5 and sets wrapped; the next find goes
  // on from there without wrapping again.
  const Step steps[] = {{5, false}, {9, false}, {5, true}, {5, false}, {9, false}};
  for (const Step& step : steps) {
    const TreeSearchResult result = search.FindNext(captions, "目标");
    EXPECT_EQ(result.found, step.found);
    EXPECT_EQ(result.wrapped, step.wrapped);
  }
}

TEST(TreeSearch, AnEditRestartsAtNodeZero) {
  TreeSearch search;
  const auto captions = Captions();
  EXPECT_EQ(search.FindNext(captions, "目标").found, 5);
  // Without the reset, this find would continue from node 5 and return 9.
  search.Reset();
  EXPECT_EQ(search.FindNext(captions, "目标").found, 5);
}

TEST(TreeSearch, NoMatchFindsNothingAndRestarts) {
  TreeSearch search;
  const auto captions = Captions();
  EXPECT_EQ(search.FindNext(captions, "目标").found, 5);
  const TreeSearchResult none = search.FindNext(captions, "Notepad");
  EXPECT_EQ(none.found, -1);
  EXPECT_FALSE(none.wrapped);
  // A failed find sets the start back to node 0, and an empty text matches no caption.
  EXPECT_EQ(search.Start(), 0);
  EXPECT_EQ(search.FindNext(captions, "").found, -1);
}

TEST(TreeSearch, ComparesBytesCaseSensitively) {
  TreeSearch search;
  const auto captions = Captions();
  EXPECT_EQ(search.FindNext(captions, "edit").found, -1);
  EXPECT_EQ(search.FindNext(captions, "Edit").found, 5);
}

}  // namespace
}  // namespace corvala
