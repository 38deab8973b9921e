#include "window_inspector/window_tree_writer.h"

#include <cstdlib>
#include <string>

#include "framework/text_split.h"
#include "framework/tree_content/tree_content.h"

namespace corvala {

bool WriteWindowSubtree(Bytes& output, int32_t level, WindowId window, WindowSource& source) {
  if (window == 0) return true;
  const Text className = source.ClassName(window);
  const Text caption =
      std::to_string(static_cast<long long>(window)) + "|" + className + "|" + source.Title(window);
  const int icon = source.IconIndex(className, window);
  // The record's item data is 32 bits wide; handles of the suite's windows
  // fit (the system keeps them within 32 bits on both targets).
  AppendTreeContentRecord(output, caption, icon, icon, static_cast<int32_t>(window), 0, level);
  for (WindowId child = source.FirstChild(window); child != 0; child = source.NextSibling(child)) {
    if (source.BetweenChildren()) return false;
    if (source.IsVisible(child) && !WriteWindowSubtree(output, level + 1, child, source)) {
      return false;
    }
  }
  return true;
}

WindowId WindowOfCaption(const Text& caption) {
  const Text before = caption.find('|') == Text::npos ? caption : TextBefore(caption, "|");
  return static_cast<WindowId>(std::strtoll(before.c_str(), nullptr, 10));
}

}  // namespace corvala
