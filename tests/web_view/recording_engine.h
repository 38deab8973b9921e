#pragma once
// A stand-in engine for the web view tests: it takes the place of wke.dll in
// the program's engine table for its lifetime, writes down every call made
// on the test's own thread (in the order made) and answers with the values
// a test sets. Calls from other threads (the render loop) are only counted.
#include <windows.h>

#include <array>
#include <atomic>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/web_view/web_view_host.h"
#include "launcher/web_view/wke_api.h"

namespace corvala::web_view::testing {

// One call as the stand-in writes it down: the export's name, then its
// arguments, all separated by spaces (the view argument is left out).
template <typename... Args>
std::string Call(const char* name, const Args&... args) {
  std::ostringstream out;
  out << name;
  ((out << ' ' << args), ...);
  return out.str();
}

class RecordingEngine {
 public:
  RecordingEngine();
  ~RecordingEngine();
  RecordingEngine(const RecordingEngine&) = delete;
  RecordingEngine& operator=(const RecordingEngine&) = delete;

  static RecordingEngine& Active() { return *active_; }

  // The engine's handle of the view it makes; wkeCreateWebView answers
  // nothing while createFails is set.
  static wkeWebView FakeView() { return reinterpret_cast<wkeWebView>(static_cast<uintptr_t>(0x5150)); }
  // An engine string over a literal: wkeGetStringW reads it back.
  static wkeString String(const wchar_t* text) { return reinterpret_cast<wkeString>(const_cast<wchar_t*>(text)); }

  void Record(std::string call);
  std::vector<std::string> TakeCalls();  // the calls so far, then forgets them
  bool OnOwnThread() const { return GetCurrentThreadId() == ownerThread_; }

  // Answers.
  bool createFails = false;
  bool fireResult = true;
  std::atomic<bool> dirty{false};
  int contentWidth = 0;
  int contentHeight = 0;
  int width = 0;
  int height = 0;
  wkeRect caret{};
  const wchar_t* title = nullptr;
  const wchar_t* cookie = nullptr;
  jsValue runJsResult = 0;

  // What the calls left behind.
  std::vector<std::string> calls;
  std::atomic<bool> viewAlive{false};
  std::atomic<int> callsOnDeadView{0};    // from any thread
  std::atomic<int> renderThreadPolls{0};  // wkeIsDirty from other threads
  std::wstring lastWideArgument;          // of the load, post and script calls
  void* lastPaintBits = nullptr;
  std::vector<uint8_t> settingsBlock;     // what wkeInitializeEx got
  std::array<void*, kCallbackKindCount> callbacks{};  // registered bridges
  std::array<void*, kCallbackKindCount> userData{};
  std::wstring storedString;              // wkeSetStringW's text
  std::string boundName;
  jsNativeFunction boundFunction = nullptr;
  unsigned boundArgCount = 0;

 private:
  static RecordingEngine* active_;
  WkeApi saved_;
  DWORD ownerThread_;
};

}  // namespace corvala::web_view::testing
