// The inspector's window walk and caption search over windows another
// program controls: class names and titles of any bytes, and a sibling and
// child structure that may change under the walk (chains leading back to
// windows already written). The written records must read back, one per
// window at most, and every caption must give its window back.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "framework/tree_content/tree_content.h"
#include "window_inspector/tree_search.h"
#include "window_inspector/window_tree_writer.h"

using namespace corvala;

namespace {

struct FuzzWindow {
  Text className, title;
  bool visible = true;
  WindowId firstChild = 0, next = 0;
};

class FuzzWindows : public WindowSource {
 public:
  std::vector<FuzzWindow> windows;  // window id i + 1
  int budget = 0;                   // pauses before a stop is asked for, 0: never

  FuzzWindow* At(WindowId w) {
    return w >= 1 && static_cast<size_t>(w) <= windows.size() ? &windows[w - 1] : nullptr;
  }
  Text ClassName(WindowId w) override { return At(w) ? At(w)->className : Text(); }
  Text Title(WindowId w) override { return At(w) ? At(w)->title : Text(); }
  WindowId FirstChild(WindowId w) override { return At(w) ? At(w)->firstChild : 0; }
  WindowId NextSibling(WindowId w) override { return At(w) ? At(w)->next : 0; }
  bool IsVisible(WindowId w) override { return At(w) && At(w)->visible; }
  int IconIndex(const Text&, WindowId w) override { return static_cast<int>(w % 30); }
  bool BetweenChildren() override { return budget > 0 && --budget == 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  FuzzWindows source;
  const size_t count = in.ConsumeIntegralInRange<size_t>(1, 64);
  source.windows.resize(count);
  for (auto& w : source.windows) {
    w.className = in.ConsumeRandomLengthString(40);
    w.title = in.ConsumeRandomLengthString(80);
    w.visible = in.ConsumeBool();
    // Any link, to any window or none: cycles included.
    w.firstChild = in.ConsumeIntegralInRange<WindowId>(0, static_cast<WindowId>(count));
    w.next = in.ConsumeIntegralInRange<WindowId>(0, static_cast<WindowId>(count));
  }
  source.budget = in.ConsumeIntegralInRange<int>(0, 200);
  const Text search = in.ConsumeRandomLengthString(20);

  Bytes out;
  WriteWindowSubtree(out, 0, 1, source);
  const auto items = ReadTreeContent(out);
  if (items.size() > count) abort();
  std::set<WindowId> written;
  std::vector<Text> captions;
  for (const auto& item : items) {
    const WindowId w = WindowOfCaption(item.record.caption);
    if (w != item.record.itemData || !written.insert(w).second) abort();
    captions.push_back(item.record.caption);
  }

  TreeSearch tree;
  for (int i = 0; i < 4; ++i) {
    const TreeSearchResult r = tree.FindNext(captions, search);
    if (r.found >= static_cast<int>(captions.size())) abort();
    if (r.found >= 0 && captions[r.found].find(search) == Text::npos) abort();
  }
  return 0;
}
