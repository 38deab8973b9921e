// The skin library's entry point and exports. The tools map this DLL from
// memory and call SkinH_AttachRes once with the skin file they carry.
#include <windows.h>

#include "platform/skin_library/skin_file.h"
#include "platform/skin_library/skin_state.h"
#include "platform/skin_library/skin_windows.h"

extern "C" {

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_DETACH) skinh::StopSkinning();
  return TRUE;
}

// The three trailing arguments are reserved and must be 0. Returns TRUE when
// the skin file was valid and the calling thread's windows are now skinned;
// a malformed file applies nothing.
__declspec(dllexport) BOOL WINAPI SkinH_AttachRes(const unsigned char* skin, int length,
                                                  int reserved1, int reserved2, int reserved3) {
  if (skinh::SkinningStarted()) return TRUE;
  skinh::SkinColours colours;
  if (!skinh::ParseSkinFile(skin, length, colours)) return FALSE;
  return skinh::StartSkinning(colours) ? TRUE : FALSE;
}

__declspec(dllexport) BOOL WINAPI SkinH_GetState(SkinHState* state) {
  if (state == nullptr) return FALSE;
  const bool attached = skinh::SkinningStarted();
  const skinh::SkinColours colours = skinh::SkinningColours();
  state->attached = attached ? 1 : 0;
  state->background = attached ? colours.background : 0;
  state->frame = attached ? colours.frame : 0;
  state->windowsSkinned = skinh::WindowsSkinned();
  return TRUE;
}

}  // extern "C"
