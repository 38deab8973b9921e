/*
 * Defines the control kinds the inspector adds, MenuCommandsKind among them, each with a maker
 * that builds the matching class, and implements those classes. Build creates each control's
 * window. The message, command and notify overrides turn what the control reports into Fire
 * events, which a form binds by row name.
 */
#include "window_inspector/inspector_controls.h"

namespace corvala {

using forms::Control;
using forms::ControlKind;
using forms::ControlSite;
using forms::Event;
using forms::EventArgs;

namespace {

// The maker held by each ControlKind. It makes a new control object with no window; the window
// comes later from Build.
template <class T>
std::unique_ptr<Control> Make() {
  return std::make_unique<T>();
}

constexpr wchar_t kPickHandleClass[] = L"CorvalaPickHandle";

}  // namespace

const ControlKind NotifyingEditKind{"notifying edit", &Make<NotifyingEdit>};
const ControlKind ClickableTreeKind{"clickable tree", &Make<ClickableTree>};
const ControlKind DropListKind{"drop list", &Make<DropList>};
const ControlKind PickHandleKind{"pick handle", &Make<PickHandle>};

bool NotifyingEdit::Build(const ControlSite& site) {
  if (site.row.props.textColour) textColour_ = *site.row.props.textColour;
  DWORD style = WS_TABSTOP | ES_AUTOHSCROLL;
  // A multi-line box drops ES_AUTOHSCROLL, so its lines wrap at the box's width, and it gains a
  // vertical scroll bar.
  if (site.row.style & ES_MULTILINE) style = WS_TABSTOP | ES_AUTOVSCROLL | WS_VSCROLL;
  return forms::AttachSubclass(this, CreateChildWindow(site, L"EDIT", style, nullptr));
}

LRESULT NotifyingEdit::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // KeyDown fires for every key before the edit handles it, and the key then still goes on to the
  // default handling below.
  if (msg == WM_KEYDOWN) {
    EventArgs args;
    args.key = static_cast<unsigned>(wParam);
    Fire(Event::KeyDown, args);
  }
  // Enter in a one-line box would only beep.
  if (msg == WM_CHAR && wParam == VK_RETURN && !(GetWindowLongW(Handle(), GWL_STYLE) & ES_MULTILINE)) {
    return 0;
  }
  return DefSubclassProc(Handle(), msg, wParam, lParam);
}

void NotifyingEdit::OnCommand(int notifyCode) {
  if (notifyCode == EN_CHANGE) Fire(Event::TextChanged);
}

// Text is drawn in the chosen colour on the system window colour. The returned brush is a shared
// system brush and must not be deleted.
HBRUSH NotifyingEdit::OnControlColour(HDC dc) {
  SetTextColor(dc, textColour_);
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  return GetSysColorBrush(COLOR_WINDOW);
}

void NotifyingEdit::SetTextColour(forms::Colour colour) {
  textColour_ = colour;
  // The invalidation makes the next paint ask for the colour again. Before the window exists, only
  // the field changes.
  if (Handle()) InvalidateRect(Handle(), nullptr, TRUE);
}

LRESULT ClickableTree::OnNotify(const NMHDR& header) {
  // Only the right click is taken here. Every other notification, the selection change among them,
  // goes to TreeView's own handling.
  if (header.code == NM_RCLICK) {
    Fire(Event::RightButtonUp);
    return 0;
  }
  return TreeView::OnNotify(header);
}

bool DropList::Build(const ControlSite& site) {
  // The row's height is the closed box; the list drops below it.
  forms::ControlRow tall = site.row;
  // Example: a 24-pixel row makes a 184-pixel window. For a drop-down list the window's height
  // sets how far the list can drop.
  tall.height = site.row.height + 160;
  ControlSite site2{site.form, site.parent, tall, site.id, site.font};
  return AttachSubclass(this, CreateChildWindow(site2, L"COMBOBOX",
                                                WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                                                nullptr));
}

void DropList::AddItem(const Text& text) {
  // The wide copy lives until the call returns, which is all CB_ADDSTRING needs. Without CBS_SORT,
  // items keep the order they were added in.
  SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(text).c_str()));
}

// -1 (CB_ERR) when nothing is chosen. Select(-1) clears the choice.
int DropList::Selected() const { return static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0)); }

void DropList::Select(int index) { SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0); }

void DropList::OnCommand(int notifyCode) {
  // Only choices made in the box send CBN_SELCHANGE; Select sends none, so it fires nothing.
  if (notifyCode == CBN_SELCHANGE) {
    EventArgs args;
    args.item = Selected();
    Fire(Event::SelectionChanged, args);
  }
}

PickHandle::~PickHandle() = default;

bool PickHandle::Build(const ControlSite& site) {
  // Build fails without a window when the class cannot be registered. `this` is passed along with
  // the window's creation for the class thunk.
  if (!forms::RegisterWindowKind(kPickHandleClass, forms::ClassThunk<PickHandle>)) return false;
  return CreateChildWindow(site, kPickHandleClass, SS_NOTIFY, this) != nullptr;
}

void PickHandle::SetPicture(HICON icon, int size) {
  picture_ = icon;
  pictureSize_ = size;
  Redraw();
}

LRESULT PickHandle::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // TranslateInput sees every message before the switch, including the ones the switch handles
  // itself.
  TranslateInput(msg, wParam, lParam);
  switch (msg) {
    case WM_PAINT: Paint(); return 0;
    case WM_SETCURSOR:
      // Without a pointer set, DefWindowProcW chooses the cursor.
      if (pointer_) {
        SetCursor(pointer_);
        return TRUE;
      }
      break;
    default: break;
  }
  return DefWindowProcW(Handle(), msg, wParam, lParam);
}

void PickHandle::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(Handle(), &ps);
  RECT client{};
  GetClientRect(Handle(), &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT);
  if (picture_) {
    // The picture is centred: a 16-pixel picture in a 30-pixel-wide client area starts at (30 -
    // 16) / 2 = 7.
    DrawIconEx(dc, (client.right - pictureSize_) / 2, (client.bottom - pictureSize_) / 2, picture_,
               pictureSize_, pictureSize_, 0, nullptr, DI_NORMAL);
  }
  EndPaint(Handle(), &ps);
}

}  // namespace corvala

namespace corvala {

const forms::ControlKind MenuCommandsKind{
    "menu commands", []() -> std::unique_ptr<forms::Control> { return std::make_unique<MenuCommands>(); }};

// Every id counts as handled, whatever it is, and fires as Clicked.
bool MenuCommands::OnMenuCommand(int id) {
  forms::EventArgs args;
  args.item = id;
  Fire(forms::Event::Clicked, args);
  return true;
}

}  // namespace corvala
