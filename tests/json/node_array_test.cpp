#include <gtest/gtest.h>

#include <string>

#include "json_tool/json_node.h"

namespace corvala {
namespace {

// Texts of the lengths where the store changes how it keeps them: the
// one-byte and the five-byte length in front, the inline copies of up to 8,
// 16 and 32 bytes, and a text large enough for a block of its own.
const size_t kLengths[] = {0, 1, 7, 8, 16, 17, 32, 33, 127, 128, 129, 300, 70000};

std::string TextOf(size_t length, char fill) {
  std::string text(length, fill);
  for (size_t k = 0; k < length; k += 7) text[k] = static_cast<char>('a' + k % 26);
  return text;
}

TEST(NodeRecords, TextsOfEveryLengthReadBackAsWritten) {
  JsonNodeArray nodes;
  for (size_t length : kLengths) {
    int32_t i = nodes.AppendEmpty();
    nodes.SetName(i, TextOf(length, 'n'));
    nodes.SetValue(i, TextOf(length, 'v'));
    nodes.SetLevel(i, 3);
  }
  // Written one after the other, no text runs into the next.
  int32_t i = 0;
  for (size_t length : kLengths) {
    ++i;
    SCOPED_TRACE(length);
    EXPECT_EQ(nodes.Name(i), TextOf(length, 'n'));
    EXPECT_EQ(nodes.Value(i), TextOf(length, 'v'));
    EXPECT_EQ(nodes.Level(i), 3);
  }
}

TEST(NodeRecords, ReplacedTextsOfEveryLengthLeaveTheOthersAlone) {
  JsonNodeArray nodes;
  for (int k = 0; k < 3; ++k) {
    int32_t i = nodes.AppendEmpty();
    nodes.SetName(i, "name" + std::to_string(k));
    nodes.SetValue(i, "value" + std::to_string(k));
  }
  for (size_t from : kLengths) {
    for (size_t to : kLengths) {
      SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
      nodes.SetValue(2, TextOf(from, 'x'));
      nodes.SetValue(2, TextOf(to, 'y'));
      nodes.SetName(2, TextOf(from, 'p'));
      nodes.SetName(2, TextOf(to, 'q'));
      EXPECT_EQ(nodes.Value(2), TextOf(to, 'y'));
      EXPECT_EQ(nodes.Name(2), TextOf(to, 'q'));
      EXPECT_EQ(nodes.Value(1), "value0");
      EXPECT_EQ(nodes.Value(3), "value2");
      EXPECT_EQ(nodes.Name(3), "name2");
    }
  }
}

TEST(NodeRecords, ElementNamesAndTextNamesChangePlacesEitherWay) {
  JsonNodeArray nodes;
  int32_t i = nodes.AppendNode(2, kJsonNumber, kParentArray, 4);
  nodes.SetValue(i, "1.5");
  EXPECT_EQ(nodes.Name(i), "[4]");
  EXPECT_TRUE(nodes.NameEquals(i, "[4]"));
  nodes.SetName(i, "key");
  EXPECT_EQ(nodes.Name(i), "key");
  EXPECT_FALSE(nodes.NameEquals(i, "[4]"));
  nodes.SetName(i, "[12]");
  EXPECT_EQ(nodes.Name(i), "[12]");
  nodes.SetElementName(i, 0);
  EXPECT_EQ(nodes.Name(i), "[0]");
  nodes.SetName(i, "");
  EXPECT_EQ(nodes.Name(i), "");
  // A name that only looks like an element's is kept as written.
  nodes.SetName(i, "[01]");
  EXPECT_EQ(nodes.Name(i), "[01]");
  EXPECT_EQ(nodes.Value(i), "1.5");
  EXPECT_EQ(nodes.Type(i), kJsonNumber);
  EXPECT_EQ(nodes.ParentKind(i), kParentArray);
}

TEST(NodeRecords, ManyReplacementsCompactTheStoreAndKeepEveryText) {
  // Enough discarded texts that the store is rebuilt several times over.
  JsonNodeArray nodes;
  for (int k = 0; k < 100; ++k) {
    int32_t i = nodes.AppendEmpty();
    nodes.SetName(i, "n" + std::to_string(k));
    nodes.SetValue(i, "first");
  }
  for (int round = 0; round < 40; ++round)
    for (int32_t i = 1; i <= 100; ++i)
      nodes.SetValue(i, TextOf(200 + static_cast<size_t>((round + i) % 3), 'r'));
  for (int32_t i = 1; i <= 100; ++i) {
    EXPECT_EQ(nodes.Name(i), "n" + std::to_string(i - 1));
    EXPECT_EQ(nodes.Value(i), TextOf(200 + static_cast<size_t>((39 + i) % 3), 'r'));
  }
  EXPECT_LT(nodes.MemoryBytes(), size_t{4} << 20);
}

TEST(NodeRecords, CopiesAndExchangedRecordsCarryTheirTexts) {
  JsonNodeArray a;
  JsonNodeArray b;
  for (size_t length : kLengths) {
    a.SetValue(a.AppendEmpty(), TextOf(length, 'a'));
    b.SetName(b.AppendEmpty(), TextOf(length, 'b'));
  }
  JsonNodeArray copy(a);
  a.ExchangeRecord(2, b, 10);
  EXPECT_EQ(a.Name(2), TextOf(kLengths[9], 'b'));
  EXPECT_EQ(a.Value(2), "");
  EXPECT_EQ(b.Value(10), TextOf(kLengths[1], 'a'));
  for (int32_t i = 1; i <= copy.Count(); ++i)
    EXPECT_EQ(copy.Value(i), TextOf(kLengths[static_cast<size_t>(i - 1)], 'a'));
}

TEST(NodeRecords, CountTextsOfEverySizeStayTheirContainersOwn) {
  // Counts on either side of where the store stops naming a table of
  // count texts, and texts written over a count of the same length.
  const int32_t kCounts[] = {0, 9, 10, 999, 1000, 123456};
  JsonNodeArray nodes;
  for (int32_t count : kCounts) {
    nodes.SetCountText(nodes.AppendEmpty(), true, count);
    nodes.SetCountText(nodes.AppendEmpty(), false, count);
  }
  int32_t i = 0;
  for (int32_t count : kCounts) {
    SCOPED_TRACE(count);
    const std::string n = std::to_string(count);
    EXPECT_EQ(nodes.Value(++i), "{ " + n + " }");
    EXPECT_EQ(nodes.Value(++i), "[ " + n + " ]");
  }
  JsonNodeArray other;
  other.SetCountText(other.AppendEmpty(), false, 9);
  nodes.SetValue(1, "x1234");      // over "{ 0 }"
  nodes.SetValue(4, "[ 7 ]");      // over "[ 9 ]"
  nodes.SetCountText(2, false, 9);  // over "[ 0 ]"
  nodes.SetCountText(11, true, 5);  // over "{ 123456 }"
  JsonNodeArray copy(nodes);
  for (const JsonNodeArray* a : {&nodes, &copy}) {
    EXPECT_EQ(a->Value(1), "x1234");
    EXPECT_EQ(a->Value(2), "[ 9 ]");
    EXPECT_EQ(a->Value(3), "{ 9 }");
    EXPECT_EQ(a->Value(4), "[ 7 ]");
    EXPECT_EQ(a->Value(11), "{ 5 }");
    EXPECT_EQ(a->Value(12), "[ 123456 ]");
  }
  EXPECT_EQ(other.Value(1), "[ 9 ]");
  JsonNodeArray fresh;
  fresh.SetCountText(fresh.AppendEmpty(), true, 0);
  EXPECT_EQ(fresh.Value(1), "{ 0 }");
}

}  // namespace
}  // namespace corvala
