#pragma once
// The parser's error messages, by error code. Each ends with CR LF and the
// name of the handler that raised the error.
#include <cstdint>
#include <string_view>

#include "framework/codepage.h"

namespace corvala {

// detail: the byte found (51), the faulty literal (61), the literal read
// before the blank (63), the faulty escape (23, 72), where the text stopped
// and what it left open (91), or for 62 the kind of
// container ("对象" or "数组"); found and expected: the closers of 62, and
// found the faulty control byte of 22 and 73.
// handler: the handler that raised 82 (the node index check by default).
Text JsonParserMessage(int32_t code, std::string_view detail = {}, char found = 0,
                       char expected = 0, std::string_view handler = {});

// "（第 L 行，第 C 列）" for an error at the document's line and column (lines
// counted from 0, a column 0 meaning the byte is the line feed itself), with
// L the line as the code editor numbers it, from 1: the line the error byte
// stands on, which for a line feed is the line it ends.
Text JsonErrorPlaceText(int32_t line, int32_t column);

}  // namespace corvala
