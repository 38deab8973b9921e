#include "framework/tree_content/tree_content_view.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace corvala {

namespace {

// A slice of inserts ends after this long, so a wide level keeps the
// window answering between slices.
constexpr int64_t kSliceTimeMs = 30;
// What a whole tick may take: the inserts and the tree's layout of the new
// items when redrawing goes on again. Wine measures each new shown item's
// text then (some 8 us) and walks every shown item (some 0.07 us each), so
// the number of items per tick follows the time the last tick took.
constexpr int64_t kTickTargetMs = 35;
// The least and most shown items per slice (the first slice has 1000,
// before a tick has been measured), and how fast the number may grow from
// tick to tick, in halves: slices that happened to be quick are no promise.
constexpr int32_t kLeastSliceItems = 64;
constexpr int32_t kMostShownItems = 20000;
constexpr int64_t kMostGrowthHalves = 3;
// Ticks between slices; the system's shortest timer period.
constexpr UINT kTickPeriodMs = USER_TIMER_MINIMUM;

// <chrono> does not build with the GBK execution character set; the
// performance counter serves.
int64_t NowMs() {
  LARGE_INTEGER now;
  LARGE_INTEGER frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return now.QuadPart * 1000 / frequency.QuadPart;
}

HTREEITEM InsertRecord(const TreeViewTarget& tree, HTREEITEM parent, const TreeContentRecord& r,
                       bool hasChildren) {
  std::wstring caption = ToWide(r.caption, kCodePageGbk);
  TVINSERTSTRUCTW ins{};
  ins.hParent = parent;
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
  ins.item.pszText = caption.data();
  ins.item.iImage = r.image;
  ins.item.iSelectedImage = r.selectedImage;
  ins.item.lParam = static_cast<LPARAM>(r.itemData);
  ins.item.state = ((r.flags & kTreeItemBold) ? TVIS_BOLD : 0u) |
                   INDEXTOSTATEIMAGEMASK(TreeStateImageOf(r.flags));
  ins.item.stateMask = TVIS_BOLD | TVIS_STATEIMAGEMASK;
  if (hasChildren) {
    // The button shows before the children are there; the tree asks for
    // them with TVN_ITEMEXPANDING.
    ins.item.mask |= TVIF_CHILDREN;
    ins.item.cChildren = 1;
  }
  return reinterpret_cast<HTREEITEM>(tree.Send(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
}

void Expand(const TreeViewTarget& tree, HTREEITEM item) {
  tree.Send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
}

void DeleteAll(const TreeViewTarget& tree) {
  tree.Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
}

}  // namespace

TreeViewTarget::TreeViewTarget(HWND tree) : tree_(tree) {
  if (tree_) proc_ = reinterpret_cast<WNDPROC>(GetClassLongPtrW(tree_, GCLP_WNDPROC));
}

LRESULT TreeViewTarget::Send(UINT msg, WPARAM wParam, LPARAM lParam) const {
  if (!tree_) return 0;
  if (!proc_) return SendMessageW(tree_, msg, wParam, lParam);
  return CallWindowProcW(proc_, tree_, msg, wParam, lParam);
}

TreeContentView::~TreeContentView() { StopTicks(); }

void TreeContentView::Attach(HWND tree) {
  StopTicks();
  tree_ = tree;
  target_ = TreeViewTarget(tree);
}

int32_t TreeContentView::SetContent(const Bytes& content) {
  return SetContent(TreeContentIndex(content));
}

int32_t TreeContentView::SetContent(TreeContentIndex index) {
  StopTicks();
  // The old items go first, last record first, so that each is a leaf when
  // it goes: removing a level of 100,000 items at once would hold the
  // window as long as inserting it.
  for (size_t i = 0; i < handles_.Size(); ++i) {
    const HTREEITEM old = handles_.Get(i);
    if (!old) continue;
    doomed_.push_back(old);
    // Wine lays the shown items out again after each removal of a shown
    // one; closed top-level items leave little shown.
    if (index_.Parent(static_cast<int32_t>(i)) < 0)
      target_.Send(TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(old));
  }
  // Nothing stays selected, or the selection would wander through the old
  // items as they go, one notification each.
  if (!doomed_.empty()) SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, 0);
  if (doomed_.empty()) DeleteAll(target_);
  ForgetItems();
  index_ = std::move(index);
  const size_t n = static_cast<size_t>(index_.Count());
  handles_.Reset(n);
  childrenBegun_.Reset(n);
  if (n > 0) jobs_.push_back({-1, 0});
  RunSlice(false);
  if (Loading()) {
    ScheduleTick();
  } else if (loaded_) {
    loaded_();
  }
  return index_.Count();
}

void TreeContentView::Clear() { SetContent(TreeContentIndex()); }

void TreeContentView::ForgetItems() {
  jobs_.clear();
  orders_.clear();
  handles_.Reset(0);
  childrenBegun_.Reset(0);
}

void TreeContentView::OnItemExpanding(HTREEITEM item) {
  const int32_t order = ItemOrder(item);
  if (order < 0 || !index_.HasChildren(order)) return;
  if (childrenBegun_.Get(static_cast<size_t>(order))) {
    // Children waiting behind other inserts: when none is there yet, the
    // tree would not open, so they go first.
    if (handles_.Get(static_cast<size_t>(order) + 1) || inSlice_) return;
    for (size_t j = 0; j < jobs_.size(); ++j) {
      if (jobs_[j].parent != order) continue;
      const Job job = jobs_[j];
      jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(j));
      jobs_.push_back(job);
      break;
    }
  } else {
    BeginChildren(order);
  }
  // Only the item's own items: they go under an item not open yet, which
  // costs the tree no layout, while an insert elsewhere in a shown part
  // would have it lay out and repaint everything below, item by item, with
  // redrawing on. Other waiting inserts wait for their ticks.
  expandingNow_ = order;
  RunSlice(false, order);
  expandingNow_ = -1;
  if (Loading()) ScheduleTick();
}

void TreeContentView::BeginChildren(int32_t item) {
  childrenBegun_.Set(static_cast<size_t>(item), 1);
  jobs_.push_back({item, item + 1});
}

bool TreeContentView::OpenOrOpening(int32_t item) const {
  if (item == expandingNow_) return true;
  // An item whose record asks for it opens with its first child.
  if (!handles_.Get(static_cast<size_t>(item) + 1) &&
      (index_.Record(item).flags & kTreeItemExpanded))
    return true;
  const LRESULT state = target_.Send(
      TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(handles_.Get(static_cast<size_t>(item))),
      TVIS_EXPANDED);
  return (state & TVIS_EXPANDED) != 0;
}

bool TreeContentView::ChildrenShown(int32_t parent) const {
  for (int32_t p = parent; p >= 0; p = index_.Parent(p))
    if (!OpenOrOpening(p)) return false;
  return true;
}

HTREEITEM TreeContentView::Insert(int32_t item) {
  const int32_t parent = index_.Parent(item);
  HTREEITEM parentHandle = parent < 0 ? TVI_ROOT : handles_.Get(static_cast<size_t>(parent));
  const TreeContentRecord r = index_.Record(item);
  HTREEITEM h = InsertRecord(target_, parentHandle, r, index_.HasChildren(item));
  if (!h) return nullptr;
  handles_.Set(static_cast<size_t>(item), h);
  orders_.emplace(h, item);
  // The parent opens with its first child, as its record asks (an item the
  // user is opening is opened by the tree itself).
  if (parent >= 0 && item == parent + 1 && parent != expandingNow_ &&
      (index_.Record(parent).flags & kTreeItemExpanded)) {
    Expand(target_, parentHandle);
    NoteShownChange(parent);
  }
  if (r.flags & kTreeItemExpanded) {
    if (index_.HasChildren(item)) {
      BeginChildren(item);
    } else {
      // What the full load does with such an item, whatever the tree makes of it.
      Expand(target_, h);
    }
  }
  return h;
}

void TreeContentView::NoteShownChange(int32_t item) {
  if (topmostChange_ < 0 || item < topmostChange_) topmostChange_ = item;
}

int32_t TreeContentView::RunSlice(bool unbounded, int32_t within) {
  if (inSlice_ || !tree_) return 0;
  inSlice_ = true;
  const int64_t start = NowMs();
  int32_t done = 0;
  int32_t shown = 0;
  // Removals are bounded by time only: the slice size is about inserts.
  for (int32_t removed = 1; !doomed_.empty(); ++removed) {
    removedInSlice_ = true;
    target_.Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(doomed_.back()));
    doomed_.pop_back();
    if (!unbounded && removed % 64 == 0 && NowMs() - start >= kSliceTimeMs) break;
  }
  // Whether the job on top inserts shown items, found again when another
  // job comes on top: only those cost the tree's layout afterwards.
  int32_t shownParent = -2;
  bool showing = false;
  while (doomed_.empty() && !jobs_.empty() &&
         (unbounded || (done < sliceSize_ && shown < shownBudget_))) {
    Job& job = jobs_.back();
    if (job.next < 0) {
      jobs_.pop_back();
      continue;
    }
    if (within >= 0 && (job.parent < within || job.parent >= index_.SubtreeEnd(within))) break;
    const int32_t item = job.next;
    const int32_t parent = job.parent;
    job.next = index_.NextSibling(item);
    if (parent != shownParent || item == parent + 1) {
      shownParent = parent;
      showing = ChildrenShown(parent);
    }
    // May push the item's own children on top: they are inserted before
    // its next sibling, depth first. `job` is not used after this.
    if (!Insert(item)) {
      // The parent is gone from the tree: nothing more goes under it.
      for (Job& j : jobs_)
        if (j.parent == index_.Parent(item)) j.next = -1;
    } else if (showing) {
      ++shown;
      NoteShownChange(item);
    }
    ++done;
    if (!unbounded && done % 64 == 0 && NowMs() - start >= kSliceTimeMs)
      break;
  }
  inSlice_ = false;
  return shown;
}

void TreeContentView::FinishLoading() {
  StopTicks();
  target_.Send(WM_SETREDRAW, FALSE, 0);
  RunSlice(true);
  target_.Send(WM_SETREDRAW, TRUE, 0);
  InvalidateRect(tree_, nullptr, FALSE);
  if (loaded_) loaded_();
}

void TreeContentView::ScheduleTick() {
  if (ticking_ || !tree_) return;
  // The object's address is the timer's id, so the tick finds its view.
  ticking_ = SetTimer(tree_, reinterpret_cast<UINT_PTR>(this), kTickPeriodMs, &OnTick) != 0;
}

void TreeContentView::StopTicks() {
  if (ticking_ && tree_) KillTimer(tree_, reinterpret_cast<UINT_PTR>(this));
  ticking_ = false;
}

void CALLBACK TreeContentView::OnTick(HWND, UINT, UINT_PTR id, DWORD) {
  reinterpret_cast<TreeContentView*>(id)->RunTick();
}

void TreeContentView::RunTick() {
  const int64_t start = NowMs();
  topmostChange_ = -1;
  removedInSlice_ = false;
  // Wine's tree view lays out every shown item again on each insert while
  // it redraws; with redrawing off it does so once, when it is switched on.
  target_.Send(WM_SETREDRAW, FALSE, 0);
  const int32_t shown = RunSlice(false);
  target_.Send(WM_SETREDRAW, TRUE, 0);
  AdaptSlice(shown, NowMs() - start);
  RepaintChanges();
  if (Loading()) return;
  StopTicks();
  if (loaded_) loaded_();
}

void TreeContentView::AdaptSlice(int32_t shown, int64_t elapsedMs) {
  if (shown <= 0) return;
  // The cost per shown item includes the walk over all shown items, so the
  // slices shrink as the shown level grows, and the tick keeps its time.
  const int64_t fitting = static_cast<int64_t>(shown) * kTickTargetMs / std::max<int64_t>(elapsedMs, 1);
  const int64_t next = std::min<int64_t>(fitting, static_cast<int64_t>(shownBudget_) * kMostGrowthHalves / 2);
  shownBudget_ = static_cast<int32_t>(std::clamp<int64_t>(next, kLeastSliceItems, kMostShownItems));
}

void TreeContentView::RepaintChanges() {
  // Switching redrawing on makes Wine repaint the whole tree, some 15 ms
  // under Xvfb; a slice that only added items below the bottom of the
  // window changed nothing there but the scroll bar, which is drawn
  // already. Nothing else waited for painting: WM_PAINT comes before
  // WM_TIMER.
  bool unchanged = topmostChange_ < 0 && !removedInSlice_;
  if (topmostChange_ >= 0 && !removedInSlice_) {
    RECT item{};
    RECT client{};
    // TVM_GETITEMRECT takes the item's handle in the rectangle's place.
    const HTREEITEM handle = handles_.Get(static_cast<size_t>(topmostChange_));
    std::memcpy(&item, &handle, sizeof(handle));
    unchanged = GetClientRect(tree_, &client) &&
                target_.Send(TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&item)) &&
                item.top >= client.bottom;
  }
  if (unchanged) {
    ValidateRect(tree_, nullptr);
  } else {
    InvalidateRect(tree_, nullptr, FALSE);
  }
}

int32_t TreeContentView::ItemOrder(HTREEITEM item) const {
  const auto found = orders_.find(item);
  return found == orders_.end() ? -1 : found->second;
}

int32_t TreeContentView::SelectedItemOrder() const {
  if (!tree_) return -1;
  return ItemOrder(reinterpret_cast<HTREEITEM>(
      SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_CARET, 0)));
}

HTREEITEM TreeContentView::ItemOf(int32_t order) const {
  if (order < 0 || static_cast<size_t>(order) >= handles_.Size()) return nullptr;
  return handles_.Get(static_cast<size_t>(order));
}

int32_t SetTreeContent(HWND treeWindow, const Bytes& content) {
  const TreeViewTarget tree(treeWindow);
  DeleteAll(tree);
  const TreeContentIndex index(content);
  std::vector<HTREEITEM> handles;
  handles.reserve(static_cast<size_t>(index.Count()));
  for (int32_t i = 0; i < index.Count(); ++i) {
    const int32_t parent = index.Parent(i);
    handles.push_back(InsertRecord(tree, parent < 0 ? TVI_ROOT : handles[static_cast<size_t>(parent)],
                                   index.Record(i), false));
  }
  for (int32_t i = 0; i < index.Count(); ++i)
    if ((index.Record(i).flags & kTreeItemExpanded) && handles[static_cast<size_t>(i)])
      Expand(tree, handles[static_cast<size_t>(i)]);
  return index.Count();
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
