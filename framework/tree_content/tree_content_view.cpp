#include "framework/tree_content/tree_content_view.h"

#include <utility>

namespace corvala {

namespace {

// A slice of inserts ends after this long, so a wide level keeps the
// window answering between slices.
constexpr int64_t kSliceTimeMs = 30;
// Ticks between slices; the system's shortest timer period.
constexpr UINT kTickPeriodMs = USER_TIMER_MINIMUM;

HTREEITEM InsertRecord(HWND tree, HTREEITEM parent, const TreeContentRecord& r, bool hasChildren) {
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
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
}

// <chrono> does not build with the GBK execution character set; the
// performance counter serves.
int64_t NowMs() {
  LARGE_INTEGER now;
  LARGE_INTEGER frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return now.QuadPart * 1000 / frequency.QuadPart;
}

void Expand(HWND tree, HTREEITEM item) {
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
}

void DeleteAll(HWND tree) {
  if (tree) SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
}

}  // namespace

TreeContentView::~TreeContentView() { StopTicks(); }

void TreeContentView::Attach(HWND tree) {
  StopTicks();
  tree_ = tree;
}

int32_t TreeContentView::SetContent(const Bytes& content) {
  return SetContent(TreeContentIndex(content));
}

int32_t TreeContentView::SetContent(TreeContentIndex index) {
  StopTicks();
  // The old items go first, last record first, so that each is a leaf when
  // it goes: removing a level of 100,000 items at once would hold the
  // window as long as inserting it.
  for (size_t i = 0; i < handles_.size(); ++i) {
    if (!handles_[i]) continue;
    doomed_.push_back(handles_[i]);
    // Wine lays the shown items out again after each removal of a shown
    // one; closed top-level items leave little shown.
    if (index_.Parent(static_cast<int32_t>(i)) < 0)
      SendMessageW(tree_, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(handles_[i]));
  }
  // Nothing stays selected, or the selection would wander through the old
  // items as they go, one notification each.
  if (!doomed_.empty()) SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, 0);
  if (doomed_.empty()) DeleteAll(tree_);
  ForgetItems();
  index_ = std::move(index);
  const size_t n = static_cast<size_t>(index_.Count());
  handles_.assign(n, nullptr);
  childrenBegun_.assign(n, 0);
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
  handles_.clear();
  childrenBegun_.clear();
}

void TreeContentView::OnItemExpanding(HTREEITEM item) {
  const int32_t order = ItemOrder(item);
  if (order < 0 || !index_.HasChildren(order)) return;
  if (childrenBegun_[static_cast<size_t>(order)]) {
    // Children waiting behind other inserts: when none is there yet, the
    // tree would not open, so they go first.
    if (handles_[static_cast<size_t>(order) + 1] || inSlice_) return;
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
  expandingNow_ = order;
  RunSlice(false);
  expandingNow_ = -1;
  if (Loading()) ScheduleTick();
}

void TreeContentView::BeginChildren(int32_t item) {
  childrenBegun_[static_cast<size_t>(item)] = 1;
  jobs_.push_back({item, item + 1});
}

HTREEITEM TreeContentView::Insert(int32_t item) {
  const int32_t parent = index_.Parent(item);
  HTREEITEM parentHandle = parent < 0 ? TVI_ROOT : handles_[static_cast<size_t>(parent)];
  const TreeContentRecord r = index_.Record(item);
  HTREEITEM h = InsertRecord(tree_, parentHandle, r, index_.HasChildren(item));
  if (!h) return nullptr;
  handles_[static_cast<size_t>(item)] = h;
  orders_.emplace(h, item);
  // The parent opens with its first child, as its record asks (an item the
  // user is opening is opened by the tree itself).
  if (parent >= 0 && item == parent + 1 && parent != expandingNow_ &&
      (index_.Record(parent).flags & kTreeItemExpanded))
    Expand(tree_, parentHandle);
  if (r.flags & kTreeItemExpanded) {
    if (index_.HasChildren(item)) {
      BeginChildren(item);
    } else {
      // What the full load does with such an item, whatever the tree makes of it.
      Expand(tree_, h);
    }
  }
  return h;
}

void TreeContentView::RunSlice(bool unbounded) {
  if (inSlice_ || !tree_) return;
  inSlice_ = true;
  const int64_t start = NowMs();
  int32_t done = 0;
  // Removals are bounded by time only: the slice size is about inserts.
  for (int32_t removed = 1; !doomed_.empty(); ++removed) {
    SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(doomed_.back()));
    doomed_.pop_back();
    if (!unbounded && removed % 64 == 0 && NowMs() - start >= kSliceTimeMs) break;
  }
  while (doomed_.empty() && !jobs_.empty() && (unbounded || done < sliceSize_)) {
    Job& job = jobs_.back();
    if (job.next < 0) {
      jobs_.pop_back();
      continue;
    }
    const int32_t item = job.next;
    job.next = index_.NextSibling(item);
    // May push the item's own children on top: they are inserted before
    // its next sibling, depth first. `job` is not used after this.
    if (!Insert(item)) {
      // The parent is gone from the tree: nothing more goes under it.
      for (Job& j : jobs_)
        if (j.parent == index_.Parent(item)) j.next = -1;
    }
    ++done;
    if (!unbounded && done % 64 == 0 && NowMs() - start >= kSliceTimeMs)
      break;
  }
  inSlice_ = false;
}

void TreeContentView::FinishLoading() {
  StopTicks();
  RunSlice(true);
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
  auto* view = reinterpret_cast<TreeContentView*>(id);
  // Wine's tree view lays out every shown item again on each insert while
  // it redraws; with redrawing off it does so once, when it is switched on.
  SendMessageW(view->tree_, WM_SETREDRAW, FALSE, 0);
  view->RunSlice(false);
  SendMessageW(view->tree_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(view->tree_, nullptr, FALSE);
  if (view->Loading()) return;
  view->StopTicks();
  if (view->loaded_) view->loaded_();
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
  if (order < 0 || order >= static_cast<int32_t>(handles_.size())) return nullptr;
  return handles_[static_cast<size_t>(order)];
}

int32_t SetTreeContent(HWND tree, const Bytes& content) {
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
