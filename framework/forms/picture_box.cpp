/*
 * Shows a decoded picture in a child window of its own class, painted through an off-screen buffer
 * over a solid colour or the parent's background. The setters keep the raw bytes and the decoded
 * picture side by side, then redraw. Painting reads the colour and the row's stretch prop anew
 * each time.
 */
#include "framework/forms/picture_box.h"

#include "framework/forms/gdi_handles.h"
#include "framework/forms/parent_link.h"

namespace corvala::forms {
namespace {

constexpr wchar_t kPictureBoxClass[] = L"CorvalaPictureBox";

}  // namespace

const ControlKind PictureBoxKind{
    "picture box", []() -> std::unique_ptr<Control> { return std::make_unique<PictureBox>(); }};

bool PictureBox::Build(const ControlSite& site) {
  const ControlProps& props = site.row.props;
  back_ = props.backColour;
  // The row's bytes are kept even when they do not decode; the picture then stays empty.
  if (!props.image.empty()) {
    bytes_.assign(props.image.data, props.image.data + props.image.size);
    picture_ = Bitmap::FromFile(props.image.data, props.image.size);
  }
  if (!RegisterWindowKind(kPictureBoxClass, ClassThunk<PictureBox>, nullptr, CS_DBLCLKS)) {
    return false;
  }
  return CreateChildWindow(site, kPictureBoxClass, WS_CLIPCHILDREN, this) != nullptr;
}

bool PictureBox::SetImage(const unsigned char* data, size_t size) {
  // A null pointer or a zero size clears the picture, as empty bytes do.
  return SetBytes((data && size) ? Bytes(data, data + size) : Bytes{});
}

bool PictureBox::SetBytes(Bytes bytes) {
  Bitmap picture = bytes.empty() ? Bitmap{} : Bitmap::FromFile(bytes.data(), bytes.size());
  return SetDecodedBytes(std::move(bytes), std::move(picture));
}

bool PictureBox::SetDecodedBytes(Bytes bytes, Bitmap picture) {
  bytes_ = std::move(bytes);
  // Empty bytes clear the picture whatever was decoded, so no picture is shown without bytes.
  picture_ = bytes_.empty() ? Bitmap{} : std::move(picture);
  Redraw();
  return bytes_.empty() || !picture_.empty();
}

void PictureBox::SetBackColour(std::optional<Colour> colour) {
  back_ = colour;
  if (Handle()) RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

LRESULT PictureBox::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = Handle();
  TranslateInput(msg, wParam, lParam);
  switch (msg) {
    case WM_PAINT: Paint(); return 0;
    // Erasing is skipped: Paint covers the whole client area from the buffer, so a separate erase
    // would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PRINTCLIENT: PaintContent(reinterpret_cast<HDC>(wParam)); return 0;
    case WM_SETFONT: SetFont(reinterpret_cast<HFONT>(wParam)); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(Font());
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

void PictureBox::PaintContent(HDC dc) {
  RECT client{};
  GetClientRect(Handle(), &client);
  if (back_) {
    GdiObject<HBRUSH> brush(CreateSolidBrush(*back_));
    FillRect(dc, &client, brush.get());
  } else {
    PaintParentBackground(Handle(), dc, client);
  }
  if (picture_.empty()) return;
  // With stretch the picture fills the client rectangle; otherwise it is drawn at its own size
  // from the top-left corner.
  if (Row().props.stretch) {
    picture_.Draw(dc, 0, 0, client.right, client.bottom);
  } else {
    picture_.Draw(dc, 0, 0);
  }
}

void PictureBox::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(Handle(), &ps);
  RECT client{};
  GetClientRect(Handle(), &client);
  BufferedPaint buffer(dc, client.right, client.bottom);
  PaintContent(buffer.dc());
  buffer.Present();
  EndPaint(Handle(), &ps);
}

}  // namespace corvala::forms
