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

constexpr const char* kSample =
    "{\r\n\t\"code\":\t200,\r\n\t\"code\":\t300,\r\n\t\"msg\":\t\"成功\\t了\",\r\n\t\"ok\":\ttrue,"
    "\r\n\t\"data\":\t\r\n\t[\r\n\t\t{\r\n\t\t\t\"id\":\t101,\r\n\t\t\t\"name\":\t\"名\"\r\n\t\t},"
    "\r\n\t\t\r\n\t]\r\n}";

TEST(JsonTreeContent, NodesBecomeItemsByType) {
  for (bool strict : {true, false}) {
    JsonDocument doc;
    doc.ParseText(kSample, strict, true);
    EXPECT_EQ(Records(BuildJsonTreeContent(doc.Nodes())),
              "[Object]/1/4/2/3 | code:  200/2/1/1/0 | code:  300/2/1/1/0 | msg:  成功\t了/2/2/1/0 | "
              "data[Array] /2/5/0/0 | [0] Object/3/4/2/1 | id:  101/4/1/1/0 | name:  名/4/2/1/0")
        << strict;
  }
}

TEST(JsonTreeContent, ItemsLeadBackToTheirNodes) {
  JsonDocument doc;
  doc.ParseText(R"({"b":true,"n":1,"z":null,"a":[2]})", true);
  // Items: root, n, a, a[0]; the boolean and the null have none.
  EXPECT_EQ(JsonTreeItemNode(doc.Nodes(), 0), 1);
  EXPECT_EQ(JsonTreeItemNode(doc.Nodes(), 1), 3);
  EXPECT_EQ(doc.GetNodePath(JsonTreeItemNode(doc.Nodes(), 3)), "a[0]");
  EXPECT_EQ(JsonTreeItemNode(doc.Nodes(), 4), 0);
  EXPECT_EQ(JsonTreeItemNode(doc.Nodes(), -1), 0);
}

}  // namespace
}  // namespace corvala
