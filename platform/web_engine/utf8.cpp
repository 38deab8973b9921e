/*
 * Conversions between UTF-8, UTF-16 wide strings and CESU-8, all built on the step decoder
 * DecodeUtf8 and the encoder AppendUtf8. DecodeUtf8 reads at pos and advances it, and every loop
 * here calls it only while pos is inside the text. Surrogate code points pass through DecodeUtf8
 * unchanged, and each converter chooses what to do with them. Sanitize and WideToUtf8 replace
 * them, Cesu8ToUtf8 pairs them, Utf8ToCesu8 keeps them as single units, and Utf8ToWide stores them
 * as they are.
 */
#include "platform/web_engine/utf8.h"

namespace wke {

void AppendUtf8(std::string& out, char32_t cp) {
  // Only values above U+10FFFF are replaced here. Surrogate values are encoded as three bytes, so
  // callers that need strict UTF-8 replace them first. For example, U+20AC gives E0|2, 80|02 and
  // 80|2C, which is E2 82 AC.
  if (cp > 0x10FFFF) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (cp >> 18)));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

char32_t DecodeUtf8(std::string_view s, size_t& pos) {
  // Precondition: pos < s.size(), because s[pos] is read without a check.
  unsigned char c = static_cast<unsigned char>(s[pos]);
  if (c < 0x80) {
    ++pos;
    return c;
  }
  int extra;
  char32_t cp;
  char32_t min;
  // The lead byte sets the number of continuation bytes and the smallest code point that length
  // may carry. The minimum is used to reject overlong forms.
  if ((c & 0xE0) == 0xC0) {
    extra = 1; cp = c & 0x1F; min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2; cp = c & 0x0F; min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3; cp = c & 0x07; min = 0x10000;
  } else {
    ++pos;
    return 0xFFFD;
  }
  // The sequence needs bytes pos+1 to pos+extra. If it is cut short at the end, only the lead byte
  // is consumed, and each trailing continuation byte then gives its own U+FFFD.
  if (pos + extra >= s.size()) {
    ++pos;
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    unsigned char d = static_cast<unsigned char>(s[pos + i]);
    if ((d & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (d & 0x3F);
  }
  // An overlong form, such as C0 80 for U+0000, decodes to 0, which is below the minimum 0x80 and
  // gives U+FFFD. Lead bytes F5 to F7 can produce values above U+10FFFF and are rejected here too.
  if (cp < min || cp > 0x10FFFF) {
    ++pos;
    return 0xFFFD;
  }
  pos += extra + 1;
  return cp;
}

std::string SanitizeUtf8(std::string_view text) {
  size_t pos = 0;
  // The three bytes are the UTF-8 byte-order mark, which is skipped.
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  std::string out;
  out.reserve(text.size() - pos);
  while (pos < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) {
      out.push_back(char(c));
      ++pos;
      continue;
    }
    size_t start = pos;
    char32_t cp = DecodeUtf8(text, pos);
    // Surrogates encoded in CESU-8 style are not valid UTF-8, so they are replaced.
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
    // Valid sequences are copied byte for byte. An input that already holds a real encoded U+FFFD
    // (EF BF BD) is copied too. Every other U+FFFD comes from a failure that consumed one byte, so
    // each bad byte becomes one replacement character.
    if (cp == 0xFFFD && !(pos - start == 3 && text.substr(start, 3) == "\xEF\xBF\xBD")) {
      AppendUtf8(out, 0xFFFD);
    } else {
      out.append(text.substr(start, pos - start));
    }
  }
  return out;
}

// Code points from U+10000 up are split into a surrogate pair. For example, U+1F600 minus 0x10000
// is 0xF600, which gives D800+0x3D = D83D and DC00+0x200 = DE00.
std::wstring Utf8ToWide(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp = DecodeUtf8(text, pos);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(wchar_t(0xD800 + (cp >> 10)));
      out.push_back(wchar_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(wchar_t(cp));
    }
  }
  return out;
}

std::string WideToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The cast through char16_t keeps 16 bits, treating each wchar_t as one UTF-16 unit.
    char32_t u = static_cast<char16_t>(text[i]);
    // A high surrogate followed by a low one becomes one code point. An unpaired surrogate of
    // either kind becomes U+FFFD.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size()) {
      char32_t low = static_cast<char16_t>(text[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) u = 0xFFFD;
    AppendUtf8(out, u);
  }
  return out;
}

namespace {
// Writes any 16-bit unit as exactly three bytes. It is used for surrogate units, which standard
// UTF-8 never contains.
void AppendUnit3(std::string& out, char32_t u) {
  out.push_back(char(0xE0 | (u >> 12)));
  out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
  out.push_back(char(0x80 | (u & 0x3F)));
}
}  // namespace

std::string Utf8ToCesu8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) {
      out.push_back(char(c));
      ++pos;
      continue;
    }
    char32_t cp = DecodeUtf8(text, pos);
    // A character beyond the BMP becomes two 3-byte units, six bytes instead of four. Surrogates
    // already present in the input stay single units.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      AppendUnit3(out, 0xD800 + (cp >> 10));
      AppendUnit3(out, 0xDC00 + (cp & 0x3FF));
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      AppendUnit3(out, cp);
    } else {
      AppendUtf8(out, cp);
    }
  }
  return out;
}

std::string Cesu8ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) {
      out.push_back(char(c));
      ++pos;
      continue;
    }
    char32_t cp = DecodeUtf8(text, pos);
    // The low surrogate is decoded into a copy of pos, so a failed pairing does not consume the
    // next character. For example, ED A0 BD ED B8 80 decodes to D83D and DE00, which join into
    // U+1F600 in four bytes.
    if (cp >= 0xD800 && cp <= 0xDBFF && pos < text.size()) {
      size_t next = pos;
      char32_t low = DecodeUtf8(text, next);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00));
        pos = next;
        continue;
      }
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
    AppendUtf8(out, cp);
  }
  return out;
}

// Malformed bytes count as one unit each, since each decodes to U+FFFD. A CESU-8 surrogate also
// counts as one unit, so CESU-8 text gives the same count as its UTF-8 form.
size_t Utf16Length(std::string_view text) {
  size_t n = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp = DecodeUtf8(text, pos);
    n += cp >= 0x10000 ? 2 : 1;
  }
  return n;
}

std::string AsciiLowerCopy(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

// Case is folded for ASCII letters only; other bytes must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// The result is a view into the caller's text and is valid only while that text lives.
std::string_view TrimAsciiSpace(std::string_view text) {
  size_t b = 0;
  size_t e = text.size();
  while (b < e && IsAsciiSpace(text[b])) ++b;
  while (e > b && IsAsciiSpace(text[e - 1])) --e;
  return text.substr(b, e - b);
}

}  // namespace wke
