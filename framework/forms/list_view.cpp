#include "framework/forms/list_view.h"

#include <string>

namespace corvala::forms {

const ControlKind ListViewKind{
    "list view", []() -> std::unique_ptr<Control> { return std::make_unique<ListView>(); }};

bool ListView::Build(const ControlSite& site) {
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

bool ListView::RemoveColumn(int column) { return ListView_DeleteColumn(Handle(), column) != FALSE; }

int ListView::ColumnCount() const {
  HWND header = ListView_GetHeader(Handle());
  return header ? Header_GetItemCount(header) : 0;
}

bool ListView::SetColumnWidth(int column, int width) {
  return ListView_SetColumnWidth(Handle(), column, width) != FALSE;
}

int ListView::ColumnWidth(int column) const { return ListView_GetColumnWidth(Handle(), column); }

int ListView::RowCount() const { return ListView_GetItemCount(Handle()); }

void ListView::SetRowCount(int rows) {
  while (RowCount() > rows && RowCount() > 0) RemoveRow(RowCount() - 1);
  while (RowCount() < rows) {
    if (AddRow() < 0) break;
  }
}

int ListView::AddRow() {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = RowCount();
  wchar_t empty[] = L"";
  item.pszText = empty;
  return static_cast<int>(
      SendMessageW(Handle(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

bool ListView::RemoveRow(int row) { return ListView_DeleteItem(Handle(), row) != FALSE; }

void ListView::Clear() { ListView_DeleteAllItems(Handle()); }

bool ListView::SetCell(int row, int column, const Text& text) {
  if (row < 0 || row >= RowCount() || column < 0) return false;
  std::wstring wide = ToWide(text);
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = wide.data();
  return SendMessageW(Handle(), LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                      reinterpret_cast<LPARAM>(&item)) != FALSE;
}

Text ListView::Cell(int row, int column) const {
  if (row < 0 || row >= RowCount() || column < 0) return Text();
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

LRESULT ListView::OnNotify(const NMHDR& header) {
  if (header.code == LVN_KEYDOWN) {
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
