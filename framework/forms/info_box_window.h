#pragma once
// The info box's window: 400x120, the message on a transparent label that
// drags the box, one colour-state button that closes it, and the skinned
// frame around it. ShowInfoBox (framework/info_box.h) shows it modally.
//
// Control ids (table order): 1001 "信息框_文本", 1002 "信息框_按钮".
#include "framework/forms/form.h"
#include "framework/forms/skin_frame_window.h"
#include "framework/info_box.h"

namespace corvala::forms {

class InfoBoxWindow : public Form {
 public:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 120;
  static constexpr int kTextId = kFirstControlId;
  static constexpr int kButtonId = kFirstControlId + 1;

  // Reads the box's texts and colours when its window is created.
  explicit InfoBoxWindow(const InfoBox& box);

  void SetSkinFrameVisible(bool visible);
  void LoadSkinFrame();
  SkinFrameWindow& SkinFrame() { return frame_; }

 private:
  void OnInfoBoxCreated();
  void FollowSkinFrame();
  void DragInfoBox();
  void CloseInfoBox();
  Colour ColourAt(size_t index) const;

  const InfoBox& box_;
  SkinFrameWindow frame_;
  bool frameVisible_ = false;
};

}  // namespace corvala::forms
