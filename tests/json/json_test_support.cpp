/*
 * Helpers for the JSON tests. Dump turns a node array into one comparable line. CheckInvariants
 * reports the first way an edited document departs from what parsing builds. RandomString,
 * RandomValue and RandomJson generate nested texts with escapes and multibyte characters. All
 * randomness comes from the caller's mt19937, so a fixed seed reproduces the same texts.
 */
#include "tests/json/json_test_support.h"

#include <set>
#include <vector>

namespace corvala::test {

// Nodes are read 1-based through Count. An empty array gives an empty string.
std::string Dump(const JsonNodeArray& nodes) {
  std::string s;
  for (int32_t i = 1; i <= nodes.Count(); ++i) {
    if (i > 1) s += " | ";
    s += nodes.Name(i);
    s += '=';
    s += nodes.Value(i);
    s += '@' + std::to_string(nodes.Level(i)) + ':' + std::to_string(nodes.Type(i)) + '/' +
         std::to_string(nodes.ParentKind(i));
  }
  return s;
}

std::string Dump(const JsonDocument& doc) { return Dump(doc.Nodes()); }

std::string Hex(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  for (unsigned char c : bytes) {
    if (!s.empty()) s += ' ';
    // The high nibble is written first, then the low nibble, so byte 0xD6 prints as "D6".
    s += digits[c >> 4];
    s += digits[c & 15];
  }
  return s;
}

// Makes three passes. First, no node's level rises more than one above the node before it. Second,
// every node with a parent sits below an object or array, and its parent kind matches that
// parent's type. Third, each container's value is its child count in braces or brackets, and array
// children are named [0], [1] and so on in order.
std::string CheckInvariants(const JsonDocument& doc) {
  const JsonNodeArray& n = doc.Nodes();
  for (int32_t i = 2; i <= n.Count(); ++i)
    if (n.Level(i) > n.Level(i - 1) + 1) return std::string("level jumps at node ") + std::to_string(i);
  for (int32_t i = 1; i <= n.Count(); ++i) {
    int32_t parent = doc.GetParentIndex(i);
    uint8_t kind = n.ParentKind(i);
    // Only node 1 is checked when it has no parent. It may have kind 0, or the object kind that an
    // extracted member keeps.
    if (parent == 0) {
      if (i == 1 && kind != 0 && kind != kParentObject) return "bad parent kind of node 1";
      continue;
    }
    int32_t ptype = n.Type(parent);
    if (ptype != kJsonObject && ptype != kJsonArray)
      return std::string("node ") + std::to_string(i) + " sits below a scalar";
    if (kind != (ptype == kJsonObject ? kParentObject : kParentArray))
      return std::string("parent kind of node ") + std::to_string(i);
  }
  for (int32_t i = 1; i <= n.Count(); ++i) {
    int32_t type = n.Type(i);
    if (type != kJsonObject && type != kJsonArray) continue;
    int32_t count = doc.GetChildCount(i);
    std::string want = std::string(type == kJsonObject ? "{ " : "[ ") + std::to_string(count) +
                       (type == kJsonObject ? " }" : " ]");
    // An object with two children must hold exactly "{ 2 }". The spacing matters.
    if (n.Value(i) != want)
      return std::string("count text of node ") + std::to_string(i) + ": " + std::string(n.Value(i)) + " for " + want;
    if (type == kJsonArray) {
      for (int32_t k = 0; k < count; ++k) {
        int32_t c = doc.GetChildIndex(i, k);
        if (n.Name(c) != std::string("[") + std::to_string(k) + "]")
          return "element name " + n.Name(c) + std::string(" at position ") + std::to_string(k);
      }
    }
  }
  return {};
}

namespace {

// GBK characters, two of them with trail byte 0x5C (a backslash).
const char* const kGbkPieces[] = {"中", "文", "\x81\x5C", "\xB0\x5C", "字", "表"};

// forName: member names take no escaped quote (a backslash has no meaning
// in a name, so it would end the name).
std::string RandomString(std::mt19937& rng, bool forName = false) {
  // For names the draw starts at 1, which excludes case 0, the escaped quote.
  std::uniform_int_distribution<int> len(0, 8), pick(forName ? 1 : 0, 9);
  std::string s;
  for (int n = len(rng); n > 0; --n) {
    switch (pick(rng)) {
      case 0: s += "\\\""; break;
      case 1: s += "\\\\"; break;
      case 2: s += "\\n"; break;
      case 3: s += "\\u4e2d"; break;
      case 4:
      // Appends one of the six multibyte pieces, including the two whose second byte is a
      // backslash.
      case 5: s += kGbkPieces[std::uniform_int_distribution<int>(0, 5)(rng)]; break;
      default: s += static_cast<char>('a' + std::uniform_int_distribution<int>(0, 25)(rng)); break;
    }
  }
  return s;
}

std::string RandomValue(std::mt19937& rng, int depth, int maxMembers) {
  static const char* const scalars[] = {"0", "-12", "3.25", "1e5", "-2.5E-3", "true", "false", "null"};
  // At depth 0 only strings and scalars can be drawn, which bounds the recursion.
  std::uniform_int_distribution<int> kind(0, depth > 0 ? 5 : 2);
  switch (kind(rng)) {
    case 0: {
      std::string s(1, '"');
      s += RandomString(rng);
      s += '"';
      return s;
    }
    case 1:
    case 2: return scalars[std::uniform_int_distribution<int>(0, 7)(rng)];
    case 3:
    case 4: {
      std::string s = "{";
      int n = std::uniform_int_distribution<int>(0, maxMembers)(rng);
      std::set<std::string> names;
      for (int k = 0; k < n; ++k) {
        std::string name = RandomString(rng, true) + std::to_string(k);
        // A repeated name is skipped. The comma is keyed on s.size() > 1 rather than k, so a skip
        // leaves no stray comma.
        if (!names.insert(name).second) continue;
        if (s.size() > 1) s += ",";
        s += "\"" + name + "\":" + RandomValue(rng, depth - 1, maxMembers);
      }
      return s + "}";
    }
    default: {
      std::string s = "[";
      int n = std::uniform_int_distribution<int>(0, maxMembers)(rng);
      for (int k = 0; k < n; ++k) {
        if (k) s += ",";
        s += RandomValue(rng, depth - 1, maxMembers);
      }
      return s + "]";
    }
  }
}

}  // namespace

// The top level is always an object or array with at least one member. Object member names start
// with "m" followed by the member's index, which keeps them distinct.
std::string RandomJson(std::mt19937& rng, int maxDepth, int maxMembers) {
  std::string s = std::uniform_int_distribution<int>(0, 1)(rng) ? "{" : "[";
  bool object = s == "{";
  int n = std::uniform_int_distribution<int>(1, maxMembers)(rng);
  for (int k = 0; k < n; ++k) {
    if (k) s += ",";
    if (object) s += std::string("\"m") + std::to_string(k) + RandomString(rng, true) + "\":";
    s += RandomValue(rng, maxDepth - 1, maxMembers);
  }
  return s + (object ? "}" : "]");
}

}  // namespace corvala::test
