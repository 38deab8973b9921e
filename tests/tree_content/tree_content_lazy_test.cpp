// TreeContentView, which inserts items as the user opens them, against the
// full load of SetTreeContent: once every item has been opened the two trees
// are the same, item for item and in the same order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "framework/tree_content/tree_content.h"
#include "framework/tree_content/tree_content_view.h"

namespace corvala {
namespace {

struct Rec {
  int32_t level;
  uint32_t flags;
};

Bytes Content(const std::vector<Rec>& recs) {
  Bytes content;
  int32_t i = 0;
  for (const Rec& r : recs) {
    // Captions, images and data differ per record, so a misplaced item shows.
    const Text caption = i == 3 ? Text() : "项" + std::to_string(i);
    AppendTreeContentRecord(content, caption, i % 7, (i + 3) % 7, i * 1000 - 5, r.flags, r.level);
    ++i;
  }
  return content;
}

constexpr uint32_t kB = kTreeItemBold;
constexpr uint32_t kE = kTreeItemExpanded;

// A parent window that forwards its tree's TVN_ITEMEXPANDING to the view,
// as a form forwards it through Event::ItemExpanding.
LRESULT CALLBACK ParentProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    auto* view = reinterpret_cast<TreeContentView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (view && header->code == TVN_ITEMEXPANDINGW) {
      const auto* tv = reinterpret_cast<const NMTREEVIEWW*>(lParam);
      if (tv->action & TVE_EXPAND) view->OnItemExpanding(tv->itemNew.hItem);
    }
    return 0;
  }
  return DefWindowProcW(window, msg, wParam, lParam);
}

class LazyTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&init);
    WNDCLASSW wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LazyTreeParent";
    RegisterClassW(&wc);
    parent_ = CreateWindowExW(0, L"LazyTreeParent", L"", WS_POPUP, 0, 0, 600, 400, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr);
    SetWindowLongPtrW(parent_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&view_));
    lazy_ = MakeTree(0);
    full_ = MakeTree(300);
    view_.Attach(lazy_);
  }
  void TearDown() override {
    view_.Clear();
    DestroyWindow(parent_);
  }

  HWND MakeTree(int x) {
    return CreateWindowExW(0, WC_TREEVIEWW, L"",
                           WS_CHILD | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, x, 0, 300,
                           400, parent_, nullptr, GetModuleHandleW(nullptr), nullptr);
  }

  static HTREEITEM Next(HWND tree, HTREEITEM item, UINT relation) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
  }

  static std::vector<HTREEITEM> PreOrder(HWND tree) {
    std::vector<HTREEITEM> items;
    Collect(tree, Next(tree, nullptr, TVGN_ROOT), items);
    return items;
  }
  static void Collect(HWND tree, HTREEITEM item, std::vector<HTREEITEM>& items) {
    for (; item; item = Next(tree, item, TVGN_NEXT)) {
      items.push_back(item);
      Collect(tree, Next(tree, item, TVGN_CHILD), items);
    }
  }

  // caption/depth/b/e/image,selected/data, pre-order.
  static std::string Describe(HWND tree, HTREEITEM item, int depth) {
    wchar_t text[64] = {};
    TVITEMW tv{};
    tv.mask = TVIF_TEXT | TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = 64;
    tv.stateMask = TVIS_BOLD | TVIS_EXPANDED | TVIS_STATEIMAGEMASK;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
    std::string s = FromWide(text) + '/' + std::to_string(depth);
    if (tv.state & TVIS_BOLD) s += "/b";
    if (tv.state & TVIS_EXPANDED) s += "/e";
    s += '/' + std::to_string(tv.iImage) + ',' + std::to_string(tv.iSelectedImage) + '/' +
         std::to_string(static_cast<int32_t>(tv.lParam));
    return s;
  }
  static std::string Dump(HWND tree) {
    std::string s;
    Walk(tree, Next(tree, nullptr, TVGN_ROOT), 0, s);
    return s;
  }
  static void Walk(HWND tree, HTREEITEM item, int depth, std::string& s) {
    for (; item; item = Next(tree, item, TVGN_NEXT)) {
      s += Describe(tree, item, depth) + ' ';
      Walk(tree, Next(tree, item, TVGN_CHILD), depth + 1, s);
    }
  }

  static bool IsExpanded(HWND tree, HTREEITEM item) {
    return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) &
            TVIS_EXPANDED) != 0;
  }

  // Opens every item the way a user would and closes again those that were
  // closed, so that the expanded states stay as loaded.
  void OpenEverything() {
    for (bool more = true; more;) {
      more = false;
      for (HTREEITEM item : PreOrder(lazy_)) {
        const int32_t order = view_.ItemOrder(item);
        ASSERT_GE(order, 0);
        if (!view_.Content().HasChildren(order) || Next(lazy_, item, TVGN_CHILD)) continue;
        const bool wasOpen = IsExpanded(lazy_, item);
        SendMessageW(lazy_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
        view_.FinishLoading();
        if (!wasOpen) SendMessageW(lazy_, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(item));
        more = true;
      }
    }
  }

  // Every item the view has inserted sits at its record's number and shows
  // that record.
  void ExpectItemsAtTheirRecords(const std::vector<Rec>& recs) {
    const std::vector<HTREEITEM> fullItems = PreOrder(full_);
    ASSERT_EQ(static_cast<int32_t>(fullItems.size()), view_.Content().Count());
    for (HTREEITEM item : PreOrder(lazy_)) {
      const int32_t order = view_.ItemOrder(item);
      ASSERT_GE(order, 0);
      EXPECT_EQ(view_.ItemOf(order), item);
      const int32_t depth = Depth(lazy_, item);
      std::string want = Describe(full_, fullItems[static_cast<size_t>(order)], depth);
      std::string got = Describe(lazy_, item, depth);
      // A closed item may not be open yet in the view; the rest must agree.
      if (!Next(lazy_, item, TVGN_CHILD) && view_.Content().HasChildren(order)) {
        EXPECT_FALSE(IsExpanded(lazy_, item)) << order;
        EXPECT_EQ(ChildrenMark(lazy_, item), 1) << order;
        want = want.substr(0, want.find("/e")) + (want.find("/e") == std::string::npos ? "" : want.substr(want.find("/e") + 2));
      }
      EXPECT_EQ(got, want) << "record " << order;
    }
  }

  static int Depth(HWND tree, HTREEITEM item) {
    int depth = 0;
    while ((item = Next(tree, item, TVGN_PARENT))) ++depth;
    return depth;
  }
  static int ChildrenMark(HWND tree, HTREEITEM item) {
    TVITEMW tv{};
    tv.mask = TVIF_CHILDREN;
    tv.hItem = item;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
    return tv.cChildren;
  }

  void ExpectSameAsFullLoad(const std::vector<Rec>& recs) {
    const Bytes content = Content(recs);
    const int32_t fullCount = SetTreeContent(full_, content);
    EXPECT_EQ(view_.SetContent(content), fullCount);
    view_.FinishLoading();
    ExpectItemsAtTheirRecords(recs);
    OpenEverything();
    EXPECT_EQ(Dump(lazy_), Dump(full_));
    const std::vector<HTREEITEM> lazyItems = PreOrder(lazy_);
    const std::vector<HTREEITEM> fullItems = PreOrder(full_);
    ASSERT_EQ(lazyItems.size(), fullItems.size());
    for (size_t i = 0; i < lazyItems.size(); ++i) {
      EXPECT_EQ(view_.ItemOrder(lazyItems[i]), static_cast<int32_t>(i));
      EXPECT_EQ(TreeItemOrder(full_, fullItems[i]), static_cast<int32_t>(i));
    }
    // The selection is numbered alike in both trees.
    for (size_t i = 0; i < lazyItems.size(); i += 1 + lazyItems.size() / 7) {
      SendMessageW(lazy_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(lazyItems[i]));
      SendMessageW(full_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(fullItems[i]));
      EXPECT_EQ(view_.SelectedItemOrder(), SelectedTreeItemOrder(full_));
      EXPECT_EQ(view_.SelectedItemOrder(), static_cast<int32_t>(i));
    }
  }

  HWND parent_ = nullptr;
  HWND lazy_ = nullptr;
  HWND full_ = nullptr;
  TreeContentView view_;
};

std::vector<Rec> Chain(int n, uint32_t flags) {
  std::vector<Rec> recs;
  for (int i = 0; i < n; ++i) recs.push_back({i + 1, flags});
  return recs;
}

std::vector<Rec> Wide(int n, uint32_t parentFlags) {
  std::vector<Rec> recs{{1, parentFlags}};
  for (int i = 0; i < n; ++i) recs.push_back({2, i % 3 == 0 ? kB : 0u});
  return recs;
}

// A tree of random shape and flags; the seed keeps it the same every run.
std::vector<Rec> Random(unsigned seed, int n) {
  std::mt19937 random(seed);
  std::vector<Rec> recs;
  int32_t level = 1;
  for (int i = 0; i < n; ++i) {
    if (i > 0) {
      const int step = static_cast<int>(random() % 5);
      if (step == 0) level += 1;
      else if (step == 1 && level > 1) level -= static_cast<int32_t>(random() % static_cast<unsigned>(level));
    }
    recs.push_back({level * 10, static_cast<uint32_t>(random() % 4)});
  }
  return recs;
}

// Pumps messages until the view has nothing waiting (or the time is up).
void PumpUntilLoaded(const TreeContentView& view, DWORD timeoutMs = 60000) {
  const DWORD start = GetTickCount();
  MSG msg;
  while (view.Loading() && GetTickCount() - start < timeoutMs) {
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageW(&msg);
    } else {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
  }
}

TEST_F(LazyTreeTest, OpenedEverywhereItEqualsTheFullLoad) {
  struct Case {
    const char* name;
    std::vector<Rec> recs;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"single item", {{1, 0}}},
      {"single bold expanded item without children", {{1, kB | kE}}},
      {"deep, closed", Chain(40, 0)},
      {"deep, open", Chain(40, kE)},
      {"deep, open under a closed top", [] {
         auto r = Chain(30, kE);
         r[0].flags = kB;
         return r;
       }()},
      {"wide, closed", Wide(500, 0)},
      {"wide, open", Wide(500, kB | kE)},
      {"open under closed under open",
       {{1, kE}, {2, 0}, {3, kE}, {4, kB}, {4, kE}, {5, 0}, {2, kE}, {3, 0}, {1, 0}, {2, kE}}},
      {"levels 1 3 3", {{1, kE}, {3, 0}, {3, 0}}},
      {"levels 1 2 1", {{1, 0}, {2, 0}, {1, 0}}},
      {"a smaller level than the first ends the reading", {{2, kE}, {3, 0}, {1, 0}, {2, 0}}},
      {"levels far apart", {{5, kE}, {10, 0}, {20, kE}, {10, 0}, {5, kE}, {7, 0}}},
      {"a deeper record after a return", {{1, kE}, {3, 0}, {2, 0}, {4, kE}, {5, 0}}},
      {"random 1", Random(1, 400)},
      {"random 2", Random(2, 400)},
      {"random 3", Random(3, 400)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSameAsFullLoad(c.recs);
  }
}

TEST_F(LazyTreeTest, ClosedItemsWaitUntilOpenedAndKeepTheirNumbers) {
  // A closed object of three members, then an open one of two.
  const std::vector<Rec> recs = {{1, kE}, {2, kB}, {3, 0}, {3, 0}, {3, 0}, {2, kB | kE}, {3, 0}, {3, 0}};
  view_.SetContent(Content(recs));
  std::vector<HTREEITEM> items = PreOrder(lazy_);
  ASSERT_EQ(items.size(), 5u);  // the closed object's members are not there yet
  EXPECT_EQ(view_.ItemOrder(items[1]), 1);
  EXPECT_EQ(view_.ItemOrder(items[2]), 5);  // after the three waiting members
  EXPECT_EQ(view_.ItemOrder(items[4]), 7);
  EXPECT_EQ(ChildrenMark(lazy_, items[1]), 1);
  EXPECT_EQ(view_.ItemOf(2), nullptr);
  SendMessageW(lazy_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(items[4]));
  EXPECT_EQ(view_.SelectedItemOrder(), 7);
  // Opening the closed object inserts its members in place.
  SendMessageW(lazy_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(items[1]));
  items = PreOrder(lazy_);
  ASSERT_EQ(items.size(), 8u);
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(view_.ItemOrder(items[i]), static_cast<int32_t>(i));
  EXPECT_TRUE(IsExpanded(lazy_, items[1]));
  EXPECT_EQ(view_.SelectedItemOrder(), 7);
  // Clearing forgets every item.
  view_.Clear();
  EXPECT_TRUE(PreOrder(lazy_).empty());
  EXPECT_EQ(view_.SelectedItemOrder(), -1);
}

TEST_F(LazyTreeTest, AWideItemOpensSliceBySliceBetweenMessages) {
  constexpr int kChildren = 10000;
  const std::vector<Rec> recs = Wide(kChildren, 0);
  SetTreeContent(full_, Content(recs));
  view_.SetSliceSize(500);
  int loadedCalls = 0;
  view_.SetLoadedHandler([&] { ++loadedCalls; });
  view_.SetContent(Content(recs));
  EXPECT_EQ(loadedCalls, 1);  // nothing had to wait
  HTREEITEM top = Next(lazy_, nullptr, TVGN_ROOT);
  SendMessageW(lazy_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(top));
  // The first slice is there at once and the item is open.
  EXPECT_TRUE(IsExpanded(lazy_, top));
  EXPECT_EQ(PreOrder(lazy_).size(), 501u);
  EXPECT_TRUE(view_.Loading());
  // An item already there keeps its number while the rest arrives.
  HTREEITEM tenth = view_.ItemOf(10);
  ASSERT_NE(tenth, nullptr);
  SendMessageW(lazy_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(tenth));
  PumpUntilLoaded(view_, 20000);
  EXPECT_FALSE(view_.Loading());
  EXPECT_EQ(loadedCalls, 2);
  EXPECT_EQ(view_.SelectedItemOrder(), 10);
  SendMessageW(lazy_, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(top));
  EXPECT_EQ(Dump(lazy_), Dump(full_));
  const std::vector<HTREEITEM> items = PreOrder(lazy_);
  ASSERT_EQ(items.size(), kChildren + 1u);
  for (size_t i = 0; i < items.size(); i += 997) EXPECT_EQ(view_.ItemOrder(items[i]), static_cast<int32_t>(i));
}

TEST_F(LazyTreeTest, NewContentStopsTheWaitingInserts) {
  view_.SetSliceSize(100);
  view_.SetContent(Content(Wide(5000, kE)));
  EXPECT_TRUE(view_.Loading());
  view_.SetContent(Content({{1, 0}, {1, 0}}));
  EXPECT_FALSE(view_.Loading());
  MSG msg;
  for (int i = 0; i < 20; ++i) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(5);
  }
  EXPECT_EQ(PreOrder(lazy_).size(), 2u);
}


// Counts the inserts that pass through a subclass of the tree, as the form
// layer subclasses its controls.
LRESULT CALLBACK CountingSubclass(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR counter) {
  if (msg == TVM_INSERTITEMW) ++*reinterpret_cast<int*>(counter);
  return DefSubclassProc(window, msg, wParam, lParam);
}

TEST_F(LazyTreeTest, WideLevelsLoadOnTicksInSlicesThatFollowTheirCost) {
  // An open level of many items loads on ticks; a closed item of many
  // children under it, and an open one under a closed item, wait for their
  // parents; opening them later loads them on ticks too. The view's own
  // slicing decides the slices here.
  std::vector<Rec> recs{{1, kB | kE}};
  for (int i = 0; i < 12000; ++i) {
    recs.push_back({2, i % 3 == 0 ? kB : 0u});
    if (i == 7) {
      for (int j = 0; j < 9000; ++j) recs.push_back({3, 0});
    } else if (i == 11) {
      recs.push_back({3, kE});
      for (int j = 0; j < 3000; ++j) recs.push_back({4, 0});
    }
  }
  SetTreeContent(full_, Content(recs));
  view_.SetContent(Content(recs));
  EXPECT_TRUE(view_.Loading());
  const std::vector<HTREEITEM> first = PreOrder(lazy_);
  EXPECT_LT(first.size(), 12001u);  // the first slice is not the whole level
  // Opening an item meanwhile inserts its own children at once, nothing of
  // the level still loading.
  HTREEITEM eighth = view_.ItemOf(8);
  ASSERT_NE(eighth, nullptr);
  SendMessageW(lazy_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(eighth));
  EXPECT_TRUE(IsExpanded(lazy_, eighth));
  const std::vector<HTREEITEM> opened = PreOrder(lazy_);
  EXPECT_GT(opened.size(), first.size());
  for (HTREEITEM item : opened) {
    if (std::find(first.begin(), first.end(), item) == first.end()) {
      EXPECT_EQ(view_.Content().Parent(view_.ItemOrder(item)), 8);
    }
  }
  PumpUntilLoaded(view_);
  ASSERT_FALSE(view_.Loading());
  // The level and the opened item, not the children of closed items.
  EXPECT_EQ(PreOrder(lazy_).size(), 12001u + 9000u);
  SendMessageW(lazy_, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(eighth));
  OpenEverything();
  EXPECT_EQ(Dump(lazy_), Dump(full_));
  const std::vector<HTREEITEM> items = PreOrder(lazy_);
  ASSERT_EQ(static_cast<int32_t>(items.size()), view_.Content().Count());
  for (size_t i = 0; i < items.size(); i += 211) EXPECT_EQ(view_.ItemOrder(items[i]), static_cast<int32_t>(i));
  EXPECT_EQ(view_.ItemOf(view_.Content().Count() - 1), items.back());
}

TEST_F(LazyTreeTest, ASubclassedTreeGetsTheSameItemsPastItsSubclass) {
  // Bulk inserts go to the tree view's own procedure: a subclass (costly
  // under Wine per message) sees none of them, and the tree is the same.
  int inserts = 0;
  ASSERT_TRUE(SetWindowSubclass(lazy_, CountingSubclass, 1, reinterpret_cast<DWORD_PTR>(&inserts)));
  const std::vector<Rec> recs = Random(4, 600);
  ExpectSameAsFullLoad(recs);
  EXPECT_EQ(inserts, 0);
  RemoveWindowSubclass(lazy_, CountingSubclass, 1);
}

}  // namespace
}  // namespace corvala
