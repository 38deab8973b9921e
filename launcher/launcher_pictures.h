#pragma once
// The pictures the launcher's windows carry (PNG files in the program).
#include <array>

#include "framework/forms/control_row.h"

namespace corvala {

forms::ImageData CloseButtonPicture();
forms::ImageData CloseButtonHotPicture();
forms::ImageData MinimiseButtonPicture();
forms::ImageData MinimiseButtonHotPicture();

// The frames of the panel's waiting picture, shown in a loop.
inline constexpr size_t kPanelWaitingFrames = 8;
std::array<forms::ImageData, kPanelWaitingFrames> PanelWaitingFrames();

}  // namespace corvala
