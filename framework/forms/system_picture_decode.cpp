/*
 * Decodes BMP and GIF bytes into 32-bit pixels by having the system draw the picture into a
 * PixelCanvas and then copying the canvas bits out. DecodeBmp checks every header size against the
 * buffer before StretchDIBits reads anything, then makes every pixel opaque. DecodeGif hands a
 * global-memory copy of the bytes to OleLoadPicture and renders the result twice, once on black
 * and once on white, to find the transparent pixels. Both clear `out` first, so a false return
 * leaves it empty.
 */
#include "framework/forms/system_picture_decode.h"

#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <cstdlib>
#include <cstring>

#include "framework/forms/gdi_handles.h"

namespace corvala::forms {
namespace {

// A 32-bit top-down DIB section the system draws a picture into.
class PixelCanvas {
 public:
  // A negative biHeight makes the section top-down, so its bits run from the top row down, width
  // by height, and copy straight into out.pixels.
  PixelCanvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    if (dc_ && bitmap_) old_ = SelectObject(dc_, bitmap_);
  }
  // The old bitmap goes back into the DC first, because GDI does not delete a bitmap that is still
  // selected into a DC.
  ~PixelCanvas() {
    if (old_) SelectObject(dc_, old_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
  }
  PixelCanvas(const PixelCanvas&) = delete;
  PixelCanvas& operator=(const PixelCanvas&) = delete;

  bool ok() const { return old_ && bits_; }
  HDC dc() const { return dc_; }
  // GdiFlush finishes any drawing GDI may still hold in its batch before the bits are touched
  // directly; bits() does the same before handing them out.
  void Fill(uint32_t value) {
    GdiFlush();
    for (size_t i = 0; i < count(); ++i) bits_[i] = value;
  }
  size_t count() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }
  const uint32_t* bits() {
    GdiFlush();
    return bits_;
  }

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint32_t* bits_ = nullptr;
};

// Copied rather than cast, as a header may sit at any alignment in the buffer.
template <class T>
T ReadAt(const unsigned char* data, size_t offset) {
  T value;
  std::memcpy(&value, data + offset, sizeof(T));
  return value;
}

}  // namespace

bool LooksLikeBmp(const unsigned char* data, size_t size) {
  return data && size >= 2 && data[0] == 'B' && data[1] == 'M';
}

bool LooksLikeGif(const unsigned char* data, size_t size) {
  return data && size >= 6 &&
         (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0);
}

bool DecodeBmp(const unsigned char* data, size_t size, Image& out) {
  out = Image{};
  constexpr size_t kFileHeader = sizeof(BITMAPFILEHEADER);
  if (!LooksLikeBmp(data, size) || size < kFileHeader + sizeof(BITMAPINFOHEADER)) return false;
  // GDI reads the bits where the headers say: every size is checked against
  // the bytes there are before it sees them.
  const auto file = ReadAt<BITMAPFILEHEADER>(data, 0);
  const auto header = ReadAt<BITMAPINFOHEADER>(data, kFileHeader);
  const long width = header.biWidth;
  const long height = std::labs(header.biHeight);
  const int bits = header.biBitCount;
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > size - kFileHeader) return false;
  if (!PictureSizeFits(width, height) || header.biPlanes != 1) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  const DWORD compression = header.biCompression;
  // At 8 bits with biClrUsed 0 this gives 256 entries; at 16, 24 or 32 bits it gives none.
  size_t colours = header.biClrUsed ? header.biClrUsed : (bits <= 8 ? (size_t{1} << bits) : 0);
  if (colours > 256) return false;
  // A plain BITMAPINFOHEADER with BI_BITFIELDS is followed by three masks of RGBQUAD size. An
  // 8-bit BI_RGB file with that header needs 40 + 256 * 4 = 1064 bytes of headers.
  size_t masks = (compression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER)) ? 3 : 0;
  size_t infoSize = header.biSize + (colours + masks) * sizeof(RGBQUAD);
  // bfOffBits is tested against size before the subtraction below, which would otherwise wrap.
  if (infoSize > size - kFileHeader || file.bfOffBits > size) return false;
  size_t available = size - file.bfOffBits;
  size_t needed = 0;
  if (compression == BI_RGB || compression == BI_BITFIELDS) {
    if (compression == BI_BITFIELDS && bits != 16 && bits != 32) return false;
    // Rows are padded to 4 bytes: width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32 bytes a row,
    // times the height.
    needed = ((static_cast<size_t>(width) * bits + 31) / 32) * 4 * static_cast<size_t>(height);
  } else if ((compression == BI_RLE8 && bits == 8) || (compression == BI_RLE4 && bits == 4)) {
    // Run-length bits have no size that follows from the dimensions, so biSizeImage must give one;
    // such bitmaps must also be bottom-up.
    if (header.biHeight < 0 || header.biSizeImage == 0) return false;
    needed = header.biSizeImage;
  } else {
    return false;
  }
  if (needed > available) return false;

  // The headers are copied so that GDI reads a colour table of the checked size.
  std::vector<unsigned char> info(data + kFileHeader, data + kFileHeader + infoSize);
  reinterpret_cast<BITMAPINFOHEADER*>(info.data())->biClrUsed = static_cast<DWORD>(colours);
  PixelCanvas canvas(static_cast<int>(width), static_cast<int>(height));
  if (!canvas.ok()) return false;
  canvas.Fill(0);
  int drawn = StretchDIBits(canvas.dc(), 0, 0, width, height, 0, 0, width, height,
                            data + file.bfOffBits, reinterpret_cast<BITMAPINFO*>(info.data()),
                            DIB_RGB_COLORS, SRCCOPY);
  if (drawn <= 0) return false;  // 0 or GDI_ERROR
  const uint32_t* pixels = canvas.bits();
  out.pixels.assign(pixels, pixels + canvas.count());
  for (uint32_t& pixel : out.pixels) pixel |= 0xFF000000u;  // a BMP has no alpha the system honours
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  return true;
}

bool DecodeGif(const unsigned char* data, size_t size, Image& out) {
  out = Image{};
  // OleLoadPicture takes the length as a LONG, so a larger buffer is refused rather than cut
  // short.
  if (!LooksLikeGif(data, size) || size > 0x7FFFFFFF) return false;
  // The logical screen's size, read before the system decodes (and sets
  // aside room for) the picture.
  if (size < 10 || !PictureSizeFits(data[6] | (data[7] << 8), data[8] | (data[9] << 8))) return false;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return false;
  void* copy = GlobalLock(memory);
  std::memcpy(copy, data, size);
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  // With TRUE the stream frees the memory on its last release, so the memory is freed here only
  // when no stream was made.
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    GlobalFree(memory);
    return false;
  }
  IPicture* picture = nullptr;
  HRESULT loaded = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                  reinterpret_cast<void**>(&picture));
  stream->Release();
  if (FAILED(loaded) || !picture) return false;
  bool ok = false;
  OLE_HANDLE handle = 0;
  BITMAP shape{};
  OLE_XSIZE_HIMETRIC himetricWidth = 0;
  OLE_YSIZE_HIMETRIC himetricHeight = 0;
  // The handle belongs to the picture and only its pixel size is read from it; the HIMETRIC size
  // is the source extent Render needs.
  if (SUCCEEDED(picture->get_Handle(&handle)) && handle &&
      GetObjectW(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), sizeof(shape), &shape) &&
      PictureSizeFits(shape.bmWidth, shape.bmHeight) && SUCCEEDED(picture->get_Width(&himetricWidth)) &&
      SUCCEEDED(picture->get_Height(&himetricHeight))) {
    // Drawn once on black and once on white: a pixel that differs is one the
    // picture leaves transparent.
    const int width = shape.bmWidth;
    const int height = shape.bmHeight;
    PixelCanvas black(width, height);
    PixelCanvas white(width, height);
    if (black.ok() && white.ok()) {
      black.Fill(0xFF000000u);
      white.Fill(0xFFFFFFFFu);
      // The source starts at the bottom edge with a negative height, which draws the HIMETRIC
      // picture upright in the top-down canvas.
      bool drawn = SUCCEEDED(picture->Render(black.dc(), 0, 0, width, height, 0, himetricHeight,
                                             himetricWidth, -himetricHeight, nullptr)) &&
                   SUCCEEDED(picture->Render(white.dc(), 0, 0, width, height, 0, himetricHeight,
                                             himetricWidth, -himetricHeight, nullptr));
      if (drawn) {
        const uint32_t* onBlack = black.bits();
        const uint32_t* onWhite = white.bits();
        out.pixels.resize(black.count());
        for (size_t i = 0; i < black.count(); ++i) {
          // A transparent pixel shows the backdrop, 0x000000 on black and 0xFFFFFF on white; an
          // opaque red pixel reads 0xFF0000 on both and keeps full alpha.
          bool clear = (onBlack[i] & 0xFFFFFF) != (onWhite[i] & 0xFFFFFF);
          out.pixels[i] = clear ? 0u : (onBlack[i] | 0xFF000000u);
        }
        out.width = width;
        out.height = height;
        ok = true;
      }
    }
  }
  picture->Release();
  return ok;
}

}  // namespace corvala::forms
