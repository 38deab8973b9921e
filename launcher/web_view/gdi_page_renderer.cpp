/*
 * Renders a view through GDI. The engine paints into the bits of a top-down 32-bit DIB section
 * selected into a memory DC, and BitBlt copies that DC onto the window. Resize only records the
 * new size and drops the pixel pointer, so the next Paint that has a new picture builds a DIB of
 * that size. painted_ tells ShowLastFrame whether the current DIB holds a frame worth copying.
 */
#include "launcher/web_view/gdi_page_renderer.h"

namespace corvala::web_view {

bool GdiPageRenderer::Init(HWND hostWindow) {
  window_ = hostWindow;
  memoryDc_ = CreateCompatibleDC(nullptr);
  if (!memoryDc_) return false;
  RECT client{};
  GetClientRect(window_, &client);
  Resize(client.right, client.bottom);
  return true;
}

void GdiPageRenderer::Destroy() {
  if (dib_) DeleteObject(dib_);
  if (memoryDc_) DeleteDC(memoryDc_);
  dib_ = nullptr;
  memoryDc_ = nullptr;
  pixels_ = nullptr;
  painted_ = false;
}

void GdiPageRenderer::Resize(int width, int height) {
  // An unchanged size keeps the DIB and its last frame; Init also passes through here with the
  // first client size.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  // The old DIB stays selected in the memory DC until CreateDib replaces and deletes it.
  pixels_ = nullptr;
  painted_ = false;
}

void GdiPageRenderer::Paint(wkeWebView view) {
  // With no new picture nothing is drawn; uncovered areas are served by ShowLastFrame instead.
  if (!Wke().wkeIsDirty(view)) return;
  if (!pixels_) CreateDib();
  // A zero size or a failed CreateDIBSection leaves no buffer, so this frame is skipped.
  if (!pixels_) return;
  Wke().wkePaint2(view, pixels_, 0);
  painted_ = true;
  HDC windowDc = GetDC(window_);
  BitBlt(windowDc, 0, 0, width_, height_, memoryDc_, 0, 0, SRCCOPY);
  ReleaseDC(window_, windowDc);
}

void GdiPageRenderer::ShowLastFrame(HDC dc) {
  if (!painted_ || !dc) return;
  BitBlt(dc, 0, 0, width_, height_, memoryDc_, 0, 0, SRCCOPY);
}

void GdiPageRenderer::CreateDib() {
  if (!memoryDc_ || width_ <= 0 || height_ <= 0) return;
  BITMAPINFO info{};
  BITMAPINFOHEADER& header = info.bmiHeader;
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width_;
  header.biHeight = -height_;  // rows top to bottom, as the engine paints them
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  // At 32 bits a row is width*4 bytes: width 3 and height 2 give ((96+31)/32)*4*2 = 24 bytes.
  header.biSizeImage = static_cast<DWORD>(((width_ * 32 + 31) / 32) * 4 * height_);
  void* pixels = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (!dib) return;
  // Selecting the new DIB deselects the old one, which can then be deleted.
  SelectObject(memoryDc_, dib);
  if (dib_) DeleteObject(dib_);
  dib_ = dib;
  pixels_ = pixels;
}

}  // namespace corvala::web_view
