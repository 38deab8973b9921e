/*
 * Draws a label's text over a copy of its parent's background instead of a fill of its own. It
 * uses the row's align and verticalCentre, and a colour that starts as the row's textColour or 0.
 */
#include "framework/forms/transparent_label.h"

#include "framework/forms/gdi_handles.h"
#include "framework/forms/parent_link.h"
#include "framework/forms/text_paint.h"

namespace corvala::forms {
namespace {

constexpr wchar_t kLabelClass[] = L"CorvalaTransparentLabel";

}  // namespace

const ControlKind TransparentLabelKind{
    "transparent label", []() -> std::unique_ptr<Control> { return std::make_unique<TransparentLabel>(); }};

bool TransparentLabel::Build(const ControlSite& site) {
  textColour_ = site.row.props.textColour.value_or(0);
  if (!RegisterWindowKind(kLabelClass, ClassThunk<TransparentLabel>)) return false;
  return CreateChildWindow(site, kLabelClass, 0, this) != nullptr;
}

void TransparentLabel::SetTextColour(Colour colour) {
  textColour_ = colour;
  Redraw();
}

LRESULT TransparentLabel::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = Handle();
  if (TranslateInput(msg, wParam, lParam)) return DefWindowProcW(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return 1;  // the paint covers everything
    case WM_SETFONT: SetFont(reinterpret_cast<HFONT>(wParam)); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(Font());
    // The default procedure stores the text; the repaint then picks it up with no erase, since
    // Paint covers the whole area.
    case WM_SETTEXT: {
      LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return result;
    }
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

void TransparentLabel::Paint() {
  HWND hwnd = Handle();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client{};
  GetClientRect(hwnd, &client);
  // Background and text go to an off-screen buffer and reach the window in one Present, so neither
  // ever shows alone.
  BufferedPaint buffer(dc, client.right, client.bottom);
  PaintParentBackground(hwnd, buffer.dc(), client);
  const ControlProps& props = Row().props;
  DrawControlText(buffer.dc(), client, WindowTextOf(hwnd),
                  TextLook{Font(), textColour_, props.align, props.verticalCentre, false});
  buffer.Present();
  EndPaint(hwnd, &ps);
}

}  // namespace corvala::forms
