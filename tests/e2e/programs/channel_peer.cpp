// The receiving side of channel tests: a window titled with its channel name
// that receives on that channel and reports what it got through files beside
// its own program file, where the test reads them.
//   channel_peer.exe --channel NAME
// Channels registered: NAME (records each payload into data.bin and the
// number of messages into count.txt), NAME-report (copies what NAME holds
// now into report.bin), NAME-hang (stops the UI thread for the number of
// milliseconds its payload gives). registrations.txt lists the results of
// the registrations tried at start, "1" or "0" each.
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/channel.h"
#include "framework/codepage.h"

namespace {

using corvala::Bytes;
using corvala::Text;

struct PeerState {
  Text channel = "ChannelPeer";
  std::wstring folder;
  int messages = 0;
};

PeerState& Peer() {
  static PeerState state;
  return state;
}

void WriteFile(const wchar_t* name, const std::string& bytes) {
  const std::wstring path = Peer().folder + L"\\" + name;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  if (!bytes.empty()) ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

std::string AsString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

void OnData() {
  PeerState& peer = Peer();
  ++peer.messages;
  WriteFile(L"data.bin", AsString(corvala::FetchChannelData(peer.channel)));
  WriteFile(L"count.txt", std::to_string(peer.messages));
}

void OnReport() { WriteFile(L"report.bin", AsString(corvala::FetchChannelData(Peer().channel))); }

void OnHang() {
  const Text millis = corvala::BytesToText(corvala::FetchChannelData(Peer().channel + "-hang"));
  Sleep(static_cast<DWORD>(std::strtoul(millis.c_str(), nullptr, 10)));
}

// Registered only where a registration must be refused; it must never run.
void OnRefused() { WriteFile(L"refused-callback-ran.txt", "1"); }

Text SwapAsciiCase(Text name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return name;
}

void RegisterChannels(HWND window) {
  const Text& name = Peer().channel;
  corvala::SubclassChannelWindow(window);
  const bool results[] = {
      corvala::RegisterChannel(name, &OnData),
      corvala::RegisterChannel(name + "-report", &OnReport),
      corvala::RegisterChannel(name + "-hang", &OnHang),
      corvala::RegisterChannel(name, &OnRefused),                  // name in use
      corvala::RegisterChannel(SwapAsciiCase(name), &OnRefused),   // same message number
      corvala::RegisterChannel(name + "-again", &OnData),          // callback in use
      corvala::RegisterChannel("", &OnRefused),                    // empty name
  };
  std::string line;
  for (bool ok : results) line += ok ? "1" : "0";
  WriteFile(L"registrations.txt", line);
}

LRESULT CALLBACK PeerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      RegisterChannels(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void ReadArguments() {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args) return;
  for (int i = 1; i + 1 < count; ++i) {
    if (std::wstring(args[i]) == L"--channel") Peer().channel = corvala::FromWide(args[i + 1]);
  }
  LocalFree(args);
}

std::wstring OwnFolder() {
  std::vector<wchar_t> path(32768);
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  std::wstring full(path.data(), length);
  const auto slash = full.find_last_of(L"\\/");
  return slash == std::wstring::npos ? L"." : full.substr(0, slash);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  Peer().folder = OwnFolder();
  ReadArguments();

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = PeerWindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"CorvalaChannelPeer";
  RegisterClassW(&windowClass);
  const std::wstring title = corvala::ToWide(Peer().channel);
  if (!CreateWindowExW(0, windowClass.lpszClassName, title.c_str(), WS_POPUP | WS_VISIBLE, 10, 10, 120, 60, nullptr,
                       nullptr, instance, nullptr)) {
    return 1;
  }
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
