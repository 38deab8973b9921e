#include "framework/info_box.h"

namespace corvala {

InfoBox& ProcessInfoBox() {
  static InfoBox box;
  return box;
}

void FreeInfoBox(InfoBox& box) { box = InfoBox{}; }

void PrepareInfoBox(InfoBox& box, int scheme, const Text& text,
                    const std::optional<Text>& buttonCaption) {
  box.text = text;
  box.buttonCaption = (buttonCaption && !buttonCaption->empty()) ? *buttonCaption : Text("确定");
  box.colours = InfoBoxSchemeColours(scheme);
}

}  // namespace corvala
