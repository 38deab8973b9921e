#pragma once
// Applies the skin colours to the calling thread's windows.
#include <stdint.h>

#include "platform/skin_library/skin_file.h"

namespace skinh {

// Skins the calling thread's top-level windows, those that exist now and
// those created later. Only windows of the program's own classes that have
// no class background brush are touched: a window that paints its own
// background, a dialog and every system control keep their look.
bool StartSkinning(const SkinColours& colours);

// Unhooks and restores the windows that are still ours; for the library's
// detach.
void StopSkinning();

bool SkinningStarted();
SkinColours SkinningColours();
uint32_t WindowsSkinned();

}  // namespace skinh
