/*
 * Draws the page through Direct3D 9. Init loads d3d9 at run time and makes a HAL device for the
 * host window, first with hardware and then with software vertex processing. Each Paint checks the
 * device, resetting it when the system allows, and makes a dynamic texture of the client size when
 * none exists. It lets the engine paint into that texture when dirty and draws it as one
 * pre-transformed quad. Resize rebuilds the quad's corners, drops the texture and resets the
 * device, so the next Paint remakes the texture and has the engine paint all of it.
 */
#include "launcher/web_view/d3d9_page_renderer.h"

#include "launcher/web_view/gpu_present_support.h"

namespace corvala::web_view {
namespace {

using Direct3DCreate9Function = IDirect3D9*(WINAPI*)(UINT);

// The SDK version the engine's painting was made for, with bit 31 set.
constexpr UINT kSdkVersion = 0x80000020;
constexpr DWORD kHardwareBehaviour = D3DCREATE_FPU_PRESERVE | D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING;
constexpr DWORD kSoftwareBehaviour = D3DCREATE_FPU_PRESERVE | D3DCREATE_PUREDEVICE | D3DCREATE_SOFTWARE_VERTEXPROCESSING;
constexpr D3DCOLOR kClearColour = 0xFF808040;

// A lost device still counts as made: CheckDevice skips painting while it is lost and resets it
// once it can be reset.
bool Created(HRESULT result) { return result == D3D_OK || result == D3DERR_DEVICELOST; }

}  // namespace

bool D3d9PageRenderer::Init(HWND hostWindow) {
  window_ = hostWindow;
  if (!GpuPresentReachesWindow(hostWindow)) return false;
  HMODULE library = LoadLibraryA("d3d9.dll");
  if (!library) return false;
  auto create = reinterpret_cast<Direct3DCreate9Function>(
      reinterpret_cast<void*>(GetProcAddress(library, "Direct3DCreate9")));
  if (!create) return false;
  direct3d_ = create(kSdkVersion);
  if (!direct3d_) return false;
  D3DPRESENT_PARAMETERS parameters = MakePresentParameters(window_);
  // The parent window is passed as the focus window; the device presents into the host itself
  // through hDeviceWindow.
  HWND focus = GetParent(window_);
  HRESULT result =
      direct3d_->CreateDevice(0, D3DDEVTYPE_HAL, focus, kHardwareBehaviour, &parameters, &device_);
  if (!Created(result)) {
    device_ = nullptr;
    // Fresh parameters for the retry, as CreateDevice can write back into the ones it was given
    // (the 0 back-buffer size becomes the client size).
    parameters = MakePresentParameters(window_);
    result = direct3d_->CreateDevice(0, D3DDEVTYPE_HAL, focus, kSoftwareBehaviour, &parameters, &device_);
    if (!Created(result)) {
      device_ = nullptr;
      direct3d_->Release();
      direct3d_ = nullptr;
      return false;
    }
  }
  // Builds the quad from the back-buffer size CreateDevice filled in.
  Resize(static_cast<int>(parameters.BackBufferWidth), static_cast<int>(parameters.BackBufferHeight));
  return true;
}

D3DPRESENT_PARAMETERS D3d9PageRenderer::MakePresentParameters(HWND hostWindow) const {
  D3DPRESENT_PARAMETERS parameters{};
  parameters.BackBufferWidth = 0;  // the window's client size
  parameters.BackBufferHeight = 0;
  parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  parameters.BackBufferCount = 1;
  parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
  parameters.MultiSampleQuality = 0;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters.hDeviceWindow = hostWindow;
  parameters.Windowed = TRUE;
  parameters.EnableAutoDepthStencil = TRUE;
  parameters.AutoDepthStencilFormat = D3DFMT_D24X8;
  parameters.Flags = 0;
  parameters.FullScreen_RefreshRateInHz = 0;
  // Present does not wait for the vertical retrace.
  parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  return parameters;
}

void D3d9PageRenderer::Destroy() {
  ReleaseTexture();
  if (device_) device_->Release();
  if (direct3d_) direct3d_->Release();
  device_ = nullptr;
  direct3d_ = nullptr;
}

void D3d9PageRenderer::ReleaseTexture() {
  if (texture_) texture_->Release();
  texture_ = nullptr;
  // painted_ goes with the texture, so ShowLastFrame never draws a texture that is gone.
  painted_ = false;
}

void D3d9PageRenderer::Resize(int width, int height) {
  // Pixel centres sit half a pixel inside, so each texel lands on one pixel.
  float right = static_cast<float>(width) - 0.5f;
  float bottom = static_cast<float>(height) - 0.5f;
  // For 800 x 600: x runs -0.5 to 799.5 and y -0.5 to 599.5, covering 800 x 600 pixels with u and
  // v from 0 to 1, in strip order top-left, top-right, bottom-left, bottom-right.
  quad_ = {{
      {-0.5f, -0.5f, 0, 1, 0, 0},
      {right, -0.5f, 0, 1, 1, 0},
      {-0.5f, bottom, 0, 1, 0, 1},
      {right, bottom, 0, 1, 1, 1},
  }};
  // The texture has the old client size; dropping it makes EnsureTexture remake it at the new one.
  ReleaseTexture();
  if (!device_) return;
  D3DPRESENT_PARAMETERS parameters = MakePresentParameters(window_);
  // A default-pool texture must be released before Reset, which is why ReleaseTexture comes first.
  device_->Reset(&parameters);
}

bool D3d9PageRenderer::CheckDevice() {
  if (!device_) return false;
  HRESULT level = device_->TestCooperativeLevel();
  // Lost and not yet resettable: nothing can be drawn now, and the default-pool texture has to go
  // before any Reset.
  if (level == D3DERR_DEVICELOST) {
    ReleaseTexture();
    return false;
  }
  if (level == D3DERR_DEVICENOTRESET) {
    ReleaseTexture();
    D3DPRESENT_PARAMETERS parameters = MakePresentParameters(window_);
    // Drawing goes on only when the reset succeeded; EnsureTexture then makes a new texture.
    return SUCCEEDED(device_->Reset(&parameters));
  }
  return true;
}

bool D3d9PageRenderer::EnsureTexture(wkeWebView view) {
  if (!texture_) {
    RECT client{};
    GetClientRect(window_, &client);
    // Sized from the live client area, not from the Resize arguments; one level, and dynamic so
    // that it can be locked with DISCARD.
    if (FAILED(device_->CreateTexture(static_cast<UINT>(client.right), static_cast<UINT>(client.bottom), 1,
                                      D3DUSAGE_DYNAMIC, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &texture_, nullptr)) ||
        !texture_) {
      texture_ = nullptr;
      return false;
    }
    // A new texture holds nothing yet: have the engine paint all of it.
    Wke().wkeSetDirty(view, true);
  }
  if (Wke().wkeIsDirty(view)) {
    D3DLOCKED_RECT locked{};
    // The engine paints with the texture's own pitch; a failed lock leaves painted_ as it was.
    if (SUCCEEDED(texture_->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD))) {
      Wke().wkePaint2(view, locked.pBits, locked.Pitch);
      texture_->UnlockRect(0);
      painted_ = true;
    }
  }
  // True even when the lock failed: Paint still draws whatever the texture holds.
  return true;
}

void D3d9PageRenderer::Paint(wkeWebView view) {
  if (!CheckDevice() || !EnsureTexture(view)) return;
  DrawQuad();
}

void D3d9PageRenderer::ShowLastFrame(HDC) {
  if (painted_ && CheckDevice() && texture_) DrawQuad();
}

void D3d9PageRenderer::DrawQuad() {
  // Clears colour and depth every frame before the quad is drawn.
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClearColour, 1.0f, 0);
  // Without a scene nothing is drawn or presented for this call.
  if (FAILED(device_->BeginScene())) return;
  device_->SetTexture(0, texture_);
  device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_SRCALPHA);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // Two triangles from four strip vertices, passed from memory each frame with the 24-byte stride
  // the static_assert pins down.
  device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad_.data(), sizeof(QuadVertex));
  device_->EndScene();
  device_->Present(nullptr, nullptr, nullptr, nullptr);
}

}  // namespace corvala::web_view
