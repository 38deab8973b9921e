/*
 * Tests the bounds on text shown in tree captions and value boxes. Captions longer than
 * kMostCaptionBytes keep their beginning and end in an ellipsis. The cut comes after escapes are
 * decoded and never splits a two-byte character. Box values and box texts longer than
 * kMostBoxTextBytes show their beginning and a note giving the full decoded byte length. Captions
 * are read back through BuildJsonTreeContent and ReadTreeContent.
 */
#include "json_tool/json_shown_text.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/tree_content/tree_content.h"
#include "json_tool/json_document.h"
#include "json_tool/json_tree_content.h"

namespace corvala {
namespace {

const std::string kChar = "中";  // two bytes in GBK
const std::string kEllipsis = "…";

std::string Repeat(const std::string& s, size_t n) {
  std::string r;
  for (size_t i = 0; i < n; ++i) r += s;
  return r;
}

// The note appended after a cut box text, carrying the full length in bytes.
std::string Note(size_t length) { return "……（共 " + std::to_string(length) + " 字节，只显示开头）"; }

// The caption of the document's second item (the first below the root).
Text SecondCaption(const std::string& json) {
  JsonDocument doc;
  doc.ParseText(json, false);
  const std::vector<TreeContentItem> items = ReadTreeContent(BuildJsonTreeContent(doc.Nodes()));
  return items.size() >= 2 ? items[1].record.caption : Text("<no item>");
}

struct CaptionCase {
  const char* what;
  std::string json;
  std::string caption;
};

TEST(ShownText, LongCaptionsKeepTheirBeginningWithinTheBound) {
  // Bytes left for text once the ellipsis is placed. The comment below gives 1022 for it.
  const size_t room = kMostCaptionBytes - kEllipsis.size();
  const CaptionCase cases[] = {
      {"fits exactly", "{\"s\":\"" + std::string(kMostCaptionBytes - 4, 'a') + "\"}",
       "s:  " + std::string(kMostCaptionBytes - 4, 'a')},
      {"one byte more", "{\"s\":\"" + std::string(kMostCaptionBytes - 3, 'a') + "\"}",
       "s:  " + std::string(room - 4, 'a') + kEllipsis},
      {"a megabyte", "{\"s\":\"" + std::string(1000000, 'a') + "\"}", "s:  " + std::string(room - 4, 'a') + kEllipsis},
      {"escapes decoded before the cut", "{\"s\":\"" + Repeat("\\n", 5000) + "\"}",
       "s:  " + std::string(room - 4, '\n') + kEllipsis},
      {"escapes that fit once decoded", "{\"s\":\"" + Repeat("\\u4e2d", (kMostCaptionBytes - 4) / 2) + "\"}",
       "s:  " + Repeat(kChar, (kMostCaptionBytes - 4) / 2)},
      // "s:  x" and 508 characters fill 1021 of the 1022 bytes: the next
      // character does not fit whole.
      {"no character cut", "{\"s\":\"x" + Repeat(kChar, 600) + "\"}", "s:  x" + Repeat(kChar, (room - 5) / 2) + kEllipsis},
      {"a long name", "{\"" + std::string(3000, 'n') + "\":1}", std::string(room, 'n') + kEllipsis},
      {"a long number", "{\"k\":" + std::string(3000, '7') + "}", "k:  " + std::string(room - 4, '7') + kEllipsis},
  };
  for (const CaptionCase& c : cases) {
    const Text caption = SecondCaption(c.json);
    EXPECT_LE(caption.size(), kMostCaptionBytes) << c.what;
    EXPECT_EQ(caption, c.caption) << c.what;
  }
}

struct ValueCase {
  const char* what;
  std::string json;
  const char* path;
  std::string shown;
};

TEST(ShownText, BoxValuesAreDecodedAndLongOnesShowTheirBeginningAndLength) {
  // A value of exactly most bytes shows whole, with no note. "x" and 3000 characters are 6001
  // decoded bytes, of which "x" and (most - 1) / 2 characters are shown.
  const size_t most = kMostBoxTextBytes;
  const ValueCase cases[] = {
      {"a short string", R"({"s":"a\tb"})", "s", "a\tb"},
      {"the longest shown whole", "{\"s\":\"" + std::string(most, 'a') + "\"}", "s", std::string(most, 'a')},
      {"a long string", "{\"s\":\"" + std::string(5000, 'a') + "\"}", "s", std::string(most, 'a') + Note(5000)},
      // The length is the decoded one.
      {"a long escaped string", "{\"s\":\"" + Repeat("\\t", 5000) + "\"}", "s", std::string(most, '\t') + Note(5000)},
      {"an odd start before characters", "{\"s\":\"x" + Repeat(kChar, 3000) + "\"}", "s",
       std::string("x") + Repeat(kChar, (most - 1) / 2) + Note(6001)},
      {"a boolean", R"({"b":TRUE})", "b", "true"},
      {"a long number", "{\"n\":" + std::string(5000, '9') + "}", "n", std::string(most, '9') + Note(5000)},
      {"an object's member count", R"({"o":{"a":1,"b":2}})", "o", "2"},
  };
  for (const ValueCase& c : cases) {
    JsonDocument doc;
    doc.ParseText(c.json, false);
    const int32_t node = doc.FindByPath(c.path);
    ASSERT_NE(node, 0) << c.what;
    EXPECT_EQ(BoxNodeValue(doc.Nodes(), node), c.shown) << c.what;
  }
}

TEST(ShownText, BoxTextsShowLongTextsByTheirBeginning) {
  EXPECT_EQ(BoxText("data[0].name"), "data[0].name");
  // 3000 two-byte characters are 6000 bytes. With a leading ".", one fewer character fits, for an
  // even bound: 1 + 2 * (most / 2) would pass it by one byte.
  EXPECT_EQ(BoxText(std::string(kMostBoxTextBytes, 'p')), std::string(kMostBoxTextBytes, 'p'));
  EXPECT_EQ(BoxText(Repeat(kChar, 3000)), Repeat(kChar, kMostBoxTextBytes / 2) + Note(6000));
  // An odd byte first: the last character that would fit half stays out.
  std::string dotted = ".";
  dotted += Repeat(kChar, 3000);
  std::string shown = ".";
  shown += Repeat(kChar, kMostBoxTextBytes / 2 - 1) + Note(6001);
  EXPECT_EQ(BoxText(dotted), shown);
}

}  // namespace
}  // namespace corvala
