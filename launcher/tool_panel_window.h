#pragma once
// The launcher's panel, captioned "Corvala": the tools find the launcher by
// this title and say hello on the channel of that name; their windows are
// embedded here at 0,0 over the panel's waiting picture. Creating the panel
// writes out the launcher's first-run files.
//
// Control ids (table order): 1001 "图片框1", 1002 "时钟_动画", 1003 "时钟_放置".
#include "framework/forms/form.h"

namespace corvala {

class ToolPanelWindow : public forms::Form {
 public:
  static constexpr int kWidth = 720;
  static constexpr int kHeight = 520;

  ToolPanelWindow();

 private:
  void OnToolPanelCreated();
  void OnAnimationTick();
  // Puts the tools' windows that strayed back at the corner, and keeps the
  // launcher's input apart from a tool that does not answer.
  void OnPlacingTick();

  size_t frame_ = 0;
};

}  // namespace corvala
