#include "launcher/web_view/wke_api.h"

namespace corvala::web_view {

WkeApi& Wke() {
  static WkeApi api;
  return api;
}

bool LoadWkeLibrary() {
  // The library stays loaded for the rest of the run: views, bound script
  // functions and the callbacks it holds live as long as the program.
  static HMODULE library = nullptr;
  static bool complete = false;
  if (library) return complete;
  library = LoadLibraryW(L"wke.dll");
  if (!library) return false;
  WkeApi& api = Wke();
  complete = true;
#define CORVALA_WKE_RESOLVE(name)                                              \
  if (FARPROC entry = GetProcAddress(library, #name)) {                        \
    api.name = reinterpret_cast<decltype(&::name)>(reinterpret_cast<void*>(entry)); \
  } else {                                                                     \
    complete = false;                                                          \
  }
  CORVALA_WKE_EXPORTS(CORVALA_WKE_RESOLVE)
#undef CORVALA_WKE_RESOLVE
  return complete;
}

}  // namespace corvala::web_view
