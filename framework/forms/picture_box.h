#pragma once
// A box that shows a picture (PNG, JPEG, BMP, GIF) over its background colour, or over what
// its parent shows when it has no colour. Other controls can sit in it.
// Props: image, backColour, stretch.
// Events: LeftButtonDown/Up, RightButtonUp, MouseMove, MouseEnter/Leave, Wheel.
#include "framework/forms/bitmap.h"
#include "framework/forms/control.h"

namespace corvala::forms {

extern const ControlKind PictureBoxKind;

class PictureBox : public Control {
 public:
  // Replaces the picture with a decoded picture file; false (and no
  // picture) when the file cannot be read. Empty bytes remove the picture.
  bool SetImage(const unsigned char* data, size_t size);
  // Keeps the bytes, whatever they are, and shows them when they are a
  // picture; true when they are one (or empty, which removes the picture).
  bool SetBytes(Bytes bytes);
  // The same with the picture already decoded from the bytes (on another
  // thread: a picture of millions of pixels takes seconds to decode).
  bool SetDecodedBytes(Bytes bytes, Bitmap picture);
  // The bytes last given (also those of the row's image); empty after
  // SetBytes({}).
  const Bytes& HeldBytes() const { return bytes_; }
  bool HasImage() const { return !picture_.empty(); }
  void SetBackColour(std::optional<Colour> colour);

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  bool Build(const ControlSite& site) override;

 private:
  void Paint();
  void PaintContent(HDC dc);

  Bitmap picture_;
  Bytes bytes_;
  std::optional<Colour> back_;
};

}  // namespace corvala::forms
