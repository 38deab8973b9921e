#pragma once
// Builds a Document from HTML source the way browsers do for ordinary
// pages: implied html, head and body; void elements; open p, li, dt, dd,
// option, tr and td closed by the elements that end them; end tags that
// match nothing ignored; trees deeper than kMaxTreeDepth flattened.
#include <string_view>

#include "platform/web_engine/dom.h"

namespace wke {

// Parses a whole page into an empty document.
void ParseDocument(Document& document, std::string_view html);

// Parses markup as the new children of `context` (innerHTML); the old
// children must already be gone.
void ParseFragment(Document& document, Node* context, std::string_view html);

}  // namespace wke
