#pragma once
// Direct3D 9: the engine paints into a dynamic texture that one
// window-filling quad shows.
#include <d3d9.h>

#include <array>

#include "launcher/web_view/page_renderer.h"

namespace corvala::web_view {

// One corner of the quad: position with its reciprocal homogeneous w, then
// the texture co-ordinates.
struct QuadVertex {
  float x, y, z, rhw, u, v;
};
static_assert(sizeof(QuadVertex) == 24);

class D3d9PageRenderer : public PageRenderer {
 public:
  ~D3d9PageRenderer() override = default;
  bool Init(HWND hostWindow) override;
  void Destroy() override;
  void Resize(int width, int height) override;
  void Paint(wkeWebView view) override;
  void ShowLastFrame(HDC dc) override;
  RenderMode Mode() const override { return kRenderModeDirect3D9; }

  const std::array<QuadVertex, 4>& quad() const { return quad_; }
  bool HasDevice() const { return device_ != nullptr; }

 private:
  D3DPRESENT_PARAMETERS MakePresentParameters(HWND hostWindow) const;
  bool CheckDevice();
  bool EnsureTexture(wkeWebView view);
  void DrawQuad();
  void ReleaseTexture();

  HWND window_ = nullptr;
  IDirect3D9* direct3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  IDirect3DTexture9* texture_ = nullptr;  // none until made
  bool painted_ = false;                  // the texture holds a picture
  std::array<QuadVertex, 4> quad_{};
};

}  // namespace corvala::web_view
