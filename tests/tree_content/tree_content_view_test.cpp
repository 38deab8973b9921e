/*
 * Drives SetTreeContent, TreeItemOrder and SelectedTreeItemOrder against a real common-controls
 * tree view that the fixture creates and never shows. Dump walks the control's items in pre-order
 * with TVM_GETNEXTITEM and TVM_GETITEMW and writes each one as caption, depth, bold and expanded
 * marks, images, lParam and state image, so a whole tree compares as one string. The tests check
 * that record fields reach those item properties, that new content replaces the old, and that
 * order numbers follow record order.
 */
#include "framework/tree_content/tree_content_view.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/tree_content/tree_content.h"

namespace corvala {
namespace {

// A real tree view, never shown.
class TreeViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tree view class must be registered before CreateWindowExW can make a WC_TREEVIEWW
    // window; if it is not, creation fails and the ASSERT below stops the test.
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&init);
    // WS_POPUP without WS_VISIBLE keeps the window hidden while it still answers messages.
    tree = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_POPUP | TVS_HASLINES | TVS_HASBUTTONS, 0, 0,
                           300, 400, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(tree, nullptr);
  }
  void TearDown() override { DestroyWindow(tree); }

  HTREEITEM Next(HTREEITEM item, UINT relation) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
  }

  // caption/depth/b(old)/e(xpanded)/image,selected/data/state image, pre-order.
  std::string Dump() {
    std::string s;
    Walk(Next(nullptr, TVGN_ROOT), 0, s);
    return s;
  }

  void Walk(HTREEITEM item, int depth, std::string& s) {
    for (; item; item = Next(item, TVGN_NEXT)) {
      // Captions longer than 63 characters would show up cut short in Dump.
      wchar_t text[64] = {};
      TVITEMW tv{};
      tv.mask = TVIF_TEXT | TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
      tv.hItem = item;
      tv.pszText = text;
      tv.cchTextMax = 64;
      // Only these state bits are reported, so other item states never affect the dump.
      tv.stateMask = TVIS_BOLD | TVIS_EXPANDED | TVIS_STATEIMAGEMASK;
      SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
      if (!s.empty()) s += ' ';
      s += FromWide(text) + '/' + std::to_string(depth);
      if (tv.state & TVIS_BOLD) s += "/b";
      if (tv.state & TVIS_EXPANDED) s += "/e";
      s += '/' + std::to_string(tv.iImage) + ',' + std::to_string(tv.iSelectedImage) + '/' +
           std::to_string(static_cast<int32_t>(tv.lParam));
      // The state image index sits in the TVIS_STATEIMAGEMASK bits starting at bit 12, and an
      // index of 0 means none, so it is left out.
      if (UINT st = (tv.state & TVIS_STATEIMAGEMASK) >> 12) s += "/s" + std::to_string(st);
      // Children are visited before the next sibling, which gives pre-order, the same order the
      // records were written in.
      Walk(Next(item, TVGN_CHILD), depth + 1, s);
    }
  }

  HWND tree = nullptr;
};

TEST_F(TreeViewFixture, FillsCaptionsLevelsBoldAndExpandedState) {
  Bytes content;
  AppendTreeContentRecord(content, "[Object]", 4, 4, 2, kTreeItemBold | kTreeItemExpanded, 1);
  AppendTreeContentRecord(content, "code:  200", 1, 1, 1, 0, 2);
  AppendTreeContentRecord(content, "data[Array] ", 5, 5, 0, 0, 2);
  AppendTreeContentRecord(content, "[0] Object", 4, 4, -2, kTreeItemBold, 3);
  AppendTreeContentRecord(content, "名:  值", 2, 2, 1, TreeStateImageFlags(2), 4);
  AppendTreeContentRecord(content, "msg:  x", 2, 3, 1, 0, 2);
  // The return value is the number of items inserted, one per record.
  EXPECT_EQ(SetTreeContent(tree, content), 6);
  // The second to fourth record arguments show up as image, selected image and lParam. The level-4
  // record after the level-3 one sits at depth 3, and the final level-2 record goes back to depth
  // 1.
  EXPECT_EQ(Dump(),
            "[Object]/0/b/e/4,4/2 code:  200/1/1,1/1 data[Array] /1/5,5/0 [0] Object/2/b/4,4/-2 "
            "名:  值/3/2,2/1/s2 msg:  x/1/2,3/1");

  // Setting new content replaces the old; empty content empties the tree.
  Bytes other;
  AppendTreeContentRecord(other, "one", 0, 0, 0, 0, 7);
  SetTreeContent(tree, other);
  EXPECT_EQ(Dump(), "one/0/0,0/0");
  // Empty content inserts nothing, returns 0 and leaves the tree empty.
  EXPECT_EQ(SetTreeContent(tree, {}), 0);
  EXPECT_EQ(Dump(), "");
}

TEST_F(TreeViewFixture, SelectedItemsAreNumberedInRecordOrder) {
  Bytes content;
  // These levels give record 0 at the top with children 1 and 3, record 2 under 1, record 4 at the
  // top and record 5 under 4.
  for (int32_t level : {1, 2, 3, 2, 1, 2}) AppendTreeContentRecord(content, "x", 0, 0, 0, 0, level);
  SetTreeContent(tree, content);
  // Straight after filling, no item is selected, which reads as -1.
  EXPECT_EQ(SelectedTreeItemOrder(tree), -1);
  // Item 4 in record order is the second top-level item.
  HTREEITEM second = Next(Next(nullptr, TVGN_ROOT), TVGN_NEXT);
  EXPECT_EQ(TreeItemOrder(tree, second), 4);
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(second));
  EXPECT_EQ(SelectedTreeItemOrder(tree), 4);
  // The first child of the second top-level item is record 5.
  HTREEITEM last = Next(second, TVGN_CHILD);
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(last));
  EXPECT_EQ(SelectedTreeItemOrder(tree), 5);
  // The grandchild of the first root is record 2.
  HTREEITEM deep = Next(Next(Next(nullptr, TVGN_ROOT), TVGN_CHILD), TVGN_CHILD);
  EXPECT_EQ(TreeItemOrder(tree, deep), 2);
}

}  // namespace
}  // namespace corvala
