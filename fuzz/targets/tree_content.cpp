// The tree content record reader on any bytes: the list reader and the
// index with its walks.
#include <vector>

#include "framework/tree_content/tree_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  auto items = corvala::ReadTreeContent(bytes);
  corvala::TreeContentIndex index(corvala::Bytes(data, data + size));
  for (int32_t i = 0; i < index.Count() && i < 256; ++i) {
    index.Record(i);
    index.Parent(i);
    index.HasChildren(i);
    index.FirstChild(i);
    index.NextSibling(i);
  }
  // What the writer makes of what was read must read back the same.
  corvala::Bytes again;
  for (const auto& item : items) corvala::AppendTreeContentRecord(again, item.record);
  auto reread = corvala::ReadTreeContent(again);
  if (reread.size() != items.size()) abort();
  return 0;
}
