/*
 * Escapes text for use inside JSON quotes, reads array positions from index texts, and writes a
 * node's subtree back out as JSON text. The writer walks the node array in order from the target
 * node. It opens a bracket on each container and keeps a stack of open kinds, closing as many as a
 * drop in level requires. The pretty form uses CR LF and one tab per depth.
 */
#include "json_tool/json_serialiser.h"

#include <vector>

#include "json_tool/gbk_bytes.h"
#include "json_tool/json_document.h"

namespace corvala {

namespace {

// A count of zero or less writes nothing.
void Tabs(Text& out, int32_t n) {
  if (n > 0) out.append(static_cast<size_t>(n), '\t');
}

const char kHex[] = "0123456789ABCDEF";

// Accepts 1 to 10 decimal digits with no leading zero, up to 0x7FFFFFFF. "0" passes, while "01"
// and "2147483648" fail, and int64 holds any 10 digits without overflow.
bool IsIndexDigits(std::string_view s, int32_t& value) {
  if (s.empty() || s.size() > 10) return false;
  if (s.size() > 1 && s[0] == '0') return false;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > 0x7FFFFFFF) return false;
  value = static_cast<int32_t>(v);
  return true;
}

}  // namespace

void EscapeJsonString(std::string_view text, Text& out, bool unicode, bool slash) {
  // Built in a local buffer and moved in at the end, which is why out may alias text.
  Text buf;
  buf.reserve(text.size() * 3 + 1);
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    uint8_t b = static_cast<uint8_t>(text[i]);
    if (unicode && b >= 0x80) {
      // A final byte from 0x80 up with nothing after it ends the output without being written.
      if (i + 1 >= n) break;  // a lead byte without its second byte
      std::wstring wide = ToWide(Text(text.substr(i, 2)), kCodePageGbk);
      ++i;
      if (wide.empty()) continue;
      unsigned unit = static_cast<uint16_t>(wide[0]);
      buf += "\\u";
      buf += kHex[(unit >> 12) & 15];
      buf += kHex[(unit >> 8) & 15];
      buf += kHex[(unit >> 4) & 15];
      buf += kHex[unit & 15];
      continue;
    }
    if (!unicode && IsGbkLead(b)) {
      // A whole character passes unchanged: its trail byte may be 0x5C.
      size_t len = GbkCharLength(text, i);
      buf.append(text.substr(i, len));
      i += len - 1;
      continue;
    }
    switch (b) {
      case '\b': buf += "\\b"; break;
      case '/': buf += slash ? "\\/" : "/"; break;
      case '\t': buf += "\\t"; break;
      case '\n': buf += "\\n"; break;
      case '\f': buf += "\\f"; break;
      case '\r': buf += "\\r"; break;
      case '"': buf += "\\\""; break;
      case '\\': buf += "\\\\"; break;
      default: buf += static_cast<char>(b); break;
    }
  }
  out = std::move(buf);
}

int32_t ParseIndexText(std::string_view text) {
  int32_t v = 0;
  if (IsIndexDigits(text, v)) return v;
  // Otherwise the first and last bytes are stripped, whatever they are. "[3]" and "(3)" both give
  // 3, while "[x]" gives -1.
  if (text.size() >= 2 && IsIndexDigits(text.substr(1, text.size() - 2), v)) return v;
  return -1;
}

int32_t JsonDocument::ToJsonText(const NodeTarget& target, Text& text, bool pretty,
                                 int32_t* outIndex) const {
  int32_t t = Resolve(target);
  if (outIndex) *outIndex = t;
  if (t == 0) return 0;
  const int32_t top = nodes_.Level(t);
  // expected is the level the next node has if no container closes. A node below it closes that
  // many. For levels 1 (object), 2 (array), 3 and 2, the fourth node closes one bracket, writes
  // "]" and then a comma.
  int32_t expected = top;
  int32_t depth = 0;
  bool comma = false;
  int32_t written = 0;
  std::vector<uint8_t> open;
  Text out;

  auto close = [&](int32_t count) {
    for (; count > 0 && !open.empty(); --count) {
      --depth;
      if (pretty) {
        out += "\r\n";
        Tabs(out, depth);
      }
      out += open.back() == kJsonObject ? '}' : ']';
      open.pop_back();
    }
  };

  for (int32_t j = t; j <= nodes_.Count(); ++j) {
    int32_t level = nodes_.Level(j);
    // The first node at or above the target's level ends the subtree.
    if (j != t && level <= top) break;
    if (level < expected) {
      close(expected - level);
      expected = top + depth;
      comma = true;
    }
    if (comma) {
      out += ',';
      if (pretty) out += "\r\n";
    }
    if (pretty) Tabs(out, depth);
    // Names are written only for members of objects, not for array elements.
    bool member = nodes_.ParentKind(j) == kParentObject;
    if (member) {
      out += '"';
      nodes_.AppendNameTo(j, out);
      out += "\":";
      if (pretty) out += '\t';
    }
    int32_t type = nodes_.Type(j);
    if (type == kJsonObject || type == kJsonArray) {
      open.push_back(static_cast<uint8_t>(type));
      ++depth;
      ++expected;
      if (pretty && member) {
        out += "\r\n";
        Tabs(out, depth - 1);
      }
      out += type == kJsonObject ? '{' : '[';
      if (pretty) out += "\r\n";
      comma = false;
    } else {
      std::string_view value = nodes_.Value(j);
      switch (type) {
        case kJsonString:
        // An unquoted value is written back inside quotes.
        case kJsonUnquoted:
          out += '"';
          out += value;
          out += '"';
          break;
        case kJsonNull: out += "null"; break;
        case kJsonBoolean: out += LowerAsciiGbkCopy(value); break;
        default: out += value; break;
      }
      comma = true;
    }
    ++written;
  }
  // Closes every container still open at the end of the subtree.
  close(static_cast<int32_t>(open.size()));
  if (written == 1) out += "\r\n";
  text = std::move(out);
  // Returns the number of nodes written, which is 0 when the target did not resolve.
  return written;
}

}  // namespace corvala
