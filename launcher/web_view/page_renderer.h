#pragma once
// Putting the engine's picture of a view onto its host window. The host owns
// one renderer, chosen by render mode; all of it runs on the UI thread.
#include <windows.h>

#include <cstdint>
#include <memory>

#include "launcher/web_view/wke_api.h"

namespace corvala::web_view {

// 0 GDI, 1 Direct2D, 2 Direct3D 9; any other value means GDI.
using RenderMode = int32_t;
constexpr RenderMode kRenderModeGdi = 0;
constexpr RenderMode kRenderModeDirect2D = 1;
constexpr RenderMode kRenderModeDirect3D9 = 2;
// What the base renderer, which paints nothing, reports as its kind.
constexpr RenderMode kRenderModeNone = -1;

class PageRenderer {
 public:
  PageRenderer() = default;
  // The owner calls Destroy first: the destructor gives back nothing.
  virtual ~PageRenderer() = default;
  PageRenderer(const PageRenderer&) = delete;
  PageRenderer& operator=(const PageRenderer&) = delete;

  // Prepares painting on the window; true on success.
  virtual bool Init(HWND hostWindow) { return false; }
  // Gives back every graphics object; safe to call more than once.
  virtual void Destroy() {}
  // The host window's client size changed.
  virtual void Resize(int width, int height) {}
  // Paints the view's new picture, when the engine has one, onto the window.
  virtual void Paint(wkeWebView view) {}
  // Shows the last painted picture again (the window was uncovered), without
  // asking the engine for a new one; `dc` is the paint context of the window.
  virtual void ShowLastFrame(HDC dc) {}
  // Which renderer this is.
  virtual RenderMode Mode() const { return kRenderModeNone; }
};

// A new, uninitialised renderer for the mode.
std::unique_ptr<PageRenderer> CreatePageRenderer(RenderMode mode);

}  // namespace corvala::web_view
