// The tree's image index and the grid's control type, from one table of
// class names and styles.
#include <gtest/gtest.h>

#include "window_inspector/window_kinds.h"

namespace corvala {
namespace {

struct KindCase {
  const char* className;
  uint32_t style;
  int icon;          // kUnknownClassIcon: the window's own picture or 10
  const char* type;  // the grid's control type
};

constexpr uint32_t kChild = 0x40000000;  // WS_CHILD: other bits never change the kind

const KindCase kCases[] = {
    {"#32769", 0, 0, "1"},
    {"Shell_TrayWnd", 0, 1, "我的电脑"},
    {"Progman", 0, 1, "我的电脑"},
    {"AfxWnd42", 0, 2, "1"},
    {"AfxMDIFrame", 0, 2, "1"},  // "Afx" is tested before "MDI"
    {"MDIClient", 0, 3, "1"},
    {"MDIToolFrame", 0, 3, "工具条"},  // "MDI" before "Tool" for the icon only
    {"SysTabControl32", 0, 4, "1"},
    {"CCustomTabCtrl", 0, 4, "1"},
    {"Button", kChild | 0, 5, "按钮"},        // BS_PUSHBUTTON
    {"Button", kChild | 1, 5, "按钮"},        // BS_DEFPUSHBUTTON
    {"Button", kChild | 2, 15, "选择框"},     // BS_CHECKBOX
    {"Button", kChild | 3, 15, "选择框"},     // BS_AUTOCHECKBOX
    {"Button", kChild | 4, 11, "单选框"},     // BS_RADIOBUTTON
    {"Button", kChild | 5, 15, "选择框"},     // BS_3STATE
    {"Button", kChild | 6, 15, "选择框"},     // BS_AUTO3STATE
    {"Button", kChild | 7, 18, "分组框"},     // BS_GROUPBOX
    {"Button", kChild | 8, 5, "按钮"},        // BS_USERBUTTON
    {"Button", kChild | 9, 11, "单选框"},     // BS_AUTORADIOBUTTON
    {"Button", kChild | 0xB, 5, "按钮"},      // BS_OWNERDRAW
    {"Button", 0xFFFFFFFF, 5, "按钮"},        // type 15: none of the kinds
    {"Button", kChild | 0x2000 | 7, 18, "分组框"},  // BS_MULTILINE does not count
    {"button", kChild | 7, kUnknownClassIcon, "1"},  // exact, case-sensitive
    {"Edit", kChild, 6, "编辑框"},
    {"Static", kChild, 7, "标签"},
    {"SysListView32", kChild, 8, "超级列表框"},
    {"SysHeader32", kChild, 9, "1"},
    {"ScrollBar", kChild, 12, "滚动条"},
    {"msctls_progress32", kChild, 13, "进度条"},
    {"SysTreeView32", kChild, 14, "树形框"},
    {"msctls_statusbar32", kChild, 16, "状态条"},
    {"ComboBox", kChild, 17, "组合框"},
    {"ToolbarWindow32", kChild, 19, "工具条"},
    {"ListBox", kChild, 20, "选择列表框"},
    {"CPageControl", kChild, kUnknownClassIcon, "高级选择夹"},
    {"Notepad", 0, kUnknownClassIcon, "1"},
    {"", 0, kUnknownClassIcon, "1"},
};

TEST(WindowKinds, IconIndexAndControlTypeByClassAndStyle) {
  for (const KindCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.className << " style " << std::hex << c.style);
    EXPECT_EQ(KnownWindowIconIndex(c.className, c.style), c.icon);
    EXPECT_EQ(ControlTypeName(c.className, c.style), c.type);
  }
}

}  // namespace
}  // namespace corvala
