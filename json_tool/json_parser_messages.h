#pragma once
// The parser's error messages, by error code. Each ends with CR LF and the
// name of the handler that raised the error.
#include <cstdint>
#include <string_view>

#include "framework/codepage.h"

namespace corvala {

// detail: the byte found (51), the faulty literal (61), or for 62 the kind
// of container ("对象" or "数组"); found and expected: the closers of 62.
// handler: the handler that raised 82 (the node index check by default).
Text JsonParserMessage(int32_t code, std::string_view detail = {}, char found = 0,
                       char expected = 0, std::string_view handler = {});

}  // namespace corvala
