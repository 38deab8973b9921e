#pragma once
// A button shown as a picture, one for each state: normal, hot (mouse over)
// and pressed; a missing state picture falls back to the normal one. Without
// any picture it shows its text. The parent shows through transparent pixels.
// Props: image, hotImage, pressedImage (PNG files).
#include "framework/forms/bitmap.h"
#include "framework/forms/drawn_button.h"

namespace corvala::forms {

extern const ControlKind PictureButtonKind;

class PictureButton : public DrawnButton {
 public:
  // False when a picture could not be decoded (that state then has none).
  bool SetImages(ImageData normal, ImageData hot, ImageData pressed);
  bool HasImage() const { return !normal_.empty(); }

 protected:
  bool Build(const ControlSite& site) override;
  void Draw(HDC dc, const RECT& area, ButtonState state) override;

 private:
  Bitmap normal_;
  Bitmap hot_;
  Bitmap pressed_;
};

}  // namespace corvala::forms
