/*
 * Maps a class name and style to the tree's built-in picture index and to the grid's control type
 * text by testing fixed cases in order, first match winning. Button classes are split further by
 * ButtonKindOfStyle, so the picture and the text of one button always agree.
 */
#include "window_inspector/window_kinds.h"

namespace corvala {
namespace {

// BS_TYPEMASK and the button types of the system's headers.
constexpr uint32_t kButtonTypeMask = 0x0F;

bool Contains(const Text& text, const char* part) { return text.find(part) != Text::npos; }

// Push buttons, and any style type the mask leaves unnamed, get picture 5.
int ButtonIcon(uint32_t style) {
  switch (ButtonKindOfStyle(style)) {
    case ButtonKind::GroupBox: return 18;
    case ButtonKind::CheckBox: return 15;
    case ButtonKind::RadioButton: return 11;
    case ButtonKind::PushButton: break;
  }
  return 5;
}

}  // namespace

ButtonKind ButtonKindOfStyle(uint32_t style) {
  switch (style & kButtonTypeMask) {
    case 7: return ButtonKind::GroupBox;
    case 2:
    case 3:
    case 5:
    case 6: return ButtonKind::CheckBox;
    case 4:
    case 9: return ButtonKind::RadioButton;
    default: return ButtonKind::PushButton;
  }
}

int KnownWindowIconIndex(const Text& c, uint32_t style) {
  if (c == "#32769") return 0;
  if (c == "Shell_TrayWnd" || c == "Progman") return 1;
  // A prefix test: "AfxWnd42" gets 2, while a name that only contains Afx further in falls
  // through.
  if (c.rfind("Afx", 0) == 0) return 2;
  // Substring tests come before the exact names below, so any class containing MDI gets 3 whatever
  // else it matches.
  if (Contains(c, "MDI")) return 3;
  if (c == "SysTabControl32" || c == "CCustomTabCtrl") return 4;
  if (c == "Button") return ButtonIcon(style);
  if (c == "Edit") return 6;
  if (c == "Static") return 7;
  if (c == "SysListView32") return 8;
  if (c == "SysHeader32") return 9;
  if (c == "ScrollBar") return 12;
  if (c == "msctls_progress32") return 13;
  if (c == "SysTreeView32") return 14;
  if (c == "msctls_statusbar32") return 16;
  if (c == "ComboBox") return 17;
  // Case-sensitive: "ToolbarWindow32" gets 19, but "tooltips_class32" has no "Tool" and falls
  // through to the unknown result.
  if (Contains(c, "Tool")) return 19;
  if (c == "ListBox") return 20;
  return kUnknownClassIcon;
}

Text ControlTypeName(const Text& c, uint32_t style) {
  // The same two classes that share picture 1 share one text.
  if (c == "Shell_TrayWnd" || c == "Progman") return "我的电脑";
  if (c == "Button") {
    switch (ButtonKindOfStyle(style)) {
      case ButtonKind::GroupBox: return "分组框";
      case ButtonKind::CheckBox: return "选择框";
      case ButtonKind::RadioButton: return "单选框";
      case ButtonKind::PushButton: break;
    }
    return "按钮";
  }
  if (c == "Edit") return "编辑框";
  if (c == "Static") return "标签";
  if (c == "SysListView32") return "超级列表框";
  if (c == "ScrollBar") return "滚动条";
  if (c == "msctls_progress32") return "进度条";
  if (c == "SysTreeView32") return "树形框";
  if (c == "msctls_statusbar32") return "状态条";
  if (c == "ComboBox") return "组合框";
  if (Contains(c, "Tool")) return "工具条";
  if (c == "ListBox") return "选择列表框";
  if (c == "CPageControl") return "高级选择夹";
  return "1";
}

}  // namespace corvala
