/*
 * Checks that records written with AppendTreeContentRecord come back from ReadTreeContent with the
 * same fields, and with parents worked out from their levels. Shape flattens the items into
 * caption@parent strings so a whole tree compares as one string. The cases cover nesting, returns
 * to a shallower level, a level below the first record's, the exact byte layout, empty captions
 * and truncated input.
 */
#include "framework/tree_content/tree_content.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvala {
namespace {

// caption@parent for each item, joined by " ".
std::string Shape(const std::vector<TreeContentItem>& items) {
  std::string s;
  for (const TreeContentItem& item : items) {
    if (!s.empty()) s += ' ';
    // A parent of -1 marks a top-level item; any other parent is an index into items.
    s += item.record.caption + '@' + std::to_string(item.parent);
  }
  return s;
}

struct ShapeCase {
  std::vector<int32_t> levels;
  const char* shape;
};

TEST(TreeContent, LevelsBecomeParentsAndChildren) {
  // Example {1,2,3,2,1}: b and d hang under a (index 0), c under b (index 1), and e returns to the
  // top.
  const ShapeCase cases[] = {
      {{1, 2, 2}, "a@-1 b@0 c@0"},
      {{1, 3, 3}, "a@-1 b@0 c@0"},
      {{1, 2, 1}, "a@-1 b@0 c@-1"},
      {{2, 1, 2}, "a@-1"},  // a level below the first record's ends the reading
      {{1, 2, 3, 2, 1}, "a@-1 b@0 c@1 d@0 e@-1"},
      {{5, 10, 20, 10, 5}, "a@-1 b@0 c@1 d@0 e@-1"},
      // A deeper record after a return starts the children of the item read last.
      {{1, 3, 2}, "a@-1 b@0 c@1"},
      {{}, ""},
  };
  for (const ShapeCase& c : cases) {
    Bytes content;
    // Captions run a, b, c in record order, so the expected strings name records by position.
    char caption = 'a';
    for (int32_t level : c.levels)
      AppendTreeContentRecord(content, std::string(1, caption++), 0, 0, 0, 0, level);
    EXPECT_EQ(Shape(ReadTreeContent(content)), c.shape);
  }
}

TEST(TreeContent, RecordsKeepTheirFieldsByteForByte) {
  Bytes content;
  AppendTreeContentRecord(content, "中", 2, -3, 0x12345678, kTreeItemBold | TreeStateImageFlags(5), 1);
  // The expected bytes fix the exact written layout, so any change to field order, width or
  // caption encoding fails here.
  const Bytes expected = {0xD6, 0xD0, 0x00, 2, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34,
                          0x12, 0x01, 0, 0, 0x50, 1, 0, 0, 0};
  EXPECT_EQ(content, expected);
  std::vector<TreeContentItem> items = ReadTreeContent(content);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].record, (TreeContentRecord{"中", 2, -3, 0x12345678, 0x50000001u, 1}));
  // The state image packed by TreeStateImageFlags comes back out through TreeStateImageOf.
  EXPECT_EQ(TreeStateImageOf(items[0].record.flags), 5u);
}

TEST(TreeContent, EmptyCaptionsAndShortEnds) {
  Bytes content;
  AppendTreeContentRecord(content, "", 0, 0, 0, 0, 1);
  AppendTreeContentRecord(content, std::string("x\0y", 3), 0, 0, 0, 0, 1);
  // The embedded NUL cuts the caption, so "x\0y" reads back as "x".
  EXPECT_EQ(Shape(ReadTreeContent(content)), "@-1 x@-1");
  // A record cut short ends the reading.
  content.pop_back();
  // With the last byte gone the second record is incomplete, so only the first is returned.
  EXPECT_EQ(Shape(ReadTreeContent(content)), "@-1");
  EXPECT_TRUE(ReadTreeContent(Bytes{'a', 'b'}).empty());
}

}  // namespace
}  // namespace corvala
