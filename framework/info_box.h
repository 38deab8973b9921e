#pragma once
// The suite's own modal message box: a message, one button and one of four
// colour schemes, inside a skinned frame. The user closes it with its button
// and drags it by its text.
//
// The window half (InfoBoxWindow, ShowInfoBox) lives in the forms library,
// framework/forms/info_box_window.*; programs that show the box link
// corvala_forms. What stays here is the box's state and its preparation.
#include <optional>

#include "framework/codepage.h"
#include "framework/info_box_colours.h"

namespace corvala {

// Everything the next box shows; kept until the next ShowInfoBox replaces it.
struct InfoBox {
  Text text;
  Text buttonCaption;
  InfoBoxColours colours;
};

// The process's one box state, used by ShowInfoBox without a state argument.
InfoBox& ProcessInfoBox();
// Frees the texts and colours (the exit routines call it).
void FreeInfoBox(InfoBox& box);

// Steps before the window: keep the text, the caption ("确定" when it is not
// given or empty) and the scheme's six colours, replacing earlier ones.
void PrepareInfoBox(InfoBox& box, int scheme, const Text& text,
                    const std::optional<Text>& buttonCaption);

// Shows the box modally, with no owner, and returns when it has been closed.
// Defined in framework/forms/info_box_window.cpp.
void ShowInfoBox(int scheme, const Text& text, const std::optional<Text>& buttonCaption = std::nullopt);
void ShowInfoBox(InfoBox& box, int scheme, const Text& text,
                 const std::optional<Text>& buttonCaption = std::nullopt);

}  // namespace corvala
