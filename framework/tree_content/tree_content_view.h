#pragma once
// Fills a Win32 tree view from tree content records.
//
// TreeContentView loads the records as the user opens the tree: at first
// only the items whose parents are shown expanded are inserted, an item
// with children that is not inserted yet is marked as having children, and
// an item's children are inserted when it is first expanded. Wide levels
// (a node of 100,000 children) are inserted in slices between messages, so
// the window keeps answering. Item by item the tree shows what the full
// load (SetTreeContent) shows, and an item keeps its number in record order
// whether or not the items before it have been inserted yet.
//
// The owner of the tree view forwards its TVN_ITEMEXPANDING notifications
// (the form layer's Event::ItemExpanding) to OnItemExpanding, and removes
// the tree's items only through the view (SetContent, Clear).
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "framework/codepage.h"
#include "framework/tree_content/tree_content.h"

namespace corvala {

class TreeContentView {
 public:
  TreeContentView() = default;
  ~TreeContentView();
  TreeContentView(const TreeContentView&) = delete;
  TreeContentView& operator=(const TreeContentView&) = delete;

  void Attach(HWND tree);
  HWND Tree() const { return tree_; }

  // Removes every item and loads the content (a large old tree goes in
  // slices too, before the new items come): inserts now the top-level
  // items and the children of items shown expanded, as far as one slice
  // goes, and the rest on timer ticks. Redrawing is the caller's: switch
  // it off around the call so the first items appear in one step. Returns
  // the number of records.
  int32_t SetContent(const Bytes& content);
  // The same with an index built beforehand (on a worker thread, say).
  int32_t SetContent(TreeContentIndex index);
  void Clear();
  const TreeContentIndex& Content() const { return index_; }

  // For TVN_ITEMEXPANDING with the expand action: inserts the item's
  // children when they are not there yet, the first slice before returning.
  void OnItemExpanding(HTREEITEM item);

  // The number of an item in record order (from 0); -1 when the item is
  // not one of the view's.
  int32_t ItemOrder(HTREEITEM item) const;
  int32_t SelectedItemOrder() const;
  // The item of a record number, null while it is not inserted.
  HTREEITEM ItemOf(int32_t order) const;

  // Whether inserts are still waiting for timer ticks.
  bool Loading() const { return !jobs_.empty() || !doomed_.empty(); }
  // Inserts everything that is waiting, now.
  void FinishLoading();
  // Called on the UI thread when nothing waits any more: the old items are
  // removed and the last waiting insert is done (at once from SetContent or
  // Clear when nothing had to wait).
  void SetLoadedHandler(std::function<void()> handler) { loaded_ = std::move(handler); }
  // At most this many items per slice (and never more than about 30 ms).
  void SetSliceSize(int32_t items) { sliceSize_ = items > 0 ? items : 1; }

 private:
  // The children of `parent` (-1 for the top level) still to insert, from
  // `next` on.
  struct Job {
    int32_t parent;
    int32_t next;
  };
  void RunSlice(bool unbounded);
  HTREEITEM Insert(int32_t item);
  void BeginChildren(int32_t item);
  void ScheduleTick();
  void StopTicks();
  void ForgetItems();
  static void CALLBACK OnTick(HWND window, UINT msg, UINT_PTR id, DWORD time);

  HWND tree_ = nullptr;
  TreeContentIndex index_;
  std::vector<HTREEITEM> handles_;         // per record, null until inserted
  std::vector<uint8_t> childrenBegun_;     // per record
  std::unordered_map<HTREEITEM, int32_t> orders_;
  std::vector<Job> jobs_;                  // the top is worked on first
  std::vector<HTREEITEM> doomed_;          // old items still to remove, the last first
  std::function<void()> loaded_;
  int32_t sliceSize_ = 4000;
  bool ticking_ = false;
  bool inSlice_ = false;
  int32_t expandingNow_ = -1;  // the item whose TVN_ITEMEXPANDING is being served
};

// Removes every item of the tree view and inserts all the items the content
// describes, with their captions, images, item data, bold state and state
// image; then expands, in record order, each item whose record asks for it.
// Returns the number of items inserted. For small trees; TreeContentView
// loads large ones without blocking. Redrawing is the caller's.
int32_t SetTreeContent(HWND tree, const Bytes& content);

// The number of an item in pre-order (an item, then its children, then its
// next sibling), counted from 0: the index of its record in a tree filled by
// SetTreeContent. -1 when the item is not in the tree.
int32_t TreeItemOrder(HWND tree, HTREEITEM item);

// The pre-order number of the selected item, -1 when none is selected.
int32_t SelectedTreeItemOrder(HWND tree);

}  // namespace corvala
