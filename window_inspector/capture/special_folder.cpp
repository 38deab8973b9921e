#include "window_inspector/capture/special_folder.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

namespace corvala {
namespace {

// Kinds 1 to 8 and 12 are shell folders, by their CSIDL.
int CsidlOfKind(int kind) {
  switch (kind) {
    case 1: return CSIDL_PERSONAL;
    case 2: return CSIDL_FAVORITES;
    case 3: return CSIDL_DESKTOPDIRECTORY;
    case 4: return CSIDL_FONTS;
    case 5: return CSIDL_STARTMENU;
    case 6: return CSIDL_PROGRAMS;
    case 7: return CSIDL_STARTUP;
    case 8: return CSIDL_APPDATA;
    case 12: return CSIDL_INTERNET_CACHE;
    default: return -1;
  }
}

}  // namespace

Text SpecialFolderPath(int kind) {
  if (kind == 0) kind = 3;
  wchar_t buffer[MAX_PATH + 1] = {};
  bool ok = false;
  if (int csidl = CsidlOfKind(kind); csidl >= 0) {
    ok = SHGetSpecialFolderPathW(nullptr, buffer, csidl, FALSE) != FALSE;
  } else if (kind == 9) {
    UINT n = GetWindowsDirectoryW(buffer, MAX_PATH);
    ok = n > 0 && n < MAX_PATH;
  } else if (kind == 10) {
    UINT n = GetSystemDirectoryW(buffer, MAX_PATH);
    ok = n > 0 && n < MAX_PATH;
  } else if (kind == 11) {
    DWORD n = GetTempPathW(MAX_PATH, buffer);
    ok = n > 0 && n < MAX_PATH;
  }
  if (!ok || buffer[0] == 0) return Text();
  // The separator is looked for before the conversion: in GBK the byte of
  // "\" can also be the second byte of a Chinese character.
  std::wstring path(buffer);
  if (path.back() != L'\\') path += L'\\';
  return FromWide(path);
}

}  // namespace corvala
