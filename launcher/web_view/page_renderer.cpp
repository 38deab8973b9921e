/*
 * Maps a render mode to a new renderer object; the caller still has to Init it.
 */
#include "launcher/web_view/page_renderer.h"

#include "launcher/web_view/d2d_page_renderer.h"
#include "launcher/web_view/d3d9_page_renderer.h"
#include "launcher/web_view/gdi_page_renderer.h"

namespace corvala::web_view {

std::unique_ptr<PageRenderer> CreatePageRenderer(RenderMode mode) {
  switch (mode) {
    case kRenderModeDirect2D: return std::make_unique<D2dPageRenderer>();
    case kRenderModeDirect3D9: return std::make_unique<D3d9PageRenderer>();
    // Every other value, including kRenderModeGdi and unknown modes, gets the GDI renderer.
    default: return std::make_unique<GdiPageRenderer>();
  }
}

}  // namespace corvala::web_view
