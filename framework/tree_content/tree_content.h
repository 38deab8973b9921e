#pragma once
// The tree content record: a whole tree as one byte array, so that a tree
// view is filled in one step. Each record is the item's GBK caption, a zero
// byte, then five little-endian 32-bit fields: image, selected image, item
// data, flags and level. Records follow each other with nothing between;
// an empty array is an empty tree. Levels are compared only between
// neighbouring records, so any scale works.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "framework/codepage.h"

namespace corvala {

constexpr uint32_t kTreeItemBold = 1u << 0;
constexpr uint32_t kTreeItemExpanded = 1u << 1;
// Bits 28 to 31 of the flags: the item's state-image index (0 for none).
constexpr uint32_t TreeStateImageFlags(uint32_t index) { return (index & 15u) << 28; }
constexpr uint32_t TreeStateImageOf(uint32_t flags) { return flags >> 28; }

struct TreeContentRecord {
  Text caption;
  int32_t image = 0;
  int32_t selectedImage = 0;
  int32_t itemData = 0;
  uint32_t flags = 0;
  int32_t level = 0;

  bool operator==(const TreeContentRecord&) const = default;
};

// Appends one record. A caption holds no zero byte; one that does is cut
// there, as the reader would end it there.
void AppendTreeContentRecord(Bytes& content, std::string_view caption, int32_t image,
                             int32_t selectedImage, int32_t itemData, uint32_t flags,
                             int32_t level);
void AppendTreeContentRecord(Bytes& content, const TreeContentRecord& record);

// One item of the tree the records describe, in record order (which is the
// tree's pre-order). parent is the index of the parent item in the same
// list, -1 for a top-level item.
struct TreeContentItem {
  TreeContentRecord record;
  int32_t parent = -1;
};

// Reads records as a tree view takes them over: a record of the current
// level is the next sibling; a deeper one starts the children of the item
// read last; a shallower one returns to the enclosing parents, and one
// shallower than the first top-level record ends the reading, as does a
// record cut short.
std::vector<TreeContentItem> ReadTreeContent(std::span<const uint8_t> content);

// The same reading, kept as an index over the content bytes instead of
// decoded items, so that a tree of millions of records costs little more
// than its bytes and a record is decoded only when its item is shown. Items
// are numbered from 0 in record order (the tree's pre-order); an item's
// descendants are the items after it up to its subtree end.
class TreeContentIndex {
 public:
  TreeContentIndex() = default;
  explicit TreeContentIndex(Bytes content);

  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  TreeContentRecord Record(int32_t item) const;
  // -1 for a top-level item.
  int32_t Parent(int32_t item) const { return entries_[static_cast<size_t>(item)].parent; }
  // One past the item's last descendant.
  int32_t SubtreeEnd(int32_t item) const { return entries_[static_cast<size_t>(item)].end; }
  bool HasChildren(int32_t item) const { return SubtreeEnd(item) > item + 1; }
  // The first child of `item` (-1: the first top-level item) and the next
  // sibling of an item; -1 when there is none.
  int32_t FirstChild(int32_t item) const;
  int32_t NextSibling(int32_t item) const;

 private:
  struct Entry {
    size_t offset;   // of the caption in the content
    int32_t parent;
    int32_t end;
  };
  Bytes content_;
  std::vector<Entry> entries_;
};

}  // namespace corvala
