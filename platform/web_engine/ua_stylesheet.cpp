// The engine's default look of HTML elements.
#include "platform/web_engine/cascade.h"

namespace wke {
namespace {

// Default rules for HTML elements, written as ordinary CSS text and parsed by ParseStyleSheet into
// the user-agent sheet. Several values used here, such as table-row-group, table-caption,
// table-column, inset, groove and border-spacing, have no matching field or enum value in
// ComputedStyle, so how they end up in a computed style is decided by the parser and cascade.
// Lengths in em and keywords like smaller or larger stay relative here and are resolved when
// styles are computed. Nested-list selectors such as "ul ul" and "ol ul ul" pick the list marker
// by depth.
constexpr const char kUserAgentCss[] = R"css(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset,
h1, h2, h3, h4, h5, h6, noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer,
nav, section, article, aside, main, figure, figcaption, details, summary, legend, hgroup,
dialog, optgroup { display: block }
li { display: list-item }
head, script, style, title, meta, link, noscript, template, base, datalist, param,
area, map, input[type=hidden], [hidden] { display: none }
table { display: table; border-spacing: 2px }
tr { display: table-row }
thead, tbody, tfoot { display: table-row-group }
td, th { display: table-cell; padding: 1px }
caption { display: table-caption; text-align: center }
col, colgroup { display: table-column }
body { margin: 8px }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold }
h2 { font-size: 1.5em; margin: 0.83em 0; font-weight: bold }
h3 { font-size: 1.17em; margin: 1em 0; font-weight: bold }
h4 { margin: 1.33em 0; font-weight: bold }
h5 { font-size: 0.83em; margin: 1.67em 0; font-weight: bold }
h6 { font-size: 0.67em; margin: 2.33em 0; font-weight: bold }
p, dl { margin: 1em 0 }
blockquote, figure { margin: 1em 40px }
ul, ol, menu, dir { margin: 1em 0; padding-left: 40px }
ol { list-style-type: decimal }
ul ul, ol ul { list-style-type: circle }
ol ul ul, ol ol ul, ul ol ul, ul ul ul { list-style-type: square }
ul ul, ul ol, ol ul, ol ol { margin-top: 0; margin-bottom: 0 }
dd { margin-left: 40px }
b, strong, th, dt { font-weight: bold }
th { text-align: center }
i, em, cite, var, dfn, address { font-style: italic }
a:link { color: #0000EE; text-decoration: underline; cursor: pointer }
u, ins { text-decoration: underline }
s, strike, del { text-decoration: line-through }
small { font-size: smaller }
big { font-size: larger }
sub { vertical-align: sub; font-size: smaller }
sup { vertical-align: super; font-size: smaller }
pre, xmp, listing, plaintext { white-space: pre; margin: 1em 0 }
pre, code, kbd, samp, tt, xmp, listing, plaintext { font-family: monospace }
center { text-align: center }
hr { border: 1px inset #c0c0c0; margin: 0.5em auto; height: 0 }
nobr { white-space: nowrap }
button, input, select, textarea { display: inline-block; font-size: 13.33px;
  border: 1px solid #767676; padding: 1px 4px; background-color: #ffffff; color: #000000 }
button { background-color: #efefef; padding: 1px 6px; cursor: default }
textarea { white-space: pre-wrap }
fieldset { margin: 0 2px; padding: 0.35em 0.75em 0.625em; border: 2px groove #c0c0c0 }
img, iframe, canvas, video, object, embed { display: inline-block }
iframe { border: 2px inset #c0c0c0; width: 300px; height: 150px }
mark { background-color: yellow; color: black }
)css";

}  // namespace

// Returns the one sheet that every caller shares. The reference stays valid until the program
// exits.
const StyleSheet& UserAgentStyleSheet() {
  // The function-local static is initialised on the first call only, and C++ makes that
  // initialisation thread-safe, so the CSS text is parsed once per process. If ParseStyleSheet
  // throws, the language retries the initialisation on the next call.
  static const StyleSheet sheet = ParseStyleSheet(kUserAgentCss);
  return sheet;
}

}  // namespace wke
