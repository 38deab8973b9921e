// Garbage in, no crash and no hang out: markup and style sheets built from
// random pieces go through parsing, styling and layout.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "platform/web_engine/cascade.h"
#include "platform/web_engine/html_parser.h"
#include "platform/web_engine/layout.h"
#include "platform/web_engine/selectors.h"
#include "tests/web_engine/fixed_measurer.h"

namespace wke {
namespace {

// Joins count random pieces, with roughly one in ten replaced by a random byte, so the result may
// be invalid UTF-8 or cut a tag or rule in half; pieces must be non-empty, since the pick range
// runs to size() - 1.
std::string RandomText(std::mt19937& rng, const std::vector<std::string>& pieces, int count) {
  std::string out;
  std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < count; ++i) {
    if (rng() % 10 == 0) out.push_back(static_cast<char>(byte(rng)));
    else out += pieces[pick(rng)];
  }
  return out;
}

TEST(Robustness, RandomPagesParseStyleAndLayOut) {
  const std::vector<std::string> html = {
      "<div", "<p>", "</div>", "<ul><li>", "</li>", "<table><tr><td>", "</td>", "<span style='", "'>", "\"",
      "=", " class=a", " id=x", ">", "<", "&amp;", "&#", "&#x1F600;", "<!--", "-->", "<script>", "</script>",
      "<style>", "</style>", "<br/>", "<img src=x>", "text ", "\xE4\xB8\xAD", "<a href=#>", "</a>", "<b>", "</i>",
      "<li style='display:inline-block;width:50%'>", "<div style='float:left;width:30px'>", "<pre>\n", "\t",
      "<input value=1>", "<select><option>o", "<div style='position:absolute;right:0'>"};
  const std::vector<std::string> css = {"a", "{", "}", ":", ";", "color", "red", "margin", "-5px", "auto", "%",
                                        "#x", ".a", " > ", " ", "!important", "@media", "(max-width:1px)",
                                        "/*", "*/", "display", "inline", "block", "none", "table-cell", "width",
                                        "1e9px", "em", "font", "bold 12px/2 x", "[", "]", "::before", ",", "\""};
  // A fixed seed makes every run produce the same 300 pages, so a failure can be repeated; the
  // failing page is printed with the check.
  std::mt19937 rng(20240613);
  FixedMeasurer measurer;
  for (int round = 0; round < 300; ++round) {
    Document doc;
    std::string page = RandomText(rng, html, 80);
    page += "<style>" + RandomText(rng, css, 60) + "</style>";
    ParseDocument(doc, page);
    StyleResolver resolver;
    resolver.SetAuthorSheets({std::make_shared<StyleSheet>(ParseStyleSheet(RandomText(rng, css, 120)))});
    StyleEnvironment env;
    // Viewport width grows from 50 to 349 across rounds; LayOut gets a height of 100 while env's
    // viewportHeight keeps its default.
    env.viewportWidth = static_cast<float>(50 + round);
    resolver.SetEnvironment(env);
    resolver.StyleDocument(doc);
    LayoutResult layout = LayOut(doc, env.viewportWidth, 100, measurer);
    // Results of the hit test and of the selector query are discarded; these calls only have to
    // return.
    HitTest(layout, 10, 10);
    std::vector<ComplexSelector> selectors;
    // Selectors are queried only when the random list parses.
    if (ParseSelectorList(RandomText(rng, css, 5), selectors)) QuerySelectorAll(doc.root(), selectors);
    EXPECT_GE(layout.contentHeight, 0) << page;
  }
}

}  // namespace
}  // namespace wke
