/*
 * Turns CSS value text into numbers, colours and lengths, and splits value lists into words or
 * comma items while respecting quotes and parentheses. ParseColor handles hex, rgb()/rgba(),
 * hsl()/hsla(), "transparent" and named colours, the last through a binary search of a sorted
 * table; the function forms get their arguments from ColorArguments, which relies on SplitCommas
 * or SplitSpaces. ParseNumber underlies every numeric read, so its limits (plain decimals, at most
 * 64 characters, clamped to plus or minus 1e7) apply to channels, alpha, hue and lengths alike.
 * The border helpers classify single words of a border value.
 */
#include "platform/web_engine/css_values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/web_engine/utf8.h"

namespace wke {
namespace {

struct NamedColor {
  std::string_view name;
  uint32_t rgb;
};

// Sorted by name.
constexpr NamedColor kNamedColors[] = {
    {"aliceblue", 0xF0F8FF},     {"antiquewhite", 0xFAEBD7}, {"aqua", 0x00FFFF},
    {"aquamarine", 0x7FFFD4},    {"azure", 0xF0FFFF},        {"beige", 0xF5F5DC},
    {"bisque", 0xFFE4C4},        {"black", 0x000000},        {"blanchedalmond", 0xFFEBCD},
    {"blue", 0x0000FF},          {"blueviolet", 0x8A2BE2},   {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887},     {"cadetblue", 0x5F9EA0},    {"chartreuse", 0x7FFF00},
    {"chocolate", 0xD2691E},     {"coral", 0xFF7F50},        {"cornflowerblue", 0x6495ED},
    {"cornsilk", 0xFFF8DC},      {"crimson", 0xDC143C},      {"cyan", 0x00FFFF},
    {"darkblue", 0x00008B},      {"darkcyan", 0x008B8B},     {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9},      {"darkgreen", 0x006400},    {"darkgrey", 0xA9A9A9},
    {"darkkhaki", 0xBDB76B},     {"darkmagenta", 0x8B008B},  {"darkolivegreen", 0x556B2F},
    {"darkorange", 0xFF8C00},    {"darkorchid", 0x9932CC},   {"darkred", 0x8B0000},
    {"darksalmon", 0xE9967A},    {"darkseagreen", 0x8FBC8F}, {"darkslateblue", 0x483D8B},
    {"darkslategray", 0x2F4F4F}, {"darkslategrey", 0x2F4F4F}, {"darkturquoise", 0x00CED1},
    {"darkviolet", 0x9400D3},    {"deeppink", 0xFF1493},     {"deepskyblue", 0x00BFFF},
    {"dimgray", 0x696969},       {"dimgrey", 0x696969},      {"dodgerblue", 0x1E90FF},
    {"firebrick", 0xB22222},     {"floralwhite", 0xFFFAF0},  {"forestgreen", 0x228B22},
    {"fuchsia", 0xFF00FF},       {"gainsboro", 0xDCDCDC},    {"ghostwhite", 0xF8F8FF},
    {"gold", 0xFFD700},          {"goldenrod", 0xDAA520},    {"gray", 0x808080},
    {"green", 0x008000},         {"greenyellow", 0xADFF2F},  {"grey", 0x808080},
    {"honeydew", 0xF0FFF0},      {"hotpink", 0xFF69B4},      {"indianred", 0xCD5C5C},
    {"indigo", 0x4B0082},        {"ivory", 0xFFFFF0},        {"khaki", 0xF0E68C},
    {"lavender", 0xE6E6FA},      {"lavenderblush", 0xFFF0F5}, {"lawngreen", 0x7CFC00},
    {"lemonchiffon", 0xFFFACD},  {"lightblue", 0xADD8E6},    {"lightcoral", 0xF08080},
    {"lightcyan", 0xE0FFFF},     {"lightgoldenrodyellow", 0xFAFAD2}, {"lightgray", 0xD3D3D3},
    {"lightgreen", 0x90EE90},    {"lightgrey", 0xD3D3D3},    {"lightpink", 0xFFB6C1},
    {"lightsalmon", 0xFFA07A},   {"lightseagreen", 0x20B2AA}, {"lightskyblue", 0x87CEFA},
    {"lightslategray", 0x778899}, {"lightslategrey", 0x778899}, {"lightsteelblue", 0xB0C4DE},
    {"lightyellow", 0xFFFFE0},   {"lime", 0x00FF00},         {"limegreen", 0x32CD32},
    {"linen", 0xFAF0E6},         {"magenta", 0xFF00FF},      {"maroon", 0x800000},
    {"mediumaquamarine", 0x66CDAA}, {"mediumblue", 0x0000CD}, {"mediumorchid", 0xBA55D3},
    {"mediumpurple", 0x9370DB},  {"mediumseagreen", 0x3CB371}, {"mediumslateblue", 0x7B68EE},
    {"mediumspringgreen", 0x00FA9A}, {"mediumturquoise", 0x48D1CC}, {"mediumvioletred", 0xC71585},
    {"midnightblue", 0x191970},  {"mintcream", 0xF5FFFA},    {"mistyrose", 0xFFE4E1},
    {"moccasin", 0xFFE4B5},      {"navajowhite", 0xFFDEAD},  {"navy", 0x000080},
    {"oldlace", 0xFDF5E6},       {"olive", 0x808000},        {"olivedrab", 0x6B8E23},
    {"orange", 0xFFA500},        {"orangered", 0xFF4500},    {"orchid", 0xDA70D6},
    {"palegoldenrod", 0xEEE8AA}, {"palegreen", 0x98FB98},    {"paleturquoise", 0xAFEEEE},
    {"palevioletred", 0xDB7093}, {"papayawhip", 0xFFEFD5},   {"peachpuff", 0xFFDAB9},
    {"peru", 0xCD853F},          {"pink", 0xFFC0CB},         {"plum", 0xDDA0DD},
    {"powderblue", 0xB0E0E6},    {"purple", 0x800080},       {"rebeccapurple", 0x663399},
    {"red", 0xFF0000},           {"rosybrown", 0xBC8F8F},    {"royalblue", 0x4169E1},
    {"saddlebrown", 0x8B4513},   {"salmon", 0xFA8072},       {"sandybrown", 0xF4A460},
    {"seagreen", 0x2E8B57},      {"seashell", 0xFFF5EE},     {"sienna", 0xA0522D},
    {"silver", 0xC0C0C0},        {"skyblue", 0x87CEEB},      {"slateblue", 0x6A5ACD},
    {"slategray", 0x708090},     {"slategrey", 0x708090},    {"snow", 0xFFFAFA},
    {"springgreen", 0x00FF7F},   {"steelblue", 0x4682B4},    {"tan", 0xD2B48C},
    {"teal", 0x008080},          {"thistle", 0xD8BFD8},      {"tomato", 0xFF6347},
    {"turquoise", 0x40E0D0},     {"violet", 0xEE82EE},       {"wheat", 0xF5DEB3},
    {"white", 0xFFFFFF},         {"whitesmoke", 0xF5F5F5},   {"yellow", 0xFFFF00},
    {"yellowgreen", 0x9ACD32},
};

// The lower_bound lookup in ParseColor depends on this order; a colour added out of order stops
// compilation instead of silently failing to match.
static_assert(std::is_sorted(std::begin(kNamedColors), std::end(kNamedColors),
                             [](const NamedColor& a, const NamedColor& b) { return a.name < b.name; }));

// Gives 0-15 case-insensitively, or -1 for any other character, which ParseColor uses to reject
// the whole hex colour.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = AsciiLower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Clamping before rounding keeps out-of-range channels such as 300 or -5 at 255 or 0 instead of
// wrapping in the cast; 127.5 rounds to 128.
uint8_t ClampByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); }

// One rgb() channel: a number 0-255 or a percentage.
bool ParseChannel(std::string_view t, float& out) {
  t = TrimAsciiSpace(t);
  // Percentages scale onto 0-255: "50%" gives 127.5, which ClampByte later rounds to 128.
  if (!t.empty() && t.back() == '%') {
    float p;
    if (!ParseNumber(t.substr(0, t.size() - 1), p)) return false;
    out = p * 2.55f;
    return true;
  }
  return ParseNumber(t, out);
}

bool ParseAlpha(std::string_view t, float& out) {
  t = TrimAsciiSpace(t);
  // Alpha may be 0-1 or a percentage ("40%" gives 0.4); either result is clamped into 0-1, so "2"
  // becomes 1.
  if (!t.empty() && t.back() == '%') {
    float p;
    if (!ParseNumber(t.substr(0, t.size() - 1), p)) return false;
    out = p / 100.0f;
  } else if (!ParseNumber(t, out)) {
    return false;
  }
  out = std::clamp(out, 0.0f, 1.0f);
  return true;
}

// The arguments of a colour function, split at commas, or at spaces and '/'.
std::vector<std::string_view> ColorArguments(std::string_view inside) {
  std::vector<std::string_view> args;
  // With any comma the list is split at commas only, so "255, 0, 0, 0.5" gives four arguments;
  // otherwise "255 0 0 / 50%" splits the part before '/' at spaces and appends the trimmed alpha
  // as a fourth argument.
  if (inside.find(',') != std::string_view::npos) return SplitCommas(inside);
  std::string_view main = inside;
  std::string_view alpha;
  size_t slash = inside.find('/');
  if (slash != std::string_view::npos) {
    main = inside.substr(0, slash);
    alpha = TrimAsciiSpace(inside.substr(slash + 1));
  }
  args = SplitSpaces(main);
  // An empty alpha after '/' is dropped, so "1 2 3 /" yields three arguments.
  if (!alpha.empty()) args.push_back(alpha);
  return args;
}

// t is the hue shifted by plus or minus one third for red and blue and is wrapped into 0-1 once;
// the four ranges give the rising, flat-high, falling and flat-low parts of the channel curve
// between p and q.
float HueToRgb(float p, float q, float t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0f / 6) return p + (q - p) * 6 * t;
  if (t < 0.5f) return q;
  if (t < 2.0f / 3) return p + (q - p) * (2.0f / 3 - t) * 6;
  return p;
}

}  // namespace

bool ParseNumber(std::string_view text, float& out) {
  text = TrimAsciiSpace(text);
  // The 64-character cap bounds the copy made for strtod; empty or all-space text fails.
  if (text.empty() || text.size() > 64) return false;
  std::string s(text);
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // strtod must consume the whole string, so "12px" fails here, and results that overflow to
  // infinity are rejected.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  // strtod also reads hex and "inf"; CSS numbers are plain decimals.
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
  }
  // Values are clamped before narrowing to float, so "1e30" parses as 10000000.
  out = static_cast<float>(std::clamp(v, -1e7, 1e7));
  return true;
}

bool ParseColor(std::string_view text, Color& out) {
  text = TrimAsciiSpace(text);
  if (text.empty()) return false;
  // Every character after '#' must be a hex digit before the length is checked; 3 or 4 digits
  // repeat each nibble (times 17, so "8" gives 136), 6 or 8 digits read pairs, and any other
  // length fails.
  if (text[0] == '#') {
    std::string_view h = text.substr(1);
    for (char c : h) {
      if (HexDigit(c) < 0) return false;
    }
    auto two = [&](size_t i) { return uint8_t(HexDigit(h[i]) * 16 + HexDigit(h[i + 1])); };
    auto one = [&](size_t i) { return uint8_t(HexDigit(h[i]) * 17); };
    if (h.size() == 3 || h.size() == 4) {
      out = Color{one(0), one(1), one(2), h.size() == 4 ? one(3) : uint8_t(255)};
      return true;
    }
    if (h.size() == 6 || h.size() == 8) {
      out = Color{two(0), two(2), two(4), h.size() == 8 ? two(6) : uint8_t(255)};
      return true;
    }
    return false;
  }
  // Function names and keywords match case-insensitively on this lowered copy; fn, inside and args
  // are views into it, so it must outlive them.
  std::string lower = AsciiLowerCopy(text);
  size_t paren = lower.find('(');
  if (paren != std::string::npos) {
    // The text must end at ')', so "rgb(1,2,3) x" fails; inside then drops the '(' and the final
    // ')'.
    if (lower.back() != ')') return false;
    std::string_view fn = TrimAsciiSpace(std::string_view(lower).substr(0, paren));
    std::string_view inside = std::string_view(lower).substr(paren + 1, lower.size() - paren - 2);
    std::vector<std::string_view> args = ColorArguments(inside);
    // Both rgb and hsl accept three or four arguments, the fourth always read as alpha, so rgb and
    // rgba behave the same, as do hsl and hsla.
    if (args.size() != 3 && args.size() != 4) return false;
    float alpha = 1;
    if (args.size() == 4 && !ParseAlpha(args[3], alpha)) return false;
    if (fn == "rgb" || fn == "rgba") {
      float r, g, b;
      if (!ParseChannel(args[0], r) || !ParseChannel(args[1], g) || !ParseChannel(args[2], b)) return false;
      out = Color{ClampByte(r), ClampByte(g), ClampByte(b), ClampByte(alpha * 255)};
      return true;
    }
    if (fn == "hsl" || fn == "hsla") {
      std::string_view hs = TrimAsciiSpace(args[0]);
      // Hue may carry a "deg" suffix; any other unit fails in ParseNumber, and saturation and
      // lightness must be percentages.
      if (hs.size() > 3 && hs.substr(hs.size() - 3) == "deg") hs.remove_suffix(3);
      float h, s, l;
      if (!ParseNumber(hs, h)) return false;
      std::string_view ss = TrimAsciiSpace(args[1]);
      std::string_view ls = TrimAsciiSpace(args[2]);
      if (ss.empty() || ls.empty() || ss.back() != '%' || ls.back() != '%') return false;
      if (!ParseNumber(ss.substr(0, ss.size() - 1), s) || !ParseNumber(ls.substr(0, ls.size() - 1), l)) return false;
      // Hue wraps into 0-1 from either sign: -90 gives fmod -90, plus 360 is 270, which over 360
      // is 0.75.
      h = std::fmod(std::fmod(h, 360.0f) + 360.0f, 360.0f) / 360.0f;
      s = std::clamp(s / 100.0f, 0.0f, 1.0f);
      l = std::clamp(l / 100.0f, 0.0f, 1.0f);
      // For hsl(0, 100%, 50%): q = 0.5 + 1 - 0.5 = 1 and p = 0; red uses t = 1/3, giving q, so
      // 255; green uses t = 0, giving p, so 0; blue's t = -1/3 wraps to 2/3, giving p, so 0.
      float q = l < 0.5f ? l * (1 + s) : l + s - l * s;
      float p = 2 * l - q;
      out = Color{ClampByte(HueToRgb(p, q, h + 1.0f / 3) * 255), ClampByte(HueToRgb(p, q, h) * 255),
                  ClampByte(HueToRgb(p, q, h - 1.0f / 3) * 255), ClampByte(alpha * 255)};
      return true;
    }
    return false;
  }
  if (lower == "transparent") {
    out = Color{0, 0, 0, 0};
    return true;
  }
  // Binary search on the sorted table; the lowered text must equal a name exactly, so "Red" finds
  // red while "re" fails.
  auto it = std::lower_bound(std::begin(kNamedColors), std::end(kNamedColors), lower,
                             [](const NamedColor& c, const std::string& n) { return c.name < n; });
  if (it == std::end(kNamedColors) || it->name != lower) return false;
  // Splits 0xRRGGBB into bytes by shifting; each uint8_t cast keeps only the low eight bits.
  out = Color::Rgb(uint8_t(it->rgb >> 16), uint8_t(it->rgb >> 8), uint8_t(it->rgb));
  return true;
}

bool ParseLength(std::string_view text, CssLength& out, bool allowAuto, bool allowUnitless) {
  std::string t = AsciiLowerCopy(TrimAsciiSpace(text));
  if (t.empty()) return false;
  // "auto" is accepted only when the caller allows it.
  if (t == "auto") {
    if (!allowAuto) return false;
    out = {0, CssLength::Unit::Auto};
    return true;
  }
  size_t i = 0;
  while (i < t.size() && ((t[i] >= '0' && t[i] <= '9') || t[i] == '.' || t[i] == '-' || t[i] == '+')) ++i;
  std::string_view num = std::string_view(t).substr(0, i);
  std::string_view unit = std::string_view(t).substr(i);
  float v;
  if (!ParseNumber(num, v)) return false;
  struct UnitInfo {
    std::string_view name;
    CssLength::Unit unit;
    float scale;
  };
  // Absolute units convert to px at 96 per inch (12pt gives 12 * 96 / 72 = 16px); relative units
  // keep their own unit with scale 1.
  static constexpr UnitInfo kUnits[] = {
      {"px", CssLength::Unit::Px, 1},         {"em", CssLength::Unit::Em, 1},
      {"rem", CssLength::Unit::Rem, 1},       {"ex", CssLength::Unit::Ex, 1},
      {"%", CssLength::Unit::Percent, 1},     {"vw", CssLength::Unit::Vw, 1},
      {"vh", CssLength::Unit::Vh, 1},         {"pt", CssLength::Unit::Px, 96.0f / 72},
      {"pc", CssLength::Unit::Px, 16},        {"in", CssLength::Unit::Px, 96},
      {"cm", CssLength::Unit::Px, 96 / 2.54f}, {"mm", CssLength::Unit::Px, 96 / 25.4f},
  };
  // A bare number is a length only when it is zero or unitless numbers are allowed; "0" always
  // gives 0px.
  if (unit.empty()) {
    if (v != 0 && !allowUnitless) return false;
    out = {v, CssLength::Unit::Px};
    return true;
  }
  for (const UnitInfo& u : kUnits) {
    if (u.name == unit) {
      out = {v * u.scale, u.unit};
      return true;
    }
  }
  return false;
}

std::vector<std::string_view> SplitSpaces(std::string_view value) {
  std::vector<std::string_view> out;
  int depth = 0;
  char quote = 0;
  size_t start = std::string_view::npos;
  // The loop runs one past the end with a virtual space to flush the last word; a quote opens a
  // word that runs to its matching quote, and spaces inside parentheses do not split, so "rgb(1 2
  // 3) solid" gives two words.
  for (size_t i = 0; i <= value.size(); ++i) {
    char c = i < value.size() ? value[i] : ' ';
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      if (start == std::string_view::npos) start = i;
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    if (IsAsciiSpace(c) && depth == 0) {
      if (start != std::string_view::npos) {
        out.push_back(value.substr(start, i - start));
        start = std::string_view::npos;
      }
    } else if (start == std::string_view::npos) {
      start = i;
    }
  }
  // Reached only when a quote or parenthesis is still open at the end, where the virtual space
  // cannot flush; the start check drops the empty word that virtual space opens inside an unclosed
  // parenthesis.
  if (start != std::string_view::npos && start < value.size()) out.push_back(value.substr(start));
  return out;
}

// Always returns at least one item: empty input gives one empty view and "a,,b" keeps an empty
// middle item; commas inside quotes or parentheses do not split, and items are trimmed.
std::vector<std::string_view> SplitCommas(std::string_view value) {
  std::vector<std::string_view> out;
  int depth = 0;
  char quote = 0;
  size_t start = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') quote = c;
    else if (c == '(') ++depth;
    else if (c == ')' && depth > 0) --depth;
    else if (c == ',' && depth == 0) {
      out.push_back(TrimAsciiSpace(value.substr(start, i - start)));
      start = i + 1;
    }
  }
  out.push_back(TrimAsciiSpace(value.substr(start)));
  return out;
}

// Case-insensitive membership in the ten border-style keywords.
bool IsBorderStyleKeyword(std::string_view word) {
  static constexpr std::string_view kStyles[] = {"none",   "hidden", "dotted", "dashed", "solid",
                                                 "double", "groove", "ridge",  "inset",  "outset"};
  std::string lower = AsciiLowerCopy(word);
  return std::find(std::begin(kStyles), std::end(kStyles), lower) != std::end(kStyles);
}

bool IsBorderWidth(std::string_view word) {
  std::string lower = AsciiLowerCopy(word);
  if (lower == "thin" || lower == "medium" || lower == "thick") return true;
  CssLength l;
  // A width is one of the three keywords or a length other than a percentage; "auto" is refused
  // here.
  return ParseLength(word, l, false) && l.unit != CssLength::Unit::Percent;
}

}  // namespace wke
