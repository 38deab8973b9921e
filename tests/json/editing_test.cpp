/*
 * Tests the editing operations of JsonDocument. Each parameterized case parses kBase strictly,
 * applies one edit, and checks three things: the number the edit returns, the compact text
 * afterwards, and that CheckInvariants still finds the nodes in the parser's form. The separate
 * tests cover inserting into an empty document, replacing a part (even with the document itself),
 * extracting, copying and swapping subtrees, and SetValue on strings. A seeded property test
 * applies random edits and requires each result to reparse to an identical node dump. Node indices
 * are 1-based in document order, as the comment on kBase numbers them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "json_tool/json_document.h"
#include "tests/json/json_test_support.h"

namespace corvala {
namespace {

using test::CheckInvariants;
using test::Dump;

// Nodes: 1 root, 2 a, 3 [0] 10, 4 [1] 20, 5 [2] 30, 6 b, 7 x 1.
constexpr const char* kBase = R"({"a":[10,20,30],"b":{"x":1}})";

// Writes the text of the whole document, as the empty first argument does at every call here. The
// cases compare their expected text against this output.
std::string Compact(const JsonDocument& doc) {
  Text text;
  doc.ToJsonText({}, text);
  return text;
}

// One edit and what it must yield. The meaning of result depends on the operation. DeleteNode,
// SetName and SetValue yield 1 or 0. InsertMember and SetName's out argument yield the index of
// the affected node. For example, "insert at a 5" pads a's three elements with nulls at positions
// 3 and 4 and puts the new node at position 5. That gives indices a=2, 10=3, 20=4, 30=5, null=6,
// null=7 and the new node 8.
struct EditCase {
  const char* what;
  // Returns whatever the operation reports, converted to int32_t, so bool and index results
  // compare alike.
  std::function<int32_t(JsonDocument&)> edit;
  int32_t result;
  const char* after;  // compact text of the root afterwards
};

class EditCases : public ::testing::TestWithParam<EditCase> {};

// A failed case leaves kBase unchanged when result is 0, so those cases expect kBase as the text
// afterwards.
TEST_P(EditCases, GiveThisDocument) {
  const EditCase& c = GetParam();
  JsonDocument doc;
  // The second argument requests strict parsing. A return of 0 is required before editing.
  ASSERT_EQ(doc.ParseText(kBase, true), 0);
  EXPECT_EQ(c.edit(doc), c.result) << c.what;
  EXPECT_EQ(Compact(doc), c.after) << c.what;
  // An empty string means levels, parent kinds, count texts and array element names all still
  // match what parsing would build.
  EXPECT_EQ(CheckInvariants(doc), "") << c.what;
}

// The parse result is ignored. A text that is a lone name:value member, such as "k":5, is parsed
// with naming set to true.
JsonDocument Parsed(const char* text, bool naming = false) {
  JsonDocument d;
  d.ParseText(text, true, naming);
  return d;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Editing, EditCases, ::testing::Values(
  EditCase{"delete a[0]", [](JsonDocument& d) { return int32_t{d.DeleteNode("a[0]")}; }, 1,
           R"({"a":[20,30],"b":{"x":1}})"},
  EditCase{"delete a[1]", [](JsonDocument& d) { return int32_t{d.DeleteNode("a[1]")}; }, 1,
           R"({"a":[10,30],"b":{"x":1}})"},
  EditCase{"delete a", [](JsonDocument& d) { return int32_t{d.DeleteNode("a")}; }, 1,
           R"({"b":{"x":1}})"},
  EditCase{"delete the root", [](JsonDocument& d) { return int32_t{d.DeleteNode({})}; }, 1, kBase},
  EditCase{"delete nothing", [](JsonDocument& d) { return int32_t{d.DeleteNode("zz")}; }, 0, kBase},
  EditCase{"insert at a 1", [](JsonDocument& d) { return d.InsertMember("a", 1); }, 4,
           R"({"a":[10,null,20,30],"b":{"x":1}})"},
  EditCase{"insert at a 5", [](JsonDocument& d) { return d.InsertMember("a", 5); }, 8,
           R"({"a":[10,20,30,null,null,null],"b":{"x":1}})"},
  EditCase{"insert at a by name [0]", [](JsonDocument& d) { return d.InsertMember("a", {}, "[0]"); }, 3,
           R"({"a":[null,10,20,30],"b":{"x":1}})"},
  EditCase{"append y to b", [](JsonDocument& d) { return d.InsertMember("b", {}, "y"); }, 8,
           R"({"a":[10,20,30],"b":{"x":1,"y":null}})"},
  EditCase{"insert y into b at 0", [](JsonDocument& d) { return d.InsertMember("b", 0, "y"); }, 7,
           R"({"a":[10,20,30],"b":{"y":null,"x":1}})"},
  EditCase{"insert into a number", [](JsonDocument& d) { return d.InsertMember(3); }, 0, kBase},
  EditCase{"insert at -1", [](JsonDocument& d) { return d.InsertMember("a", -1); }, 0, kBase},
  EditCase{"move a[2] to 0", [](JsonDocument& d) { int32_t out = 0; d.SetName("a[2]", "0", 1, &out); return out; }, 3,
           R"({"a":[30,10,20],"b":{"x":1}})"},
  EditCase{"move a[0] to [2]", [](JsonDocument& d) { int32_t out = 0; d.SetName("a[0]", "[2]", 1, &out); return out; }, 5,
           R"({"a":[20,30,10],"b":{"x":1}})"},
  EditCase{"move a[0] to 1", [](JsonDocument& d) { return int32_t{d.SetName("a[0]", "1")}; }, 1,
           R"({"a":[20,10,30],"b":{"x":1}})"},
  EditCase{"move a[0] to 4", [](JsonDocument& d) { int32_t out = 0; d.SetName("a[0]", "4", 1, &out); return out; }, 7,
           R"({"a":[20,30,null,null,10],"b":{"x":1}})"},
  EditCase{"move a[1] to 1", [](JsonDocument& d) { return int32_t{d.SetName("a[1]", "1")}; }, 1, kBase},
  EditCase{"move a[0] to x", [](JsonDocument& d) { return int32_t{d.SetName("a[0]", "x")}; }, 0, kBase},
  EditCase{"rename b.x with \\/", [](JsonDocument& d) { return int32_t{d.SetName("b.x", "y/z", 4)}; }, 1,
           R"({"a":[10,20,30],"b":{"y\/z":1}})"},
  EditCase{"rename b escaped", [](JsonDocument& d) { return int32_t{d.SetName("b", "n\"q")}; }, 1,
           R"({"a":[10,20,30],"n\"q":{"x":1}})"},
  EditCase{"rename b as given", [](JsonDocument& d) { return int32_t{d.SetName("b", "n\\q", 0)}; }, 1,
           R"({"a":[10,20,30],"n\q":{"x":1}})"},
  EditCase{"set b to 12", [](JsonDocument& d) { return int32_t{d.SetValue("b", "12")}; }, 1,
           R"({"a":[10,20,30],"b":12})"},
  EditCase{"set a[0] to True", [](JsonDocument& d) { return int32_t{d.SetValue("a[0]", "True ")}; }, 1,
           R"({"a":[true,20,30],"b":{"x":1}})"},
  EditCase{"set a[0] to 1E5", [](JsonDocument& d) { return int32_t{d.SetValue("a[0]", "1E5")}; }, 1,
           R"({"a":[1e5,20,30],"b":{"x":1}})"},
  EditCase{"set a[0] to a\"b", [](JsonDocument& d) { return int32_t{d.SetValue("a[0]", "a\"b", 2)}; }, 1,
           R"({"a":["a\"b",20,30],"b":{"x":1}})"},
  EditCase{"set a[0] to 007", [](JsonDocument& d) { return int32_t{d.SetValue("a[0]", "007", 1)}; }, 1,
           R"({"a":[007,20,30],"b":{"x":1}})"},
  EditCase{"set a[0] to x y", [](JsonDocument& d) { return int32_t{d.SetValue("a[0]", "x y")}; }, 1,
           R"({"a":["x y",20,30],"b":{"x":1}})"},
  EditCase{"set a to 中文 as \\u", [](JsonDocument& d) { return int32_t{d.SetValue("a", "中文", 2, 2)}; }, 1,
           R"({"a":"\u4E2D\u6587","b":{"x":1}})"},
  EditCase{"set nothing", [](JsonDocument& d) { return int32_t{d.SetValue("zz", "1")}; }, 0, kBase},
  EditCase{"replace b by [1,2]", [](JsonDocument& d) { return int32_t{d.ReplaceWithDocument("b", Parsed("[1,2]"))}; }, 1,
           R"({"a":[10,20,30],"b":[1,2]})"},
  EditCase{"replace a by {}", [](JsonDocument& d) { return int32_t{d.ReplaceWithDocument("a", Parsed("{}"))}; }, 1,
           R"({"a":{},"b":{"x":1}})"},
  EditCase{"replace a[1] by a member, its name taken", [](JsonDocument& d) {
             // Inside an array the element is written without a name. CheckInvariants also
             // requires it to stay named [1], so only the value 5 shows.
             return int32_t{d.ReplaceWithDocument("a[1]", Parsed(R"("k":5)", true), true)}; }, 1,
           R"({"a":[10,5,30],"b":{"x":1}})"},
  EditCase{"replace by an empty document", [](JsonDocument& d) { return int32_t{d.ReplaceWithDocument("b", JsonDocument())}; }, 0, kBase},
  EditCase{"graft {\"k\":true} at a", [](JsonDocument& d) { return int32_t{d.InsertJsonText("a", R"({"k":true})")}; }, 1,
           R"({"a":{"k":true},"b":{"x":1}})"},
  // What strict parsing accepts is grafted: an empty first member is.
  EditCase{"graft {\"k\":} at a", [](JsonDocument& d) { return int32_t{d.InsertJsonText("a", R"({"k":})")}; }, 1,
           R"({"a":{"k":null},"b":{"x":1}})"},
  EditCase{"graft {\"k\":1,} at a", [](JsonDocument& d) { return int32_t{d.InsertJsonText("a", R"({"k":1,})")}; }, 0, kBase},
  EditCase{"graft an unfinished member", [](JsonDocument& d) { return int32_t{d.InsertJsonText("a", R"({"k":)")}; }, 0, kBase},
  // Strict parsing refuses a text cut short, so nothing is grafted.
  EditCase{"graft a cut string", [](JsonDocument& d) { return int32_t{d.InsertJsonText("a", R"(["s)")}; }, 0, kBase},
  EditCase{"graft y:[1] at b with its name", [](JsonDocument& d) { return int32_t{d.InsertJsonText("b", R"("y":[1])", true)}; }, 1,
           R"({"a":[10,20,30],"y":[1]})"},
  EditCase{"graft y:[1] at b", [](JsonDocument& d) { return int32_t{d.InsertJsonText("b", R"("y":[1])")}; }, 1,
           R"({"a":[10,20,30],"b":[1]})"},
  EditCase{"graft at nothing", [](JsonDocument& d) { return int32_t{d.InsertJsonText("zz", "[1]")}; }, 0, kBase}
));
// clang-format on

TEST(Editing, InsertIntoAnEmptyDocumentCreatesTheFirstNode) {
  // An empty document still accepts index 0 as the target. The new node becomes node 1 at level 1,
  // carrying the given name and a null value.
  JsonDocument doc;
  EXPECT_EQ(doc.InsertMember(0, {}, "k"), 1);
  EXPECT_EQ(Dump(doc), "k=null@1:6/4");
  EXPECT_EQ(JsonDocument().InsertMember({}, {}, "k"), 0);  // no index given
}

// Replacing keeps the target's own record (name b, level 2, parent kind) and swaps in the other
// document's children, shifted one level deeper.
TEST(Editing, ReplaceShiftsLevelsAndKeepsNameAndKind) {
  JsonDocument doc = Parsed(kBase);
  int32_t out = 0;
  EXPECT_TRUE(doc.ReplaceWithDocument("b", Parsed("[1,2]"), false, &out));
  // out receives 6, which is b's index. It is unchanged because only b's descendants are replaced.
  EXPECT_EQ(out, 6);
  // The count is 7 nodes, minus b's one child x, plus the two elements of [1,2], which makes 8.
  EXPECT_EQ(doc.GetNodeCount(), 8);
  EXPECT_EQ(Dump(doc),
            "={ 2 }@1:4/0 | a=[ 3 ]@2:5/4 | [0]=10@3:1/5 | [1]=20@3:1/5 | [2]=30@3:1/5 | "
            "b=[ 2 ]@2:5/4 | [0]=1@3:1/5 | [1]=2@3:1/5");

  // A document may replace a part of itself.
  EXPECT_TRUE(doc.ReplaceWithDocument("a[1]", doc));
  // The copy shows the document as it was before this replace, so the source is read in full
  // before the target changes.
  EXPECT_EQ(Compact(doc), R"({"a":[10,{"a":[10,20,30],"b":[1,2]},30],"b":[1,2]})");
  EXPECT_EQ(CheckInvariants(doc), "");
}

// ExtractToDocument overwrites other's earlier content ([9]) and returns the subtree's node count,
// here b and x. The extracted root keeps its name and becomes level 1.
TEST(Editing, ExtractGivesTheSubtreeAsADocumentOfItsOwn) {
  JsonDocument doc = Parsed(kBase);
  JsonDocument other = Parsed("[9]");
  EXPECT_EQ(doc.ExtractToDocument("b", other), 2);
  EXPECT_EQ(Dump(other), "b={ 1 }@1:4/4 | x=1@2:1/4");
  Text text;
  other.ToJsonText({}, text);
  // Because the root keeps its name, the extracted document writes out as a member rather than a
  // bare object.
  EXPECT_EQ(text, R"("b":{"x":1})");
  // A path that matches nothing returns 0 and leaves the target document as it was.
  EXPECT_EQ(doc.ExtractToDocument("zz", other), 0);
  EXPECT_EQ(Dump(other), "b={ 1 }@1:4/4 | x=1@2:1/4");

  // Carried back with its name.
  JsonDocument target = Parsed(R"({"q":0})");
  // With the third argument true, the replaced node takes the incoming root's name, so q becomes
  // b.
  EXPECT_TRUE(target.ReplaceWithDocument("q", other, true));
  EXPECT_EQ(Compact(target), R"({"b":{"x":1}})");
}

// Passing false copies only the descendants (3 records); by default the node itself is included
// (4). The copied records keep their original levels.
TEST(Editing, CopyAndSwapSubtrees) {
  JsonDocument doc = Parsed(kBase);
  JsonNodeArray records;
  EXPECT_EQ(doc.CopySubtree("a", records, false), 3);
  EXPECT_EQ(Dump(records), "[0]=10@3:1/5 | [1]=20@3:1/5 | [2]=30@3:1/5");
  EXPECT_EQ(doc.CopySubtree("a", records), 4);
  EXPECT_EQ(Dump(records), "a=[ 3 ]@2:5/4 | [0]=10@3:1/5 | [1]=20@3:1/5 | [2]=30@3:1/5");
  // A missing path returns 0 and also empties records, as the next check shows.
  EXPECT_EQ(doc.CopySubtree("x", records), 0);
  EXPECT_EQ(records.Count(), 0);

  // Saved so the double swap can be checked to restore every node exactly.
  const std::string before = Dump(doc);
  JsonNodeArray swapped;
  // Swapping moves a's four records out and leaves blank records with their levels kept. Nodes
  // after them, such as b, therefore keep their indices.
  EXPECT_EQ(doc.SwapSubtree("a", swapped), 4);
  EXPECT_EQ(Dump(swapped), "a=[ 3 ]@2:5/4 | [0]=10@3:1/5 | [1]=20@3:1/5 | [2]=30@3:1/5");
  EXPECT_EQ(Dump(doc),
            "={ 2 }@1:4/0 | =@2:0/0 | =@3:0/0 | =@3:0/0 | =@3:0/0 | b={ 1 }@2:4/4 | x=1@3:1/4");
  // Swapping again at a's index (2) exchanges the blanks with the saved records, restoring the
  // document.
  EXPECT_EQ(doc.SwapSubtree(2, swapped), 4);
  EXPECT_EQ(Dump(doc), before);
}

TEST(Editing, SetValueOnAStringKeepsItAString) {
  JsonDocument doc = Parsed(R"(["s"])");
  // The value is stored as string text, not reparsed as the number 5, because the node is already
  // a string.
  EXPECT_TRUE(doc.SetValue("[0]", "5"));
  EXPECT_EQ(Compact(doc), R"(["5"])");
  // A GBK character whose trail byte is a backslash is not escaped apart.
  EXPECT_TRUE(doc.SetValue("[0]", "\x81\x5C\\", 2));
  // GetValue returns the stored escaped form. The lone backslash is doubled, while the 0x5C inside
  // the two-byte character stays single.
  EXPECT_EQ(doc.GetValue("[0]"), "\x81\x5C\\\\");
}

// Seed 5 makes every failure reproducible. Each round runs up to 25 edits and stops early if the
// document becomes empty.
TEST(EditingProperties, RandomEditsKeepTheParserForm) {
  std::mt19937 rng(5);
  // Draws from 1 to n inclusive, so t is always a valid 1-based node index.
  auto pick = [&](int32_t n) { return std::uniform_int_distribution<int32_t>(1, n)(rng); };
  for (int round = 0; round < 40; ++round) {
    JsonDocument doc;
    std::string text = test::RandomJson(rng);
    ASSERT_EQ(doc.ParseText(text, true), 0);
    for (int step = 0; step < 25 && doc.GetNodeCount() > 0; ++step) {
      int32_t count = doc.GetNodeCount();
      int32_t t = pick(count);
      std::string what;
      switch (pick(8)) {
        case 1: what = "delete"; doc.DeleteNode(t); break;
        // pick(6) - 2 ranges over -1 to 4. The invalid position -1 is therefore exercised too, and
        // it must leave the document intact.
        case 2: what = "insert"; doc.InsertMember(t, pick(6) - 2, "n" + std::to_string(step)); break;
        case 3:
          // A scalar root would not read back as JSON text.
          what = "set value";
          if (t > 1) doc.SetValue(t, pick(2) == 1 ? "12" : "tx\"t");
          break;
        case 4:
          // The root's name is not written out, so it is left alone here.
          what = "rename";
          if (t > 1) doc.SetName(t, std::to_string(pick(6) - 1));
          break;
        // Grafts a small random document (depth 2, up to 3 members), taking its member name in
        // half of the draws.
        case 5: what = "graft"; doc.InsertJsonText(t, test::RandomJson(rng, 2, 3), pick(2) == 1); break;
        case 6: {
          what = "replace";
          JsonDocument other;
          other.ParseText(test::RandomJson(rng, 2, 3), true);
          doc.ReplaceWithDocument(t, other);
          break;
        }
        case 7: {
          what = "swap twice";
          JsonNodeArray records;
          // Two swaps at the same index must cancel out. The checks below would catch any leftover
          // blank records.
          doc.SwapSubtree(t, records);
          doc.SwapSubtree(t, records);
          break;
        }
        default: {
          what = "extract and put back";
          JsonDocument part;
          // The extracted part is put back with its name. In between, only the parser form is
          // required, not the original text.
          doc.ExtractToDocument(t, part);
          doc.ReplaceWithDocument(t, part, true);
          break;
        }
      }
      // The failure message names the edit, the node index and the starting text, so the case can
      // be rebuilt.
      ASSERT_EQ(CheckInvariants(doc), "") << what << " at " << t << " of " << text;
      // The edited document reads back as itself.
      Text out;
      // The document is written out and strictly reparsed. A matching dump proves the edits left
      // exactly the nodes a parse would produce.
      doc.ToJsonText({}, out);
      JsonDocument again;
      ASSERT_EQ(again.ParseText(out, true), 0) << out;
      ASSERT_EQ(Dump(again), Dump(doc)) << what;
    }
  }
}

}  // namespace
}  // namespace corvala
