#pragma once
// The renderer every system has: the engine paints into a memory DIB that is
// copied onto the window with BitBlt.
#include "launcher/web_view/page_renderer.h"

namespace corvala::web_view {

class GdiPageRenderer : public PageRenderer {
 public:
  ~GdiPageRenderer() override = default;
  bool Init(HWND hostWindow) override;
  void Destroy() override;
  void Resize(int width, int height) override;
  void Paint(wkeWebView view) override;
  void ShowLastFrame(HDC dc) override;
  RenderMode Mode() const override { return kRenderModeGdi; }

 private:
  void CreateDib();

  HWND window_ = nullptr;
  HDC memoryDc_ = nullptr;
  HBITMAP dib_ = nullptr;
  void* pixels_ = nullptr;  // none until made; forgotten on a size change
  bool painted_ = false;    // the DIB holds a picture of the current size
  int width_ = 0;
  int height_ = 0;
};

}  // namespace corvala::web_view
