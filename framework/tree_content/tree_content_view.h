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
// Inserts, removals, expansions and the redraw switch of a load go to the
// tree view class's own procedure, past any subclass of the window (see
// TreeViewTarget); notifications reach the parent as usual.
//
// The owner of the tree view forwards its TVN_ITEMEXPANDING notifications
// (the form layer's Event::ItemExpanding) to OnItemExpanding, and removes
// the tree's items only through the view (SetContent, Clear).
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "framework/codepage.h"
#include "framework/tree_content/tree_content.h"

namespace corvala {

// Messages for a tree view's own class procedure. Under Wine a message to a
// window subclassed with SetWindowSubclass, as the form layer's controls
// are, costs two wineserver round trips (comctl32 finds the subclass chain
// through GetPropW): some 100 us, a hundred times an insert itself. Bulk
// work goes past the subclasses, which only pass such messages on.
class TreeViewTarget {
 public:
  TreeViewTarget() = default;
  explicit TreeViewTarget(HWND tree);
  LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam) const;

 private:
  HWND tree_ = nullptr;
  WNDPROC proc_ = nullptr;
};

// Per-record slots, given memory a page at a time as records are inserted:
// a tree of millions of records mostly never inserted would otherwise have
// the window clear megabytes at once (each fresh page of memory costs a
// page fault: clearing 13 MB took 50 ms under Wine). An unset slot reads
// as T{}.
template <class T>
class PagedSlots {
 public:
  void Reset(size_t count) {
    pages_.clear();
    pages_.resize((count + kPageSlots - 1) / kPageSlots);
    count_ = count;
  }
  size_t Size() const { return count_; }
  T Get(size_t i) const {
    const std::unique_ptr<T[]>& page = pages_[i / kPageSlots];
    return page ? page[i % kPageSlots] : T{};
  }
  void Set(size_t i, T value) {
    std::unique_ptr<T[]>& page = pages_[i / kPageSlots];
    if (!page) page = std::make_unique<T[]>(kPageSlots);
    page[i % kPageSlots] = value;
  }

 private:
  static constexpr size_t kPageSlots = 4096;
  std::vector<std::unique_ptr<T[]>> pages_;
  size_t count_ = 0;
};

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
  // Inserts everything that is waiting, now, with redrawing off meanwhile
  // (it is on afterwards).
  void FinishLoading();
  // Called on the UI thread when nothing waits any more: the old items are
  // removed and the last waiting insert is done (at once from SetContent or
  // Clear when nothing had to wait).
  void SetLoadedHandler(std::function<void()> handler) { loaded_ = std::move(handler); }
  // At most this many items per slice (and never more than about 30 ms of
  // inserts; of items that show at once, as many as the last tick's time
  // says fit into about 35 ms with the tree's layout).
  void SetSliceSize(int32_t items) { sliceSize_ = items > 0 ? items : 1; }

 private:
  // The children of `parent` (-1 for the top level) still to insert, from
  // `next` on.
  struct Job {
    int32_t parent;
    int32_t next;
  };
  // Returns the number of inserted items that show at once. With `within`
  // (a record), only inserts below that record.
  int32_t RunSlice(bool unbounded, int32_t within = -1);
  void RunTick();
  void AdaptSlice(int32_t shown, int64_t elapsedMs);
  void RepaintChanges();
  void NoteShownChange(int32_t item);
  bool OpenOrOpening(int32_t item) const;
  bool ChildrenShown(int32_t parent) const;
  HTREEITEM Insert(int32_t item);
  void BeginChildren(int32_t item);
  void ScheduleTick();
  void StopTicks();
  void ForgetItems();
  static void CALLBACK OnTick(HWND window, UINT msg, UINT_PTR id, DWORD time);

  HWND tree_ = nullptr;
  TreeViewTarget target_;
  TreeContentIndex index_;
  PagedSlots<HTREEITEM> handles_;         // per record, null until inserted
  PagedSlots<uint8_t> childrenBegun_;     // per record
  std::unordered_map<HTREEITEM, int32_t> orders_;
  std::vector<Job> jobs_;                  // the top is worked on first
  std::vector<HTREEITEM> doomed_;          // old items still to remove, the last first
  std::function<void()> loaded_;
  int32_t sliceSize_ = 20000;
  int32_t shownBudget_ = 1000;  // shown items per slice, adapted per tick
  int32_t topmostChange_ = -1;  // the first record whose shown row changed in a tick
  bool removedInSlice_ = false;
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
