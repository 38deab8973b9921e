#pragma once
// Direct2D: the engine paints into the locked pixels of a WIC bitmap, which
// are copied into a Direct2D bitmap that an HWND render target draws.
#include "launcher/web_view/page_renderer.h"

struct ID2D1Factory;
struct ID2D1HwndRenderTarget;
struct ID2D1Bitmap;
struct IWICImagingFactory;
struct IWICBitmapLock;

namespace corvala::web_view {

class D2dPageRenderer : public PageRenderer {
 public:
  ~D2dPageRenderer() override = default;
  bool Init(HWND hostWindow) override;
  void Destroy() override;
  void Resize(int width, int height) override;
  void Paint(wkeWebView view) override;
  void ShowLastFrame(HDC dc) override;
  RenderMode Mode() const override { return kRenderModeDirect2D; }

 private:
  void CreatePageBitmap();
  void DrawPageBitmap();

  HWND window_ = nullptr;
  ID2D1Factory* factory_ = nullptr;
  IWICImagingFactory* wicFactory_ = nullptr;
  IWICBitmapLock* lock_ = nullptr;
  ID2D1HwndRenderTarget* target_ = nullptr;
  ID2D1Bitmap* bitmap_ = nullptr;
  uint8_t* pixels_ = nullptr;  // inside the lock; none until made
  unsigned bufferSize_ = 0;
  unsigned stride_ = 0;
  bool painted_ = false;       // the Direct2D bitmap holds a picture
  int width_ = 0;
  int height_ = 0;
};

}  // namespace corvala::web_view
