// Style sheets, selectors and the cascade.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/web_engine/cascade.h"
#include "platform/web_engine/css_parser.h"
#include "platform/web_engine/html_parser.h"
#include "platform/web_engine/selectors.h"

namespace wke {
namespace {

// i2 is marked hovered by the test, a1 and a3 carry href while a2 has none, and p1 carries a lang
// value for the |= case.
constexpr const char kSelectorPage[] = R"(
<div id=nav class="layui-nav layui-nav-tree">
  <ul id=list>
    <li id=i1 class="navigation-item-child first"><a id=a1 href="javascript:;">one</a></li>
    <li id=i2 class="navigation-item-child" data-kind="tool-x"><a id=a2>two</a></li>
    <li id=i3><span id=s3><a id=a3 href=x>three</a></span></li>
  </ul>
  <p id=p1 lang="zh-CN">para</p>
</div>)";

// The ids of the elements a selector matches, in document order.
std::string MatchedIds(const Document& doc, std::string_view selector) {
  std::vector<ComplexSelector> list;
  // "<invalid>" lets a case expect that the whole list is rejected, apart from an empty match.
  if (!ParseSelectorList(selector, list)) return "<invalid>";
  std::string out;
  // QuerySelectorAll returns matches in document order, so the ids are joined in that order.
  for (Node* n : QuerySelectorAll(doc.root(), list)) {
    if (!out.empty()) out += " ";
    out += n->idAttribute();
  }
  return out;
}

struct SelectorCase {
  const char* selector;
  const char* matches;
};

class SelectorMatching : public ::testing::TestWithParam<SelectorCase> {};

TEST_P(SelectorMatching, MatchesTheRightElements) {
  Document doc;
  ParseDocument(doc, kSelectorPage);
  // The hover flag is set on the node directly, so li:hover has a target without any input events.
  doc.ElementById("i2")->hovered = true;
  EXPECT_EQ(MatchedIds(doc, GetParam().selector), GetParam().matches) << GetParam().selector;
}

// Tag names match without regard to case ("LI A"). ::before, :after and their pseudo-elements
// parse but match nothing. One bad selector makes the whole list invalid ("ul li, li:bogus").
// a:link matches only the anchors with href. nth-child(2n+1) picks list positions 1 and 3.
INSTANTIATE_TEST_SUITE_P(
    Selectors, SelectorMatching,
    ::testing::Values(SelectorCase{"li", "i1 i2 i3"}, SelectorCase{"#a2", "a2"}, SelectorCase{"LI A", "a1 a2 a3"},
                      SelectorCase{".navigation-item-child", "i1 i2"},
                      SelectorCase{".navigation-item-child.first", "i1"},
                      SelectorCase{".layui-nav-tree .navigation-item-child a", "a1 a2"},
                      SelectorCase{"li > a", "a1 a2"}, SelectorCase{"ul > li > span a", "a3"},
                      SelectorCase{"div > a", ""}, SelectorCase{"#i1 + li", "i2"}, SelectorCase{"#i1 ~ li", "i2 i3"},
                      SelectorCase{"a[href]", "a1 a3"}, SelectorCase{"a[href='x']", "a3"},
                      SelectorCase{"[data-kind^=tool]", "i2"}, SelectorCase{"[data-kind$=x]", "i2"},
                      SelectorCase{"[data-kind*=ol-]", "i2"}, SelectorCase{"[class~=first]", "i1"},
                      SelectorCase{"[lang|=zh]", "p1"}, SelectorCase{"li:hover", "i2"},
                      SelectorCase{"li:hover a", "a2"}, SelectorCase{"li:first-child", "i1"},
                      SelectorCase{"li:last-child", "i3"}, SelectorCase{"li:nth-child(2n+1)", "i1 i3"},
                      SelectorCase{"li:nth-child(even)", "i2"}, SelectorCase{"li:not(.first)", "i2 i3"},
                      SelectorCase{"a:link", "a1 a3"}, SelectorCase{"#list, #p1", "list p1"},
                      SelectorCase{"*", "nav list i1 a1 i2 a2 i3 s3 a3 p1"}, SelectorCase{"li::before", ""},
                      SelectorCase{"a:after", ""}, SelectorCase{"li:unknown", "<invalid>"},
                      SelectorCase{"li >", "<invalid>"}, SelectorCase{"li,", "<invalid>"},
                      SelectorCase{"[x", "<invalid>"}, SelectorCase{"a#", "<invalid>"},
                      SelectorCase{"ul li, li:bogus", "<invalid>"}));

struct SpecificityCase {
  const char* selector;
  // a counts ids; b counts classes, attributes and pseudo-classes; c counts type selectors and
  // pseudo-elements.
  unsigned a, b, c;
};

class SelectorSpecificity : public ::testing::TestWithParam<SpecificityCase> {};

TEST_P(SelectorSpecificity, CountsIdsClassesAndTypes) {
  std::vector<ComplexSelector> list;
  ASSERT_TRUE(ParseSelectorList(GetParam().selector, list));
  // Each case must parse into exactly one complex selector, so list[0] holds its specificity.
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(SpecificityA(list[0].specificity), GetParam().a) << GetParam().selector;
  EXPECT_EQ(SpecificityB(list[0].specificity), GetParam().b) << GetParam().selector;
  EXPECT_EQ(SpecificityC(list[0].specificity), GetParam().c) << GetParam().selector;
}

// :not(#q) counts only its argument's id and adds nothing for :not itself, while p::before counts
// the pseudo-element in c.
INSTANTIATE_TEST_SUITE_P(Selectors, SelectorSpecificity,
                         ::testing::Values(SpecificityCase{"*", 0, 0, 0}, SpecificityCase{"li", 0, 0, 1},
                                           SpecificityCase{"ul li", 0, 0, 2}, SpecificityCase{".a", 0, 1, 0},
                                           SpecificityCase{"li.a.b", 0, 2, 1}, SpecificityCase{"#x", 1, 0, 0},
                                           SpecificityCase{"#x .y a", 1, 1, 1},
                                           SpecificityCase{"a:hover", 0, 1, 1},
                                           SpecificityCase{"[href] > a", 0, 1, 1},
                                           SpecificityCase{"li:not(#q)", 1, 0, 1},
                                           SpecificityCase{"p::before", 0, 0, 2}));

TEST(StyleSheets, SkipBrokenPartsAndKeepTheRest) {
  // Expected survivors: the a rule without bogus-prop, then the p rule. The rule with li:bogus is
  // dropped whole, and @charset, @font-face and @keyframes add no rules before p.
  StyleSheet sheet = ParseStyleSheet(R"css(
    @charset "utf-8";
    /* a comment with { braces } */
    a { color: red; bogus-prop: 1; }
    li:bogus, b { color: blue }
    @font-face { font-family: x; src: url(x.woff) }
    @keyframes spin { from { top: 0 } to { top: 10px } }
    p { margin: 1px 2px }
    em { color: "unterminated }
    div { padding: 3px }
  )css");
  // Only the first two rules are checked, so how the unterminated string and the rule after it
  // recover is left open.
  ASSERT_GE(sheet.rules.size(), 2u);
  EXPECT_EQ(sheet.rules[0].declarations.size(), 1u);           // a: color only
  // The two-value margin becomes four longhands: top and bottom 1px, right and left 2px.
  EXPECT_EQ(sheet.rules[1].declarations.size(), 4u);           // p: margin expanded
  EXPECT_EQ(sheet.rules[1].declarations[1].prop, Prop::MarginRight);
  EXPECT_EQ(sheet.rules[1].declarations[3].value, "2px");      // left = right
}

TEST(StyleSheets, ReadMediaBlocksWithTheirCondition) {
  StyleSheet sheet = ParseStyleSheet("@media screen and (max-width: 500px) { a { color: red } } b { color: blue }");
  ASSERT_EQ(sheet.rules.size(), 2u);
  // A rule's media field indexes sheet.media, and -1 means it sits in no @media block.
  ASSERT_EQ(sheet.rules[0].media, 0);
  // Matches takes the viewport width and height: a width of 400 meets max-width 500, and 600 does
  // not.
  EXPECT_TRUE(sheet.media[0].Matches(400, 300));
  EXPECT_FALSE(sheet.media[0].Matches(600, 300));
  EXPECT_EQ(sheet.rules[1].media, -1);
  // A print query never matches the screen environment.
  EXPECT_FALSE(ParseMediaCondition("print").Matches(400, 300));
}

TEST(StyleSheets, SurviveUnclosedBlocksAndGarbage) {
  // These inputs must only parse without crashing or hanging; the results are not checked.
  for (const char* css : {"a {", "a { color: red", "}}}{{{", "@media {", "a{b{c{", "\"", "/* open", "{;:}",
                          "a { color: }", "@import"}) {
    StyleSheet sheet = ParseStyleSheet(css);
    (void)sheet;
  }
  // A block left open at the end of input still keeps its declarations.
  StyleSheet sheet = ParseStyleSheet("a { color: red");
  ASSERT_EQ(sheet.rules.size(), 1u);
  EXPECT_EQ(sheet.rules[0].declarations[0].value, "red");
}

struct ShorthandCase {
  const char* css;
  Prop prop;
  const char* value;
};

class Shorthands : public ::testing::TestWithParam<ShorthandCase> {};

TEST_P(Shorthands, ExpandIntoLonghands) {
  std::vector<Declaration> decls = ParseDeclarations(GetParam().css);
  std::string found = "<missing>";
  for (const Declaration& d : decls) {
    if (d.prop == GetParam().prop) found = d.value;
  }
  EXPECT_EQ(found, GetParam().value) << GetParam().css;
}

INSTANTIATE_TEST_SUITE_P(
    Css, Shorthands,
    ::testing::Values(ShorthandCase{"margin: 1px 2px 3px", Prop::MarginLeft, "2px"},
                      ShorthandCase{"padding: 5px", Prop::PaddingBottom, "5px"},
                      ShorthandCase{"border: 1px solid #e6e6e6", Prop::BorderLeftColor, "#e6e6e6"},
                      ShorthandCase{"border: none", Prop::BorderTopStyle, "none"},
                      ShorthandCase{"border-bottom: 2px dashed", Prop::BorderBottomColor, "currentcolor"},
                      ShorthandCase{"background: #393D49 url(a.png) no-repeat", Prop::BackgroundColor, "#393D49"},
                      ShorthandCase{"background: none", Prop::BackgroundColor, "transparent"},
                      ShorthandCase{"font: bold 14px/1.5 \"Microsoft YaHei\", sans-serif", Prop::LineHeight, "1.5"},
                      ShorthandCase{"font: bold 14px/1.5 \"Microsoft YaHei\", sans-serif", Prop::FontFamily,
                                    "\"Microsoft YaHei\", sans-serif"},
                      ShorthandCase{"font: italic 12px Arial", Prop::FontStyle, "italic"},
                      ShorthandCase{"list-style: none", Prop::ListStyleType, "none"},
                      ShorthandCase{"list-style: square inside", Prop::ListStylePosition, "inside"},
                      ShorthandCase{"text-decoration: underline dotted red", Prop::TextDecorationLine, "underline"},
                      ShorthandCase{"overflow: hidden auto", Prop::OverflowY, "auto"},
                      ShorthandCase{"color: red !important", Prop::Color, "red"},
                      ShorthandCase{"background: url(\"a;b.png\"); color: blue", Prop::Color, "blue"}));

// Styles a page and returns the computed style of the element with that id.
class CascadeTest : public ::testing::Test {
 protected:
  // Each call builds a new document, so a reference it returned before points into a replaced
  // document and is used only until the next call.
  const ComputedStyle& Style(const std::string& html, const char* css, const char* id) {
    doc_ = std::make_unique<Document>();
    ParseDocument(*doc_, html);
    // The given CSS is the only author sheet, replacing whatever the previous call installed.
    resolver_.SetAuthorSheets({std::make_shared<StyleSheet>(ParseStyleSheet(css))});
    // The environment is set on every call, so zoom or viewport changes a test makes to env_
    // before calling Style take effect.
    resolver_.SetEnvironment(env_);
    resolver_.StyleDocument(*doc_);
    Node* e = doc_->ElementById(id);
    EXPECT_NE(e, nullptr);
    return *e->style;
  }
  std::unique_ptr<Document> doc_;
  StyleResolver resolver_;
  StyleEnvironment env_;
};

TEST_F(CascadeTest, HigherSpecificityWinsOverLaterRules) {
  // #d has specificity (1,0,0), so it beats the later .c and div rules.
  const ComputedStyle& s =
      Style("<div id=d class=c>x</div>", "#d { color: red } .c { color: blue } div { color: green }", "d");
  EXPECT_EQ(s.color, Color::Rgb(255, 0, 0));
}

TEST_F(CascadeTest, LaterRuleWinsAtEqualSpecificity) {
  // .a and .b are both (0,1,0), so the later rule, blue, wins.
  const ComputedStyle& s = Style("<p id=p class='a b'>x</p>", ".a { color: red } .b { color: blue }", "p");
  EXPECT_EQ(s.color, Color::Rgb(0, 0, 255));
}

TEST_F(CascadeTest, ImportantBeatsSpecificityAndInlineStyleBeatsRules) {
  // The inline color beats #p.a, but the sheet's !important background beats the inline
  // background, which is not important.
  const ComputedStyle& s = Style("<p id=p class=a style='color: green; background-color: #010203'>x</p>",
                                 "p { background-color: red !important } #p.a { color: blue }", "p");
  EXPECT_EQ(s.color, Color::Rgb(0, 128, 0));
  EXPECT_EQ(s.backgroundColor, Color::Rgb(255, 0, 0));
}

TEST_F(CascadeTest, InvalidValueKeepsTheEarlierOne) {
  // An unparsable color is dropped and red from the earlier rule stays; the negative width is also
  // rejected, so width stays auto.
  const ComputedStyle& s = Style("<p id=p>x</p>", "p { color: red } p { color: nonsense; width: -5px }", "p");
  EXPECT_EQ(s.color, Color::Rgb(255, 0, 0));
  EXPECT_TRUE(s.width.IsAuto());
}

TEST_F(CascadeTest, InheritsTextPropertiesButNotBoxProperties) {
  // Color, font size, text-align and cursor reach the span by inheritance; background and margin
  // do not.
  const ComputedStyle& s = Style("<div id=outer><span id=s>x</span></div>",
                                 "#outer { color: #123456; font-size: 20px; margin: 7px; "
                                 "background-color: red; text-align: center; cursor: pointer }",
                                 "s");
  EXPECT_EQ(s.color, Color::Rgb(0x12, 0x34, 0x56));
  EXPECT_FLOAT_EQ(s.fontSize, 20);
  EXPECT_EQ(s.textAlign, TextAlign::Center);
  EXPECT_EQ(s.cursor, Cursor::Pointer);
  EXPECT_TRUE(s.backgroundColor.IsTransparent());
  EXPECT_FLOAT_EQ(s.margin[kTop].value, 0);
}

TEST_F(CascadeTest, ResolvesRelativeLengths) {
  // Worked values: 2em of the parent's 10px gives 20; a margin of 1.5em uses the element's own
  // 20px, giving 30; 1rem gives 16, the root size here; line-height 1.5 × 20 gives 30; thin gives
  // 1px, and the border color falls back to color.
  const ComputedStyle& s = Style("<div id=o><p id=p>x</p></div>",
                                 "#o { font-size: 10px } #p { font-size: 2em; margin-left: 1.5em; "
                                 "padding-top: 1rem; width: 50%; line-height: 1.5; border: thin solid }",
                                 "p");
  EXPECT_FLOAT_EQ(s.fontSize, 20);
  EXPECT_FLOAT_EQ(s.margin[kLeft].value, 30);
  EXPECT_FLOAT_EQ(s.padding[kTop].value, 16);
  EXPECT_EQ(s.width.kind, Len::Kind::Percent);
  EXPECT_FLOAT_EQ(s.LineHeight(), 30);
  EXPECT_FLOAT_EQ(s.borderWidth[kLeft], 1);
  EXPECT_EQ(s.borderColor[kLeft], s.color);
}

TEST_F(CascadeTest, UserAgentDefaultsApplyUnderAuthorRules) {
  // The user-agent defaults give li display list-item and h1 weight 700 at 32px, while the author
  // rule margin: 0 overrides the default margin.
  const ComputedStyle& li = Style("<ul><li id=l>x</li></ul><h1 id=h>t</h1>", "h1 { margin: 0 }", "l");
  EXPECT_EQ(li.display, Display::ListItem);
  const ComputedStyle& h = *doc_->ElementById("h")->style;
  EXPECT_EQ(h.fontWeight, 700);
  EXPECT_FLOAT_EQ(h.fontSize, 32);
  EXPECT_FLOAT_EQ(h.margin[kTop].value, 0);
}

TEST_F(CascadeTest, ZoomScalesPixelLengths) {
  // With zoom 2, pixel lengths double: 100px becomes 200 and 10px becomes 20.
  env_.zoom = 2;
  const ComputedStyle& s = Style("<p id=p>x</p>", "p { width: 100px; font-size: 10px; margin: 0 }", "p");
  EXPECT_FLOAT_EQ(s.width.value, 200);
  EXPECT_FLOAT_EQ(s.fontSize, 20);
}

TEST_F(CascadeTest, MediaRulesFollowTheViewportWidth) {
  // At width 400 the max-width 600 block applies, and being later it turns p blue; at 900 it is
  // skipped.
  env_.viewportWidth = 400;
  const char* css = "p { color: red } @media (max-width: 600px) { p { color: blue } }";
  EXPECT_EQ(Style("<p id=p>x</p>", css, "p").color, Color::Rgb(0, 0, 255));
  env_.viewportWidth = 900;
  EXPECT_EQ(Style("<p id=p>x</p>", css, "p").color, Color::Rgb(255, 0, 0));
}

TEST_F(CascadeTest, HoverRulesApplyToTheHoveredElementAfterRestyle) {
  // The first styling runs with nothing hovered, so the hover rule does not apply yet.
  Style("<ul><li id=l><a id=a>x</a></li></ul>", "a { color: black } li:hover a { color: red }", "a");
  EXPECT_TRUE(resolver_.HasHoverRules());
  EXPECT_EQ(doc_->ElementById("a")->style->color, Color::Rgb(0, 0, 0));
  doc_->ElementById("l")->hovered = true;
  // Restyling only the subtree of the hovered li is enough to recolor the anchor inside it.
  resolver_.StyleSubtree(doc_->ElementById("l"));
  EXPECT_EQ(doc_->ElementById("a")->style->color, Color::Rgb(255, 0, 0));
}

TEST_F(CascadeTest, TextDecorationNoneUndoesTheLinkUnderlineButNotAnInheritedOne) {
  // text-decoration: none removes the link underline from the default styles, but the span inside
  // <u> keeps the underline passed down from its ancestor.
  const ComputedStyle& a = Style("<a id=a href=x>l</a><u><span id=s style='text-decoration:none'>t</span></u>",
                                 "a { text-decoration: none }", "a");
  EXPECT_FALSE(a.underline);
  EXPECT_TRUE(doc_->ElementById("s")->style->underline);
}

TEST_F(CascadeTest, FloatsAndAbsoluteBoxesBecomeBlocks) {
  // A floated span gets display block.
  const ComputedStyle& s = Style("<span id=s>x</span>", "span { float: left }", "s");
  EXPECT_EQ(s.display, Display::Block);
}

struct ColorCase {
  const char* text;
  bool ok;
  Color color;
};

class ColorValues : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorValues, Parse) {
  Color c;
  bool ok = ParseColor(GetParam().text, c);
  EXPECT_EQ(ok, GetParam().ok) << GetParam().text;
  // The color is compared only when the parse was expected to succeed and did.
  if (ok && GetParam().ok) {
    EXPECT_EQ(c, GetParam().color) << GetParam().text;
  }
}

// #0f08 doubles each digit, giving alpha 0x88. An alpha of .5 gives 128, and hsl(120,100%,25%)
// gives 0,128,0. A five-digit hex color and rgb with two arguments are rejected.
INSTANTIATE_TEST_SUITE_P(Css, ColorValues,
                         ::testing::Values(ColorCase{"#393D49", true, Color::Rgb(0x39, 0x3D, 0x49)},
                                           ColorCase{"#fff", true, Color::Rgb(255, 255, 255)},
                                           ColorCase{"#0f08", true, Color{0, 255, 0, 0x88}},
                                           ColorCase{"rgb(1, 2, 3)", true, Color::Rgb(1, 2, 3)},
                                           ColorCase{"rgba(0,0,0,.5)", true, Color{0, 0, 0, 128}},
                                           ColorCase{"rgb(100%, 0%, 0%)", true, Color::Rgb(255, 0, 0)},
                                           ColorCase{"hsl(120, 100%, 25%)", true, Color::Rgb(0, 128, 0)},
                                           ColorCase{"RebeccaPurple", true, Color::Rgb(0x66, 0x33, 0x99)},
                                           ColorCase{"transparent", true, Color{0, 0, 0, 0}},
                                           ColorCase{"#12345", false, {}}, ColorCase{"rgb(1,2)", false, {}},
                                           ColorCase{"notacolor", false, {}}, ColorCase{"", false, {}}));

}  // namespace
}  // namespace wke
