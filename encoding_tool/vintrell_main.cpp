// Vintrell, the encoding tool: one window, run until it is closed or the
// launcher it reports to is gone.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "encoding_tool/encoding_settings.h"
#include "encoding_tool/vintrell_window.h"
#include "framework/forms/form.h"
#include "framework/forms/tool_window_run.h"

namespace {

// The settings file beside the program.
std::wstring SettingsPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (length == 0) return L"Vintrell.cfg";
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"Vintrell.cfg";
}

// The keys of the file; a missing file is written with the defaults so the
// user finds where to change them. A folder that cannot be written keeps
// the defaults all the same.
corvala::EncodingSettings LoadSettings() {
  const std::wstring path = SettingsPath();
  bool found = false;
  corvala::EncodingSettings settings = corvala::LoadEncodingSettings(path, &found);
  if (!found) corvala::SaveEncodingSettings(path, settings);
  return settings;
}

int EncodingToolEntry() {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  corvala::VintrellWindow window(LoadSettings());
  return corvala::forms::RunToolWindow(window);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return EncodingToolEntry(); }
