/*
 * Builds top-level or child windows from a FormSpec and a table of ControlRows. It also routes
 * their window messages to the controls and to handlers bound by control name and event. WM_CREATE
 * makes one control per row, in table order, so a control's id is kFirstControlId plus its row
 * index. Command, notify, draw, colour, timer and scroll messages are turned back into a control
 * by that id. Handlers live in two maps, one keyed by (name, event) and one by message number. The
 * destructor empties both before destroying the window. ShowModal and the two free functions
 * provide the message loops.
 */
#include "framework/forms/form.h"

#include <windowsx.h>

#include "framework/forms/parent_link.h"

namespace corvala::forms {
namespace {

constexpr wchar_t kFormClass[] = L"CorvalaForm";

}  // namespace

// Each tool window starts at 50,50 and 720 wide, and only the caption and height vary.
FormSpec ToolFormSpec(Text caption, int height) {
  FormSpec spec;
  spec.caption = std::move(caption);
  spec.x = 50;
  spec.y = 50;
  spec.width = 720;
  spec.height = height;
  return spec;
}

Form::Form(FormSpec spec, std::vector<ControlRow> rows)
    : spec_(std::move(spec)), rows_(std::move(rows)) {}

// Both maps are emptied first, so the WM_DESTROY sent by Destroy finds no Closed handler and no
// private message handler that could reach members of a derived class already destroyed.
Form::~Form() {
  // The derived window is gone already: no handler may run for the
  // destruction that follows.
  handlers_.clear();
  messages_.clear();
  Destroy();
}

bool Form::Create(HWND parent) {
  if (Handle()) return true;
  // CS_DBLCLKS makes the system send double-click messages to forms of this class.
  if (!RegisterWindowKind(kFormClass, ClassThunk<Form>, nullptr, CS_DBLCLKS)) return false;
  font_.reset(CreateFontW(-spec_.fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                          ToWide(spec_.fontName).c_str()));
  int x = spec_.x;
  int y = spec_.y;
  // WS_VISIBLE is removed so the window and its controls are created hidden; Show or ShowModal
  // makes them visible afterwards.
  DWORD style = spec_.style & ~WS_VISIBLE;
  // Centring is measured on the work area, which excludes the taskbar; the full screen size is
  // only the fallback if the query fails. With a work area 1920 wide and a form 720 wide, x = 0 +
  // (1920 - 720) / 2 = 600.
  if (spec_.centred && !(style & WS_CHILD)) {
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    x = work.left + (work.right - work.left - spec_.width) / 2;
    y = work.top + (work.bottom - work.top - spec_.height) / 2;
  }
  HWND hwnd = CreateWindowExW(spec_.exStyle, kFormClass, ToWide(spec_.caption).c_str(), style, x,
                              y, spec_.width, spec_.height, parent, nullptr, ModuleInstance(),
                              this);
  // The new handle must also be the one Handle() reports, otherwise creation counts as a failure.
  return hwnd != nullptr && Handle() == hwnd;
}

bool Form::Show(int showCommand, HWND parent) {
  if (!Handle() && !Create(parent)) return false;
  ShowWindow(Handle(), showCommand);
  UpdateWindow(Handle());
  return true;
}

void Form::ShowModal(HWND owner) {
  if (!Handle() && !Create(owner)) return;
  modal_ = true;
  // The owner is disabled only if it was enabled, and only then remembered, so a window that was
  // disabled beforehand is not enabled again at the end.
  if (owner && IsWindowEnabled(owner)) {
    modalOwner_ = owner;
    EnableWindow(owner, FALSE);
  }
  ShowWindow(Handle(), SW_SHOW);
  UpdateWindow(Handle());
  MSG msg;
  // The loop ends once Handle() is null, that is, after the form's window has been destroyed by a
  // handler or by the system.
  while (Handle()) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      // The program is ending: close the form and leave the quit to the
      // outer loop.
      Destroy();
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got == -1) {
      Destroy();
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // OnDestroyMessage may already have enabled the owner again and cleared modalOwner_; this covers
  // the exits where it did not.
  if (modalOwner_) EnableWindow(modalOwner_, TRUE);
  modalOwner_ = nullptr;
  modal_ = false;
}

Control* Form::Find(const Text& name) const {
  for (const auto& control : controls_) {
    if (control && control->Name() == name) return control.get();
  }
  return nullptr;
}

Control* Form::FindById(int id) const {
  // Ids below kFirstControlId would wrap round when cast to size_t, so they are turned away first.
  // For example, kFirstControlId + 2 gives index 2, the third row.
  if (id < kFirstControlId) return nullptr;
  size_t index = static_cast<size_t>(id - kFirstControlId);
  return index < controls_.size() ? controls_[index].get() : nullptr;
}

// Searches the table rather than the controls, so it answers even before the window exists or when
// a row's control could not be made.
int Form::IdOf(const Text& name) const {
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].name == name) return kFirstControlId + static_cast<int>(i);
  }
  return 0;
}

HWND Form::ControlHandle(const Text& name) const {
  Control* control = Find(name);
  return control ? control->Handle() : nullptr;
}

Text Form::GetText() const {
  // Before the window exists, the caption from the spec is the form's text.
  if (!Handle()) return spec_.caption;
  int length = GetWindowTextLengthW(Handle());
  // One extra character leaves room for the terminator that GetWindowTextW writes. The buffer is
  // then trimmed to the count actually copied, which is 0 on failure.
  std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
  int got = GetWindowTextW(Handle(), buffer.data(), length + 1);
  buffer.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return FromWide(buffer);
}

void Form::SetText(const Text& text) {
  spec_.caption = text;
  if (Handle()) SetWindowTextW(Handle(), ToWide(text).c_str());
}

Text Form::GetText(const Text& controlName) const {
  Control* control = Find(controlName);
  return control ? control->GetText() : Text();
}

bool Form::SetText(const Text& controlName, const Text& text) {
  Control* control = Find(controlName);
  if (!control) return false;
  control->SetText(text);
  return true;
}

void Form::Bind(const Text& controlName, Event event, Handler handler) {
  // operator[] overwrites an existing entry, so binding the same (name, event) pair again replaces
  // the previous handler.
  handlers_[{controlName, event}] = std::move(handler);
}

void Form::BindMessage(UINT msg, std::function<LRESULT(WPARAM, LPARAM)> handler) {
  messages_[msg] = std::move(handler);
}

void Form::Fire(const Text& controlName, Event event, const EventArgs& args) {
  auto found = handlers_.find({controlName, event});
  // A missing entry and an empty std::function are both silently ignored.
  if (found == handlers_.end() || !found->second) return;
  // A copy: the handler may bind anew or destroy the form while it runs.
  Handler handler = found->second;
  handler(args);
}

Colour Form::Background() const {
  // When the spec has no colour, the system's button-face colour is read on every call, so it
  // follows system colour changes.
  return spec_.background ? *spec_.background : static_cast<Colour>(GetSysColor(COLOR_BTNFACE));
}

void Form::SetBackground(Colour colour) {
  spec_.background = colour;
  // Dropping the cached brush makes the next PaintBackground create one in the new colour.
  backgroundBrush_.reset();
  if (Handle()) RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

bool Form::Move(int x, int y, int width, int height) {
  if (!Handle()) return false;
  return SetWindowPos(Handle(), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE) != 0;
}

RECT Form::Bounds() const {
  RECT rect{};
  if (Handle()) GetWindowRect(Handle(), &rect);
  return rect;
}

int Form::ClientWidth() const {
  RECT rect{};
  if (Handle()) GetClientRect(Handle(), &rect);
  return rect.right - rect.left;
}

int Form::ClientHeight() const {
  RECT rect{};
  if (Handle()) GetClientRect(Handle(), &rect);
  return rect.bottom - rect.top;
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = Handle();
  // Messages bound with BindMessage are checked before any built-in handling and replace it
  // entirely. The handler is copied before the call so that it may rebind or remove itself.
  if (auto own = messages_.find(msg); own != messages_.end() && own->second) {
    auto handler = own->second;
    return handler(wParam, lParam);
  }
  switch (msg) {
    case WM_CREATE: return OnCreateMessage();
    case WM_DESTROY: OnDestroyMessage(); return 0;
    case WM_COMMAND: return OnCommandMessage(wParam, lParam);
    case WM_NOTIFY: return OnNotifyMessage(lParam);
    case WM_DRAWITEM: return OnDrawItemMessage(msg, wParam, lParam);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR: return OnControlColourMessage(msg, wParam, lParam);
    case WM_TIMER: OnTimerMessage(wParam); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: OnScrollMessage(wParam, lParam); break;
    // Returning 1 tells the system the background is erased. WM_PRINTCLIENT paints the same fill
    // into the DC supplied, for example by controls that draw their parent's background.
    case WM_ERASEBKGND: PaintBackground(reinterpret_cast<HDC>(wParam)); return 1;
    case WM_PRINTCLIENT: PaintBackground(reinterpret_cast<HDC>(wParam)); return 0;
    case WM_WINDOWPOSCHANGED: {
      // The default handling runs first, because it sends WM_SIZE and WM_MOVE; the PositionChanged
      // handlers then see the window already resized.
      LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
      OnPositionChanged(*reinterpret_cast<const WINDOWPOS*>(lParam));
      return result;
    }
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
      // Mouse and key messages become form events, and they still fall through to DefWindowProcW
      // below.
      input_.Translate(hwnd, msg, wParam, lParam,
                       [this](Event event, const EventArgs& args) { FireInput(event, args); });
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT Form::OnCreateMessage() {
  // Controls are created in table order, so a row naming a parent can only find a container from
  // an earlier row; Find searches only controls_ made so far. Created fires after every row has
  // been attempted.
  controls_.clear();
  controls_.reserve(rows_.size());
  for (size_t i = 0; i < rows_.size(); ++i) CreateControl(i);
  Fire(Text(), Event::Created, EventArgs{});
  return 0;
}

bool Form::CreateControl(size_t index) {
  const ControlRow& row = rows_[index];
  // A row without a kind or a maker still takes its slot as a null entry. This keeps controls_[i]
  // aligned with rows_[i] and therefore with the id arithmetic in FindById.
  std::unique_ptr<Control> control = row.kind && row.kind->make ? row.kind->make() : nullptr;
  Control* made = control.get();
  // In the list before its window exists: messages of the creation find it.
  controls_.push_back(std::move(control));
  if (!made) return false;
  HWND parent = Handle();
  if (!row.parent.empty()) {
    Control* container = Find(row.parent);
    // If the named container is missing or gives no window, the control goes directly on the form.
    HWND inside = container ? container->ChildParentFor(row) : nullptr;
    if (inside) {
      parent = inside;
      // The container's window is passed to ForwardNotifications together with the form's handle.
      ForwardNotifications(parent, Handle());
    }
  }
  ControlSite site{*this, parent, row, kFirstControlId + static_cast<int>(index), font_.get()};
  return made->Create(site);
}

void Form::OnDestroyMessage() {
  // The owner comes back before the form goes, so the system activates it
  // and not some other program's window.
  if (modalOwner_) {
    EnableWindow(modalOwner_, TRUE);
    modalOwner_ = nullptr;
  }
  Fire(Text(), Event::Closed, EventArgs{});
}

LRESULT Form::OnCommandMessage(WPARAM wParam, LPARAM lParam) {
  // A zero lParam carries no child window, so the message comes from a menu or an accelerator. The
  // first control that claims the command ends the search, and unclaimed commands are dropped.
  if (lParam == 0) {
    // A menu item or an accelerator: offered to the controls, as a menu is
    // one of them.
    for (const auto& control : controls_) {
      if (control && control->OnMenuCommand(LOWORD(wParam))) return 0;
    }
    return 0;
  }
  // For a control, LOWORD is its id and HIWORD is its notification code.
  if (Control* control = FindById(LOWORD(wParam))) control->OnCommand(HIWORD(wParam));
  return 0;
}

LRESULT Form::OnNotifyMessage(LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header) return 0;
  if (Control* control = FindById(static_cast<int>(header->idFrom))) {
    return control->OnNotify(*header);
  }
  // Notifications whose id matches no row go to the default handling.
  return DefWindowProcW(Handle(), WM_NOTIFY, 0, lParam);
}

LRESULT Form::OnDrawItemMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (item) {
    if (Control* control = FindById(static_cast<int>(item->CtlID))) {
      // If the control does not draw the item, default handling follows.
      if (control->OnDrawItem(*item)) return TRUE;
    }
  }
  return DefWindowProcW(Handle(), msg, wParam, lParam);
}

LRESULT Form::OnControlColourMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND child = reinterpret_cast<HWND>(lParam);
  // An id alone could belong to a window the form did not create, so only the control's own window
  // gets the control's brush. A null brush leaves the default colours.
  if (Control* control = FindById(GetDlgCtrlID(child))) {
    if (control->Handle() == child) {
      if (HBRUSH brush = control->OnControlColour(reinterpret_cast<HDC>(wParam))) {
        return reinterpret_cast<LRESULT>(brush);
      }
    }
  }
  return DefWindowProcW(Handle(), msg, wParam, lParam);
}

void Form::OnTimerMessage(WPARAM timerId) {
  // Timer ids are matched against control ids, so a control's timer must use that control's id to
  // reach OnTimer.
  if (Control* control = FindById(static_cast<int>(timerId))) control->OnTimer();
}

void Form::OnScrollMessage(WPARAM wParam, LPARAM lParam) {
  // Only scroll bar controls; the form's own scroll bars send no window.
  HWND bar = reinterpret_cast<HWND>(lParam);
  if (!bar) return;
  if (Control* control = FindById(GetDlgCtrlID(bar))) {
    if (control->Handle() == bar) control->OnScroll(LOWORD(wParam));
  }
}

void Form::OnPositionChanged(const WINDOWPOS& pos) {
  constexpr UINT kNoChange = SWP_NOMOVE | SWP_NOSIZE;
  // Only when both flags are set did neither place nor size change. A resize without a move still
  // fires, with the x and y carried in WINDOWPOS.
  if ((pos.flags & kNoChange) == kNoChange) return;
  EventArgs args;
  args.x = pos.x;
  args.y = pos.y;
  Fire(Text(), Event::PositionChanged, args);
}

void Form::PaintBackground(HDC dc) {
  // The brush is created on first paint and kept until SetBackground resets it.
  if (!backgroundBrush_) backgroundBrush_.reset(CreateSolidBrush(Background()));
  RECT client{};
  GetClientRect(Handle(), &client);
  FillRect(dc, &client, backgroundBrush_.get());
}

void Form::FireInput(Event event, const EventArgs& args) { Fire(Text(), event, args); }

int RunMessageLoop() {
  MSG msg;
  BOOL got;
  while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0) {
    // GetMessageW returns -1 on error, which ends the loop with -1. The usual exit is 0 on
    // WM_QUIT, whose wParam is the exit code.
    if (got == -1) return -1;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

void PumpPendingMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT is taken out of the queue here, so it is posted again and the caller's outer
    // GetMessage loop still ends. Any messages left behind it are not processed.
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace corvala::forms
