#include "launcher/launcher_pictures.h"

// Declares, for a symbol, both the byte array and its length stored as a separate 64-bit object
// named with a _size suffix.
#define CORVALA_PICTURE(symbol)                 \
  extern const unsigned char symbol[];          \
  extern const unsigned long long symbol##_size;
CORVALA_PICTURE(launcher_close_png)
CORVALA_PICTURE(launcher_close_hot_png)
CORVALA_PICTURE(launcher_minimise_png)
CORVALA_PICTURE(launcher_minimise_hot_png)
CORVALA_PICTURE(launcher_panel_waiting_0_png)
CORVALA_PICTURE(launcher_panel_waiting_1_png)
CORVALA_PICTURE(launcher_panel_waiting_2_png)
CORVALA_PICTURE(launcher_panel_waiting_3_png)
CORVALA_PICTURE(launcher_panel_waiting_4_png)
CORVALA_PICTURE(launcher_panel_waiting_5_png)
CORVALA_PICTURE(launcher_panel_waiting_6_png)
CORVALA_PICTURE(launcher_panel_waiting_7_png)
#undef CORVALA_PICTURE

namespace corvala {

// The stored size is 64-bit, so it is narrowed to size_t to fit ImageData.
#define CORVALA_IMAGE(symbol) forms::ImageData{symbol, static_cast<size_t>(symbol##_size)}

forms::ImageData CloseButtonPicture() { return CORVALA_IMAGE(launcher_close_png); }
forms::ImageData CloseButtonHotPicture() { return CORVALA_IMAGE(launcher_close_hot_png); }
forms::ImageData MinimiseButtonPicture() { return CORVALA_IMAGE(launcher_minimise_png); }
forms::ImageData MinimiseButtonHotPicture() { return CORVALA_IMAGE(launcher_minimise_hot_png); }

// The array's order is the order the frames are shown in, 0 to 7, and its length must equal
// kPanelWaitingFrames.
std::array<forms::ImageData, kPanelWaitingFrames> PanelWaitingFrames() {
  return {CORVALA_IMAGE(launcher_panel_waiting_0_png), CORVALA_IMAGE(launcher_panel_waiting_1_png),
          CORVALA_IMAGE(launcher_panel_waiting_2_png), CORVALA_IMAGE(launcher_panel_waiting_3_png),
          CORVALA_IMAGE(launcher_panel_waiting_4_png), CORVALA_IMAGE(launcher_panel_waiting_5_png),
          CORVALA_IMAGE(launcher_panel_waiting_6_png), CORVALA_IMAGE(launcher_panel_waiting_7_png)};
}

#undef CORVALA_IMAGE

}  // namespace corvala
