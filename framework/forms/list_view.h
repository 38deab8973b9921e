#pragma once
// The system's list view in report mode as a kind: a grid of text cells
// with columns, rows and a current row. Without a header row every row is
// a data row, so a grid whose first row holds its own titles keeps them at
// row 0. The cells are ordinary list view items: another process reads them
// with LVM_GETITEMTEXT like any list view.
// Events: SelectionChanged (item: the new current row), KeyDown (key).
// The row's style may add LVS_NOCOLUMNHEADER and LVS_SHOWSELALWAYS.
#include <windows.h>
#include <commctrl.h>

#include "framework/forms/standard_controls.h"

namespace corvala::forms {

extern const ControlKind ListViewKind;

class ListView : public StandardControl {
 public:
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
};

}  // namespace corvala::forms
