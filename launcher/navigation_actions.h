#pragma once
// What a click on an entry of the navigation page asks for, decided from the
// entry's text alone (pure, no windows).
#include <optional>

#include "framework/codepage.h"

namespace corvala {

struct NavigationActions {
  std::optional<Text> notice;       // shown in an info box
  std::optional<Text> outsidePage;  // opened in the default browser
  bool tool = false;                // the text names a tool: open or raise it
  std::optional<Text> laterNotice;  // the "敬请期待" entries' box, after the rest
};

NavigationActions NavigationActionsFor(const Text& entry);

}  // namespace corvala
