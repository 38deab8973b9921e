// A minimal tool: a main window that links itself to the launcher when it is
// created and runs the heartbeat on its timer, nothing else. Its caption and
// heartbeat period follow the tool its file is named after, so copies named
// like the real tools behave like them towards a launcher:
//   Tessivar.exe "Tessivar" 1000 ms    Olmbrick.exe "" off    Quenmoor.exe "" off
//   Dravesh.exe  "Dravesh"  off        Pallomir.exe "Sarnethy" 1000 ms
//   Vintrell.exe "Vintrell" 1000 ms    any other name: "" off
// Either can be given instead:  --caption TEXT  --heartbeat MILLISECONDS
// A hostile tool, for the launcher's sake, with any of:
//   --stray-and-hang MS  once embedded, moves its window off the panel's
//                        corner and then does not answer for MS ms;
//   --stray-after MS     with --stray-and-hang: first does not answer for
//                        MS ms, as a creation that ends late on a loaded
//                        machine, and strays then;
//   --hello-on-move N    answers the first N moves to the corner (the
//                        launcher's) by saying hello again;
//   --hung-hello MS      its window's thread does not answer for MS ms right
//                        after creation, and another thread says the hello
//                        meanwhile;
//   --hang-on-click MS   does not answer for MS ms from a press of the left
//                        button in its window (its release still queued).
// On request, whatever the options: the message WM_APP + 2 posted to its
// window makes it take the focus and then not answer for wParam ms.
#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "framework/channel.h"
#include "framework/codepage.h"
#include "framework/launcher_link.h"

namespace {

constexpr UINT_PTR kHeartbeatTimer = 1;

constexpr UINT kAfterCreation = WM_APP + 1;
constexpr UINT kHangNow = WM_APP + 2;

struct ToolSettings {
  corvala::Text caption;
  unsigned heartbeatMs = 0;
  unsigned strayAndHangMs = 0;
  unsigned strayAfterMs = 0;
  unsigned helloOnMove = 0;
  unsigned hungHelloMs = 0;
  unsigned hangOnClickMs = 0;
};

struct KnownTool {
  const wchar_t* fileName;
  const char* caption;
  unsigned heartbeatMs;
};

constexpr KnownTool kKnownTools[] = {
    {L"Tessivar.exe", "Tessivar", 1000}, {L"Olmbrick.exe", "", 0},         {L"Quenmoor.exe", "", 0},
    {L"Dravesh.exe", "Dravesh", 0},      {L"Pallomir.exe", "Sarnethy", 1000}, {L"Vintrell.exe", "Vintrell", 1000},
};

std::wstring OwnFileName() {
  std::vector<wchar_t> path(32768);
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  std::wstring full(path.data(), length);
  const auto slash = full.find_last_of(L"\\/");
  return slash == std::wstring::npos ? full : full.substr(slash + 1);
}

unsigned NumberArgument(const wchar_t* text) { return static_cast<unsigned>(std::wcstoul(text, nullptr, 10)); }

void SayHello(HWND window, const corvala::Text& caption) {
  (void)corvala::SendChannelData(corvala::FindWindowByTitle(corvala::kLauncherTitle), corvala::kLauncherTitle,
                                 corvala::BuildToolHello(window, caption));
}

// The hello of a tool whose window's thread is hung, said by another thread.
struct HungHello {
  HWND window;
  corvala::Text caption;
  HANDLE hung;  // set when the window's thread stops answering
};

DWORD WINAPI SayHungHello(void* parameter) {
  const std::unique_ptr<HungHello> hello(static_cast<HungHello*>(parameter));
  WaitForSingleObject(hello->hung, INFINITE);
  Sleep(200);
  SayHello(hello->window, hello->caption);
  CloseHandle(hello->hung);
  return 0;
}

ToolSettings ReadSettings() {
  ToolSettings settings;
  const std::wstring fileName = OwnFileName();
  for (const KnownTool& tool : kKnownTools) {
    if (_wcsicmp(fileName.c_str(), tool.fileName) == 0) settings = {tool.caption, tool.heartbeatMs};
  }
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args) return settings;
  for (int i = 1; i + 1 < count; ++i) {
    const std::wstring option = args[i];
    if (option == L"--caption") settings.caption = corvala::FromWide(args[++i]);
    else if (option == L"--heartbeat") settings.heartbeatMs = NumberArgument(args[++i]);
    else if (option == L"--stray-and-hang") settings.strayAndHangMs = NumberArgument(args[++i]);
    else if (option == L"--stray-after") settings.strayAfterMs = NumberArgument(args[++i]);
    else if (option == L"--hello-on-move") settings.helloOnMove = NumberArgument(args[++i]);
    else if (option == L"--hung-hello") settings.hungHelloMs = NumberArgument(args[++i]);
    else if (option == L"--hang-on-click") settings.hangOnClickMs = NumberArgument(args[++i]);
  }
  LocalFree(args);
  return settings;
}

class ToolStubWindow {
 public:
  explicit ToolStubWindow(const ToolSettings& settings) : settings_(settings) {}

  bool Create(HINSTANCE instance) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &ToolStubWindow::Procedure;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"CorvalaToolStub";
    RegisterClassW(&windowClass);
    const std::wstring caption = corvala::ToWide(settings_.caption);
    return CreateWindowExW(0, windowClass.lpszClassName, caption.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                           400, 300, nullptr, nullptr, instance, this) != nullptr;
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* self = static_cast<ToolStubWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<ToolStubWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) {
      switch (message) {
        case WM_CREATE: return self->OnCreated(window);
        case kAfterCreation: return self->OnAfterCreation(window);
        case WM_WINDOWPOSCHANGED: self->OnMoved(window, *reinterpret_cast<const WINDOWPOS*>(lParam)); break;
        case WM_TIMER: return self->OnTimer(wParam);
        case WM_LBUTTONDOWN: return self->OnPressed();
        case kHangNow: return OnHangAsked(window, wParam);
        case WM_DESTROY: return self->OnDestroyed();
      }
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  LRESULT OnCreated(HWND window) {
    if (settings_.hungHelloMs > 0) {
      hung_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
      HANDLE thread = CreateThread(nullptr, 0, &SayHungHello, new HungHello{window, settings_.caption, hung_}, 0,
                                   nullptr);
      if (thread) CloseHandle(thread);
    } else {
      corvala::LauncherLink(window);
    }
    PostMessageW(window, kAfterCreation, 0, 0);
    // A period of 0 never fires: such a tool has no heartbeat.
    if (settings_.heartbeatMs > 0) SetTimer(window, kHeartbeatTimer, settings_.heartbeatMs, nullptr);
    return 0;
  }

  LRESULT OnAfterCreation(HWND window) {
    if (hung_) {
      SetEvent(hung_);
      Sleep(settings_.hungHelloMs);
    }
    if (settings_.strayAndHangMs > 0 && GetAncestor(window, GA_PARENT) != GetDesktopWindow()) {
      Sleep(settings_.strayAfterMs);
      SetWindowPos(window, nullptr, 30, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      Sleep(settings_.strayAndHangMs);
    }
    return 0;
  }

  void OnMoved(HWND window, const WINDOWPOS& pos) {
    if (settings_.helloOnMove == 0 || (pos.flags & SWP_NOMOVE) || pos.x != 0 || pos.y != 0) return;
    if (GetAncestor(window, GA_PARENT) == GetDesktopWindow()) return;
    --settings_.helloOnMove;
    SayHello(window, settings_.caption);
  }

  LRESULT OnTimer(WPARAM timer) {
    if (timer == kHeartbeatTimer) corvala::LauncherHeartbeat();
    return 0;
  }

  LRESULT OnPressed() {
    Sleep(settings_.hangOnClickMs);
    return 0;
  }

  static LRESULT OnHangAsked(HWND window, WPARAM milliseconds) {
    SetFocus(window);
    Sleep(static_cast<DWORD>(milliseconds));
    return 0;
  }

  LRESULT OnDestroyed() {
    PostQuitMessage(0);
    return 0;
  }

  ToolSettings settings_;
  HANDLE hung_ = nullptr;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  ToolStubWindow window(ReadSettings());
  if (!window.Create(instance)) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
