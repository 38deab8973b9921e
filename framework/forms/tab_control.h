#pragma once
// A tab control of the system with a window per page. Props: items (the tab
// captions, one page each). A row that names the tab control as parent and a
// page index (ControlRow::page) sits on that page, placed relative to the tab
// control, and shows only while its page is current; page -1 sits on the tab
// control itself. A page window is transparent: it shows the tab control.
// Events: SelectionChanged (item: the new page) when the user picks a tab.
#include <vector>

#include "framework/forms/control.h"

namespace corvala::forms {

extern const ControlKind TabControlKind;

class TabControl : public Control {
 public:
  int PageCount() const { return static_cast<int>(pages_.size()); }
  int CurrentPage() const;
  // Shows that page (without the SelectionChanged event); false when out of range.
  bool SelectPage(int index);
  // The window of a page, null when out of range.
  HWND PageWindow(int index) const;

  HWND ChildParentFor(const ControlRow& row) override;
  LRESULT OnNotify(const NMHDR& header) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  bool Build(const ControlSite& site) override;

 private:
  void ShowCurrentPage();
  void FitPages();

  std::vector<HWND> pages_;
};

}  // namespace corvala::forms
