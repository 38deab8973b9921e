/*
 * Wraps the system tab control and gives each caption its own page window, so rows placed on a
 * page appear only while that tab is current. Build inserts the tabs and pages, then calls
 * FitPages and ShowCurrentPage. After that, every selection change, whether from a message sent to
 * the control or from the user's TCN_SELCHANGE, passes through ShowCurrentPage, and every resize
 * passes through FitPages.
 */
#include "framework/forms/tab_control.h"

#include "framework/forms/form.h"
#include "framework/forms/parent_link.h"

namespace corvala::forms {
namespace {

constexpr wchar_t kTabPageClass[] = L"CorvalaTabPage";

// Both erase and print-client requests paint the parent's background over the whole client area;
// returning 1 from WM_ERASEBKGND marks the page as erased.
LRESULT CALLBACK TabPageProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(hwnd, &client);
      PaintParentBackground(hwnd, reinterpret_cast<HDC>(wParam), client);
      return 1;
    }
    case WM_PRINTCLIENT: {
      RECT client{};
      GetClientRect(hwnd, &client);
      PaintParentBackground(hwnd, reinterpret_cast<HDC>(wParam), client);
      return 0;
    }
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

const ControlKind TabControlKind{
    "tab control", []() -> std::unique_ptr<Control> { return std::make_unique<TabControl>(); }};

bool TabControl::Build(const ControlSite& site) {
  // WS_CLIPCHILDREN keeps the control's own painting off its pages.
  if (!AttachSubclass(this, CreateChildWindow(site, WC_TABCONTROLW, WS_TABSTOP | WS_CLIPCHILDREN, nullptr))) {
    return false;
  }
  if (!RegisterWindowKind(kTabPageClass, TabPageProcedure)) return false;
  const std::vector<Text>& captions = site.row.props.items;
  for (size_t i = 0; i < captions.size(); ++i) {
    std::wstring caption = ToWide(captions[i]);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    SendMessageW(Handle(), TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    // Pages cover the whole control so their rows keep the control's
    // coordinates; a window region leaves the tabs to the control.
    HWND page = CreateWindowExW(0, kTabPageClass, L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                                site.row.width, site.row.height, Handle(), nullptr, ModuleInstance(), nullptr);
    if (!page) return false;
    pages_.push_back(page);
  }
  FitPages();
  ShowCurrentPage();
  return true;
}

// A row with page 2 goes into pages_[2]; a page past the last one gives null.
HWND TabControl::ChildParentFor(const ControlRow& row) {
  if (row.page < 0) return Handle();
  return PageWindow(row.page);
}

HWND TabControl::PageWindow(int index) const {
  return index >= 0 && index < PageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

int TabControl::CurrentPage() const {
  // TCM_GETCURSEL answers -1 when no tab is selected, the same value returned before the control
  // exists.
  return Handle() ? static_cast<int>(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0)) : -1;
}

bool TabControl::SelectPage(int index) {
  if (index < 0 || index >= PageCount()) return false;
  SendMessageW(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  return true;
}

// With current at -1 every page is hidden; SW_SHOWNA shows a page without activating it.
void TabControl::ShowCurrentPage() {
  int current = CurrentPage();
  for (int i = 0; i < PageCount(); ++i) {
    ShowWindow(pages_[static_cast<size_t>(i)], i == current ? SW_SHOWNA : SW_HIDE);
  }
}

void TabControl::FitPages() {
  RECT client{};
  GetClientRect(Handle(), &client);
  RECT display = client;
  // FALSE asks TCM_ADJUSTRECT for the display area inside the client rectangle. Each page keeps
  // the full size while its region cuts it to that area, and the system takes over the region.
  SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  for (HWND page : pages_) {
    SetWindowPos(page, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowRgn(page, CreateRectRgn(display.left, display.top, display.right, display.bottom), TRUE);
  }
}

LRESULT TabControl::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The default procedure runs first so the new selection is in place when ShowCurrentPage reads
  // it; TCM_SETCURSEL sends no TCN_SELCHANGE, which is why SelectPage fires no event.
  LRESULT result = DefSubclassProc(Handle(), msg, wParam, lParam);
  // Whoever changes the current tab (this program or another one driving
  // it), the pages follow.
  if (msg == TCM_SETCURSEL || msg == TCM_SETCURFOCUS) ShowCurrentPage();
  if (msg == WM_SIZE) FitPages();
  return result;
}

LRESULT TabControl::OnNotify(const NMHDR& header) {
  if (header.hwndFrom == Handle() && header.code == TCN_SELCHANGE) {
    ShowCurrentPage();
    EventArgs args;
    args.item = CurrentPage();
    Fire(Event::SelectionChanged, args);
  }
  return 0;
}

}  // namespace corvala::forms
