/*
 * Tests that BuildJsonTreeContent turns a parsed document's nodes into tree-content records. The
 * records are read back with ReadTreeContent and compared as caption/level/image/data/flags lines.
 * JsonTreeItemNode maps a 0-based item index back to a node index, or to 0 past the end. Checks
 * cover strict and tolerant parsing, every value type, and items that empty values leave out.
 */
#include "json_tool/json_tree_content.h"

#include <gtest/gtest.h>

#include "framework/tree_content/tree_content.h"
#include "json_tool/json_document.h"

namespace corvala {
namespace {

// caption/level/image/data/flags of each record.
std::string Records(const Bytes& content) {
  std::string s;
  for (const TreeContentItem& item : ReadTreeContent(content)) {
    const TreeContentRecord& r = item.record;
    if (!s.empty()) s += " | ";
    s += r.caption + '/' + std::to_string(r.level) + '/' + std::to_string(r.image) + '/' +
         std::to_string(r.itemData) + '/' + std::to_string(r.flags);
  }
  return s;
}

// Beautified text with a repeated "code" member, a \t escape inside a string, and an empty element
// after the last comma in data.
constexpr const char* kSample =
    "{\r\n\t\"code\":\t200,\r\n\t\"code\":\t300,\r\n\t\"msg\":\t\"成功\\t了\",\r\n\t\"ok\":\ttrue,"
    "\r\n\t\"data\":\t\r\n\t[\r\n\t\t{\r\n\t\t\t\"id\":\t101,\r\n\t\t\t\"name\":\t\"名\"\r\n\t\t},"
    "\r\n\t\t\r\n\t]\r\n}";

// Both parsing modes must give the same records. The repeated member keeps both items, and the
// empty array element gets no item.
TEST(JsonTreeContent, NodesBecomeItemsByType) {
  for (bool strict : {true, false}) {
    JsonDocument doc;
    doc.ParseText(kSample, strict, true);
    EXPECT_EQ(Records(BuildJsonTreeContent(doc.Nodes())),
              "[Object]/1/4/2/3 | code:  200/2/1/1/0 | code:  300/2/1/1/0 | msg:  成功\t了/2/2/1/0 | "
              "ok:  true/2/3/1/0 | data[Array] /2/5/0/0 | [0] Object/3/4/2/1 | id:  101/4/1/1/0 | name:  名/4/2/1/0")
        << strict;
  }
}

// Here item k maps to node k + 1, because every node has its own item.
TEST(JsonTreeContent, ItemsLeadBackToTheirNodes) {
  JsonDocument doc;
  doc.ParseText(R"({"b":true,"n":1,"z":null,"a":[2]})", true);
  // Items: root, b, n, z, a, a[0]; every node has its own.
  EXPECT_EQ(JsonTreeItemNode(doc.Nodes(), 0), 1);
  EXPECT_EQ(JsonTreeItemNode(doc.Nodes(), 1), 2);
  EXPECT_EQ(doc.GetNodePath(JsonTreeItemNode(doc.Nodes(), 5)), "a[0]");
  // There are six items (0 to 5), so index 6 is past the end and yields 0, as does a negative
  // index.
  EXPECT_EQ(JsonTreeItemNode(doc.Nodes(), 6), 0);
  EXPECT_EQ(JsonTreeItemNode(doc.Nodes(), -1), 0);
}

// The paths of the items' nodes, in item order, as the window reaches them.
std::string ItemPaths(const JsonDocument& doc) {
  std::string s;
  // The loop relies on 0 marking the first index past the last item.
  for (int32_t item = 0;; ++item) {
    const int32_t node = JsonTreeItemNode(doc.Nodes(), item);
    if (node == 0) break;
    if (item) s += ' ';
    s += '<' + doc.GetNodePath(node) + '>';
  }
  return s;
}

struct EveryTypeCase {
  bool strict;
  const char* text;
  const char* records;
  const char* paths;
};

// Each case checks the records, checks that every item's selected image equals its image, and
// checks the node paths in item order.
TEST(JsonTreeContent, EveryValueTypeHasItsItemAndImage) {
  const EveryTypeCase cases[] = {
      {true,
       R"({"s":"x\ty","n":-1.5,"t":true,"f":false,"z":null,"e":"","o":{"k":[false,null]},"a":[]})",
       "[Object]/1/4/2/3 | s:  x\ty/2/2/1/0 | n:  -1.5/2/1/1/0 | t:  true/2/3/1/0 | "
       "f:  false/2/3/1/0 | z:  null/2/6/1/0 | e:  /2/2/1/0 | o Object/2/4/2/1 | "
       "k[Array] /3/5/0/0 | [0]:  false/4/3/1/0 | [1]:  null/4/6/1/0 | a[Array] /2/5/0/0",
       "<> <s> <n> <t> <f> <z> <e> <o> <o.k> <o.k[0]> <o.k[1]> <a>"},
      // Tolerant mode adds unquoted texts (image 0) and lower-cased
      // literals; the empty values it makes of stray commas have no item.
      {false, R"({"u":abc,"T":TRUE,"x":,"l":[1,,Null,],"s":"v"})",
       "[Object]/1/4/2/3 | u:  abc/2/0/1/0 | T:  true/2/3/1/0 | l[Array] /2/5/0/0 | "
       "[0]:  1/3/1/1/0 | [2]:  null/3/6/1/0 | s:  v/2/2/1/0",
       "<> <u> <T> <l> <l[0]> <l[2]> <s>"},
  };
  for (const EveryTypeCase& c : cases) {
    SCOPED_TRACE(c.text);
    JsonDocument doc;
    doc.ParseText(c.text, c.strict, true);
    const Bytes content = BuildJsonTreeContent(doc.Nodes());
    EXPECT_EQ(Records(content), c.records);
    for (const TreeContentItem& item : ReadTreeContent(content))
      EXPECT_EQ(item.record.selectedImage, item.record.image) << item.record.caption;
    EXPECT_EQ(ItemPaths(doc), c.paths);
  }
}

}  // namespace
}  // namespace corvala
