/*
 * Draws the page through Direct2D. Init loads Direct2D at run time and makes a Direct2D factory, a
 * WIC imaging factory and an HWND render target of the host's client size. The first Paint after a
 * resize makes a WIC bitmap, keeps it locked and hands its pixel pointer to the engine. Each paint
 * then copies those pixels into a Direct2D bitmap and draws it over the whole target. Resize drops
 * the pointer so the next paint rebuilds both bitmaps at the new size, while ShowLastFrame redraws
 * the last copied picture without asking the engine.
 */
#include "launcher/web_view/d2d_page_renderer.h"

#include "launcher/web_view/gpu_present_support.h"

#include <d2d1.h>
#include <wincodec.h>

namespace corvala::web_view {
namespace {

// The identifiers by value, so that nothing depends on which import library
// of the toolchain defines them.
constexpr GUID kIidD2d1Factory = {0x06152247, 0x6f50, 0x465a, {0x92, 0x45, 0x11, 0x8b, 0xfd, 0x3b, 0x60, 0x07}};
constexpr GUID kClsidWicImagingFactory = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
constexpr GUID kIidWicImagingFactory = {0xec5ec8a9, 0xc395, 0x4314, {0x9c, 0x77, 0x54, 0xd7, 0xa9, 0x35, 0xff, 0x70}};
constexpr GUID kWicPixelFormat32bppPbgra = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x10}};

using D2D1CreateFactoryFunction = HRESULT(WINAPI*)(D2D1_FACTORY_TYPE, REFIID, const D2D1_FACTORY_OPTIONS*, void**);

// Does nothing on null and clears the pointer, so error paths and a later Destroy never release
// the same object twice.
template <typename Interface>
void Release(Interface*& object) {
  if (object) object->Release();
  object = nullptr;
}

}  // namespace

bool D2dPageRenderer::Init(HWND hostWindow) {
  window_ = hostWindow;
  // Gives up before loading anything when GPU presentation cannot reach this window; every failure
  // below also ends in false.
  if (!GpuPresentReachesWindow(hostWindow)) return false;
  // Loaded at run time, so a system without Direct2D makes only Init fail, not the launcher's
  // start.
  HMODULE library = LoadLibraryA("D2d1.dll");
  if (!library) return false;
  auto create = reinterpret_cast<D2D1CreateFactoryFunction>(
      reinterpret_cast<void*>(GetProcAddress(library, "D2D1CreateFactory")));
  if (!create) {
    FreeLibrary(library);
    return false;
  }
  D2D1_FACTORY_OPTIONS options{};
  options.debugLevel = D2D1_DEBUG_LEVEL_NONE;
  if (FAILED(create(D2D1_FACTORY_TYPE_SINGLE_THREADED, kIidD2d1Factory, &options,
                    reinterpret_cast<void**>(&factory_))) ||
      !factory_) {
    // Cleared so that Destroy, which releases factory_, never sees a value left by a failed call.
    factory_ = nullptr;
    FreeLibrary(library);
    return false;
  }
  // The library stays loaded from here on: the factory lives in it.
  if (FAILED(CoCreateInstance(kClsidWicImagingFactory, nullptr, CLSCTX_INPROC_SERVER, kIidWicImagingFactory,
                              reinterpret_cast<void**>(&wicFactory_))) ||
      !wicFactory_) {
    wicFactory_ = nullptr;
    Release(factory_);
    return false;
  }
  RECT client{};
  GetClientRect(window_, &client);
  D2D1_RENDER_TARGET_PROPERTIES targetProperties{};
  D2D1_HWND_RENDER_TARGET_PROPERTIES windowProperties{};
  windowProperties.hwnd = window_;
  windowProperties.pixelSize = D2D1::SizeU(static_cast<UINT32>(client.right), static_cast<UINT32>(client.bottom));
  windowProperties.presentOptions = D2D1_PRESENT_OPTIONS_NONE;
  if (FAILED(factory_->CreateHwndRenderTarget(&targetProperties, &windowProperties, &target_)) || !target_) {
    target_ = nullptr;
    Release(wicFactory_);
    Release(factory_);
    return false;
  }
  // Sets width_ and height_ from the client area, as the target already has that size; a 0 x 0
  // client leaves them at 0, and CreatePageBitmap then makes nothing until a real size arrives.
  Resize(client.right, client.bottom);
  return true;
}

void D2dPageRenderer::Destroy() {
  Release(bitmap_);
  Release(lock_);
  Release(target_);
  Release(factory_);
  Release(wicFactory_);
  pixels_ = nullptr;
  bufferSize_ = 0;
  stride_ = 0;
  painted_ = false;
}

void D2dPageRenderer::Resize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  pixels_ = nullptr;
  painted_ = false;
  if (target_) target_->Resize(D2D1::SizeU(static_cast<UINT32>(width), static_cast<UINT32>(height)));
}

void D2dPageRenderer::Paint(wkeWebView view) {
  // No work while the engine has nothing new; ShowLastFrame covers repaints meanwhile.
  if (!Wke().wkeIsDirty(view)) return;
  if (!pixels_) CreatePageBitmap();
  // Bitmap creation failed or the size is not positive: nothing is painted and painted_ keeps its
  // value.
  if (!pixels_) return;
  // The engine writes rows stride_ bytes apart, the lock's stride, which can be more than width x
  // 4.
  Wke().wkePaint2(view, pixels_, static_cast<int>(stride_));
  // A Direct2D bitmap holds its own copy of the pixels: what the engine has
  // just written shows only after it is copied in.
  if (FAILED(bitmap_->CopyFromMemory(nullptr, pixels_, stride_))) return;
  painted_ = true;
  DrawPageBitmap();
}

void D2dPageRenderer::ShowLastFrame(HDC) {
  if (painted_) DrawPageBitmap();
}

void D2dPageRenderer::DrawPageBitmap() {
  if (!target_ || !bitmap_) return;
  // The same rectangle as source and destination, with nearest-neighbour sampling, gives a
  // one-to-one copy with no scaling.
  D2D1_RECT_F whole = D2D1::RectF(0, 0, static_cast<float>(width_), static_cast<float>(height_));
  target_->BeginDraw();
  target_->DrawBitmap(bitmap_, &whole, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR, &whole);
  target_->EndDraw();
}

void D2dPageRenderer::CreatePageBitmap() {
  if (!wicFactory_ || !target_ || width_ <= 0 || height_ <= 0) return;
  IWICBitmap* wicBitmap = nullptr;
  if (FAILED(wicFactory_->CreateBitmap(static_cast<UINT>(width_), static_cast<UINT>(height_),
                                       kWicPixelFormat32bppPbgra, WICBitmapNoCache, &wicBitmap)) ||
      !wicBitmap)
    return;
  // Only one lock is kept: the previous lock, and with it the previous WIC bitmap, is let go
  // before the new lock is taken.
  Release(lock_);
  WICRect whole{0, 0, width_, height_};
  if (FAILED(wicBitmap->Lock(&whole, WICBitmapLockRead | WICBitmapLockWrite, &lock_)) || !lock_) {
    lock_ = nullptr;
    wicBitmap->Release();
    return;
  }
  UINT size = 0;
  UINT stride = 0;
  BYTE* pixels = nullptr;
  if (FAILED(lock_->GetDataPointer(&size, &pixels)) || !pixels || FAILED(lock_->GetStride(&stride)) ||
      stride < static_cast<UINT>(width_) * 4) {
    wicBitmap->Release();
    Release(lock_);
    return;
  }
  wicBitmap->Release();  // the lock keeps the bitmap
  Release(bitmap_);
  // The engine leaves the alpha bytes of an opaque page undefined (GDI
  // writes 0 there), so the bitmap's alpha is ignored, as the GDI and
  // Direct3D 9 renderers ignore it.
  D2D1_BITMAP_PROPERTIES properties{};
  properties.pixelFormat = D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE);
  properties.dpiX = 96.0f;
  properties.dpiY = 96.0f;
  // Made with no initial data; the first Paint fills it through CopyFromMemory.
  if (FAILED(target_->CreateBitmap(D2D1::SizeU(static_cast<UINT32>(width_), static_cast<UINT32>(height_)), nullptr,
                                   0, &properties, &bitmap_)) ||
      !bitmap_) {
    bitmap_ = nullptr;
    Release(lock_);
    return;
  }
  // Set only after every step succeeded, so a non-null pixels_ means lock_ and bitmap_ are both in
  // place for Paint.
  pixels_ = pixels;
  bufferSize_ = size;
  stride_ = stride;
}

}  // namespace corvala::web_view
