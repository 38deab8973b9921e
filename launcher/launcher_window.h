#pragma once
// The launcher's main window: a top bar that drags it, with its close and
// minimise buttons; on the left the web view with the navigation page; a
// bottom bar. The tool panel sits beside the view, owned by this window and
// moved with it, and a skinned frame follows it 9 pixels larger. Destroying
// this window ends the program.
//
// Control ids (table order): 1001 "图片框_顶部栏", 1002 "超级链接框2",
// 1003 "关闭", 1004 "最小化", 1005 "超级链接框1", 1006 "图片框_浏览器",
// 1007 "图片框_底部栏", 1008 "透明标签1".
#include "framework/forms/form.h"
#include "framework/forms/skin_frame_window.h"
#include "launcher/close_deadline.h"
#include "launcher/tool_panel_window.h"

namespace corvala {

class LauncherWindow : public forms::Form {
 public:
  static constexpr int kWidth = 880;
  static constexpr int kHeight = 590;
  // The panel's place relative to this window.
  static constexpr int kPanelLeft = 160;
  static constexpr int kPanelTop = 40;

  LauncherWindow();
  // From here the program ends within a few seconds; see CloseDeadline.
  void StartCloseDeadline() { closeDeadline_.Start(); }

 private:
  void OnLauncherWindowCreated();
  void RegisterLauncherChannel();
  void StartNavigationPage();
  void OnLauncherWindowMoved();
  LRESULT OnWindowPositionChanged(LPARAM lParam);
  void ShowPanelAgain();
  void DragLauncherWindow();
  void CloseLauncher();
  LRESULT OnCloseAsked();
  void MinimiseLauncher();
  void OnLauncherWindowClosed();

  forms::SkinFrameWindow frame_;
  CloseDeadline closeDeadline_;
  ToolPanelWindow panel_;
};

}  // namespace corvala
