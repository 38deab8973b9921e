#pragma once
// A toolbar of text buttons, some with a drop-down arrow, as a kind. The
// control's own window hosts the system toolbar and receives its commands,
// so button command ids never meet the form's control ids: button i has
// command id kToolbarFirstCommand + i inside the host (a test clicks it by
// posting that WM_COMMAND to the host window, the control's id).
// Events: Clicked (item: button index; position: 1 when the arrow was
// clicked, 0 for the button itself).
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "framework/forms/control.h"

namespace corvala::forms {

extern const ControlKind ToolbarKind;
constexpr int kToolbarFirstCommand = 100;

class Toolbar : public Control {
 public:
  // Appends a button; `tooltip` empty for none. False on failure.
  bool AddButton(const Text& caption, bool dropDown, const Text& tooltip = Text());
  int ButtonCount() const;
  HWND ToolbarHandle() const { return toolbar_; }

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  bool Build(const ControlSite& site) override;

 private:
  LRESULT OnToolbarNotify(const NMHDR& header);

  HWND toolbar_ = nullptr;
  std::vector<std::wstring> captions_;
  std::vector<std::wstring> tooltips_;
};

}  // namespace corvala::forms
