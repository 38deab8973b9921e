/*
 * Implements a modal message box drawn as a borderless, centred form with a label and a coloured
 * button. The InfoBox's colour table and texts are applied once the Created event fires. A
 * separate skin frame is created afterwards and follows the box whenever its position changes.
 */
#include "framework/forms/info_box_window.h"

#include "framework/forms/kinds.h"

namespace corvala::forms {
namespace {

FormSpec InfoBoxSpec() {
  FormSpec spec;
  spec.width = InfoBoxWindow::kWidth;
  spec.height = InfoBoxWindow::kHeight;
  spec.centred = true;
  return spec;
}

std::vector<ControlRow> InfoBoxRows() {
  // Both rows start 100 wide, and OnInfoBoxCreated stretches them to the full client width.
  ControlRow text{.kind = &TransparentLabelKind, .name = "信息框_文本", .x = 0, .y = 24,
                  .width = 100, .height = 44};
  text.props.align = TextAlign::Centre;
  text.props.verticalCentre = true;
  ControlRow button{.kind = &ColourButtonKind, .name = "信息框_按钮", .x = 0, .y = 85,
                    .width = 100, .height = 35};
  return {text, button};
}

}  // namespace

InfoBoxWindow::InfoBoxWindow(const InfoBox& box)
    : Form(InfoBoxSpec(), InfoBoxRows()), box_(box) {
  Bind(Event::Created, &InfoBoxWindow::OnInfoBoxCreated);
  Bind(Event::PositionChanged, &InfoBoxWindow::FollowSkinFrame);
  Bind("信息框_文本", Event::LeftButtonDown, &InfoBoxWindow::DragInfoBox);
  Bind("信息框_按钮", Event::Clicked, &InfoBoxWindow::CloseInfoBox);
}

Colour InfoBoxWindow::ColourAt(size_t index) const {
  // An index past the box's colour table yields 0 instead of failing.
  return index < box_.colours.size() ? box_.colours[index] : 0;
}

void InfoBoxWindow::OnInfoBoxCreated() {
  SetSkinFrameVisible(true);
  auto* label = FindAs<TransparentLabel>("信息框_文本");
  auto* button = FindAs<ColourButton>("信息框_按钮");
  if (label) {
    RECT place = label->Bounds();
    // Only the width changes; the row's place and height are kept.
    label->Move(place.left, place.top, ClientWidth(), place.bottom - place.top);
    label->SetText(box_.text);
  }
  if (button) {
    RECT place = button->Bounds();
    button->Move(place.left, place.top, ClientWidth(), place.bottom - place.top);
    button->SetText(box_.buttonCaption);
  }
  SetBackground(ColourAt(kBoxBackground));
  if (label) label->SetTextColour(ColourAt(kLabelText));
  if (button) {
    StateColours normal{ColourAt(kButtonText), ColourAt(kButtonBackground)};
    // Focused and normal states share one pair of colours, so focusing the button does not change
    // its look.
    button->SetFocusedColours(normal);
    button->SetNormalColours(normal);
    button->SetHotColours({ColourAt(kButtonHotText), ColourAt(kButtonHotBackground)});
  }
  // The frame is made last, once the box has its final size and colours.
  LoadSkinFrame();
}

void InfoBoxWindow::FollowSkinFrame() { frame_.Follow(); }

void InfoBoxWindow::DragInfoBox() {
  // The system's caption drag: the box moves with the mouse until release.
  SendMessageW(Handle(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void InfoBoxWindow::CloseInfoBox() {
  // Destroying the window ends the ShowModal loop, and the frame is hidden afterwards.
  Destroy();
  SetSkinFrameVisible(false);
}

void InfoBoxWindow::SetSkinFrameVisible(bool visible) {
  // Asked for before the frame exists (the box's creation does), the wish
  // is kept for LoadSkinFrame.
  frameVisible_ = visible;
  frame_.SetVisible(visible);
}

void InfoBoxWindow::LoadSkinFrame() {
  // If the frame cannot be created, the box works without it; an existing frame is reused.
  if (!frame_.IsAlive() && !frame_.Create(Handle())) return;
  frame_.Follow();
  frame_.SetVisible(frameVisible_);
}

}  // namespace corvala::forms

namespace corvala {

void ShowInfoBox(InfoBox& box, int scheme, const Text& text,
                 const std::optional<Text>& buttonCaption) {
  // PrepareInfoBox fills `box` first, because the window reads its texts and colours when created.
  // The call then blocks in ShowModal, with no owner, until the box is closed.
  PrepareInfoBox(box, scheme, text, buttonCaption);
  forms::InfoBoxWindow window(box);
  window.ShowModal(nullptr);
}

void ShowInfoBox(int scheme, const Text& text, const std::optional<Text>& buttonCaption) {
  // This overload uses the box returned by ProcessInfoBox.
  ShowInfoBox(ProcessInfoBox(), scheme, text, buttonCaption);
}

}  // namespace corvala
