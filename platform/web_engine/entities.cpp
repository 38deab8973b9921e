/*
 * Decodes HTML character references into UTF-8. DecodeEntities scans for '&' and passes each one
 * to DecodeCharacterReference, which appends the decoded text and returns how many bytes it used.
 * A return of 0 means the '&' is copied as written. Numeric references pass through NumericFixup;
 * named ones are looked up by binary search in a table sorted by name. Legacy names may also match
 * as a prefix without the semicolon.
 */
#include "platform/web_engine/entities.h"

#include <algorithm>
#include <cstring>

namespace wke {
namespace {

// One named reference: its name without '&' or ';' and the code point it stands for.
struct Entity {
  const char* name;
  char32_t code;
  bool legacy;  // also recognised without the closing semicolon
};

// Sorted by name (byte order) for binary search.
constexpr Entity kEntities[] = {
    {"AElig", 0xC6, true},
    {"Aacute", 0xC1, true},
    {"Acirc", 0xC2, true},
    {"Agrave", 0xC0, true},
    {"Alpha", 0x391, false},
    {"Aring", 0xC5, true},
    {"Atilde", 0xC3, true},
    {"Auml", 0xC4, true},
    {"Beta", 0x392, false},
    {"Ccedil", 0xC7, true},
    {"Chi", 0x3A7, false},
    {"Dagger", 0x2021, false},
    {"Delta", 0x394, false},
    {"ETH", 0xD0, true},
    {"Eacute", 0xC9, true},
    {"Ecirc", 0xCA, true},
    {"Egrave", 0xC8, true},
    {"Epsilon", 0x395, false},
    {"Eta", 0x397, false},
    {"Euml", 0xCB, true},
    {"Gamma", 0x393, false},
    {"Iacute", 0xCD, true},
    {"Icirc", 0xCE, true},
    {"Igrave", 0xCC, true},
    {"Iota", 0x399, false},
    {"Iuml", 0xCF, true},
    {"Kappa", 0x39A, false},
    {"Lambda", 0x39B, false},
    {"Mu", 0x39C, false},
    {"Ntilde", 0xD1, true},
    {"Nu", 0x39D, false},
    {"OElig", 0x152, false},
    {"Oacute", 0xD3, true},
    {"Ocirc", 0xD4, true},
    {"Ograve", 0xD2, true},
    {"Omega", 0x3A9, false},
    {"Omicron", 0x39F, false},
    {"Oslash", 0xD8, true},
    {"Otilde", 0xD5, true},
    {"Ouml", 0xD6, true},
    {"Phi", 0x3A6, false},
    {"Pi", 0x3A0, false},
    {"Prime", 0x2033, false},
    {"Psi", 0x3A8, false},
    {"Rho", 0x3A1, false},
    {"Scaron", 0x160, false},
    {"Sigma", 0x3A3, false},
    {"THORN", 0xDE, true},
    {"Tau", 0x3A4, false},
    {"Theta", 0x398, false},
    {"Uacute", 0xDA, true},
    {"Ucirc", 0xDB, true},
    {"Ugrave", 0xD9, true},
    {"Upsilon", 0x3A5, false},
    {"Uuml", 0xDC, true},
    {"Xi", 0x39E, false},
    {"Yacute", 0xDD, true},
    {"Yuml", 0x178, false},
    {"Zeta", 0x396, false},
    {"aacute", 0xE1, true},
    {"acirc", 0xE2, true},
    {"acute", 0xB4, true},
    {"aelig", 0xE6, true},
    {"agrave", 0xE0, true},
    {"alpha", 0x3B1, false},
    {"amp", 0x26, true},
    {"and", 0x2227, false},
    {"ang", 0x2220, false},
    {"apos", 0x27, false},
    {"aring", 0xE5, true},
    {"asymp", 0x2248, false},
    {"atilde", 0xE3, true},
    {"auml", 0xE4, true},
    {"bdquo", 0x201E, false},
    {"beta", 0x3B2, false},
    {"brvbar", 0xA6, true},
    {"bull", 0x2022, false},
    {"cap", 0x2229, false},
    {"ccedil", 0xE7, true},
    {"cedil", 0xB8, true},
    {"cent", 0xA2, true},
    {"chi", 0x3C7, false},
    {"circ", 0x2C6, false},
    {"clubs", 0x2663, false},
    {"cong", 0x2245, false},
    {"copy", 0xA9, true},
    {"cup", 0x222A, false},
    {"curren", 0xA4, true},
    {"dArr", 0x21D3, false},
    {"dagger", 0x2020, false},
    {"darr", 0x2193, false},
    {"deg", 0xB0, true},
    {"delta", 0x3B4, false},
    {"diams", 0x2666, false},
    {"divide", 0xF7, true},
    {"eacute", 0xE9, true},
    {"ecirc", 0xEA, true},
    {"egrave", 0xE8, true},
    {"empty", 0x2205, false},
    {"emsp", 0x2003, false},
    {"ensp", 0x2002, false},
    {"epsilon", 0x3B5, false},
    {"equiv", 0x2261, false},
    {"eta", 0x3B7, false},
    {"eth", 0xF0, true},
    {"euml", 0xEB, true},
    {"euro", 0x20AC, false},
    {"exist", 0x2203, false},
    {"fnof", 0x192, false},
    {"forall", 0x2200, false},
    {"frac12", 0xBD, true},
    {"frac14", 0xBC, true},
    {"frac34", 0xBE, true},
    {"frasl", 0x2044, false},
    {"gamma", 0x3B3, false},
    {"ge", 0x2265, false},
    {"gt", 0x3E, true},
    {"hArr", 0x21D4, false},
    {"harr", 0x2194, false},
    {"hearts", 0x2665, false},
    {"hellip", 0x2026, false},
    {"iacute", 0xED, true},
    {"icirc", 0xEE, true},
    {"iexcl", 0xA1, true},
    {"igrave", 0xEC, true},
    {"infin", 0x221E, false},
    {"int", 0x222B, false},
    {"iota", 0x3B9, false},
    {"iquest", 0xBF, true},
    {"isin", 0x2208, false},
    {"iuml", 0xEF, true},
    {"kappa", 0x3BA, false},
    {"lArr", 0x21D0, false},
    {"lambda", 0x3BB, false},
    {"laquo", 0xAB, true},
    {"larr", 0x2190, false},
    {"ldquo", 0x201C, false},
    {"le", 0x2264, false},
    {"lowast", 0x2217, false},
    {"loz", 0x25CA, false},
    {"lrm", 0x200E, false},
    {"lsaquo", 0x2039, false},
    {"lsquo", 0x2018, false},
    {"lt", 0x3C, true},
    {"macr", 0xAF, true},
    {"mdash", 0x2014, false},
    {"micro", 0xB5, true},
    {"middot", 0xB7, true},
    {"minus", 0x2212, false},
    {"mu", 0x3BC, false},
    {"nabla", 0x2207, false},
    {"nbsp", 0xA0, true},
    {"ndash", 0x2013, false},
    {"ne", 0x2260, false},
    {"ni", 0x220B, false},
    {"not", 0xAC, true},
    {"notin", 0x2209, false},
    {"ntilde", 0xF1, true},
    {"nu", 0x3BD, false},
    {"oacute", 0xF3, true},
    {"ocirc", 0xF4, true},
    {"oelig", 0x153, false},
    {"ograve", 0xF2, true},
    {"oline", 0x203E, false},
    {"omega", 0x3C9, false},
    {"omicron", 0x3BF, false},
    {"or", 0x2228, false},
    {"ordf", 0xAA, true},
    {"ordm", 0xBA, true},
    {"oslash", 0xF8, true},
    {"otilde", 0xF5, true},
    {"ouml", 0xF6, true},
    {"para", 0xB6, true},
    {"part", 0x2202, false},
    {"permil", 0x2030, false},
    {"phi", 0x3C6, false},
    {"pi", 0x3C0, false},
    {"plusmn", 0xB1, true},
    {"pound", 0xA3, true},
    {"prime", 0x2032, false},
    {"prod", 0x220F, false},
    {"prop", 0x221D, false},
    {"psi", 0x3C8, false},
    {"quot", 0x22, true},
    {"rArr", 0x21D2, false},
    {"radic", 0x221A, false},
    {"raquo", 0xBB, true},
    {"rarr", 0x2192, false},
    {"rdquo", 0x201D, false},
    {"reg", 0xAE, true},
    {"rho", 0x3C1, false},
    {"rlm", 0x200F, false},
    {"rsaquo", 0x203A, false},
    {"rsquo", 0x2019, false},
    {"sbquo", 0x201A, false},
    {"scaron", 0x161, false},
    {"sect", 0xA7, true},
    {"shy", 0xAD, true},
    {"sigma", 0x3C3, false},
    {"sigmaf", 0x3C2, false},
    {"sim", 0x223C, false},
    {"spades", 0x2660, false},
    {"sub", 0x2282, false},
    {"sube", 0x2286, false},
    {"sum", 0x2211, false},
    {"sup", 0x2283, false},
    {"sup1", 0xB9, true},
    {"sup2", 0xB2, true},
    {"sup3", 0xB3, true},
    {"supe", 0x2287, false},
    {"szlig", 0xDF, true},
    {"tau", 0x3C4, false},
    {"there4", 0x2234, false},
    {"theta", 0x3B8, false},
    {"thinsp", 0x2009, false},
    {"thorn", 0xFE, true},
    {"tilde", 0x2DC, false},
    {"times", 0xD7, true},
    {"trade", 0x2122, false},
    {"uArr", 0x21D1, false},
    {"uacute", 0xFA, true},
    {"uarr", 0x2191, false},
    {"ucirc", 0xFB, true},
    {"ugrave", 0xF9, true},
    {"uml", 0xA8, true},
    {"upsilon", 0x3C5, false},
    {"uuml", 0xFC, true},
    {"xi", 0x3BE, false},
    {"yacute", 0xFD, true},
    {"yen", 0xA5, true},
    {"yuml", 0xFF, true},
    {"zeta", 0x3B6, false},
    {"zwj", 0x200D, false},
    {"zwnj", 0x200C, false}
};

// An upper bound on the prefix lengths tried for names without a semicolon.
constexpr size_t kLongestName = 8;

// Checks the sort order at compile time, because FindEntity's binary search is only correct on a
// sorted table.
static_assert(std::is_sorted(std::begin(kEntities), std::end(kEntities), [](const Entity& a, const Entity& b) {
  return std::string_view(a.name) < std::string_view(b.name);
}));

}  // namespace

// Exact, case-sensitive match; lower_bound finds where `name` would sit, and the equality test
// rejects a neighbour.
static const Entity* FindEntity(std::string_view name) {
  auto it = std::lower_bound(std::begin(kEntities), std::end(kEntities), name,
                             [](const Entity& e, std::string_view n) { return std::string_view(e.name) < n; });
  if (it != std::end(kEntities) && std::string_view(it->name) == name) return it;
  return nullptr;
}

// Windows-1252 meanings of the C1 range, as numeric references use them.
static char32_t NumericFixup(char32_t cp) {
  // Indexed by cp - 0x80, so 0x85 reads entry 5.
  static constexpr char32_t k1252[32] = {
      0x20AC, 0x81, 0x201A, 0x192, 0x201E, 0x2026, 0x2020, 0x2021, 0x2C6, 0x2030, 0x160,
      0x2039, 0x152, 0x8D, 0x17D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x2DC, 0x2122, 0x161, 0x203A, 0x153, 0x9D, 0x17E, 0x178};
  // Zero, values beyond the Unicode range and surrogates all become U+FFFD.
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  if (cp >= 0x80 && cp <= 0x9F) return k1252[cp - 0x80];
  return cp;
}

// Returns the number of bytes used starting at `pos`, or 0 when nothing is recognised, in which
// case `out` is left untouched.
size_t DecodeCharacterReference(std::string_view text, size_t pos, bool inAttribute, std::string& out) {
  // text[pos] is '&'.
  size_t i = pos + 1;
  if (i >= text.size()) return 0;
  if (text[i] == '#') {
    ++i;
    bool hex = false;
    // "&#x41;" is hex and "&#65;" is decimal; both read the digits "41" or "65" next.
    if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
      hex = true;
      ++i;
    }
    size_t digitsStart = i;
    char32_t value = 0;
    bool overflow = false;
    while (i < text.size()) {
      char c = text[i];
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else break;
      // The check comes before the multiply, so the value never exceeds 0x10FFFF * 16 + 15 and
      // fits in char32_t. Digits after that point are still consumed.
      if (value > 0x10FFFF) overflow = true;
      else value = value * (hex ? 16 : 10) + d;
      ++i;
    }
    // "&#;" or "&#x" followed by no digit is not a reference.
    if (i == digitsStart) return 0;
    // The semicolon is optional for numeric references. Example: "&#x41;" uses 6 bytes, "&#65"
    // uses 4.
    if (i < text.size() && text[i] == ';') ++i;
    AppendUtf8(out, overflow ? 0xFFFD : NumericFixup(value));
    return i - pos;
  }
  // Named: take the longest name that is known, with or without ';'.
  size_t nameEnd = i;
  // Gathers at most 32 ASCII letters and digits as the candidate name.
  while (nameEnd < text.size() && nameEnd - i < 32 &&
         ((text[nameEnd] >= 'a' && text[nameEnd] <= 'z') || (text[nameEnd] >= 'A' && text[nameEnd] <= 'Z') ||
          (text[nameEnd] >= '0' && text[nameEnd] <= '9'))) {
    ++nameEnd;
  }
  if (nameEnd == i) return 0;
  // With a semicolon the whole name must be known. Example: "&amp;" uses 5 bytes.
  if (nameEnd < text.size() && text[nameEnd] == ';') {
    if (const Entity* e = FindEntity(text.substr(i, nameEnd - i))) {
      AppendUtf8(out, e->code);
      return nameEnd + 1 - pos;
    }
  }
  // Legacy names without a semicolon: the longest prefix that matches.
  size_t maxLen = std::min(nameEnd - i, kLongestName);
  // Tries from the longest prefix down, with no prefix under two bytes. Example: "&notit;" is not
  // a whole known name; prefixes of five and four letters fail, "not" matches, and the call
  // returns 4, leaving "it;" as text.
  for (size_t len = maxLen; len >= 2; --len) {
    const Entity* e = FindEntity(text.substr(i, len));
    if (!e || !e->legacy) continue;
    size_t after = i + len;
    // In attribute values "&copy=1" stays as written (it is a query string).
    if (inAttribute && after < text.size()) {
      char c = text[after];
      // A legacy match followed by '=' or an alphanumeric inside an attribute gives 0 at once, so
      // shorter prefixes are not tried either.
      if (c == '=' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return 0;
    }
    AppendUtf8(out, e->code);
    return after - pos;
  }
  return 0;
}

// `inAttribute` only affects legacy names without a semicolon.
std::string DecodeEntities(std::string_view text, bool inAttribute) {
  std::string out;
  // Decoded output is never longer than the input, so one reservation of the input's size is
  // enough.
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    size_t amp = text.find('&', pos);
    if (amp == std::string_view::npos) {
      out.append(text.substr(pos));
      break;
    }
    out.append(text.substr(pos, amp - pos));
    size_t used = DecodeCharacterReference(text, amp, inAttribute, out);
    // An unrecognised '&' is kept and scanning resumes just after it, so "a & b" stays unchanged.
    if (used == 0) {
      out.push_back('&');
      pos = amp + 1;
    } else {
      pos = amp + used;
    }
  }
  return out;
}

}  // namespace wke
