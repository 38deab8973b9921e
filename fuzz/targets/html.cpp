// The web engine's HTML tokenizer and tree builder on any page, then the
// fragment parser into the parsed body.
#include <string>

#include "platform/web_engine/dom.h"
#include "platform/web_engine/html_parser.h"
#include "platform/web_engine/html_tokenizer.h"

using namespace wke;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view html(reinterpret_cast<const char*>(data), size);
  HtmlTokenizer tokenizer(html);
  HtmlToken token;
  size_t tokens = 0;
  while (tokenizer.Next(token)) {
    if (++tokens > size + 16) abort();  // every token consumes input
  }
  Document document;
  ParseDocument(document, html);
  if (Node* body = document.body()) ParseFragment(document, body, html.substr(0, 512));
  return 0;
}
