#include "framework/tree_content/tree_content.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace corvala {

namespace {

void PutInt(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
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
  // One resize per record: writers append millions of them.
  const size_t at = content.size();
  content.resize(at + caption.size() + 1 + kFieldBytes);
  uint8_t* p = content.data() + at;
  if (!caption.empty()) std::memcpy(p, caption.data(), caption.size());
  p += caption.size();
  *p++ = 0;
  for (const uint32_t field : {static_cast<uint32_t>(image), static_cast<uint32_t>(selectedImage),
                               static_cast<uint32_t>(itemData), flags, static_cast<uint32_t>(level)}) {
    PutInt(p, field);
    p += 4;
  }
}

void AppendTreeContentRecord(Bytes& content, const TreeContentRecord& r) {
  AppendTreeContentRecord(content, r.caption, r.image, r.selectedImage, r.itemData, r.flags,
                          r.level);
}

std::vector<TreeContentItem> ReadTreeContent(std::span<const uint8_t> content) {
  const TreeContentIndex index(Bytes(content.begin(), content.end()));
  std::vector<TreeContentItem> items;
  items.reserve(static_cast<size_t>(index.Count()));
  for (int32_t i = 0; i < index.Count(); ++i) items.push_back({index.Record(i), index.Parent(i)});
  return items;
}

TreeContentIndex::TreeContentIndex(Bytes content) : content_(std::move(content)) {
  // One frame per open parent: the parent item (-1 for the tree's root)
  // and the level of its children, unknown until its first child is read.
  struct Frame {
    int32_t parent;
    bool hasLevel;
    int32_t level;
  };
  std::vector<Frame> frames{{-1, false, 0}};
  // No record is shorter than its fields and terminator; reserved room that
  // is never written costs nothing, where growing copies it all.
  entries_.reserve(content_.size() / (kFieldBytes + 1));
  const uint8_t* begin = content_.data();
  const uint8_t* p = begin;
  const uint8_t* end = p + content_.size();
  while (p < end) {
    const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(p, 0, static_cast<size_t>(end - p)));
    if (zero == nullptr || static_cast<size_t>(end - zero - 1) < kFieldBytes) break;
    const int32_t level = static_cast<int32_t>(GetInt(zero + 1 + 16));
    const size_t offset = static_cast<size_t>(p - begin);
    p = zero + 1 + kFieldBytes;

    bool ended = false;
    for (;;) {
      Frame& top = frames.back();
      if (!top.hasLevel || level == top.level) {
        top.hasLevel = true;
        top.level = level;
        entries_.push_back({offset, top.parent, 0});
        break;
      }
      if (level > top.level) {
        // Children of the item read last, whatever its own frame.
        frames.push_back({Count() - 1, false, 0});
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
  // In pre-order an item's descendants follow it without a gap, so each
  // subtree ends where the last of its children's subtrees ends.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    Entry& e = entries_[static_cast<size_t>(i)];
    e.end = std::max(e.end, i + 1);
    if (e.parent >= 0) {
      Entry& parent = entries_[static_cast<size_t>(e.parent)];
      parent.end = std::max(parent.end, e.end);
    }
  }
}

TreeContentRecord TreeContentIndex::Record(int32_t item) const {
  const size_t offset = entries_[static_cast<size_t>(item)].offset;
  const uint8_t* p = content_.data() + offset;
  // Found when the record was indexed.
  const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(p, 0, content_.size() - offset));
  TreeContentRecord r;
  r.caption.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(zero - p));
  const uint8_t* f = zero + 1;
  r.image = static_cast<int32_t>(GetInt(f));
  r.selectedImage = static_cast<int32_t>(GetInt(f + 4));
  r.itemData = static_cast<int32_t>(GetInt(f + 8));
  r.flags = GetInt(f + 12);
  r.level = static_cast<int32_t>(GetInt(f + 16));
  return r;
}

int32_t TreeContentIndex::FirstChild(int32_t item) const {
  if (item < 0) return Count() > 0 ? 0 : -1;
  return HasChildren(item) ? item + 1 : -1;
}

int32_t TreeContentIndex::NextSibling(int32_t item) const {
  const int32_t next = SubtreeEnd(item);
  if (next >= Count()) return -1;
  return Parent(next) == Parent(item) ? next : -1;
}

}  // namespace corvala
