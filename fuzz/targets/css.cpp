// The web engine's CSS parser (style sheets, declarations, media
// conditions, selectors) and selector matching against a small page.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "platform/web_engine/css_parser.h"
#include "platform/web_engine/dom.h"
#include "platform/web_engine/html_parser.h"
#include "platform/web_engine/selectors.h"

using namespace wke;

namespace {

// The page has ids, classes, a lang attribute, nested lists, a link, a checked and disabled input,
// an empty div and a table, so attribute, structural and state selectors all find elements.
const char kPage[] =
    "<!DOCTYPE html><html><head><title>t</title></head><body>"
    "<div id=\"a\" class=\"x y\" lang=\"zh-CN\"><p>one</p><p class=\"y\">two<span>s</span></p>"
    "<ul><li>1</li><li>2</li><li><a href=\"#\">3</a></li></ul><input type=\"checkbox\" checked disabled>"
    "</div><div></div><table><tr><td>c</td></tr></table></body></html>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  // The selector text is at most 256 bytes and is also parsed as a media condition; the rest of
  // the input is the style sheet.
  std::string selectorText = input.ConsumeRandomLengthString(256);
  std::string css = input.ConsumeRemainingBytesAsString();

  StyleSheet sheet = ParseStyleSheet(css);
  ParseDeclarations(css);
  ParseMediaCondition(selectorText).Matches(800, 600);
  for (const auto& media : sheet.media) media.Matches(1280, 800);

  // The page is parsed only once, on the first input, and is never freed, so every later input
  // only queries it.
  static Document* page = [] {
    auto* document = new Document;
    ParseDocument(*document, kPage);
    return document;
  }();
  std::vector<ComplexSelector> selectors;
  // The selectors are queried only when the whole list parses, but each parsed rule's own
  // selectors are queried anyway.
  if (ParseSelectorList(selectorText, selectors)) {
    QuerySelectorAll(page->root(), selectors);
    QuerySelector(page->root(), selectors);
  }
  for (const auto& rule : sheet.rules) {
    QuerySelectorAll(page->root(), rule.selectors);
  }
  return 0;
}
