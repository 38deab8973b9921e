/*
 * Tests JsonDocument's read-only queries against a nine-node sample that the fixture parses fresh
 * for each test. Nodes are numbered from 1 for the root, and 0 stands for "not found". Path lookup
 * and path building are checked against each other. The tests also cover member and descendant
 * counts, value reading with and without decoding, and parent, child and sibling indexing. Further
 * cases check how an index and a path in one target are resolved, and how the node array is copied
 * or swapped out. Other shapes, naming mode, GBK names and random documents are checked after the
 * fixture tests.
 */
#include <gtest/gtest.h>

#include "json_tool/json_document.h"
#include "tests/json/json_test_support.h"

namespace corvala {
namespace {

// Nodes: 1 root, 2 data, 3 [0], 4 name "a", 5 id 1, 6 [1], 7 name "b",
// 8 id 2, 9 ok.
constexpr const char* kSample =
    R"({"data":[{"name":"a","id":1},{"name":"b","id":2}],"ok":true})";

class Queries : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(doc.ParseText(kSample, true), 0); }
  JsonDocument doc;
};

TEST_F(Queries, FindByPath) {
  struct Case {
    const char* path;
    int32_t start;
    int32_t node;
  };
  // The start index is inclusive: "data[0]" from 3 finds 3 itself. "data[0].name" from 5 misses
  // node 4, which comes before the start. "data[1].name" from 5 still finds 7. An empty path from
  // 0 gives the root, and matching is case-sensitive, so "Data" finds nothing.
  const Case cases[] = {
      {"data[1].id", 0, 8}, {"data[0].name", 0, 4}, {"data", 0, 2},      {"ok", 0, 9},
      {"", 0, 1},           {"data[2]", 0, 0},      {"name", 0, 0},      {"data.[1].id", 0, 0},
      {"Data", 0, 0},       {"data[0].name", 5, 0}, {"data[1].name", 5, 7}, {"data[1]", 0, 6},
      {"data[0]", 3, 3},    {"ok", 10, 0},          {"ok.", 0, 0},       {"data[0].id.x", 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(doc.FindByPath(c.path, c.start), c.node) << c.path;
}

TEST_F(Queries, GetNodePath) {
  // The root's path and the paths of out-of-range indexes (10 and 0) are all empty.
  const std::pair<int32_t, const char*> cases[] = {
      {1, ""},        {2, "data"}, {3, "data[0]"}, {4, "data[0].name"}, {6, "data[1]"},
      {8, "data[1].id"}, {9, "ok"}, {10, ""},      {0, ""},
  };
  for (auto [index, path] : cases) EXPECT_EQ(doc.GetNodePath(index), path) << index;
}

TEST_F(Queries, CountsOfMembersAndDescendants) {
  // With no argument the count is the root's members, data and ok.
  EXPECT_EQ(doc.GetChildCount(), 2);
  EXPECT_EQ(doc.GetChildCount(2), 2);
  EXPECT_EQ(doc.GetChildCount(4), 0);
  EXPECT_EQ(doc.GetChildCount("nothing"), 1);  // the document's one top-level node
  EXPECT_EQ(JsonDocument().GetChildCount(), 0);

  // All nine nodes but the root. Data holds nodes 3 to 8, six in all, and element 3 holds 4 and 5.
  EXPECT_EQ(doc.GetDescendantCount(), 8);
  EXPECT_EQ(doc.GetDescendantCount(2), 6);
  EXPECT_EQ(doc.GetDescendantCount(3), 2);
  EXPECT_EQ(doc.GetDescendantCount(9), 0);
  EXPECT_EQ(doc.GetDescendantCount("nothing"), 0);
  EXPECT_EQ(doc.GetDescendantCount(NodeTarget("nothing", 12)), 8);
}

TEST_F(Queries, GetValueDecodesOnRequest) {
  int32_t type = -1;
  // Decoding a container gives its member count alone; undecoded, the same count is wrapped as "{
  // 2 }" or "[ 2 ]".
  EXPECT_EQ(doc.GetValue({}, &type, true), "2");
  EXPECT_EQ(type, kJsonObject);
  EXPECT_EQ(doc.GetValue("data", &type, true), "2");
  EXPECT_EQ(doc.GetValue("ok", &type, true), "true");
  EXPECT_EQ(type, kJsonBoolean);
  EXPECT_EQ(doc.GetValue("data[0].id", &type, true), "1");
  EXPECT_EQ(type, kJsonNumber);
  EXPECT_EQ(doc.GetValue({}), "{ 2 }");
  EXPECT_EQ(doc.GetValue("data"), "[ 2 ]");

  // A lookup that fails leaves the type untouched and writes 0 as the node index.
  type = 77;
  int32_t out = -1;
  EXPECT_EQ(doc.GetValue("nothing", &type, true, &out), "");
  EXPECT_EQ(type, 77);
  EXPECT_EQ(out, 0);

  JsonDocument s;
  // The text stops inside the third element, yet the first three elements can still be read.
  s.ParseText(R"(["x\ny", "T\u4e2d", {"a":)", false);
  EXPECT_EQ(s.GetValue("[0]", nullptr, true), "x\ny");
  // Undecoded, the escape stays as written, backslash and n.
  EXPECT_EQ(s.GetValue("[0]"), R"(x\ny)");
  EXPECT_EQ(s.GetValue("[1]", nullptr, true), "T中");
  // An object that opened as an element reads "{ 0 }" while open; one that
  // opened as a member value reads "" and decodes to an empty text.
  EXPECT_EQ(s.GetValue("[2]", nullptr, true), "0");
  s.ParseText(R"({"a":{"b":)", false);
  EXPECT_EQ(s.GetValue("a", nullptr, true), "");
}

TEST_F(Queries, ParentChildAndSiblingIndexes) {
  // The second argument counts generations up: from 4 that is 3, then 2, then the root 1. Going
  // past the root, or giving a negative count, yields 0, and 0 generations returns the node
  // itself.
  EXPECT_EQ(doc.GetParentIndex(4), 3);
  EXPECT_EQ(doc.GetParentIndex(4, 2), 2);
  EXPECT_EQ(doc.GetParentIndex(4, 3), 1);
  EXPECT_EQ(doc.GetParentIndex(4, 4), 0);
  EXPECT_EQ(doc.GetParentIndex(4, -1), 0);
  EXPECT_EQ(doc.GetParentIndex(1), 0);
  EXPECT_EQ(doc.GetParentIndex(4, 0), 4);

  // Child positions count from 0. A position past the last child (data has two) yields 0.
  EXPECT_EQ(doc.GetChildIndex(2, 0), 3);
  EXPECT_EQ(doc.GetChildIndex(2, 1), 6);
  EXPECT_EQ(doc.GetChildIndex(2, 2), 0);
  EXPECT_EQ(doc.GetChildIndex({}, 1), 9);
  EXPECT_EQ(doc.GetChildIndex(NodeTarget("data", -1), 0), 0);

  // Positions are 0-based among the parent's children. The root, a path that is not found and an
  // empty document (-1) are the edge cases.
  EXPECT_EQ(doc.GetSiblingPosition(6), 1);
  EXPECT_EQ(doc.GetSiblingPosition(9), 1);
  EXPECT_EQ(doc.GetSiblingPosition(8), 1);
  EXPECT_EQ(doc.GetSiblingPosition(1), 0);
  EXPECT_EQ(doc.GetSiblingPosition("nothing"), 0);
  EXPECT_EQ(JsonDocument().GetSiblingPosition(), -1);
}

TEST_F(Queries, AnIndexInRangeWinsOverThePath) {
  // Index 5 is in range, so it wins over "ok". Index 0 and index 12 (past the nine nodes) fall
  // back to the path.
  int32_t out = 0;
  EXPECT_EQ(doc.GetNode(NodeTarget("ok", 5), &out).name, "id");
  EXPECT_EQ(out, 5);
  EXPECT_EQ(doc.GetNode(NodeTarget("ok", 0), &out).name, "ok");
  EXPECT_EQ(doc.GetNode(NodeTarget("ok", 12), &out).name, "ok");
  EXPECT_EQ(doc.GetNode("nothing", &out), JsonNode{});
  EXPECT_EQ(out, 0);
}

TEST_F(Queries, NodeArraysAreCopiedOrExchangedWhole) {
  JsonNodeArray copy;
  copy.Append(JsonNode{"stale", "x", 1, 0, 0});
  // Copying replaces the stale node instead of appending to it, and returns the document's node
  // count.
  EXPECT_EQ(doc.GetAllNodes(copy), 9);
  EXPECT_EQ(test::Dump(copy), test::Dump(doc));

  JsonNodeArray taken;
  // The exchange returns the count the document held before the swap. The first call empties the
  // document, and the second, with the same array, gives back all 9 nodes and returns 0.
  EXPECT_EQ(doc.取全部节点_交换变量(taken), 9);
  EXPECT_EQ(doc.GetNodeCount(), 0);
  EXPECT_EQ(test::Dump(taken), test::Dump(copy));
  EXPECT_EQ(doc.取全部节点_交换变量(taken), 0);
  EXPECT_EQ(doc.GetNodeCount(), 9);
}

TEST(QueriesOnOtherShapes, RootArraysAndNamingMode) {
  JsonDocument doc;
  // Nodes here are 1 root, 2 [0], 3 id, 4 [1], 5 id, 6 [2] and 7 id, so "[2].id" is node 7.
  doc.ParseText(R"([{"id":0},{"id":1},{"id":2}])", true);
  int32_t id = doc.FindByPath("[2].id");
  EXPECT_EQ(id, 7);
  EXPECT_EQ(doc.GetNodePath(7), "[2].id");

  // Naming mode: top-level members have no parent and an empty path; an
  // empty path with a start finds the next top-level member.
  doc.ParseText(R"("a":1,"b":{"c":2},"d":3)", true, true);
  // In naming mode the nodes are 1 a, 2 b, 3 c and 4 d. An empty path from 3 skips c, which is not
  // top-level, and finds d.
  EXPECT_EQ(doc.GetNodePath(2), "");
  EXPECT_EQ(doc.GetNodePath(3), "c");
  EXPECT_EQ(doc.FindByPath("c"), 3);
  EXPECT_EQ(doc.FindByPath("", 2), 2);
  EXPECT_EQ(doc.FindByPath("", 3), 4);
  EXPECT_EQ(doc.GetChildCount("nothing"), 3);
}

TEST(QueriesOnOtherShapes, GbkNamesAreNeverSplitAtATrailByte) {
  // 0x81 0x5B holds the byte of "[" as its trail byte.
  JsonDocument doc;
  ASSERT_EQ(doc.ParseText("{\"\x81\x5B\":{\"x\":[1]}}", true), 0);
  // The path parser must step over the two-byte character as a whole, or it would read its trail
  // byte as an index bracket.
  EXPECT_EQ(doc.FindByPath("\x81\x5B.x[0]"), 4);
  EXPECT_EQ(doc.GetNodePath(4), "\x81\x5B.x[0]");
}

TEST(QueriesProperties, EveryNodeIsFoundByItsPath) {
  // A fixed seed makes the 60 random documents the same on every run.
  std::mt19937 rng(11);
  for (int k = 0; k < 60; ++k) {
    std::string text = test::RandomJson(rng);
    JsonDocument doc;
    ASSERT_EQ(doc.ParseText(text, true), 0) << text;
    for (int32_t i = 2; i <= doc.GetNodeCount(); ++i)
      ASSERT_EQ(doc.FindByPath(doc.GetNodePath(i)), i) << text << " node " << i;
  }
}

}  // namespace
}  // namespace corvala
