#include "framework/forms/list_view.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace corvala::forms {

const ControlKind ListViewKind{
    "list view", []() -> std::unique_ptr<Control> { return std::make_unique<ListView>(); }};

bool ListView::Build(const ControlSite& site) {
  ownerData_ = (site.row.style & LVS_OWNERDATA) != 0;
  if (!BuildStandard(site, WC_LISTVIEWW, WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL)) {
    return false;
  }
  ListView_SetExtendedListViewStyle(Handle(), LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  return true;
}

bool ListView::AddColumn(const Text& title, int width) {
  std::wstring wide = ToWide(title);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.cx = width;
  column.pszText = wide.data();
  const int index = ColumnCount();
  column.iSubItem = index;
  return SendMessageW(Handle(), LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                      reinterpret_cast<LPARAM>(&column)) >= 0;
}

bool ListView::RemoveColumn(int column) {
  if (ListView_DeleteColumn(Handle(), column) == FALSE) return false;
  // The cells right of it move one column to the left, as the list's own do.
  if (HoldsRows() && column >= 0) {
    for (auto& cells : rows_) {
      if (static_cast<size_t>(column) < cells.size()) cells.erase(cells.begin() + column);
    }
  }
  return true;
}

int ListView::ColumnCount() const {
  HWND header = ListView_GetHeader(Handle());
  return header ? Header_GetItemCount(header) : 0;
}

bool ListView::SetColumnWidth(int column, int width) {
  return ListView_SetColumnWidth(Handle(), column, width) != FALSE;
}

int ListView::ColumnWidth(int column) const { return ListView_GetColumnWidth(Handle(), column); }

int ListView::RowCount() const { return ListView_GetItemCount(Handle()); }

void ListView::ShowHeldRows(int fromRow) {
  // The list keeps its scroll place, and of the rows from `fromRow` on only
  // those in sight are drawn anew: Wine's list view invalidates the rows
  // of a range one by one, each a round trip to the wine server.
  const int before = RowCount();
  SendMessageW(Handle(), LVM_SETITEMCOUNT, static_cast<WPARAM>(rows_.size()),
               LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
  const int top = ListView_GetTopIndex(Handle());
  const int first = std::max(fromRow, top);
  const int last = std::min(std::max(before, static_cast<int>(rows_.size())) - 1,
                            top + ListView_GetCountPerPage(Handle()));
  if (first <= last) ListView_RedrawItems(Handle(), first, last);
}

void ListView::SetRowCount(int rows) {
  if (HoldsRows()) {
    const int before = RowCount();
    rows_.resize(static_cast<size_t>(std::max(rows, 0)));
    ShowHeldRows(std::min(before, static_cast<int>(rows_.size())));
    return;
  }
  while (RowCount() > rows && RowCount() > 0) RemoveRow(RowCount() - 1);
  // A list whose window is gone (destroyed with another program's window
  // while its form was still being made) adds nothing and counts 0.
  for (int count = RowCount(); count < rows; ) {
    if (AddRow() < 0) break;
    const int grown = RowCount();
    if (grown <= count) break;
    count = grown;
  }
}

int ListView::AddRow() {
  if (HoldsRows()) {
    rows_.emplace_back();
    ShowHeldRows(static_cast<int>(rows_.size()) - 1);
    return static_cast<int>(rows_.size()) - 1;
  }
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = RowCount();
  wchar_t empty[] = L"";
  item.pszText = empty;
  return static_cast<int>(
      SendMessageW(Handle(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

void ListView::AppendRows(const std::vector<Row>& rows) {
  if (rows.empty()) return;
  if (!HoldsRows()) {
    for (const Row& cells : rows) {
      const int row = AddRow();
      if (row < 0) return;
      for (size_t column = 0; column < cells.size(); ++column) SetCell(row, static_cast<int>(column), cells[column]);
    }
    return;
  }
  const int first = static_cast<int>(rows_.size());
  rows_.reserve(rows_.size() + rows.size());
  for (const Row& cells : rows) {
    std::vector<std::wstring> wide;
    wide.reserve(cells.size());
    for (const Text& cell : cells) wide.push_back(ToWide(cell));
    rows_.push_back(std::move(wide));
  }
  ShowHeldRows(first);
}

bool ListView::RemoveRow(int row) {
  if (!HoldsRows()) return ListView_DeleteItem(Handle(), row) != FALSE;
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return false;
  rows_.erase(rows_.begin() + row);
  ShowHeldRows(row);
  return true;
}

void ListView::Clear() {
  rows_.clear();
  // With LVS_OWNERDATA the list holds no items: this only forgets the
  // selection, the focus and the count.
  ListView_DeleteAllItems(Handle());
}

bool ListView::SetCell(int row, int column, const Text& text) {
  if (row < 0 || row >= RowCount() || column < 0) return false;
  std::wstring wide = ToWide(text);
  if (HoldsRows()) {
    std::vector<std::wstring>& cells = rows_[static_cast<size_t>(row)];
    if (cells.size() <= static_cast<size_t>(column)) cells.resize(static_cast<size_t>(column) + 1);
    cells[static_cast<size_t>(column)] = std::move(wide);
    ListView_RedrawItems(Handle(), row, row);
    return true;
  }
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = wide.data();
  return SendMessageW(Handle(), LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                      reinterpret_cast<LPARAM>(&item)) != FALSE;
}

const std::wstring* ListView::HeldCell(int row, int column) const {
  if (row < 0 || static_cast<size_t>(row) >= rows_.size() || column < 0) return nullptr;
  const std::vector<std::wstring>& cells = rows_[static_cast<size_t>(row)];
  return static_cast<size_t>(column) < cells.size() ? &cells[static_cast<size_t>(column)] : nullptr;
}

Text ListView::Cell(int row, int column) const {
  if (row < 0 || row >= RowCount() || column < 0) return Text();
  if (HoldsRows()) {
    const std::wstring* cell = HeldCell(row, column);
    return cell ? FromWide(*cell) : Text();
  }
  // The answer tells how much it copied; grow until the text fits.
  for (size_t size = 256; size <= (1u << 20); size *= 4) {
    std::wstring buffer(size, L'\0');
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(size);
    const LRESULT got = SendMessageW(Handle(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                     reinterpret_cast<LPARAM>(&item));
    if (got < 0) return Text();
    if (static_cast<size_t>(got) + 1 < size) {
      buffer.resize(static_cast<size_t>(got));
      return FromWide(buffer);
    }
  }
  return Text();
}

int ListView::CurrentRow() const {
  const int focused = ListView_GetNextItem(Handle(), -1, LVNI_FOCUSED | LVNI_SELECTED);
  return focused >= 0 ? focused : ListView_GetNextItem(Handle(), -1, LVNI_SELECTED);
}

void ListView::SetCurrentRow(int row) {
  ListView_SetItemState(Handle(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (row < 0 || row >= RowCount()) return;
  ListView_SetItemState(Handle(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(Handle(), row, FALSE);
}

void ListView::AnswerDisplayInfo(NMLVDISPINFOW& info) const {
  LVITEMW& item = info.item;
  if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
  // Into the list's buffer (another program's read gives its own), cut to
  // its size as the list cuts its own texts.
  const std::wstring* cell = HeldCell(item.iItem, item.iSubItem);
  const size_t length = cell ? std::min(cell->size(), static_cast<size_t>(item.cchTextMax) - 1) : 0;
  if (length > 0) std::wmemcpy(item.pszText, cell->data(), length);
  item.pszText[length] = L'\0';
}

// Typing in the list moves to the next row whose first cell begins with
// what was typed, as a list of its own items does; -1 for none.
int ListView::FindHeldRow(const NMLVFINDITEMW& find) const {
  if (!(find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.lvfi.psz || rows_.empty()) return -1;
  const std::wstring wanted = find.lvfi.psz;
  const bool partial = (find.lvfi.flags & LVFI_PARTIAL) != 0;
  const size_t count = rows_.size();
  const size_t start =
      find.iStart >= 0 && static_cast<size_t>(find.iStart) < count ? static_cast<size_t>(find.iStart) : 0;
  const size_t steps = (find.lvfi.flags & LVFI_WRAP) ? count : count - start;
  for (size_t step = 0; step < steps; ++step) {
    const size_t row = (start + step) % count;
    const std::wstring* cell = HeldCell(static_cast<int>(row), 0);
    const std::wstring text = cell ? *cell : std::wstring();
    const bool same = partial ? text.size() >= wanted.size() && _wcsnicmp(text.c_str(), wanted.c_str(), wanted.size()) == 0
                              : _wcsicmp(text.c_str(), wanted.c_str()) == 0;
    if (same) return static_cast<int>(row);
  }
  return -1;
}

LRESULT ListView::OnNotify(const NMHDR& header) {
  // The structures of these two are the list's own, and the list reads
  // back what the answer writes into them.
  if (header.code == LVN_GETDISPINFOW && HoldsRows()) {
    AnswerDisplayInfo(const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(header)));
  } else if (header.code == LVN_ODFINDITEMW && HoldsRows()) {
    return FindHeldRow(reinterpret_cast<const NMLVFINDITEMW&>(header));
  } else if (header.code == LVN_KEYDOWN) {
    const auto& key = reinterpret_cast<const NMLVKEYDOWN&>(header);
    EventArgs args;
    args.key = key.wVKey;
    Fire(Event::KeyDown, args);
  } else if (header.code == LVN_ITEMCHANGED) {
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    if ((change.uChanged & LVIF_STATE) && (change.uNewState & LVIS_SELECTED) &&
        !(change.uOldState & LVIS_SELECTED)) {
      EventArgs args;
      args.item = change.iItem;
      Fire(Event::SelectionChanged, args);
    }
  }
  return 0;
}

}  // namespace corvala::forms
