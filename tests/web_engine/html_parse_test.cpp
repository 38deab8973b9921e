// The tokenizer and tree builder on real-world and broken markup.
#include <gtest/gtest.h>

#include <string>

#include "platform/web_engine/dom.h"
#include "platform/web_engine/html_parser.h"
#include "platform/web_engine/html_tokenizer.h"

namespace wke {
namespace {

// A compact picture of a tree: elements as tag(children), text in quotes,
// attributes as [name=value].
std::string Outline(const Node* node) {
  std::string out;
  // Children print in order; an element with no children prints as its bare tag, and attributes
  // appear in stored order.
  for (const Node* c = node->firstChild(); c; c = c->nextSibling()) {
    if (!out.empty()) out += " ";
    if (c->IsText()) {
      out += "\"" + c->data() + "\"";
    } else if (c->type() == NodeType::Comment) {
      out += "<!" + c->data() + ">";
    } else {
      out += c->tag();
      for (const HtmlAttribute& a : c->attributes()) out += "[" + a.name + "=" + a.value + "]";
      std::string inner = Outline(c);
      if (!inner.empty()) out += "(" + inner + ")";
    }
  }
  return out;
}

std::string BodyOutline(std::string_view html) {
  Document doc;
  ParseDocument(doc, html);
  // "<no body>" keeps the comparison a plain string even if parsing left no body.
  return doc.body() ? Outline(doc.body()) : "<no body>";
}

struct ParseCase {
  const char* name;
  const char* html;
  const char* body;
};

class TreeBuilding : public ::testing::TestWithParam<ParseCase> {};

TEST_P(TreeBuilding, GivesTheTreeBrowsersBuild) {
  EXPECT_EQ(BodyOutline(GetParam().html), GetParam().body);
}

// The lambda uses each case's name as the test name. Stray end tags drop out and the text around
// them merges ("ab"); a lone </p> makes an empty p, and </br> makes a br. The first of two
// duplicate attributes wins. &copy without ';' decodes in text but stays literal in an attribute
// before '='. An unknown entity stays as written. A comment or script left open runs to the end of
// input. A tag cut off at the end is dropped. A second body tag adds no child. Invalid UTF-8
// becomes U+FFFD, and CR and CRLF become LF.
INSTANTIATE_TEST_SUITE_P(
    Markup, TreeBuilding,
    ::testing::Values(
        ParseCase{"plain", "<p>a</p>", "p(\"a\")"},
        ParseCase{"unclosedParagraphs", "<p>one<p>two", "p(\"one\") p(\"two\")"},
        ParseCase{"unclosedListItems", "<ul><li>a<li>b</ul>x", "ul(li(\"a\") li(\"b\")) \"x\""},
        ParseCase{"listItemThroughDiv", "<ul><li><div>a<li>b</ul>", "ul(li(div(\"a\")) li(\"b\"))"},
        ParseCase{"nestedListKeepsOuterItem", "<ul><li>a<ul><li>b</ul><li>c</ul>",
                  "ul(li(\"a\" ul(li(\"b\"))) li(\"c\"))"},
        ParseCase{"blockClosesParagraph", "<p>a<div>b</div>", "p(\"a\") div(\"b\")"},
        ParseCase{"strayEndTagsIgnored", "</span>a</div>b", "\"ab\""},
        ParseCase{"endTagClosesInlineInside", "<div><span>a</div>b", "div(span(\"a\")) \"b\""},
        ParseCase{"inlineEndStopsAtBlock", "<b><div>x</b>y</div>", "b(div(\"xy\"))"},
        ParseCase{"lonePEndTag", "a</p>b", "\"a\" p \"b\""},
        ParseCase{"brEndTag", "a</br>b", "\"a\" br \"b\""},
        ParseCase{"voidElements", "<img src=a.png>x<br/>y<hr>", "img[src=a.png] \"x\" br \"y\" hr"},
        ParseCase{"unquotedAndValueless", "<a href=x.html class=c1 disabled>l</a>",
                  "a[href=x.html][class=c1][disabled=](\"l\")"},
        ParseCase{"singleQuotes", "<a title='it \"is\"'>l</a>", "a[title=it \"is\"](\"l\")"},
        ParseCase{"duplicateAttributeFirstWins", "<a id=1 id=2>l</a>", "a[id=1](\"l\")"},
        ParseCase{"entities", "<p>&lt;&amp;&gt; &copy &#65;&#x42; &nosuch; &</p>",
                  "p(\"<&> \xC2\xA9 AB &nosuch; &\")"},
        ParseCase{"entityInAttributeQuery", "<a href=\"?a=1&copy=2&amp;b\">l</a>",
                  "a[href=?a=1&copy=2&b](\"l\")"},
        ParseCase{"comment", "a<!-- c -->b", "\"a\" <! c > \"b\""},
        ParseCase{"unterminatedComment", "a<!-- never closed <p>x", "\"a\" <! never closed <p>x>"},
        ParseCase{"scriptIsRawText", "x<script>if (a<b && c>d) x='</p>';</script>",
                  "\"x\" script(\"if (a<b && c>d) x='</p>';\")"},
        ParseCase{"unterminatedScript", "x<script>var a = 1; <p>", "\"x\" script(\"var a = 1; <p>\")"},
        ParseCase{"loneLessThan", "a < b <3", "\"a < b <3\""},
        ParseCase{"openTagAtEnd", "a<div class=\"x", "\"a\""},
        ParseCase{"upperCase", "<DIV ID=Main>x</Div>", "div[id=Main](\"x\")"},
        ParseCase{"tableCells", "<table><tr><td>1<td>2<tr><td>3</table>",
                  "table(tr(td(\"1\") td(\"2\")) tr(td(\"3\")))"},
        ParseCase{"nestedLinks", "<a href=1>x<a href=2>y</a>", "a[href=1](\"x\") a[href=2](\"y\")"},
        ParseCase{"bodyAttributesMerged", "<body class=a><body id=b>x", "\"x\""},
        ParseCase{"utf8Text", "<p>\xE7\xBC\x96\xE7\xA8\x8B</p>", "p(\"\xE7\xBC\x96\xE7\xA8\x8B\")"},
        ParseCase{"invalidUtf8Replaced", "<p>\xFF</p>", "p(\"\xEF\xBF\xBD\")"},
        ParseCase{"preDropsFirstNewline", "<pre>\nx</pre>", "pre(\"x\")"},
        ParseCase{"crlf", "<p>a\r\nb\rc</p>", "p(\"a\nb\nc\")"}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(TreeBuilding, PutsHeadContentInHeadAndTheRestInBody) {
  Document doc;
  // The doctype leaves no node; title and link go into head, while the p goes into body.
  ParseDocument(doc, "<!DOCTYPE html><title>T</title><link rel=stylesheet href=a.css>\n<p>x</p>");
  ASSERT_NE(doc.head(), nullptr);
  EXPECT_EQ(Outline(doc.head()), "title(\"T\") link[rel=stylesheet][href=a.css]");
  EXPECT_EQ(Outline(doc.body()), "p(\"x\")");
  EXPECT_EQ(doc.Title(), "T");
}

TEST(TreeBuilding, AlwaysGivesHtmlHeadAndBody) {
  // Empty and odd inputs still produce html, head and body elements.
  for (const char* html : {"", "x", "<html>", "</html></body>", "<head></head>", "<!---->"}) {
    Document doc;
    ParseDocument(doc, html);
    ASSERT_NE(doc.documentElement(), nullptr) << html;
    EXPECT_NE(doc.head(), nullptr) << html;
    EXPECT_NE(doc.body(), nullptr) << html;
  }
}

TEST(TreeBuilding, BodyAttributesOfTheFirstBodyTagAreKept) {
  Document doc;
  // The first body's class stays, and the second body tag adds only its id, which was missing.
  ParseDocument(doc, "<body class=a><body id=b class=c>x");
  EXPECT_EQ(doc.body()->GetAttribute("class"), "a");
  EXPECT_EQ(doc.body()->GetAttribute("id"), "b");
}

TEST(TreeBuilding, CutsDeepNestingAtTheDepthLimit) {
  std::string html;
  // 5000 nested divs exceed the depth limit; the tree is cut at kMaxTreeDepth, but the text is
  // still kept.
  for (int i = 0; i < 5000; ++i) html += "<div>";
  html += "deep";
  Document doc;
  ParseDocument(doc, html);
  int maxDepth = 0;
  ForEachDescendant(doc.root(), [&](Node* n) {
    maxDepth = std::max(maxDepth, n->Depth());
    return true;
  });
  EXPECT_LE(maxDepth, kMaxTreeDepth);
  EXPECT_NE(doc.body()->TextContent().find("deep"), std::string::npos);
}

TEST(TreeBuilding, KeepsHugeAttributesWhole) {
  // A 1 MiB attribute value is kept whole rather than cut.
  std::string value(1 << 20, 'v');
  Document doc;
  ParseDocument(doc, "<div title=\"" + value + "\">x</div>");
  Node* div = doc.body()->firstChild();
  ASSERT_NE(div, nullptr);
  EXPECT_EQ(div->GetAttribute("title").size(), value.size());
}

TEST(TreeBuilding, LimitsTheAttributesOfOneTag) {
  std::string html = "<div";
  // Of 2000 attributes, only kMaxAttributes are kept, and the element's content is unaffected.
  for (int i = 0; i < 2000; ++i) html += " a" + std::to_string(i) + "=1";
  html += ">x</div>";
  Document doc;
  ParseDocument(doc, html);
  Node* div = doc.body()->firstChild();
  ASSERT_NE(div, nullptr);
  EXPECT_EQ(div->attributes().size(), HtmlTokenizer::kMaxAttributes);
  EXPECT_EQ(div->TextContent(), "x");
}

TEST(Fragments, InnerHtmlParsesBelowTheContextAndSerialisesBack) {
  Document doc;
  ParseDocument(doc, "<ul id=list></ul>");
  Node* ul = doc.ElementById("list");
  ASSERT_NE(ul, nullptr);
  // Parsed under the ul, the stray </ul> is ignored and the p also becomes a child of the ul;
  // serializing quotes attribute values and escapes & again.
  ParseFragment(doc, ul, "<li class=a>1<li>2 &amp; 3</li></ul><p>after");
  EXPECT_EQ(Outline(ul), "li[class=a](\"1\") li(\"2 & 3\") p(\"after\")");
  EXPECT_EQ(SerializeChildren(ul), "<li class=\"a\">1</li><li>2 &amp; 3</li><p>after</p>");
}

TEST(DomQueries, FindByIdTagAndClass) {
  Document doc;
  ParseDocument(doc,
                "<div id=a class='x y'><span class=y>1</span></div><p class=x>2</p><p class='x  y'>3</p>");
  EXPECT_EQ(doc.ElementById("a")->tag(), "div");
  EXPECT_EQ(doc.ElementById("nope"), nullptr);
  // Tag lookup ignores case. Class lookup splits on whitespace and needs every class, so " y x "
  // matches the div and the last p.
  EXPECT_EQ(doc.ElementsByTagName(doc.root(), "P").size(), 2u);
  EXPECT_EQ(doc.ElementsByClassName(doc.root(), "x").size(), 3u);
  EXPECT_EQ(doc.ElementsByClassName(doc.root(), " y x ").size(), 2u);
  EXPECT_EQ(doc.ElementsByClassName(doc.ElementById("a"), "y").size(), 1u);
}

TEST(DomChanges, RefuseCyclesAndKeepLinksConsistent) {
  Document doc;
  ParseDocument(doc, "<div id=a><div id=b></div></div><div id=c></div>");
  Node* a = doc.ElementById("a");
  Node* b = doc.ElementById("b");
  Node* c = doc.ElementById("c");
  // Appending an ancestor or the node itself is refused; appending a node that already has a
  // parent moves it.
  EXPECT_FALSE(b->AppendChild(a));
  EXPECT_FALSE(a->AppendChild(a));
  EXPECT_TRUE(c->AppendChild(b));  // moves
  EXPECT_EQ(a->firstChild(), nullptr);
  EXPECT_EQ(b->parent(), c);
  // The new text node goes in before b, so it becomes c's first child.
  EXPECT_TRUE(c->InsertBefore(doc.CreateText("t"), b));
  EXPECT_EQ(c->firstChild()->data(), "t");
  EXPECT_EQ(c->lastChild(), b);
  EXPECT_TRUE(c->RemoveChild(b));
  EXPECT_EQ(c->lastChild()->data(), "t");
  // Removing a node that is no longer a child returns false.
  EXPECT_FALSE(c->RemoveChild(b));
}

TEST(DomChanges, DroppedNodesAreFreedUnlessAScriptHoldsThem) {
  Document doc;
  ParseDocument(doc, "<div id=a><i>1</i><b>2</b></div>");
  Node* a = doc.ElementById("a");
  uint32_t italic = a->firstChild()->id();
  uint32_t bold = a->lastChild()->id();
  // A removed node marked scriptHeld stays reachable by its id; the other removed child is freed,
  // and its id then returns null.
  a->lastChild()->scriptHeld = true;
  a->RemoveAllChildren();
  EXPECT_EQ(doc.NodeById(italic), nullptr);
  ASSERT_NE(doc.NodeById(bold), nullptr);
  EXPECT_TRUE(a->AppendChild(doc.NodeById(bold)));
  EXPECT_EQ(a->TextContent(), "2");
}

}  // namespace
}  // namespace wke
