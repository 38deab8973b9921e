// The tree walk over a fake window source: records in pre-order, siblings in
// Z order, invisible windows left out with their descendants.
#include <gtest/gtest.h>

#include <map>

#include "framework/tree_content/tree_content.h"
#include "window_inspector/window_kinds.h"
#include "window_inspector/window_tree_writer.h"

namespace corvala {
namespace {

struct FakeWindow {
  Text className;
  Text title;
  bool visible = true;
  std::vector<WindowId> children;  // top of the Z order first
};

// Answers the walker from two maps: windows by id, and parents, so that NextSibling can find a
// window's place among its parent's children; 0 means no window.
class FakeWindows : public WindowSource {
 public:
  std::map<WindowId, FakeWindow> windows;
  std::map<WindowId, WindowId> parents;
  int pauses = 0;
  int stopAfter = -1;

  // A parent of 0 makes a root with no parents entry, so its NextSibling is 0.
  void Add(WindowId parent, WindowId id, FakeWindow window) {
    windows[id] = std::move(window);
    if (parent) {
      windows[parent].children.push_back(id);
      parents[id] = parent;
    }
  }
  Text ClassName(WindowId w) override { return windows.count(w) ? windows[w].className : Text(); }
  Text Title(WindowId w) override { return windows.count(w) ? windows[w].title : Text(); }
  WindowId FirstChild(WindowId w) override {
    return windows.count(w) && !windows[w].children.empty() ? windows[w].children.front() : 0;
  }
  WindowId NextSibling(WindowId w) override {
    if (!parents.count(w)) return 0;
    const auto& siblings = windows[parents[w]].children;
    for (size_t i = 0; i + 1 < siblings.size(); ++i) {
      if (siblings[i] == w) return siblings[i + 1];
    }
    return 0;
  }
  bool IsVisible(WindowId w) override { return windows.count(w) && windows[w].visible; }
  // Known classes come from the table with style 0. Other classes get 21 plus the id's last digit,
  // so windows 100 and 300 both get 21.
  int IconIndex(const Text& className, WindowId w) override {
    const int known = KnownWindowIconIndex(className, 0);
    return known == kUnknownClassIcon ? 21 + static_cast<int>(w % 10) : known;
  }
  // Counts every call and returns true on the stopAfter-th; with -1 it never does.
  bool BetweenChildren() override { return ++pauses == stopAfter; }
};

// Under desktop 65568: visible 100 with visible children 101 and 102 and hidden 103 (whose visible
// child 104 must not appear), hidden 200, and visible 300.
FakeWindows Desktop() {
  FakeWindows fake;
  fake.Add(0, 65568, {"#32769", "", true, {}});
  fake.Add(65568, 100, {"Target", "目标窗口", true, {}});
  fake.Add(100, 101, {"Edit", "文字", true, {}});
  fake.Add(100, 102, {"Button", "确定", true, {}});
  fake.Add(100, 103, {"Static", "hidden", false, {}});
  fake.Add(103, 104, {"Edit", "under hidden", true, {}});
  fake.Add(65568, 200, {"Hidden", "top", false, {}});
  fake.Add(65568, 300, {"Other", "", true, {}});
  return fake;
}

TEST(WindowTreeWriter, PreOrderInZOrderWithoutInvisibleWindows) {
  FakeWindows fake = Desktop();
  Bytes out;
  ASSERT_TRUE(WriteWindowSubtree(out, 0, 65568, fake));
  const std::vector<TreeContentItem> items = ReadTreeContent(out);
  const TreeContentRecord expected[] = {
      {"65568|#32769|", 0, 0, 65568, 0, 0}, {"100|Target|目标窗口", 21, 21, 100, 0, 1},
      {"101|Edit|文字", 6, 6, 101, 0, 2},    {"102|Button|确定", 5, 5, 102, 0, 2},
      {"300|Other|", 21, 21, 300, 0, 1},
  };
  // Windows 103, 104 and 200 are missing: two hidden windows and the child of a hidden one.
  ASSERT_EQ(items.size(), std::size(expected));
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].record, expected[i]) << i;
  // parent is the index of the parent item. 101 sits under item 1 (window 100), and 300 under item
  // 0 (the desktop). The pause count below is windows 100, 200 and 300 plus 101, 102 and 103.
  EXPECT_EQ(items[2].parent, 1);
  EXPECT_EQ(items[4].parent, 0);
  // One pause per child window looked at, visible or not.
  EXPECT_EQ(fake.pauses, 3 + 3);
}

TEST(WindowTreeWriter, NoWindowWritesNothingAndAStopEndsTheWalk) {
  FakeWindows fake = Desktop();
  Bytes out;
  // Window 0 is no window: the walk succeeds and writes no bytes.
  EXPECT_TRUE(WriteWindowSubtree(out, 0, 0, fake));
  EXPECT_TRUE(out.empty());
  // A stop on the second pause makes the walk report failure.
  fake.stopAfter = 2;
  EXPECT_FALSE(WriteWindowSubtree(out, 0, 65568, fake));
}

TEST(WindowTreeWriter, ASiblingChainLeadingBackEndsInsteadOfWritingWithoutEnd) {
  // Windows re-ordered or re-parented during a walk: the system's sibling
  // chain can come back to a window already written.
  struct Reordered : FakeWindows {
    std::map<WindowId, WindowId> next;
    WindowId NextSibling(WindowId w) override { return next.count(w) ? next[w] : FakeWindows::NextSibling(w); }
  };
  Reordered fake;
  fake.Add(0, 1, {"#32769", "", true, {}});
  fake.Add(1, 10, {"A", "a", true, {}});
  fake.Add(1, 11, {"B", "b", false, {}});
  fake.Add(1, 12, {"C", "c", true, {}});
  fake.Add(12, 20, {"D", "d", true, {}});
  fake.next[12] = 10;  // the last sibling leads back to the first
  fake.next[20] = 1;   // a child whose chain reaches its own ancestor
  Bytes out;
  EXPECT_TRUE(WriteWindowSubtree(out, 0, 1, fake));
  const auto items = ReadTreeContent(out);
  std::vector<Text> captions;
  for (const auto& item : items) captions.push_back(item.record.caption);
  // B is hidden and left out. After C and its child D, the chains lead back to A and to the root,
  // both already written, so the walk ends there.
  EXPECT_EQ(captions, (std::vector<Text>{"1|#32769|", "10|A|a", "12|C|c", "20|D|d"}));
}

TEST(WindowTreeWriter, CaptionHandleIsTheTextBeforeTheFirstBar) {
  // The signed number before the first bar; a caption whose first field is not a number, or an
  // empty caption, gives 0.
  EXPECT_EQ(WindowOfCaption("65568|#32769|"), 65568);
  EXPECT_EQ(WindowOfCaption("123|A|b|c"), 123);
  EXPECT_EQ(WindowOfCaption("-5|x|"), -5);
  EXPECT_EQ(WindowOfCaption("abc|x|"), 0);
  EXPECT_EQ(WindowOfCaption(""), 0);
}

}  // namespace
}  // namespace corvala
