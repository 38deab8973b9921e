/*
 * Draws a button from up to three decoded pictures, chosen by state, over the parent's background.
 * It falls back to the window text when the chosen picture is empty.
 */
#include "framework/forms/picture_button.h"

#include "framework/forms/parent_link.h"
#include "framework/forms/text_paint.h"

namespace corvala::forms {

const ControlKind PictureButtonKind{
    "picture button", []() -> std::unique_ptr<Control> { return std::make_unique<PictureButton>(); }};

bool PictureButton::Build(const ControlSite& site) {
  const ControlProps& props = site.row.props;
  SetImages(props.image, props.hotImage, props.pressedImage);
  return DrawnButton::Build(site);
}

bool PictureButton::SetImages(ImageData normal, ImageData hot, ImageData pressed) {
  bool ok = true;
  auto load = [&ok](ImageData data, Bitmap& into) {
    into = data.empty() ? Bitmap{} : Bitmap::FromFile(data.data, data.size);
    // Empty data just clears that state. Only data that fails to decode makes the result false,
    // and the other states still load.
    if (!data.empty() && into.empty()) ok = false;
  };
  load(normal, normal_);
  load(hot, hot_);
  load(pressed, pressed_);
  Redraw();
  return ok;
}

void PictureButton::Draw(HDC dc, const RECT& area, ButtonState state) {
  PaintParentBackground(Handle(), dc, area);
  const Bitmap* picture = &normal_;
  if (state == ButtonState::Pressed && !pressed_.empty()) {
    picture = &pressed_;
  } else if ((state == ButtonState::Hot || state == ButtonState::Pressed) && !hot_.empty()) {
    picture = &hot_;
  }
  if (!picture->empty()) {
    // Centred at its own size: the pictures are drawn for the button.
    int x = (area.right - picture->width()) / 2;
    int y = (area.bottom - picture->height()) / 2;
    picture->Draw(dc, x, y);
    return;
  }
  Colour colour = state == ButtonState::Disabled ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT);
  DrawControlText(dc, area, WindowTextOf(Handle()),
                  TextLook{Font(), colour, TextAlign::Centre, true, true});
}

}  // namespace corvala::forms
