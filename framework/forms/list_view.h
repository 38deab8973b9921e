#pragma once
// The system's list view in report mode as a kind: a grid of text cells
// with columns, rows and a current row. Without a header row every row is
// a data row, so a grid whose first row holds its own titles keeps them at
// row 0. Another process reads the cells with LVM_GETITEMTEXT like those of
// any list view.
// Events: SelectionChanged (item: the new current row), KeyDown (key).
// The row's style may add LVS_NOCOLUMNHEADER and LVS_SHOWSELALWAYS, and
// LVS_OWNERDATA for a list of tens of thousands of rows: the control then
// keeps the cells as data of its own and the system asks for those it
// draws or another program reads (LVN_GETDISPINFO), so emptying, refilling
// and destroying the list cost next to nothing. (Wine's list view frees
// its own items in time that grows with the square of their number: forty
// thousand take seconds, a hundred thousand half a minute.)
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "framework/forms/standard_controls.h"

namespace corvala::forms {

extern const ControlKind ListViewKind;

class ListView : public StandardControl {
 public:
  // The cells of one row, from column 0 on; missing cells are empty.
  using Row = std::vector<Text>;

  // Columns count from 0; a new column goes to the end. False on failure.
  bool AddColumn(const Text& title, int width);
  bool RemoveColumn(int column);
  int ColumnCount() const;
  bool SetColumnWidth(int column, int width);
  int ColumnWidth(int column) const;

  int RowCount() const;
  // Grows or shrinks the grid to `rows` rows (new cells are empty).
  void SetRowCount(int rows);
  // Appends an empty row; its index, -1 on failure.
  int AddRow();
  // Appends rows at the end; a list that holds its rows as data shows them
  // with one change of its row count.
  void AppendRows(const std::vector<Row>& rows);
  bool RemoveRow(int row);
  void Clear();

  bool SetCell(int row, int column, const Text& text);
  Text Cell(int row, int column) const;

  // The row with the focus (selected), -1 for none.
  int CurrentRow() const;
  void SetCurrentRow(int row);

  LRESULT OnNotify(const NMHDR& header) override;

 protected:
  bool Build(const ControlSite& site) override;

 private:
  bool HoldsRows() const { return ownerData_; }
  // The list's row count set to the rows held; `fromRow` on is drawn anew.
  void ShowHeldRows(int fromRow);
  const std::wstring* HeldCell(int row, int column) const;
  void AnswerDisplayInfo(NMLVDISPINFOW& info) const;
  int FindHeldRow(const NMLVFINDITEMW& find) const;

  bool ownerData_ = false;
  // The cells of a list with LVS_OWNERDATA, as the list shows them.
  std::vector<std::vector<std::wstring>> rows_;
};

}  // namespace corvala::forms
