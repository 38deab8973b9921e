/*
 * Keeps one bitmap both as a DIB section selected into a memory DC and as its packed data bytes,
 * and keeps the two in step. Most loaders reset, have PrepareBitmapData build the header and
 * palette, have MakeSectionFromData create a section from those bytes, then fill one side (GDI
 * drawing into the section, or copied bytes) and copy it to the other. SetPixelColor changes only
 * the section and sets pixelsChanged_, so readers of the data bytes sync first. The screen DC
 * taken in the constructor is the compatible DC for most sections and is given up only by
 * ReleaseBitmap.
 */
#include "window_inspector/capture/bitmap_object.h"

#include <cstdio>
#include <cstring>

#include "framework/clipboard_text.h"
#include "window_inspector/capture/clipboard_bitmap.h"

namespace corvala {
namespace layout = bitmap_layout;

namespace {

// The temporary file LoadFromImageBytes goes through, so that LoadImage
// decodes the bytes (it reads files only).
constexpr char kImageBytesFileName[] = "新位图操作类_载入位图.bmp";

// The packed bytes begin with the 40-byte information header followed by the palette, the layout
// BITMAPINFO expects, so GDI can read them as they are; `data` must outlive every use of the
// pointer.
const BITMAPINFO* AsBitmapInfo(const Bytes& data) {
  return reinterpret_cast<const BITMAPINFO*>(data.data());
}

}  // namespace

// The palettes are built up front so PrepareBitmapData can copy them in; the screen DC taken here
// is the one Screen() hands out.
新位图操作类::新位图操作类() {
  BuildPalettes();
  screen_ = GetDC(nullptr);
}

新位图操作类::~新位图操作类() { ReleaseBitmap(); }

void 新位图操作类::ReleaseBitmap() {
  ResetBitmap();
  if (screen_) ReleaseDC(nullptr, screen_);
  screen_ = nullptr;
  // Emptying the palettes is what makes PrepareBitmapData rebuild them later, as it tests
  // palettes_.two.
  palettes_ = layout::Palettes{};
}

void 新位图操作类::ResetBitmap() {
  if (data_.empty() && !section_) return;
  // The section is selected back out of the memory DC before either is deleted, since GDI does not
  // delete a bitmap still selected into a DC.
  if (memory_ && previous_) SelectObject(memory_, previous_);
  if (section_) DeleteObject(section_);
  if (memory_) DeleteDC(memory_);
  section_ = nullptr;
  bits_ = nullptr;
  memory_ = nullptr;
  previous_ = nullptr;
  data_.clear();
  pixelsChanged_ = 0;
  // The screen DC is kept rather than released and taken again: it is the
  // same DC either way, and a caller may be drawing from it.
}

void 新位图操作类::BuildPalettes() { palettes_ = layout::BuildPalettes(); }

// Takes the screen DC again after ReleaseBitmap dropped it.
HDC 新位图操作类::Screen() {
  if (!screen_) screen_ = GetDC(nullptr);
  return screen_;
}

bool 新位图操作类::PrepareBitmapData(int width, int height, int bitCount) {
  // After ReleaseBitmap the palettes are gone; a later use builds them again.
  if (palettes_.two.empty()) BuildPalettes();
  return layout::PrepareBitmapData(width, height, bitCount, palettes_, data_);
}

bool 新位图操作类::MakeSectionFromData(HDC dc) {
  // The header, palette and rows must agree, because CreateDIBSection reads the header and palette
  // straight from these bytes; the new section's pixels are not taken from the data bytes, so
  // callers copy one way or the other afterwards.
  if (!layout::IsConsistent(data_)) return false;
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return false;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(dc, AsBitmapInfo(data_), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section || !bits) {
    if (section) DeleteObject(section);
    DeleteDC(memory);
    return false;
  }
  memory_ = memory;
  section_ = section;
  bits_ = bits;
  // The DC's previous bitmap is kept so ResetBitmap can select it back before deleting the
  // section.
  previous_ = SelectObject(memory_, section_);
  return true;
}

void 新位图操作类::CopySectionToData() {
  if (!bits_ || !layout::IsConsistent(data_)) return;
  // GdiFlush makes GDI finish batched drawing into the section before its bits are read;
  // afterwards the data bytes match the section, so the pending-change mark is cleared.
  GdiFlush();
  std::memcpy(data_.data() + layout::PixelDataOffset(data_), bits_, layout::PixelDataSize(data_));
  pixelsChanged_ = 0;
}

void 新位图操作类::CopyDataToSection() {
  if (!bits_ || !layout::IsConsistent(data_)) return;
  GdiFlush();
  // Used where the data bytes hold the newer pixels, as after loading BMP bytes or copying; it
  // leaves pixelsChanged_ as it was.
  std::memcpy(bits_, data_.data() + layout::PixelDataOffset(data_), layout::PixelDataSize(data_));
}

bool 新位图操作类::CreateBlankBitmap(int width, int height, int bitCount) {
  ResetBitmap();
  if (!PrepareBitmapData(width, height, bitCount)) return false;
  // Clearing data_ on failure leaves the object empty rather than holding a header with no
  // section; the other loaders follow the same pattern.
  if (!MakeSectionFromData(Screen())) {
    data_.clear();
    return false;
  }
  // The new section's pixels are copied into the data bytes so both sides start alike.
  CopySectionToData();
  return true;
}

bool 新位图操作类::CaptureDcRect(HDC dc, const RECT& rect, int bitCount) {
  ResetBitmap();
  if (!layout::IsSupportedBitCount(bitCount)) return false;
  // Example: rect {10, 20, 110, 70} gives a 100 by 50 bitmap; an inverted rect gives a size not
  // above 0, which PrepareBitmapData refuses.
  int width = rect.right - rect.left;
  int height = rect.bottom - rect.top;
  if (!PrepareBitmapData(width, height, bitCount)) return false;
  if (!MakeSectionFromData(dc)) {
    data_.clear();
    return false;
  }
  // The rect's top-left in `dc` lands at 0,0 of the section, and GDI converts to the section's bit
  // count as it copies.
  BitBlt(memory_, 0, 0, width, height, dc, rect.left, rect.top, SRCCOPY);
  CopySectionToData();
  return true;
}

bool 新位图操作类::LoadFromBitmapHandle(HBITMAP bitmap, int bitCount) {
  ResetBitmap();
  BITMAP info{};
  if (!bitmap || !GetObjectA(bitmap, sizeof(info), &info)) return false;
  // Example: a 24-bit bitmap of one plane keeps 24 bits per pixel; a negative bmHeight (top-down
  // rows) contributes only its magnitude to the size.
  if (bitCount == 0) bitCount = info.bmBitsPixel * info.bmPlanes;
  int height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
  if (!PrepareBitmapData(info.bmWidth, height, bitCount)) return false;
  if (!MakeSectionFromData(Screen())) {
    data_.clear();
    return false;
  }
  // The source bitmap goes into a DC of its own just for the copy, and that DC's old bitmap is
  // restored, so `bitmap` ends up unselected and still the caller's.
  HDC source = CreateCompatibleDC(Screen());
  HGDIOBJ old = SelectObject(source, bitmap);
  BitBlt(memory_, 0, 0, info.bmWidth, height, source, 0, 0, SRCCOPY);
  if (old) SelectObject(source, old);
  DeleteDC(source);
  CopySectionToData();
  return true;
}

bool 新位图操作类::LoadFromFile(const Text& path) {
  HANDLE loaded = LoadImageW(nullptr, ToWide(path).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  // ResetBitmap runs here only because LoadFromBitmapHandle, which also resets, is skipped; either
  // way a failed load leaves the object empty.
  if (!loaded) {
    ResetBitmap();
    return false;
  }
  bool ok = LoadFromBitmapHandle(static_cast<HBITMAP>(loaded), 0);
  // The loaded bitmap is only a source: its pixels were copied into the object's own section, so
  // it is deleted whatever the outcome.
  DeleteObject(loaded);
  return ok;
}

bool 新位图操作类::LoadFromImageBytes(const Bytes& bytes) {
  ResetBitmap();
  wchar_t folder[MAX_PATH + 1] = {};
  // A returned length above MAX_PATH is the size the path would need, meaning the buffer was too
  // small.
  DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH || bytes.empty()) return false;
  // The temporary folder path ends with a backslash, so the file name is appended directly.
  std::wstring path = std::wstring(folder, length) + ToWide(kImageBytesFileName);
  FILE* out = _wfopen(path.c_str(), L"wb");
  if (!out) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // fclose must succeed too, since buffered bytes may reach the file only then.
  written = std::fclose(out) == 0 && written;
  bool ok = written && LoadFromFile(FromWide(path));
  // The temporary file is removed whether or not the load worked.
  DeleteFileW(path.c_str());
  return ok;
}

bool 新位图操作类::LoadFromBmpBytes(const Bytes& bytes) {
  ResetBitmap();
  layout::BmpFileLayout file;
  // The check bounds the palette and the rows inside `bytes` before anything is copied.
  if (layout::CheckBmpFile(bytes, file) != layout::BmpCheck::kOk) return false;
  if (!PrepareBitmapData(file.width, file.height, file.bitCount)) return false;
  // The header is the object's own (it describes what the checks read); the
  // palette and the rows are the file's, copied before the section is made
  // so that the section takes the file's colours.
  std::memcpy(data_.data() + layout::kInfoHeaderSize, bytes.data() + file.paletteOffset, file.paletteSize);
  // Both copies rely on the check's palette and row sizes matching the ones PrepareBitmapData
  // derives from the same width, height and bit count.
  std::memcpy(data_.data() + layout::PixelDataOffset(data_), bytes.data() + file.rowsOffset, file.rowsSize);
  if (!MakeSectionFromData(Screen())) {
    data_.clear();
    return false;
  }
  // The section was made from the header and palette only, so the file's rows are copied into it
  // now.
  CopyDataToSection();
  return true;
}

bool 新位图操作类::LoadFromIcon(HICON icon, int width, int height, int bitCount) {
  ResetBitmap();
  if (!icon || width <= 0 || height <= 0) return false;
  HDC screen = Screen();
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, width, height);
  if (!memory || !canvas) {
    if (canvas) DeleteObject(canvas);
    if (memory) DeleteDC(memory);
    return false;
  }
  HGDIOBJ old = SelectObject(memory, canvas);
  RECT all{0, 0, width, height};
  // Filling with white first makes the icon's transparent parts come out white, since DrawIconEx
  // with DI_NORMAL draws through the icon's mask.
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(memory, &all, white);
  DeleteObject(white);
  DrawIconEx(memory, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
  // The capture re-reads the canvas at the requested bit count; its result is judged by section_,
  // which CaptureDcRect leaves null on any failure.
  CaptureDcRect(memory, all, bitCount);
  SelectObject(memory, old);
  DeleteObject(canvas);
  DeleteDC(memory);
  return section_ != nullptr;
}

bool 新位图操作类::CaptureScreenRect(int x, int y, int width, int height, int bitCount) {
  ResetBitmap();
  HDC screen = Screen();
  // Example: a display of 32 bits per pixel and one plane gives 32; with width 0, x 100 on a
  // 1920-pixel-wide display gives width 1820.
  if (bitCount == 0) bitCount = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  if (width == 0) width = GetDeviceCaps(screen, HORZRES) - x;
  if (height == 0) height = GetDeviceCaps(screen, VERTRES) - y;
  RECT rect{x, y, x + width, y + height};
  return CaptureDcRect(screen, rect, bitCount);
}

bool 新位图操作类::CaptureWindowClient(HWND window, int x, int y, int width, int height, int bitCount) {
  ResetBitmap();
  if (!IsWindow(window) || IsIconic(window) || !IsWindowVisible(window)) return false;
  RECT frame{}, client{};
  POINT origin{0, 0};
  // origin becomes the client area's top-left in screen coordinates, comparable with the window
  // rect.
  if (!GetWindowRect(window, &frame) || !GetClientRect(window, &client) || !ClientToScreen(window, &origin)) {
    return false;
  }
  int frameWidth = frame.right - frame.left;
  int frameHeight = frame.bottom - frame.top;
  if (width == 0) width = client.right - x;
  if (height == 0) height = client.bottom - y;
  // GetClientRect puts the client's top-left at 0,0, so right and bottom are its size, and the
  // region must lie wholly inside it.
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > client.right || y + height > client.bottom) {
    return false;
  }
  HDC screen = Screen();
  HDC memory = CreateCompatibleDC(screen);
  // PrintWindow renders the whole window, frame included, so the canvas takes the window rect's
  // size.
  HBITMAP canvas = frameWidth > 0 && frameHeight > 0 ? CreateCompatibleBitmap(screen, frameWidth, frameHeight) : nullptr;
  bool ok = false;
  if (memory && canvas) {
    HGDIOBJ old = SelectObject(memory, canvas);
    if (PrintWindow(window, memory, 0)) {
      // Example: frame.left 200 and client origin x 208 put the client 8 pixels into the canvas;
      // with x 10 the region starts at column 18.
      int left = origin.x - frame.left + x;
      int top = origin.y - frame.top + y;
      ok = CaptureDcRect(memory, RECT{left, top, left + width, top + height}, bitCount);
    }
    SelectObject(memory, old);
  }
  if (canvas) DeleteObject(canvas);
  if (memory) DeleteDC(memory);
  return ok;
}

bool 新位图操作类::AttachDibSection(HBITMAP section, HDC dc, const Bytes& data) {
  ResetBitmap();
  DIBSECTION dib{};
  // GetObjectA returns sizeof(DIBSECTION) only for a DIB section, so other bitmaps, and sections
  // without pixel memory, are refused.
  if (!section || GetObjectA(section, sizeof(dib), &dib) != sizeof(dib) || !dib.dsBm.bmBits) return false;
  // The data bytes must describe the section exactly, since later copies move PixelDataSize bytes
  // between them and the section's bits.
  if (!layout::IsConsistent(data) || layout::HeaderWidth(data) != dib.dsBmih.biWidth ||
      layout::HeaderHeight(data) != dib.dsBmih.biHeight ||
      layout::HeaderBitCount(data) != dib.dsBmih.biBitCount) {
    return false;
  }
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return false;
  HGDIOBJ previous = SelectObject(memory, section);
  if (!previous) {  // selected into another DC already
    DeleteDC(memory);
    return false;
  }
  memory_ = memory;
  previous_ = previous;
  section_ = section;
  bits_ = dib.dsBm.bmBits;
  // data_ is a copy of `data` as given; the section's current pixels are not read into it here.
  data_ = data;
  return true;
}

bool 新位图操作类::LoadFromClipboard(int bitCount) {
  ResetBitmap();
  if (!OpenClipboardSoon(nullptr)) return false;
  // The bitmap is copied into the object before CloseClipboard, because the handle belongs to the
  // clipboard and stays there.
  HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  bool ok = bitmap && LoadFromBitmapHandle(bitmap, bitCount);
  CloseClipboard();
  return ok;
}

void 新位图操作类::SyncPixelData() {
  if (!data_.empty()) CopySectionToData();
}

bool 新位图操作类::ConvertBitCount(int bitCount) {
  if (!section_ || !memory_ || !layout::IsConsistent(data_)) return false;
  int width = layout::HeaderWidth(data_);
  int height = layout::HeaderHeight(data_);
  // The old bytes are moved aside so PrepareBitmapData can build the new header in data_, and they
  // are moved back if it refuses.
  Bytes oldData = std::move(data_);
  if (!PrepareBitmapData(width, height, bitCount)) {
    data_ = std::move(oldData);
    return false;
  }
  // MakeSectionFromData overwrites the section members on success, so the old ones are saved to
  // draw from and then free.
  HDC oldMemory = memory_;
  HBITMAP oldSection = section_;
  HGDIOBJ oldPrevious = previous_;
  void* oldBits = bits_;
  if (!MakeSectionFromData(Screen())) {
    data_ = std::move(oldData);
    memory_ = oldMemory;
    section_ = oldSection;
    previous_ = oldPrevious;
    bits_ = oldBits;
    return false;
  }
  // GDI converts the old pixels, pending SetPixelColor changes included, into the new bit count
  // and palette as it copies between the two DCs.
  BitBlt(memory_, 0, 0, width, height, oldMemory, 0, 0, SRCCOPY);
  SelectObject(oldMemory, oldPrevious);
  DeleteObject(oldSection);
  DeleteDC(oldMemory);
  CopySectionToData();
  return true;
}

bool 新位图操作类::CopyRegionTo(新位图操作类& target, int x, int y, int width, int height, int targetX,
                              int targetY) const {
  if (&target == this || !memory_ || data_.empty()) return false;
  if (width == 0) width = layout::HeaderWidth(data_);
  if (height == 0) height = layout::HeaderHeight(data_);
  if (width <= 0 || height <= 0 || targetX < 0 || targetY < 0) return false;
  // Example: width 50 at targetX 10 makes the target 60 pixels wide, with its first 10 columns
  // left blank.
  if (!target.CreateBlankBitmap(targetX + width, targetY + height, layout::HeaderBitCount(data_))) return false;
  BitBlt(target.memory_, targetX, targetY, width, height, memory_, x, y, SRCCOPY);
  target.CopySectionToData();
  return true;
}

bool 新位图操作类::CopyBitmap(新位图操作类& target) const {
  if (&target == this) return false;
  target.ResetBitmap();
  target.palettes_ = palettes_;
  if (data_.empty()) return true;
  target.data_ = data_;
  // GdiFlush and this copy bring in pixels drawn into the section but not yet synced, so the
  // target gets the latest image without changing this const object.
  if (bits_ && layout::IsConsistent(data_)) {  // the section holds the latest pixels
    GdiFlush();
    std::memcpy(target.data_.data() + layout::PixelDataOffset(data_), bits_, layout::PixelDataSize(data_));
  }
  // The target's section is made from the copied header and palette, then filled from the data
  // bytes.
  if (!target.MakeSectionFromData(target.Screen())) {
    target.data_.clear();
    return false;
  }
  target.CopyDataToSection();
  return true;
}

int 新位图操作类::HeaderWidth() const { return layout::HeaderWidth(data_); }
int 新位图操作类::HeaderHeight() const { return layout::HeaderHeight(data_); }
int 新位图操作类::HeaderBitCount() const { return layout::HeaderBitCount(data_); }

// Reads the section's size from GDI rather than from the data bytes; 0 when no section is held or
// GDI refuses.
int 新位图操作类::BitmapWidth() const {
  BITMAP info{};
  return section_ && GetObjectA(section_, sizeof(info), &info) ? info.bmWidth : 0;
}

int 新位图操作类::BitmapHeight() const {
  BITMAP info{};
  return section_ && GetObjectA(section_, sizeof(info), &info) ? info.bmHeight : 0;
}

int 新位图操作类::BitmapBitCount() const {
  BITMAP info{};
  return section_ && GetObjectA(section_, sizeof(info), &info) ? info.bmBitsPixel : 0;
}

const uint8_t* 新位图操作类::DataAddress() const { return data_.empty() ? nullptr : data_.data(); }

const uint8_t* 新位图操作类::PixelDataAddress() const {
  return data_.empty() ? nullptr : data_.data() + layout::PixelDataOffset(data_);
}

size_t 新位图操作类::PixelDataSize() const { return layout::PixelDataSize(data_); }

const uint8_t* 新位图操作类::PaletteAddress() const {
  // The palette starts right after the 40-byte information header.
  return layout::PaletteSize(data_) ? data_.data() + layout::kInfoHeaderSize : nullptr;
}

size_t 新位图操作类::PaletteSize() const { return layout::PaletteSize(data_); }

int 新位图操作类::PaletteColorCount(const uint8_t* header, size_t size) {
  return layout::PaletteColorCount(header, size);
}

uint32_t 新位图操作类::HeaderStride() const { return layout::HeaderStride(data_); }

uint32_t 新位图操作类::StrideForBitCount(int64_t bitsPerRow) { return layout::StrideForBitCount(bitsPerRow); }

Bytes 新位图操作类::InfoHeaderBytes(const InfoHeaderFields& fields) { return layout::InfoHeaderBytes(fields); }

Bytes 新位图操作类::FileHeaderBytes(const FileHeaderFields& fields) { return layout::FileHeaderBytes(fields); }

Bytes 新位图操作类::BmpFileBytes() {
  // A SetPixelColor change lives only in the section until synced, so it is copied into the data
  // bytes before they are written out.
  if (pixelsChanged_) SyncPixelData();
  return layout::BmpFileBytes(data_);
}

Bytes 新位图操作类::PixelBytes() {
  if (pixelsChanged_) SyncPixelData();
  size_t size = layout::PixelDataSize(data_);
  if (size == 0 || size > data_.size()) return {};
  // The rows are the last PixelDataSize bytes of the packed data, so they are taken from its end.
  return Bytes(data_.end() - static_cast<ptrdiff_t>(size), data_.end());
}

COLORREF 新位图操作类::GetPixelColor(int x, int y) {
  if (pixelsChanged_) SyncPixelData();
  if (!memory_) return CLR_INVALID;
  return GetPixel(memory_, x, y);
}

bool 新位图操作类::SetPixelColor(int x, int y, COLORREF colour) {
  if (!memory_) return false;
  bool changed = SetPixelV(memory_, x, y, colour) != FALSE;
  // A failed call must not hide an earlier change that is still pending.
  if (changed) pixelsChanged_ = 1;
  return changed;
}

bool 新位图操作类::CopyToClipboard(HWND owner) {
  if (!memory_ || data_.empty()) return false;
  int width = layout::HeaderWidth(data_);
  int height = layout::HeaderHeight(data_);
  HDC screen = Screen();
  // A device-compatible copy is made so the clipboard gets a bitmap of its own and the object
  // keeps its section.
  HBITMAP copy = CreateCompatibleBitmap(screen, width, height);
  if (!copy) return false;
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, copy);
  BitBlt(memory, 0, 0, width, height, memory_, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  // ReplaceClipboardBitmap takes `copy` in every case and deletes it itself when the clipboard
  // refuses it.
  return ReplaceClipboardBitmap(owner, copy);
}

bool 新位图操作类::PaintToWindow(HWND window) {
  if (!section_ || !layout::IsConsistent(data_)) return false;
  if (pixelsChanged_) SyncPixelData();
  HDC target = GetDC(window);
  if (!target) return false;
  int width = layout::HeaderWidth(data_);
  int height = layout::HeaderHeight(data_);
  // SetDIBitsToDevice draws from the data bytes, not the section, which is why pending changes are
  // synced first; the image lands at 0,0 of the window's client area, and the result counts the
  // scan lines drawn.
  int lines = SetDIBitsToDevice(target, 0, 0, width, height, 0, 0, 0, height, PixelDataAddress(),
                                AsBitmapInfo(data_), DIB_RGB_COLORS);
  ReleaseDC(window, target);
  return lines > 0;
}

}  // namespace corvala
