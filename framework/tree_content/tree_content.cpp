#include "framework/tree_content/tree_content.h"

#include <algorithm>
#include <cstring>

namespace corvala {

namespace {

void PutInt(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 24));
}

uint32_t GetInt(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

constexpr size_t kFieldBytes = 20;

}  // namespace

void AppendTreeContentRecord(Bytes& content, std::string_view caption, int32_t image,
                             int32_t selectedImage, int32_t itemData, uint32_t flags,
                             int32_t level) {
  caption = caption.substr(0, std::min(caption.size(), caption.find('\0')));
  content.insert(content.end(), caption.begin(), caption.end());
  content.push_back(0);
  PutInt(content, static_cast<uint32_t>(image));
  PutInt(content, static_cast<uint32_t>(selectedImage));
  PutInt(content, static_cast<uint32_t>(itemData));
  PutInt(content, flags);
  PutInt(content, static_cast<uint32_t>(level));
}

void AppendTreeContentRecord(Bytes& content, const TreeContentRecord& r) {
  AppendTreeContentRecord(content, r.caption, r.image, r.selectedImage, r.itemData, r.flags,
                          r.level);
}

std::vector<TreeContentItem> ReadTreeContent(std::span<const uint8_t> content) {
  std::vector<TreeContentItem> items;
  // One frame per open parent: the parent item (-1 for the tree's root)
  // and the level of its children, unknown until its first child is read.
  struct Frame {
    int32_t parent;
    bool hasLevel;
    int32_t level;
  };
  std::vector<Frame> frames{{-1, false, 0}};
  const uint8_t* p = content.data();
  const uint8_t* end = p + content.size();
  while (p < end) {
    const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(p, 0, static_cast<size_t>(end - p)));
    if (zero == nullptr || static_cast<size_t>(end - zero - 1) < kFieldBytes) break;
    TreeContentRecord r;
    r.caption.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(zero - p));
    const uint8_t* f = zero + 1;
    r.image = static_cast<int32_t>(GetInt(f));
    r.selectedImage = static_cast<int32_t>(GetInt(f + 4));
    r.itemData = static_cast<int32_t>(GetInt(f + 8));
    r.flags = GetInt(f + 12);
    r.level = static_cast<int32_t>(GetInt(f + 16));
    p = f + kFieldBytes;

    bool ended = false;
    for (;;) {
      Frame& top = frames.back();
      if (!top.hasLevel || r.level == top.level) {
        top.hasLevel = true;
        top.level = r.level;
        items.push_back({std::move(r), top.parent});
        break;
      }
      if (r.level > top.level) {
        // Children of the item read last, whatever its own frame.
        frames.push_back({static_cast<int32_t>(items.size()) - 1, false, 0});
        continue;
      }
      if (frames.size() == 1) {
        ended = true;
        break;
      }
      frames.pop_back();
    }
    if (ended) break;
  }
  return items;
}

}  // namespace corvala
