#pragma once
// The scans of quoted texts (member names and string values) that the
// parser makes before it hands any byte to a handler: where a run of bytes
// that no handler looks at one by one ends. A string is nearly all such
// bytes, so these scans are most of the time a string-heavy text takes.
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "json_tool/gbk_bytes.h"

namespace corvala {

// The first byte from p on that may need a second look inside a quoted
// text: a double quote, a backslash, a control byte, or any byte from 0x80
// up (the GBK lead bytes among them, whose trail byte may be a backslash).
// Sixteen bytes at a time where the processor allows.
inline const uint8_t* SkipQuotedRun(const uint8_t* p, const uint8_t* end) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i space = _mm_set1_epi8(' ');
  while (end - p >= 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Compared as signed bytes, those from 0x80 up fall below SPACE with
    // the control bytes, so one comparison finds both.
    const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, quote), _mm_cmpeq_epi8(x, backslash)),
                                       _mm_cmplt_epi8(x, space));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
    if (mask != 0) return p + std::countr_zero(mask);
    p += 16;
  }
#endif
  while (p < end && *p != '"' && *p != '\\' && *p >= 0x20 && *p < 0x80) ++p;
  return p;
}

constexpr bool IsHexDigit(uint8_t b) {
  return (b >= '0' && b <= '9') || (b >= 'a' && b <= 'f') || (b >= 'A' && b <= 'F');
}

// The end of the escape that starts with the backslash at p, when it is
// one JSON defines and lies wholly before end; nullptr otherwise.
inline const uint8_t* ValidEscapeEnd(const uint8_t* p, const uint8_t* end) {
  if (end - p < 2) return nullptr;
  switch (p[1]) {
    case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
      return p + 2;
    case 'u':
      if (end - p < 6 || !IsHexDigit(p[2]) || !IsHexDigit(p[3]) || !IsHexDigit(p[4]) ||
          !IsHexDigit(p[5]))
        return nullptr;
      return p + 6;
    default:
      return nullptr;
  }
}

// The closing quote of the quoted text whose first byte after the opening
// quote is at p, when nothing in it needs a handler: GBK characters are
// taken whole, and for a string value (escapes) the escapes JSON defines.
// Otherwise nullptr, and `plain` is where the bytes a handler has to see
// begin: the piece's end, an escape or GBK character the piece cuts, a
// control byte, or a backslash that is no such escape (any backslash in a
// name). The bytes before `plain` are whole characters and whole escapes,
// which the handlers would only append.
inline const uint8_t* PlainTextEnd(const uint8_t* p, const uint8_t* end, bool escapes,
                                   const uint8_t*& plain) {
  for (;;) {
    p = SkipQuotedRun(p, end);
    if (p == end) break;
    const uint8_t c = *p;
    if (c == '"') return p;
    if (c == '\\') {
      const uint8_t* next = escapes ? ValidEscapeEnd(p, end) : nullptr;
      if (!next) break;
      p = next;
    } else if (c >= 0x80) {
      // A run of double-byte characters, each lead byte with its trail.
      do {
        if (!IsGbkLead(*p)) {
          ++p;  // 0x80 and 0xFF stand alone
        } else if (p + 1 == end) {
          plain = p;
          return nullptr;
        } else {
          p += IsGbkTrail(p[1]) ? 2 : 1;
        }
      } while (p < end && *p >= 0x80);
    } else {
      break;  // a control byte
    }
  }
  plain = p;
  return nullptr;
}

}  // namespace corvala
