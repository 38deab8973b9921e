#pragma once
// The system's own controls as kinds of the form layer: push button, check
// box, group box, edit box, progress bar and tree view. Each keeps the
// system's look; the control object only turns its notifications into
// events and offers the few operations the tools need.
//   button: Clicked.   check box: Clicked.
//   edit box: Wheel, KeyDown and the mouse events.
//   tree view: SelectionChanged, ItemExpanding (before an item opens; a
//   handler may insert the item's children then).
// An edit box is multi-line when its row's style carries ES_MULTILINE; its
// text is drawn in the row's props.textColour when one is given.
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "framework/forms/control.h"
#include "framework/forms/gdi_handles.h"

namespace corvala::forms {

extern const ControlKind ButtonKind;
extern const ControlKind CheckBoxKind;
extern const ControlKind GroupBoxKind;
extern const ControlKind EditKind;
extern const ControlKind ProgressBarKind;
extern const ControlKind TreeViewKind;

// A system control window adopted through a subclass, so the object lets go
// of the window when the window goes first.
class StandardControl : public Control {
 public:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  bool BuildStandard(const ControlSite& site, const wchar_t* className, DWORD kindStyle);
};

class PushButton : public StandardControl {
 public:
  void OnCommand(int notifyCode) override;

 protected:
  bool Build(const ControlSite& site) override;
};

class CheckBox : public StandardControl {
 public:
  bool IsChecked() const;
  void SetChecked(bool checked);
  void OnCommand(int notifyCode) override;

 protected:
  bool Build(const ControlSite& site) override;
};

class GroupBox : public StandardControl {
 public:
  // The system's group box draws only its frame and caption; inside a
  // parent that clips its children nothing else would paint the area the
  // box holds, so the box paints its parent's background there.
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  bool Build(const ControlSite& site) override;
};

class EditBox : public StandardControl {
 public:
  HBRUSH OnControlColour(HDC dc) override;
  // Its input messages become events too (Wheel, KeyDown, the mouse
  // events), so a form can act on the wheel over the box.
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  bool Build(const ControlSite& site) override;
};

class ProgressBar : public StandardControl {
 public:
  void SetRange(int maximum);
  // Moves the bar and paints it before returning.
  void SetPosition(int position);
  int Position() const;

 protected:
  bool Build(const ControlSite& site) override;
};

class TreeView : public StandardControl {
 public:
  // Takes pictures of equal size for the items' images; they are drawn by
  // index (the image and selected image of an item).
  bool SetImages(int width, int height, const std::vector<HBITMAP>& pictures);
  LRESULT OnNotify(const NMHDR& header) override;

 protected:
  bool Build(const ControlSite& site) override;

 private:
  struct ImageListDeleter {
    void operator()(HIMAGELIST list) const {
      if (list) ImageList_Destroy(list);
    }
  };
  std::unique_ptr<std::remove_pointer_t<HIMAGELIST>, ImageListDeleter> images_;
};

}  // namespace corvala::forms
