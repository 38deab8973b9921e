#include "framework/tree_content/tree_content_view.h"

#include <commctrl.h>

#include <vector>

#include "framework/tree_content/tree_content.h"

namespace corvala {

int32_t SetTreeContent(HWND tree, const Bytes& content) {
  SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  std::vector<TreeContentItem> items = ReadTreeContent(content);
  std::vector<HTREEITEM> handles;
  handles.reserve(items.size());
  for (const TreeContentItem& item : items) {
    const TreeContentRecord& r = item.record;
    std::wstring caption = ToWide(r.caption, kCodePageGbk);
    TVINSERTSTRUCTW ins{};
    ins.hParent = item.parent < 0 ? TVI_ROOT : handles[static_cast<size_t>(item.parent)];
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
    ins.item.pszText = caption.data();
    ins.item.iImage = r.image;
    ins.item.iSelectedImage = r.selectedImage;
    ins.item.lParam = static_cast<LPARAM>(r.itemData);
    ins.item.state = ((r.flags & kTreeItemBold) ? TVIS_BOLD : 0u) |
                     INDEXTOSTATEIMAGEMASK(TreeStateImageOf(r.flags));
    ins.item.stateMask = TVIS_BOLD | TVIS_STATEIMAGEMASK;
    auto h = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
    handles.push_back(h);
  }
  for (size_t i = 0; i < items.size(); ++i)
    if ((items[i].record.flags & kTreeItemExpanded) && handles[i])
      SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(handles[i]));
  return static_cast<int32_t>(items.size());
}

namespace {

HTREEITEM Next(HWND tree, HTREEITEM item, UINT relation) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

}  // namespace

int32_t TreeItemOrder(HWND tree, HTREEITEM item) {
  if (item == nullptr) return -1;
  int32_t order = 0;
  HTREEITEM node = Next(tree, nullptr, TVGN_ROOT);
  while (node) {
    if (node == item) return order;
    ++order;
    if (HTREEITEM child = Next(tree, node, TVGN_CHILD)) {
      node = child;
      continue;
    }
    while (node) {
      if (HTREEITEM sibling = Next(tree, node, TVGN_NEXT)) {
        node = sibling;
        break;
      }
      node = Next(tree, node, TVGN_PARENT);
    }
  }
  return -1;
}

int32_t SelectedTreeItemOrder(HWND tree) {
  return TreeItemOrder(tree, Next(tree, nullptr, TVGN_CARET));
}

}  // namespace corvala
