/*
 * Exercises whole-window captures and what is done with them. CaptureWindowBmp turns a window into
 * BMP bytes with a 44-byte information header. SaveScreenshot writes those bytes as PNG or BMP,
 * chosen by the name's ending. PutBitmapOnClipboard puts a bitmap on the clipboard, and
 * ActivateWindow restores a minimised window. All fixture tests share one borderless popup that
 * paints itself one known colour, so every capture's size and pixels can be predicted. Client-area
 * capture and painting by 新位图操作类, and SpecialFolderPath, are checked as well.
 */
#include "window_inspector/capture/window_capture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "framework/forms/png_decode.h"
#include "window_inspector/capture/bitmap_object.h"
#include "window_inspector/capture/screenshot_file.h"
#include "window_inspector/capture/special_folder.h"

namespace corvala {
namespace {

constexpr COLORREF kPaintColour = RGB(30, 140, 200);
// 100 x 50 at 4 bytes is 20000 pixel bytes, and 20058 bytes with the 14 + 44 header bytes.
constexpr int kWidth = 100;
constexpr int kHeight = 50;

uint32_t Read32(const Bytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Read16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

void FillClient(HWND window, HDC dc) {
  RECT client{};
  GetClientRect(window, &client);
  HBRUSH brush = CreateSolidBrush(kPaintColour);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
}

// Both on-screen painting and WM_PRINTCLIENT requests into another DC fill the client area with
// the same colour.
LRESULT CALLBACK PaintedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      FillClient(window, dc);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      FillClient(window, reinterpret_cast<HDC>(wParam));
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// A borderless window of a known size that paints itself in one colour.
class PaintedWindow {
 public:
  PaintedWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = PaintedProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"CaptureTestPainted";
    RegisterClassW(&wc);
    // WS_POPUP gives no border or caption, so the client area is the full 100 x 50. UpdateWindow
    // paints it at once, before any capture.
    window_ = CreateWindowExW(0, wc.lpszClassName, L"capture", WS_POPUP | WS_VISIBLE, 60, 70, kWidth,
                              kHeight, nullptr, nullptr, wc.hInstance, nullptr);
    UpdateWindow(window_);
  }
  ~PaintedWindow() { DestroyWindow(window_); }
  HWND get() const { return window_; }

 private:
  HWND window_ = nullptr;
};

// GetTempPathW returns the folder with its trailing backslash, so the name is appended directly.
std::wstring TempPath(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  return std::wstring(folder) + name;
}

Bytes ReadFileBytes(const std::wstring& path) {
  Bytes bytes;
  FILE* in = _wfopen(path.c_str(), L"rb");
  // A file that cannot be opened reads as no bytes.
  if (!in) return bytes;
  unsigned char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), in)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(in);
  return bytes;
}

// One window for the whole suite: without a window manager, destroying a
// window that was activated takes Wine about two seconds.
class WindowCapture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { shared_ = new PaintedWindow; }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }
  struct Handle {
    // Lets each test write window_.get() as if the window were its own member.
    HWND get() const { return shared_->get(); }
  } window_;
  static PaintedWindow* shared_;
};
PaintedWindow* WindowCapture::shared_ = nullptr;

// The layout matches CaptureFileBytes: 58-byte headers, then 20000 bytes of 32-bit rows.
TEST_F(WindowCapture, BmpBytesHaveTheHeaderForTheWindowsSize) {
  Bytes bmp = CaptureWindowBmp(window_.get());
  ASSERT_EQ(bmp.size(), 20058u);
  EXPECT_EQ(Read16(bmp, 0), 0x4D42);
  EXPECT_EQ(Read32(bmp, 2), 20058u);
  EXPECT_EQ(Read32(bmp, 6), 0u);
  EXPECT_EQ(Read32(bmp, 10), 58u);
  EXPECT_EQ(Read32(bmp, 14), 44u);
  EXPECT_EQ(Read32(bmp, 18), static_cast<uint32_t>(kWidth));
  EXPECT_EQ(Read32(bmp, 22), static_cast<uint32_t>(kHeight));
  EXPECT_EQ(Read16(bmp, 26), 1);
  EXPECT_EQ(Read16(bmp, 28), 32);
  EXPECT_EQ(Read32(bmp, 30), 0u);
  EXPECT_EQ(Read32(bmp, 34), 20000u);
  EXPECT_EQ(Read32(bmp, 54), 0u);
  // The middle pixel, bytes blue, green, red.
  size_t at = 58 + (kHeight / 2) * kWidth * 4 + (kWidth / 2) * 4;
  EXPECT_EQ(bmp[at], GetBValue(kPaintColour));
  EXPECT_EQ(bmp[at + 1], GetGValue(kPaintColour));
  EXPECT_EQ(bmp[at + 2], GetRValue(kPaintColour));
}

TEST_F(WindowCapture, NoWindowGivesNoBytes) {
  EXPECT_TRUE(CaptureWindowBmp(nullptr).empty());
  // The handle of a destroyed window is no longer a window, so it must also give empty bytes.
  HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  EXPECT_TRUE(CaptureWindowBmp(gone).empty());
}

// After activation the window must be restored, not left topmost, and still capture at full size.
TEST_F(WindowCapture, MinimisedWindowIsRestoredByActivate) {
  ShowWindow(window_.get(), SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window_.get()));
  ActivateWindow(window_.get());
  EXPECT_FALSE(IsIconic(window_.get()));
  EXPECT_EQ(GetWindowLongW(window_.get(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(CaptureWindowBmp(window_.get()).size(), 20058u);
}

TEST_F(WindowCapture, PngNameWritesAPngOfTheWindow) {
  std::wstring path = TempPath(L"窗口截图测试.PNG");
  // Deleting first means a file left from an earlier run cannot pass the test.
  DeleteFileW(path.c_str());
  Bytes bmp = CaptureWindowBmp(window_.get());
  ASSERT_EQ(SaveScreenshot(FromWide(path), bmp), ScreenshotSave::kWrittenPng);
  Bytes png = ReadFileBytes(path);
  DeleteFileW(path.c_str());
  forms::Image image;
  ASSERT_TRUE(forms::DecodePng(png.data(), png.size(), image));
  EXPECT_EQ(image.width, kWidth);
  EXPECT_EQ(image.height, kHeight);
  // Opaque: the padding byte of the capture is no alpha.
  const uint32_t expected = 0xFF000000u | (GetRValue(kPaintColour) << 16) | (GetGValue(kPaintColour) << 8) |
                            GetBValue(kPaintColour);
  EXPECT_EQ(image.pixels[0], expected);
  EXPECT_EQ(image.pixels[(kHeight - 1) * kWidth + kWidth - 1], expected);
}

TEST_F(WindowCapture, OtherNamesGetTheBmpBytesAndEmptyCapturesWriteNothing) {
  std::wstring path = TempPath(L"capture-test.bmp");
  Bytes bmp = CaptureWindowBmp(window_.get());
  ASSERT_EQ(SaveScreenshot(FromWide(path), bmp), ScreenshotSave::kWrittenBmp);
  EXPECT_TRUE(PathExists(FromWide(path)));
  EXPECT_EQ(ReadFileBytes(path), bmp);

  // An empty capture leaves the existing file as it was.
  EXPECT_EQ(SaveScreenshot(FromWide(path), Bytes{}), ScreenshotSave::kEmptyCapture);
  EXPECT_EQ(ReadFileBytes(path), bmp);
  DeleteFileW(path.c_str());
  EXPECT_FALSE(PathExists(FromWide(path)));
  EXPECT_EQ(SaveScreenshot(FromWide(path), Bytes{}), ScreenshotSave::kEmptyCapture);
  EXPECT_FALSE(PathExists(FromWide(path)));

  // Bytes that are no picture cannot become a PNG; nothing is left behind.
  std::wstring png = TempPath(L"capture-test.png");
  // 70 bytes that are not a BMP cannot be converted, and no partial PNG is left.
  EXPECT_EQ(SaveScreenshot(FromWide(png), Bytes(70, 1)), ScreenshotSave::kWriteFailed);
  EXPECT_FALSE(PathExists(FromWide(png)));
  // The folder does not exist, so the BMP cannot be written.
  EXPECT_EQ(SaveScreenshot(FromWide(TempPath(L"no-such-folder\\x.bmp")), bmp), ScreenshotSave::kWriteFailed);
}

TEST_F(WindowCapture, BitmapObjectTakesPartOfTheClientArea) {
  新位图操作类 part;
  // 24 bits is the default here. The far corner 29,24 still lies inside the window.
  ASSERT_TRUE(part.CaptureWindowClient(window_.get(), 10, 20, 30, 25));
  EXPECT_EQ(part.HeaderWidth(), 30);
  EXPECT_EQ(part.HeaderHeight(), 25);
  EXPECT_EQ(part.HeaderBitCount(), 24);
  EXPECT_EQ(part.GetPixelColor(29, 24), kPaintColour);
  // Without a size the capture runs to the client edge: 100 - 90 = 10 and 50 - 40 = 10.
  ASSERT_TRUE(part.CaptureWindowClient(window_.get(), 90, 40));  // the rest from 90, 40
  EXPECT_EQ(part.HeaderWidth(), 10);
  EXPECT_EQ(part.HeaderHeight(), 10);
  EXPECT_FALSE(part.CaptureWindowClient(window_.get(), 90, 40, 20, 5));  // beyond the client area
  EXPECT_EQ(part.DibSectionHandle(), nullptr);
  // A failed capture leaves no section, so there is nothing to paint.
  EXPECT_FALSE(part.PaintToWindow(window_.get()));

  ASSERT_TRUE(part.CreateBlankBitmap(8, 8, 32));
  EXPECT_TRUE(part.PaintToWindow(window_.get()));
  // Repainting restores the window's own colour over the 8 x 8 picture, which later tests sharing
  // this window depend on.
  InvalidateRect(window_.get(), nullptr, TRUE);
  UpdateWindow(window_.get());
}

// Only a name ending in ".png", in any case, counts. "apng" lacks the dot, and "a.png.bmp" ends
// otherwise.
TEST(ScreenshotName, PngByItsEndingInAnyCase) {
  struct Case { const char* name; bool png; };
  const Case cases[] = {{"a.png", true},   {"C:\\x\\截图.PNG", true}, {".Png", true},
                        {"a.bmp", false},  {"apng", false},        {"a.png.bmp", false},
                        {"", false},       {"png", false},         {"截图", false}};
  for (const Case& c : cases) EXPECT_EQ(NameWantsPng(c.name), c.png) << c.name;
}

TEST_F(WindowCapture, ClipboardGetsABitmapOfTheWindowsSize) {
  ASSERT_TRUE(PutBitmapOnClipboard(window_.get(), CaptureWindowBmp(window_.get())));
  ASSERT_TRUE(OpenClipboard(window_.get()));
  HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  BITMAP info{};
  bool read = bitmap && GetObjectW(bitmap, sizeof(info), &info);
  // The clipboard is closed before the assertion so a failure cannot leave it open for later
  // tests.
  CloseClipboard();
  ASSERT_TRUE(read);
  EXPECT_EQ(info.bmWidth, kWidth);
  EXPECT_EQ(info.bmHeight, kHeight);

  // The bitmap object reads it back, picture and all; the clipboard keeps it.
  新位图操作类 fromClipboard;
  ASSERT_TRUE(fromClipboard.LoadFromClipboard(32));
  EXPECT_EQ(fromClipboard.HeaderWidth(), kWidth);
  EXPECT_EQ(fromClipboard.HeaderHeight(), kHeight);
  EXPECT_EQ(fromClipboard.GetPixelColor(kWidth / 2, kHeight / 2), kPaintColour);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));

  // An empty capture empties the clipboard and puts no picture there.
  EXPECT_FALSE(PutBitmapOnClipboard(window_.get(), Bytes{}));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
}

// Kind 0 gives the same path as kind 3, and kind 10 is the system directory plus a separator.
// Every known kind ends in exactly one backslash, while out-of-range kinds give an empty path.
TEST(SpecialFolders, KnownKindsEndWithASeparator) {
  Text desktop = SpecialFolderPath(3);
  ASSERT_FALSE(desktop.empty());
  EXPECT_EQ(desktop.back(), '\\');
  EXPECT_EQ(SpecialFolderPath(0), desktop);
  for (int kind : {1, 8, 9, 10, 11}) {
    Text path = SpecialFolderPath(kind);
    ASSERT_FALSE(path.empty()) << kind;
    EXPECT_EQ(path.back(), '\\') << kind;
    EXPECT_EQ(path.find("\\\\"), Text::npos) << kind;
  }
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  EXPECT_EQ(SpecialFolderPath(10), FromWide(system) + "\\");
  for (int kind : {-1, 13, 99}) EXPECT_TRUE(SpecialFolderPath(kind).empty()) << kind;
}

}  // namespace
}  // namespace corvala
