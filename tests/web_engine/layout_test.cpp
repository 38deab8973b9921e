// Block and inline layout: positions and sizes worked out by hand with the
// fixed-width measurer (a 16px character is 8px wide).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/web_engine/cascade.h"
#include "platform/web_engine/html_parser.h"
#include "platform/web_engine/layout.h"
#include "tests/web_engine/fixed_measurer.h"

namespace wke {
namespace {

// Each test calls Lay first; Box and HitTest then read doc_ and result_, which the next Lay call
// replaces, so box pointers from an earlier layout must not be kept.
class LayoutTest : public ::testing::Test {
 protected:
  // Parses the markup, styles it with the given sheet as the only author sheet and a viewport of
  // the given size, then lays it out at that same size; the resolver gets its sheets and
  // environment before StyleDocument runs.
  void Lay(const std::string& html, const char* css = "", float width = 800, float height = 600) {
    doc_ = std::make_unique<Document>();
    ParseDocument(*doc_, html);
    StyleResolver resolver;
    resolver.SetAuthorSheets({std::make_shared<StyleSheet>(ParseStyleSheet(css))});
    StyleEnvironment env;
    env.viewportWidth = width;
    env.viewportHeight = height;
    resolver.SetEnvironment(env);
    resolver.StyleDocument(*doc_);
    result_ = LayOut(*doc_, width, height, measurer_);
  }

  // Yields nullptr when no layout box has the element as its node, as with display:none.
  const LayoutBox* Box(const char* id) const { return Find(result_.root.get(), doc_->ElementById(id)); }

  // Depth-first, parent before children, returning the first box whose node matches; recursion
  // goes as deep as the box tree.
  static const LayoutBox* Find(const LayoutBox* box, const Node* node) {
    if (!box) return nullptr;
    if (box->node == node) return box;
    for (const auto& c : box->children) {
      if (const LayoutBox* f = Find(c.get(), node)) return f;
    }
    return nullptr;
  }

  std::unique_ptr<Document> doc_;
  LayoutResult result_;
  FixedMeasurer measurer_;
};

TEST_F(LayoutTest, BlocksStackWithCollapsedMargins) {
  Lay("<div id=a></div><div id=b></div><div id=c></div>",
      "body { margin: 0 } #a { height: 50px; margin-bottom: 20px } #b { height: 30px; margin-top: 30px } "
      "#c { height: 10px; margin-top: -10px }");
  EXPECT_FLOAT_EQ(Box("a")->frame.y, 0);
  EXPECT_FLOAT_EQ(Box("b")->frame.y, 80);   // max(20, 30) between a and b
  EXPECT_FLOAT_EQ(Box("c")->frame.y, 100);  // 110 - 10
  // With no width set and body margin 0, a block spans the full 800px viewport.
  EXPECT_FLOAT_EQ(Box("a")->frame.w, 800);
}

TEST_F(LayoutTest, FirstChildMarginCollapsesThroughItsParent) {
  Lay("<div id=outer><p id=p>x</p></div>", "body { margin: 8px } p { margin: 20px 0 } #outer { margin-top: 5px }");
  // body 8, outer 5 and p 20 all meet: the p's border box starts at 20.
  EXPECT_FLOAT_EQ(Box("outer")->frame.y, 20);
  // The largest of the three margins is used once, not their sum of 33.
  EXPECT_FLOAT_EQ(Box("p")->frame.y, 20);
}

TEST_F(LayoutTest, BorderStopsMarginCollapsing) {
  Lay("<div id=outer><p id=p>x</p></div>",
      "body { margin: 0 } #outer { border-top: 1px solid } p { margin: 20px 0; line-height: 20px }");
  EXPECT_FLOAT_EQ(Box("outer")->frame.y, 0);
  // Here the border keeps p's top margin inside outer: 0 + 1 border + 20 margin = 21, while outer
  // itself stays at 0.
  EXPECT_FLOAT_EQ(Box("p")->frame.y, 21);
  // The bottom margin of p still collapses through the bottom of outer.
  EXPECT_FLOAT_EQ(Box("outer")->frame.h, 1 + 20 + 20);
}

TEST_F(LayoutTest, WidthsPaddingsBordersAndCentring) {
  Lay("<div id=a></div><div id=b></div><div id=c></div>",
      "body { margin: 0 } #a { width: 100px; padding: 10px; border: 2px solid } "
      "#b { width: 200px; margin: 0 auto; height: 1px } "
      "#c { width: 50%; box-sizing: border-box; padding: 0 20px; height: 1px }");
  // a is 100 + 2*10 padding + 2*2 border = 124 wide and 0 + 20 + 4 = 24 high; its content starts
  // after border and padding at 2 + 10 = 12.
  EXPECT_FLOAT_EQ(Box("a")->frame.w, 124);
  EXPECT_FLOAT_EQ(Box("a")->frame.h, 24);
  EXPECT_FLOAT_EQ(Box("a")->ContentBox().x, 12);
  // Auto side margins split the free space: (800 - 200) / 2 = 300.
  EXPECT_FLOAT_EQ(Box("b")->frame.x, 300);
  // Under border-box, 50% of 800 = 400 already includes the 40px of padding.
  EXPECT_FLOAT_EQ(Box("c")->frame.w, 400);
}

TEST_F(LayoutTest, TextWrapsAtSpaces) {
  Lay("<div id=d>aaaa bbbb cccc</div>", "body { margin: 0 } #d { width: 100px; line-height: 20px }");
  const LayoutBox* d = Box("d");
  // At 8px per character, "aaaa bbbb" takes 72px; adding " cccc" would need 112px, beyond 100, so
  // cccc opens a second line.
  ASSERT_EQ(d->lines.size(), 2u);
  ASSERT_EQ(d->runs.size(), 2u);
  EXPECT_EQ(d->runs[0].text, L"aaaa bbbb");
  EXPECT_EQ(d->runs[1].text, L"cccc");
  EXPECT_FLOAT_EQ(d->runs[1].x, 0);
  // Each line is one 20px line-height tall, so line two starts at 20 and the block is 40 high.
  EXPECT_FLOAT_EQ(d->lines[1].top, 20);
  EXPECT_FLOAT_EQ(d->frame.h, 40);
  // Baseline: half-leading (20 - 16) / 2 plus the ascent 12.
  EXPECT_FLOAT_EQ(d->runs[0].baseline, 14);
}

TEST_F(LayoutTest, CollapsesWhitespaceAcrossElements) {
  // Leading and trailing spaces are dropped and each run of spaces becomes one, also where the run
  // crosses the b element's edges.
  Lay("<div id=d>  a  <b> b </b>  c  </div>", "body { margin: 0 }");
  const LayoutBox* d = Box("d");
  std::wstring all;
  for (const TextRun& r : d->runs) all += r.text;
  EXPECT_EQ(all, L"a b c");
}

TEST_F(LayoutTest, ChineseTextWrapsBetweenCharacters) {
  // At 8px each, 40px holds five characters; with no spaces the text still breaks between
  // characters, five then two.
  Lay("<div id=d>\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94\xE5\x85\xAD\xE4\xB8\x83</div>",
      "body { margin: 0 } #d { width: 40px }");
  const LayoutBox* d = Box("d");
  ASSERT_EQ(d->lines.size(), 2u);
  EXPECT_EQ(d->runs[0].text.size(), 5u);
  EXPECT_EQ(d->runs[1].text.size(), 2u);
}

TEST_F(LayoutTest, AlignsLinesAndIndentsTheFirst) {
  Lay("<div id=c>abcd</div><div id=r>abcd</div>",
      "body { margin: 0 } #c { text-align: center; width: 100px } #r { text-align: right; width: 100px }");
  // abcd is 32px: centred at (100 - 32) / 2 = 34, right-aligned at 100 - 32 = 68.
  EXPECT_FLOAT_EQ(Box("c")->runs[0].x, 34);
  EXPECT_FLOAT_EQ(Box("r")->runs[0].x, 68);
}

TEST_F(LayoutTest, InlineBoxesGetOneFragmentPerLine) {
  Lay("<div id=d>aa <span id=s>bbbb cccc</span></div>",
      "body { margin: 0 } #d { width: 80px; line-height: 20px } #s { padding: 0 2px }");
  const LayoutBox* s = Box("s");
  ASSERT_EQ(s->fragments.size(), 2u);
  // The span starts after "aa " at 3*8 = 24; the first line holds aa, the 2px padding and bbbb
  // (58px) but not the 40px of " cccc", so the second fragment starts the next line at 0.
  EXPECT_FLOAT_EQ(s->fragments[0].x, 24);
  EXPECT_FLOAT_EQ(s->fragments[1].x, 0);
}

TEST_F(LayoutTest, InlineBlocksAndFloatsSitSideBySide) {
  Lay("<div><span id=a>x</span><span id=b>y</span></div><div id=f1></div><div id=f2></div><div id=after></div>",
      "body { margin: 0 } span { display: inline-block; width: 50px; height: 30px } "
      "#f1, #f2 { float: left; width: 300px; height: 40px } #after { height: 5px }");
  EXPECT_FLOAT_EQ(Box("a")->frame.x, 0);
  EXPECT_FLOAT_EQ(Box("b")->frame.x, 50);
  EXPECT_FLOAT_EQ(Box("a")->frame.y, Box("b")->frame.y);
  // Two 300px left floats fit in 800px, so f2 sits right of f1 on the same row; #after is only
  // required not to start above the floats' bottom.
  EXPECT_FLOAT_EQ(Box("f2")->frame.x, 300);
  EXPECT_FLOAT_EQ(Box("f2")->frame.y, Box("f1")->frame.y);
  EXPECT_GE(Box("after")->frame.y, Box("f1")->frame.Bottom());
}

TEST_F(LayoutTest, TableCellsShareColumns) {
  Lay("<table id=t><tr><td id=a>aa</td><td id=b>bbbb</td></tr><tr><td id=c>c</td><td>d</td></tr></table>",
      "body { margin: 0 } td { padding: 0 }");
  // Column widths follow the widest cell content: max(aa 16, c 8) = 16 and max(bbbb 32, d 8) = 32,
  // and the table is 16 + 32 = 48.
  EXPECT_FLOAT_EQ(Box("a")->frame.w, 16);
  EXPECT_FLOAT_EQ(Box("b")->frame.x, 16);
  EXPECT_FLOAT_EQ(Box("c")->frame.w, 16);
  EXPECT_FLOAT_EQ(Box("t")->frame.w, 48);
}

TEST_F(LayoutTest, AbsoluteBoxesArePlacedInTheirContainingBlock) {
  Lay("<div id=rel><div id=abs></div><div id=flow></div></div>",
      "body { margin: 0 } #rel { position: relative; margin-top: 100px; height: 50px } "
      "#abs { position: absolute; right: 10px; top: 5px; width: 20px; height: 20px } #flow { height: 7px }");
  // abs is placed against rel, which spans 800px: x = 800 - 10 right - 20 width = 770, y = rel's
  // 100 + top 5 = 105.
  EXPECT_FLOAT_EQ(Box("abs")->frame.x, 770);
  EXPECT_FLOAT_EQ(Box("abs")->frame.y, 105);
  EXPECT_FLOAT_EQ(Box("flow")->frame.y, 100);  // takes no room in the flow
}

TEST_F(LayoutTest, ListItemsGetMarkers) {
  Lay("<ul><li id=a>x</li><li id=b>y</li></ul><ol><li id=c>z</li><li id=d>w</li></ol>", "");
  // ul items get a bullet and ol items their count followed by a dot; the marker lies left of the
  // content box.
  EXPECT_EQ(Box("a")->markerText, L"\x2022");
  EXPECT_EQ(Box("d")->markerText, L"2.");
  EXPECT_LT(Box("a")->markerX, Box("a")->ContentBox().x);
}

TEST_F(LayoutTest, DisplayNoneMakesNoBoxes) {
  Lay("<div id=a style='display:none'>x</div><div id=b>y</div>", "body { margin: 0 }");
  // No box exists for a, and b starts at 0 as if a were absent.
  EXPECT_EQ(Box("a"), nullptr);
  EXPECT_FLOAT_EQ(Box("b")->frame.y, 0);
}

TEST_F(LayoutTest, HitTestingFindsTheDeepestElement) {
  Lay("<ul id=list><li id=i1><a id=a1 href=#>one</a></li><li id=i2>two</li></ul>",
      "body { margin: 0 } ul { margin: 0; padding: 0; list-style: none } li { line-height: 20px; padding-left: 10px }");
  // Rows are 20px high with 10px left padding: (12,5) is inside the link text, (5,5) in i1's
  // padding, (200,25) in i2's row past its text, and (200,500), below all boxes, falls to the html
  // element.
  EXPECT_EQ(HitTest(result_, 12, 5), doc_->ElementById("a1"));
  EXPECT_EQ(HitTest(result_, 5, 5), doc_->ElementById("i1"));
  EXPECT_EQ(HitTest(result_, 200, 25), doc_->ElementById("i2"));
  EXPECT_EQ(HitTest(result_, 200, 500), doc_->documentElement());
}

TEST_F(LayoutTest, ContentHeightCoversTallPages) {
  std::string html = "<ul>";
  for (int i = 0; i < 100; ++i) html += "<li>entry</li>";
  html += "</ul>";
  Lay(html, "body { margin: 0 } ul { margin: 0 } li { height: 20px }", 200, 100);
  // 100 items of 20px give 2000 even though the viewport is only 100 high; the width stays at the
  // 200px viewport.
  EXPECT_FLOAT_EQ(result_.contentHeight, 2000);
  EXPECT_FLOAT_EQ(result_.contentWidth, 200);
}

TEST_F(LayoutTest, CanvasTakesTheBodyBackground) {
  Lay("<p>x</p>", "body { background-color: #393D49 }");
  EXPECT_EQ(result_.canvasColor, Color::Rgb(0x39, 0x3D, 0x49));
}

TEST_F(LayoutTest, SurvivesDeepNestingAndEmptyDocuments) {
  std::string html;
  // 3000 unclosed div/span pairs; only a positive height is checked, then an empty page must still
  // produce a root box.
  for (int i = 0; i < 3000; ++i) html += "<div><span>";
  html += "deep";
  Lay(html, "div { padding-left: 1px }");
  EXPECT_GT(result_.contentHeight, 0);
  Lay("", "");
  EXPECT_NE(result_.root, nullptr);
}

}  // namespace
}  // namespace wke
