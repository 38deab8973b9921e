#include "window_inspector/window_tree_writer.h"

#include <cstdlib>
#include <string>
#include <unordered_set>

#include "framework/gbk_text.h"
#include "framework/tree_content/tree_content.h"

namespace corvala {

namespace {

// `seen` holds every window the walk has met, written or not. The system's
// sibling chain can lead back to a window already met when windows are
// re-ordered or re-parented during the walk, which would otherwise write
// records without end; a window met again ends the chain it came up in.
bool WriteOnce(Bytes& output, int32_t level, WindowId window, WindowSource& source,
               std::unordered_set<WindowId>& seen) {
  const Text className = source.ClassName(window);
  const Text caption =
      std::to_string(static_cast<long long>(window)) + "|" + className + "|" + source.Title(window);
  const int icon = source.IconIndex(className, window);
  // The record's item data is 32 bits wide; handles of the suite's windows
  // fit (the system keeps them within 32 bits on both targets).
  AppendTreeContentRecord(output, caption, icon, icon, static_cast<int32_t>(window), 0, level);
  for (WindowId child = source.FirstChild(window); child != 0; child = source.NextSibling(child)) {
    if (!seen.insert(child).second) break;
    if (source.BetweenChildren()) return false;
    if (source.IsVisible(child) && !WriteOnce(output, level + 1, child, source, seen)) return false;
  }
  return true;
}

}  // namespace

bool WriteWindowSubtree(Bytes& output, int32_t level, WindowId window, WindowSource& source) {
  if (window == 0) return true;
  std::unordered_set<WindowId> seen{window};
  return WriteOnce(output, level, window, source, seen);
}

WindowId WindowOfCaption(const Text& caption) {
  const Text before = caption.find('|') == Text::npos ? caption : TextBefore(caption, "|");
  return static_cast<WindowId>(std::strtoll(before.c_str(), nullptr, 10));
}

}  // namespace corvala
