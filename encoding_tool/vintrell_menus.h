#pragma once
// The five pop-up menus of Vintrell as data: each item's fixed command id,
// its text and the conversion it runs on the input box's text. Ids are
// 40000 + 100 x the menu's number (1 to 5, left to right on the toolbar) +
// the item's number in its menu (1 first, separators not counted); tests and
// other programs send them as WM_COMMAND.
#include <functional>
#include <vector>

#include "encoding_tool/encoding_settings.h"

namespace corvala {

using MenuConversion = std::function<Text(const Text& input, const EncodingSettings& settings)>;

struct VintrellMenuItem {
  int command = 0;  // 0: a separator
  Text text{};
  MenuConversion convert{};
};

struct VintrellMenu {
  Text name;     // the row's name, "菜单_加密解密"
  Text caption;  // the toolbar button that pops it up
  std::vector<VintrellMenuItem> items;
};

constexpr int kVintrellMenuCommandBase = 40000;
constexpr int VintrellMenuCommand(int menu, int item) { return kVintrellMenuCommandBase + 100 * menu + item; }

// The menus in toolbar order.
const std::vector<VintrellMenu>& VintrellMenus();
// The item of that command id; null when no item has it.
const VintrellMenuItem* FindVintrellMenuItem(int command);

}  // namespace corvala
