#pragma once
// The few control kinds the inspector needs beyond the shared ones: an edit
// box that reports its text changes and keys, a tree view that reports its
// right click, a drop-down list, and the pick handle (a small box that
// shows an icon and carries its own mouse pointer).
#include <windows.h>
#include <commctrl.h>

#include "framework/forms/kinds.h"

namespace corvala {

// Events: TextChanged, KeyDown (key). Props: textColour (the text's colour,
// changed with SetTextColour).
extern const forms::ControlKind NotifyingEditKind;
// Events: SelectionChanged (item: HTREEITEM), RightButtonUp.
extern const forms::ControlKind ClickableTreeKind;
// A drop-down list of fixed items. Events: SelectionChanged (item: index).
extern const forms::ControlKind DropListKind;
// Events: LeftButtonDown/Up, MouseMove (from the picture box).
extern const forms::ControlKind PickHandleKind;

class NotifyingEdit : public forms::StandardControl {
 public:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void OnCommand(int notifyCode) override;
  HBRUSH OnControlColour(HDC dc) override;
  void SetTextColour(forms::Colour colour);

 protected:
  bool Build(const forms::ControlSite& site) override;

 private:
  forms::Colour textColour_ = 0;
};

class ClickableTree : public forms::TreeView {
 public:
  LRESULT OnNotify(const NMHDR& header) override;
};

class DropList : public forms::StandardControl {
 public:
  void AddItem(const Text& text);
  int Selected() const;
  void Select(int index);
  void OnCommand(int notifyCode) override;

 protected:
  bool Build(const forms::ControlSite& site) override;
};

class PickHandle : public forms::Control {
 public:
  ~PickHandle() override;
  // Shows the icon or cursor (owned by the caller) at its own size, or
  // nothing for null.
  void SetPicture(HICON icon, int size);
  void SetPointer(HCURSOR cursor) { pointer_ = cursor; }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  bool Build(const forms::ControlSite& site) override;

 private:
  void Paint();
  HICON picture_ = nullptr;
  int pictureSize_ = 0;
  HCURSOR pointer_ = nullptr;
};

}  // namespace corvala

namespace corvala {

// A row without a window that takes the menu commands the form receives
// (WM_COMMAND without a control window) and fires Clicked with item = the
// command id, so a menu chosen from a pop-up and the same command posted by
// another program run one way.
extern const forms::ControlKind MenuCommandsKind;

class MenuCommands : public forms::Control {
 public:
  bool OnMenuCommand(int id) override;

 protected:
  bool Build(const forms::ControlSite& site) override { return true; }
};

}  // namespace corvala
