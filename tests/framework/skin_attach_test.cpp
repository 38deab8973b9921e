/*
 * Tests attaching a skin library that the program carries as bytes. AttachSkinFromImage maps the
 * library image with the memory loader, then calls its attach export with the carried skin file;
 * the outcome tells whether mapping succeeded, whether the attach was called and what it returned.
 * The tests read the library's state back through its SkinH_GetState export via CallPointer, and
 * tell skinned windows from others by having them erase into a bitmap. Tests whose attach can
 * succeed run on a thread of their own, since the skin hooks the thread that attaches.
 */
#include "framework/skin_attach.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "framework/call_pointer.h"
#include "framework/memory_loader.h"
#include "platform/skin_library/skin_state.h"

extern const unsigned char corvala_skin_library_image[];
extern const unsigned long long corvala_skin_library_image_size;
extern const unsigned char corvala_skin_file[];
extern const unsigned long long corvala_skin_file_size;
extern const unsigned char corvala_loader_fixture_dll[];
extern const unsigned long long corvala_loader_fixture_dll_size;

namespace corvala {
namespace {

using Bytes = std::vector<unsigned char>;

// The colours the carried skin file gives.
constexpr COLORREF kSkinBackground = RGB(0xEE, 0xF1, 0xF5);
// Same values as the background= and frame= lines of the skin texts in
// AppliesNothingFromAMalformedSkinFile.
constexpr COLORREF kSkinFrame = RGB(0x5B, 0x7D, 0xA8);

Bytes LibraryImage() {
  return Bytes(corvala_skin_library_image,
               corvala_skin_library_image + corvala_skin_library_image_size);
}

Bytes CarriedSkin() { return Bytes(corvala_skin_file, corvala_skin_file + corvala_skin_file_size); }

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

SkinAttachOutcome Attach(const Bytes& image, const Bytes& skin) {
  return AttachSkinFromImage(image.data(), image.size(), skin.data(), skin.size());
}

// Passes the address of a zeroed SkinHState as the only argument; the export fills it and returns
// 1.
SkinHState StateOf(const LoadedDllImage* module) {
  SkinHState state{};
  PointerArguments arguments;
  arguments[0] = {reinterpret_cast<std::uintptr_t>(&state), true};
  std::uint32_t result = 0;
  EXPECT_EQ(CallPointer(FindImageExport(module, "SkinH_GetState"), false, result, arguments), 1);
  EXPECT_EQ(result, 1u);
  return state;
}

// Runs `body` on a thread of its own: the skin hooks the attaching thread,
// and the other tests' windows should not be skinned by this one.
template <typename Body>
void OnOwnThread(Body body) {
  // join makes the test wait until the body has finished on its thread.
  std::thread(body).join();
}

TEST(SkinAttach, AttachesTheCarriedSkinOnce) {
  OnOwnThread([] {
    // The second call still returns 1 and keeps the same mapping, so the library is mapped once
    // and kept.
    EXPECT_EQ(SkinAttach(), 1);
    const LoadedDllImage* module = KeptSkinLibrary().module;
    ASSERT_NE(module, nullptr);
    const SkinHState state = StateOf(module);
    EXPECT_EQ(state.attached, 1u);
    EXPECT_EQ(state.background, kSkinBackground);
    EXPECT_EQ(state.frame, kSkinFrame);
    EXPECT_EQ(SkinAttach(), 1);
    EXPECT_EQ(KeptSkinLibrary().module, module);
  });
}

// Paints a window's background into a 32-bit bitmap prefilled with a marker
// colour and reads two pixels back.
struct ErasedPixels {
  LRESULT answer = 0;
  COLORREF centre = 0;
  COLORREF corner = 0;
};

constexpr COLORREF kUntouched = RGB(1, 2, 3);
constexpr int kWidth = 100, kHeight = 80;

// A negative height makes the DIB top-down, so (0, 0) is the top-left corner; the marker fill
// shows any pixel the window left alone. The centre (50, 40) shows the background, the corner the
// frame.
ErasedPixels Erase(HWND window) {
  ErasedPixels pixels;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HBRUSH marker = CreateSolidBrush(kUntouched);
  const RECT all{0, 0, kWidth, kHeight};
  FillRect(dc, &all, marker);
  // WM_ERASEBKGND is sent with the memory DC as wparam, so the windows never need to be shown or
  // painted on screen.
  pixels.answer = SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  pixels.centre = GetPixel(dc, kWidth / 2, kHeight / 2);
  pixels.corner = GetPixel(dc, 0, 0);
  // The bitmap is deselected before it is deleted, since a bitmap still selected into a DC is not
  // deleted.
  SelectObject(dc, old);
  DeleteObject(marker);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

constexpr COLORREF kClassBrush = RGB(10, 200, 30);
constexpr COLORREF kOwnPaint = RGB(220, 20, 20);

LRESULT CALLBACK PaintsItselfProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Erases with its own colour and returns 1, telling the sender the background is done.
  if (message == WM_ERASEBKGND) {
    HBRUSH brush = CreateSolidBrush(kOwnPaint);
    RECT client;
    GetClientRect(window, &client);
    FillRect(reinterpret_cast<HDC>(wparam), &client, brush);
    DeleteObject(brush);
    return 1;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// A tool attaches from its main window's creation; so does this window.
LRESULT CALLBACK AttachingMainProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) {
    // The outcome pointer arrives as the last argument given to CreateWindowExW.
    auto* outcome = static_cast<SkinAttachOutcome*>(
        reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    *outcome = Attach(LibraryImage(), CarriedSkin());
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

struct TestClass {
  const wchar_t* name;
  WNDPROC procedure;
  HBRUSH brush;
};

TEST(SkinAttach, SkinsOnlyTheProgramsOwnUnbrushedTopLevelWindows) {
  OnOwnThread([] {
    const HINSTANCE program = GetModuleHandleW(nullptr);
    HBRUSH classBrush = CreateSolidBrush(kClassBrush);
    const TestClass classes[] = {
        {L"CorvalaSkinTestMain", AttachingMainProc, nullptr},
        {L"CorvalaSkinTestPlain", DefWindowProcW, nullptr},
        {L"CorvalaSkinTestBrushed", DefWindowProcW, classBrush},
        {L"CorvalaSkinTestPaintsItself", PaintsItselfProc, nullptr},
    };
    for (const TestClass& c : classes) {
      WNDCLASSW wc{};
      wc.lpfnWndProc = c.procedure;
      wc.hInstance = program;
      wc.hbrBackground = c.brush;
      wc.lpszClassName = c.name;
      // A class name still registered in this process would fail here; all are unregistered at the
      // end.
      ASSERT_NE(RegisterClassW(&wc), 0) << GetLastError();
    }
    auto create = [&](const wchar_t* className, DWORD style, HWND parent, void* parameter) {
      return CreateWindowExW(0, className, L"", style, 0, 0, kWidth, kHeight, parent, nullptr,
                             program, parameter);
    };

    SkinAttachOutcome outcome;
    // Attach runs inside main's WM_CREATE, and the main window itself is already counted as
    // skinned.
    HWND main = create(L"CorvalaSkinTestMain", WS_POPUP, nullptr, &outcome);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(outcome.module, nullptr);
    EXPECT_TRUE(outcome.attachCalled);
    EXPECT_EQ(outcome.attachResult, 1u);
    EXPECT_EQ(StateOf(outcome.module).windowsSkinned, 1u);

    HWND plain = create(L"CorvalaSkinTestPlain", WS_POPUP, nullptr, nullptr);
    HWND brushed = create(L"CorvalaSkinTestBrushed", WS_POPUP, nullptr, nullptr);
    HWND paintsItself = create(L"CorvalaSkinTestPaintsItself", WS_POPUP, nullptr, nullptr);
    HWND child = create(L"CorvalaSkinTestPlain", WS_CHILD, main, nullptr);
    // STATIC is a system class, not one of this program's, and child is not top-level; neither is
    // counted, nor is the brushed window.
    HWND systemClass = create(L"STATIC", WS_POPUP, nullptr, nullptr);
    // The main and plain windows and the one that paints itself; it keeps its look.
    EXPECT_EQ(StateOf(outcome.module).windowsSkinned, 3u);

    const struct {
      const char* what;
      HWND window;
      COLORREF centre;
      COLORREF corner;
    } cases[] = {
        {"main window", main, kSkinBackground, kSkinFrame},
        {"plain window", plain, kSkinBackground, kSkinFrame},
        {"class brush", brushed, kClassBrush, kClassBrush},
        {"paints itself", paintsItself, kOwnPaint, kOwnPaint},
        {"child window", child, kUntouched, kUntouched},
    };
    // Skinned windows show the background in the centre and the frame at the corner; the brushed
    // window keeps its class brush, the self-painting one its own colour, and the brushless child
    // leaves the marker.
    for (const auto& c : cases) {
      const ErasedPixels pixels = Erase(c.window);
      EXPECT_EQ(pixels.centre, c.centre) << c.what;
      EXPECT_EQ(pixels.corner, c.corner) << c.what;
    }
    // Subclassing must not change what a window answers otherwise.
    EXPECT_TRUE(SetWindowTextW(plain, L"still works"));
    wchar_t text[32] = {};
    EXPECT_EQ(GetWindowTextW(plain, text, 32), 11);
    EXPECT_STREQ(text, L"still works");

    DestroyWindow(systemClass);
    DestroyWindow(brushed);
    DestroyWindow(paintsItself);
    DestroyWindow(main);
    // Freeing the library gives the remaining window its own procedure back.
    FreeDllImage(outcome.module);
    EXPECT_EQ(Erase(plain).centre, kUntouched);
    DestroyWindow(plain);
    // Unregistering lets the classes be registered again if the test runs twice in the process.
    for (const TestClass& c : classes) UnregisterClassW(c.name, program);
    DeleteObject(classBrush);
  });
}

TEST(SkinAttach, SkipsTheAttachWhenTheLibraryCannotBeMapped) {
  const Bytes image = LibraryImage();
  LONG ntOffset = 0;
  // e_lfanew, read with memcpy since the vector's bytes need not be aligned.
  std::memcpy(&ntOffset, image.data() + offsetof(IMAGE_DOS_HEADER, e_lfanew), sizeof ntOffset);
  const struct {
    const char* what;
    Bytes image;
  } cases[] = {
      {"cut in half", Bytes(image.begin(), image.begin() + image.size() / 2)},
      {"MZ overwritten", [&] { Bytes b = image; b[0] = 0; return b; }()},
      {"PE overwritten", [&] { Bytes b = image; b[ntOffset] = 'Q'; return b; }()},
      {"sections spread beyond the file", [&] {
         // The first section header follows the 4-byte PE signature, the file header and
         // SizeOfOptionalHeader bytes of optional header.
         Bytes b = image;
         // SizeOfRawData of the first section.
         const std::size_t firstSection = ntOffset + 4 + sizeof(IMAGE_FILE_HEADER) +
                                          reinterpret_cast<const IMAGE_FILE_HEADER*>(
                                              b.data() + ntOffset + 4)->SizeOfOptionalHeader;
         // A raw size of 0x7FFFFFF0 claims far more bytes than the file has, so mapping must fail.
         const DWORD huge = 0x7FFFFFF0;
         std::memcpy(b.data() + firstSection + offsetof(IMAGE_SECTION_HEADER, SizeOfRawData), &huge,
                     sizeof huge);
         return b;
       }()},
      {"not an image at all", BytesOf("this is not a library")},
      {"nothing", Bytes()},
  };
  for (const auto& c : cases) {
    // No library is mapped, so nothing attaches and no window is hooked; this test needs no thread
    // of its own.
    const SkinAttachOutcome outcome = Attach(c.image, CarriedSkin());
    EXPECT_EQ(outcome.module, nullptr) << c.what;
    EXPECT_FALSE(outcome.attachCalled) << c.what;
  }
}

TEST(SkinAttach, SkipsTheAttachWhenTheExportIsMissing) {
  const Bytes fixture(corvala_loader_fixture_dll,
                      corvala_loader_fixture_dll + corvala_loader_fixture_dll_size);
  // The loader fixture maps but lacks the export the attach looks for; the module comes back
  // mapped and unattached, and is freed here.
  const SkinAttachOutcome outcome = Attach(fixture, CarriedSkin());
  ASSERT_NE(outcome.module, nullptr);
  EXPECT_FALSE(outcome.attachCalled);
  FreeDllImage(outcome.module);
}

TEST(SkinLibrary, AppliesNothingFromAMalformedSkinFile) {
  const Bytes carriedBytes = CarriedSkin();
  const std::string carried(carriedBytes.begin(), carriedBytes.end());
  // The literal has an inner zero byte; sizeof - 1 drops only the final terminator, and the
  // explicit length keeps the string from stopping at the inner zero.
  static constexpr char kZeroInside[] = "CorvalaSkin 1\nbackground=EEF1F5\0\nframe=5B7DA8\n";
  const struct {
    const char* what;
    Bytes skin;
    std::uint32_t accepted;
  } cases[] = {
      {"the carried file", CarriedSkin(), 1},
      {"CR LF line ends", BytesOf("CorvalaSkin 1\r\nbackground=EEF1F5\r\nframe=5B7DA8\r\n"), 1},
      {"empty", Bytes(), 0},
      {"cut short", BytesOf(carried.substr(0, carried.size() - 8)), 0},
      {"wrong header", BytesOf("CorvalaSkin 2\nbackground=EEF1F5\nframe=5B7DA8\n"), 0},
      {"no header", BytesOf("background=EEF1F5\nframe=5B7DA8\n"), 0},
      {"frame missing", BytesOf("CorvalaSkin 1\nbackground=EEF1F5\n"), 0},
      {"key twice", BytesOf("CorvalaSkin 1\nbackground=EEF1F5\nbackground=EEF1F5\nframe=5B7DA8\n"), 0},
      {"unknown key", BytesOf("CorvalaSkin 1\nbackground=EEF1F5\nframe=5B7DA8\ntext=000000\n"), 0},
      {"not hex", BytesOf("CorvalaSkin 1\nbackground=EEF1G5\nframe=5B7DA8\n"), 0},
      {"colour too long", BytesOf("CorvalaSkin 1\nbackground=EEF1F50\nframe=5B7DA8\n"), 0},
      {"zero byte inside", BytesOf(std::string(kZeroInside, sizeof kZeroInside - 1)), 0},
      {"random bytes", Bytes(4033, 0xA5), 0},
  };
  for (const auto& c : cases) {
    // Each skin gets its own thread and its own mapping, freed at the end, so an accepted skin
    // does not carry into the next case.
    OnOwnThread([&] {
      const SkinAttachOutcome outcome = Attach(LibraryImage(), c.skin);
      ASSERT_NE(outcome.module, nullptr) << c.what;
      EXPECT_TRUE(outcome.attachCalled) << c.what;
      EXPECT_EQ(outcome.attachResult, c.accepted) << c.what;
      // The library's state agrees with the attach's answer: attached is 1 only for an accepted
      // file.
      EXPECT_EQ(StateOf(outcome.module).attached, c.accepted) << c.what;
      FreeDllImage(outcome.module);
    });
  }
}

}  // namespace
}  // namespace corvala
