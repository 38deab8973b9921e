/*
 * Builds a drawn button whose text and back colours come from three stored pairs: normal, focused
 * and hot. ColoursFor picks a pair by state, and Draw fills the button and centres its caption in
 * that pair. Build takes missing props from the system button colours, and each setter repaints at
 * once.
 */
#include "framework/forms/colour_button.h"

#include "framework/forms/gdi_handles.h"
#include "framework/forms/text_paint.h"

namespace corvala::forms {

const ControlKind ColourButtonKind{
    "colour-state button", []() -> std::unique_ptr<Control> { return std::make_unique<ColourButton>(); }};

bool ColourButton::Build(const ControlSite& site) {
  const ControlProps& props = site.row.props;
  StateColours system{static_cast<Colour>(GetSysColor(COLOR_BTNTEXT)),
                      static_cast<Colour>(GetSysColor(COLOR_BTNFACE))};
  // Defaults chain. Without normal, the button uses the system's button text on button face.
  // Focused and hot fall back to normal, so a row giving only normal looks the same in every
  // enabled state.
  normal_ = props.normal.value_or(system);
  focused_ = props.focused.value_or(normal_);
  hot_ = props.hot.value_or(normal_);
  return DrawnButton::Build(site);
}

void ColourButton::SetNormalColours(StateColours colours) {
  normal_ = colours;
  Redraw();
}

void ColourButton::SetFocusedColours(StateColours colours) {
  focused_ = colours;
  Redraw();
}

void ColourButton::SetHotColours(StateColours colours) {
  hot_ = colours;
  Redraw();
}

StateColours ColourButton::ColoursFor(ButtonState state) const {
  switch (state) {
    case ButtonState::Hot:
    case ButtonState::Pressed: return hot_;
    case ButtonState::Focused: return focused_;
    // Disabled has no stored pair: it shows the system's grey text on the normal background.
    case ButtonState::Disabled:
      return StateColours{static_cast<Colour>(GetSysColor(COLOR_GRAYTEXT)), normal_.back};
    case ButtonState::Normal: break;
  }
  return normal_;
}

void ColourButton::Draw(HDC dc, const RECT& area, ButtonState state) {
  StateColours colours = ColoursFor(state);
  // The brush is released by GdiObject when Draw returns.
  GdiObject<HBRUSH> back(CreateSolidBrush(colours.back));
  FillRect(dc, &area, back.get());
  DrawControlText(dc, area, WindowTextOf(Handle()),
                  TextLook{Font(), colours.text, TextAlign::Centre, true, true});
}

}  // namespace corvala::forms
