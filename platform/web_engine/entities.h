#pragma once
// HTML character references: named (a common subset of the HTML table, the
// legacy ones also without ';') and numeric (decimal and hex).
#include <string>
#include <string_view>

#include "platform/web_engine/utf8.h"

namespace wke {

// Decodes the reference that starts with the '&' at `pos` and appends its
// UTF-8 to `out`; returns the number of bytes used, or 0 when there is no
// reference there (the caller keeps the '&' as text).
size_t DecodeCharacterReference(std::string_view text, size_t pos, bool inAttribute, std::string& out);

// Every reference of a text decoded.
std::string DecodeEntities(std::string_view text, bool inAttribute);

}  // namespace wke
