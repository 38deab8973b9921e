/*
 * Brings up the engine and one 200x150 view before each test and destroys it after, through the
 * wke C functions. Helpers convert text between UTF-8, UTF-16 and code page 936, write page files
 * into a new temporary folder, paint into a pixel buffer and run scripts for int or string
 * results. Paint stores the pixels and their row width that Pixel then reads, so Pixel needs a
 * Paint first; Pump drains the thread's message queue for a given time.
 */
#pragma once
// A view of wke.dll for tests: made, sized and destroyed around each test,
// with helpers to load a page (UTF-8 source), paint it and pump messages.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/web_engine/wke.h"

namespace wke_test {

// Reads the bytes as char text up to the first NUL.
inline std::string U8(const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); }

// The first call only measures and the second fills; empty input yields an empty string, since the
// measuring call returns 0.
inline std::wstring Wide(const std::string& utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

// Null gives an empty string; with length -1 the count includes the terminating NUL, which
// pop_back removes.
inline std::string Gbk(const wchar_t* text) {
  if (!text) return {};
  int n = WideCharToMultiByte(936, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n : 0, '\0');
  if (n > 0) WideCharToMultiByte(936, 0, text, -1, out.data(), n, nullptr, nullptr);
  if (!out.empty()) out.pop_back();
  return out;
}

// Messages the view's timers and deferred work need.
inline void Pump(DWORD ms) {
  // The queue is drained at least once even for 0 ms, then every 5 ms until the tick count reaches
  // the end time.
  DWORD end = GetTickCount() + ms;
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  } while (GetTickCount() < end);
}

class ViewTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 150;

  void SetUp() override {
    wkeInitialize();
    view_ = wkeCreateWebView();
    ASSERT_NE(view_, nullptr);
    wkeResize(view_, kWidth, kHeight);
  }
  void TearDown() override { wkeDestroyWebView(view_); }

  void LoadHtml(const std::string& utf8) { wkeLoadHTMLW(view_, Wide(utf8).c_str()); }

  // Writes files into a fresh folder and loads the first one.
  std::wstring WriteFiles(const std::vector<std::pair<std::wstring, std::string>>& files) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // Process id plus a shared counter give each call a fresh folder.
    dir_ = std::wstring(temp) + L"wke_test_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
           std::to_wstring(counter_++);
    CreateDirectoryW(dir_.c_str(), nullptr);
    for (const auto& [name, content] : files) {
      std::wstring path = dir_ + L"\\" + name;
      // Only a name's first folder level is created, so a name may hold at most one backslash.
      size_t slash = name.find(L'\\');
      if (slash != std::wstring::npos) CreateDirectoryW((dir_ + L"\\" + name.substr(0, slash)).c_str(), nullptr);
      HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      DWORD written = 0;
      WriteFile(f, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
      CloseHandle(f);
    }
    // files must not be empty: the path of its first entry is what the caller loads.
    return dir_ + L"\\" + files.front().first;
  }

  std::vector<uint32_t> Paint(int width = kWidth, int height = kHeight) {
    // The buffer starts as 0x12345678 everywhere, so pixels the paint leaves unwritten keep that
    // value.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0x12345678);
    wkePaint2(view_, pixels.data(), 0);
    pixels_ = pixels;
    paintedWidth_ = width;
    return pixels;
  }
  uint32_t Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * paintedWidth_ + x]; }

  int RunInt(const char* script) {
    jsValue v = wkeRunJS(view_, script);
    return wkeJSToInt(wkeGlobalExec(view_), v);
  }
  std::wstring RunString(const char* script) {
    jsValue v = wkeRunJS(view_, script);
    return wkeJSToTempStringW(wkeGlobalExec(view_), v);
  }

  wkeWebView view_ = nullptr;
  std::vector<uint32_t> pixels_;
  int paintedWidth_ = kWidth;
  std::wstring dir_;
  static inline int counter_ = 0;
};

}  // namespace wke_test
