/*
 * Implements a link-style child control with its own window class. It draws itself with double
 * buffering over its parent's background, in an underlined copy of the form's font. A press
 * followed by a release inside the control, or a BM_CLICK, sends WM_COMMAND/BN_CLICKED to the
 * parent. The form routes that back to OnCommand, which fires Clicked.
 */
#include "framework/forms/hyperlink.h"

#include <windowsx.h>

#include "framework/forms/parent_link.h"
#include "framework/forms/text_paint.h"

namespace corvala::forms {
namespace {

constexpr wchar_t kHyperlinkClass[] = L"CorvalaHyperlink";
constexpr Colour kLinkBlue = MakeColour(0, 102, 204);

}  // namespace

const ControlKind HyperlinkKind{
    "hyperlink", []() -> std::unique_ptr<Control> { return std::make_unique<Hyperlink>(); }};

bool Hyperlink::Build(const ControlSite& site) {
  // The row's textColour prop wins, and kLinkBlue is the fallback.
  textColour_ = site.row.props.textColour.value_or(kLinkBlue);
  if (!RegisterWindowKind(kHyperlinkClass, ClassThunk<Hyperlink>, LoadCursorW(nullptr, MAKEINTRESOURCEW(32649))  /* IDC_HAND */)) {
    return false;
  }
  HWND hwnd = CreateChildWindow(site, kHyperlinkClass, 0, this);
  // WM_SETFONT sent during creation may already have produced the underlined font, and the site's
  // font is taken only if it did not.
  if (hwnd && !underlined_) TakeFont(site.font);
  return hwnd != nullptr;
}

void Hyperlink::OnCommand(int notifyCode) {
  if (notifyCode == BN_CLICKED) Fire(Event::Clicked);
}

void Hyperlink::SetTextColour(Colour colour) {
  textColour_ = colour;
  Redraw();
}

void Hyperlink::TakeFont(HFONT font) {
  SetFont(font);
  LOGFONTW look{};
  // With no font given, the stock GUI font is underlined instead. If GetObjectW fails, the
  // previous underlined font stays.
  HFONT base = font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (GetObjectW(base, sizeof(look), &look)) {
    look.lfUnderline = TRUE;
    underlined_.reset(CreateFontIndirectW(&look));
  }
}

void Hyperlink::NotifyClicked() {
  HWND hwnd = Handle();
  SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
               reinterpret_cast<LPARAM>(hwnd));
}

LRESULT Hyperlink::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = Handle();
  // Input events are translated for every message before the switch handles it.
  TranslateInput(msg, wParam, lParam);
  switch (msg) {
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT: TakeFont(reinterpret_cast<HFONT>(wParam)); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(Font());
    case WM_SETTEXT: {
      LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
      // The text is redrawn after the default handling stores it; FALSE skips erasing, because
      // Paint covers the whole client area.
      InvalidateRect(hwnd, nullptr, FALSE);
      return result;
    }
    case WM_LBUTTONDOWN:
      pressed_ = true;
      // The capture lets a release outside the control still arrive here, where it clears the
      // press without clicking.
      SetCapture(hwnd);
      return 0;
    case WM_LBUTTONUP: {
      bool wasPressed = pressed_;
      pressed_ = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      RECT client{};
      GetClientRect(hwnd, &client);
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // A click needs both the press and the release on the control. Dragging out and releasing
      // sends nothing, and so does a capture lost in between.
      if (wasPressed && PtInRect(&client, at)) NotifyClicked();
      return 0;
    }
    case WM_CAPTURECHANGED: pressed_ = false; return 0;
    case BM_CLICK: NotifyClicked(); return 0;
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

void Hyperlink::Paint() {
  HWND hwnd = Handle();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client{};
  GetClientRect(hwnd, &client);
  BufferedPaint buffer(dc, client.right, client.bottom);
  // The parent's background is drawn into the buffer first, so the text appears over whatever lies
  // behind the control.
  PaintParentBackground(hwnd, buffer.dc(), client);
  HFONT font = underlined_ ? underlined_.get() : Font();
  DrawControlText(buffer.dc(), client, WindowTextOf(hwnd),
                  TextLook{font, textColour_, Row().props.align, true, true});
  buffer.Present();
  EndPaint(hwnd, &ps);
}

}  // namespace corvala::forms
