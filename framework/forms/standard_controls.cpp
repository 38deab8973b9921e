/*
 * Builds the plain system controls of the form layer, each a subclassed child window of a system
 * class with its kind's style, and turns their notifications into the form layer's events. Each
 * ControlKind pairs a display name with a factory that makes the control object, whose Build then
 * creates the window. Push buttons and check boxes fire Clicked on BN_CLICKED, the tree view fires
 * SelectionChanged and ItemExpanding with the item's handle, and the group box paints its parent's
 * background behind itself.
 */
#include "framework/forms/standard_controls.h"

#include "framework/forms/form.h"
#include "framework/forms/parent_link.h"

namespace corvala::forms {

namespace {

// One factory per kind: a new control object that has no window until its Build runs.
template <class T>
std::unique_ptr<Control> Make() {
  return std::make_unique<T>();
}

}  // namespace

const ControlKind ButtonKind{"button", &Make<PushButton>};
const ControlKind CheckBoxKind{"check box", &Make<CheckBox>};
const ControlKind GroupBoxKind{"group box", &Make<GroupBox>};
const ControlKind EditKind{"edit box", &Make<EditBox>};
const ControlKind ProgressBarKind{"progress bar", &Make<ProgressBar>};
const ControlKind TreeViewKind{"tree view", &Make<TreeView>};

LRESULT StandardControl::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefSubclassProc(Handle(), msg, wParam, lParam);
}

// The system class and the kind's own style go to CreateChildWindow together with the site.
bool StandardControl::BuildStandard(const ControlSite& site, const wchar_t* className,
                                    DWORD kindStyle) {
  return AttachSubclass(this, CreateChildWindow(site, className, kindStyle, nullptr));
}

bool PushButton::Build(const ControlSite& site) {
  return BuildStandard(site, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP);
}

void PushButton::OnCommand(int notifyCode) {
  if (notifyCode == BN_CLICKED) Fire(Event::Clicked);
}

bool CheckBox::Build(const ControlSite& site) {
  return BuildStandard(site, L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP);
}

bool CheckBox::IsChecked() const {
  return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CheckBox::SetChecked(bool checked) {
  SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBox::OnCommand(int notifyCode) {
  if (notifyCode == BN_CLICKED) Fire(Event::Clicked);
}

bool GroupBox::Build(const ControlSite& site) {
  // Clips its children: the controls placed inside it are drawn by themselves.
  return AttachSubclass(this, CreateChildWindow(site, L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN, nullptr));
}

LRESULT GroupBox::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // On WM_PRINTCLIENT the parent's background goes into the given DC first and the default
  // procedure then draws the frame and caption over it; on an erase, returning 1 tells the system
  // the background is done.
  if (msg == WM_ERASEBKGND || msg == WM_PRINTCLIENT) {
    RECT client{};
    GetClientRect(Handle(), &client);
    PaintParentBackground(Handle(), reinterpret_cast<HDC>(wParam), client);
    if (msg == WM_ERASEBKGND) return 1;
  }
  return DefSubclassProc(Handle(), msg, wParam, lParam);
}

bool EditBox::Build(const ControlSite& site) {
  // The sunken border comes from the row (WS_EX_CLIENTEDGE), as it does for
  // every extended style.
  DWORD style = WS_TABSTOP | ES_AUTOHSCROLL;
  // A multi-line box replaces the single-line style rather than adding to it: it scrolls
  // vertically, and without ES_AUTOHSCROLL its lines wrap instead of scrolling sideways.
  if (site.row.style & ES_MULTILINE) style = WS_TABSTOP | ES_AUTOVSCROLL | WS_VSCROLL;
  return AttachSubclass(this, CreateChildWindow(site, L"EDIT", style, nullptr));
}

LRESULT EditBox::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  TranslateInput(msg, wParam, lParam);
  return DefSubclassProc(Handle(), msg, wParam, lParam);
}

HBRUSH EditBox::OnControlColour(HDC dc) {
  const auto& colour = Row().props.textColour;
  if (!colour) return nullptr;
  SetTextColor(dc, *colour);
  // With a text colour set, the background stays the system's window colour, so only the text
  // changes.
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  return GetSysColorBrush(COLOR_WINDOW);
}

bool ProgressBar::Build(const ControlSite& site) {
  return BuildStandard(site, PROGRESS_CLASSW, 0);
}

void ProgressBar::SetRange(int maximum) {
  // The minimum stays 0: PBM_SETRANGE32 takes the minimum in wParam and the maximum in lParam.
  SendMessageW(Handle(), PBM_SETRANGE32, 0, maximum);
}

void ProgressBar::SetPosition(int position) {
  SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(position), 0);
  // Repaints at once, so a bar moved during long work on this thread shows its progress without
  // waiting for the message loop.
  UpdateWindow(Handle());
}

int ProgressBar::Position() const {
  return static_cast<int>(SendMessageW(Handle(), PBM_GETPOS, 0, 0));
}

bool TreeView::Build(const ControlSite& site) {
  return BuildStandard(site, WC_TREEVIEWW,
                       WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES |
                           TVS_LINESATROOT | TVS_SHOWSELALWAYS);
}

bool TreeView::SetImages(int width, int height, const std::vector<HBITMAP>& pictures) {
  HIMAGELIST list = ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK,
                                     static_cast<int>(pictures.size()), 0);
  if (!list) return false;
  for (HBITMAP picture : pictures) ImageList_Add(list, picture, nullptr);
  TreeView_SetImageList(Handle(), list, TVSIL_NORMAL);
  // images_ takes the new list only after the tree has switched to it, replacing any list it held
  // before.
  images_.reset(list);
  return true;
}

LRESULT TreeView::OnNotify(const NMHDR& header) {
  if (header.code == TVN_SELCHANGEDW || header.code == TVN_SELCHANGEDA) {
    const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
    EventArgs args;
    args.item = reinterpret_cast<intptr_t>(change.itemNew.hItem);
    Fire(Event::SelectionChanged, args);
  } else if (header.code == TVN_ITEMEXPANDINGW || header.code == TVN_ITEMEXPANDINGA) {
    // Both forms carry the item handle and the action at the same place.
    const auto& expanding = reinterpret_cast<const NMTREEVIEWW&>(header);
    // Only an action carrying the expand bit fires ItemExpanding; a collapse passes without an
    // event.
    if (expanding.action & TVE_EXPAND) {
      EventArgs args;
      args.item = reinterpret_cast<intptr_t>(expanding.itemNew.hItem);
      Fire(Event::ItemExpanding, args);
    }
  }
  return 0;
}

}  // namespace corvala::forms
