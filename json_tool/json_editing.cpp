// Operations that change the node array after a parse. Each leaves the
// array in the form the parser produces: levels step down by at most one,
// array elements named "[0]", "[1]", ... without gaps, container values
// holding their member count.
#include "json_tool/gbk_bytes.h"
#include "json_tool/json_document.h"
#include "json_tool/json_serialiser.h"

namespace corvala {

namespace {

void Store(int32_t* out, int32_t value) {
  if (out) *out = value;
}

// The value with ASCII and ideographic (A1 A1) spaces removed, lower-cased.
Text NormalisedValue(std::string_view value) {
  Text s;
  s.reserve(value.size());
  // Walks by GBK characters so that a trail byte is never taken for a space, e.g. " True " becomes
  // "true" and "1 2" becomes "12".
  for (size_t i = 0; i < value.size();) {
    size_t n = GbkCharLength(value, i);
    std::string_view c = value.substr(i, n);
    i += n;
    if (c == " " || c == "\xA1\xA1") continue;
    s.append(c);
  }
  LowerAsciiGbk(s);
  return s;
}

}  // namespace

void JsonDocument::SetCountText(int32_t container, int32_t count) {
  nodes_.SetCountText(container, nodes_.Type(container) != kJsonArray, count);
}

int32_t JsonDocument::CopySubtree(const NodeTarget& target, JsonNodeArray& nodes,
                                  bool include) const {
  int32_t t = Resolve(target);
  JsonNodeArray copy;
  if (t != 0) {
    // The subtree by levels: for what the parser makes the same as the
    // descendant count, and it still holds the records that a SwapSubtree
    // put in (typeless at first), so a second exchange puts them all back.
    int32_t n = SubtreeEnd(t) - t - 1 + (include ? 1 : 0);
    // Example: a container at 5 with children at 6 and 7 has SubtreeEnd 8, so n is 3 starting from
    // 5 with include, or 2 starting from 6 without.
    int32_t first = include ? t : t + 1;
    for (int32_t k = 0; k < n; ++k) copy.CopyRecordFrom(copy.AppendEmpty(), nodes_, first + k);
  }
  nodes.Swap(copy);
  return nodes.Count();
}

int32_t JsonDocument::SwapSubtree(const NodeTarget& target, JsonNodeArray& nodes, bool include) {
  int32_t t = Resolve(target);
  if (t == 0) {
    nodes.Clear();
    return 0;
  }
  // Same extent as CopySubtree; the caller's array grows with empty records up to n, and its
  // records past n stay untouched.
  int32_t n = SubtreeEnd(t) - t - 1 + (include ? 1 : 0);
  int32_t first = include ? t : t + 1;
  while (nodes.Count() < n) nodes.AppendEmpty();
  for (int32_t i = 1; i <= n; ++i) {
    // Each incoming record takes the level of the record it displaces, so the document's level
    // structure, and with it SubtreeEnd, stays as before.
    nodes.SetLevel(i, nodes_.Level(first + i - 1));
    nodes_.ExchangeRecord(first + i - 1, nodes, i);
  }
  return n;
}

bool JsonDocument::SetValue(const NodeTarget& target, std::string_view value, int32_t type,
                            int32_t options, int32_t* outIndex) {
  int32_t t = Resolve(target);
  Store(outIndex, t);
  if (t == 0) return false;
  if (type > 3) type = 0;
  // Copied before Erase, which could move or drop the bytes that value refers to.
  Text stored(value);  // value may point into this document's texts
  // Setting a value drops the node's descendants, so a container becomes a scalar.
  nodes_.Erase(t + 1, SubtreeEnd(t) - t - 1);

  bool detected = false;
  if (type == 0) {
    if (nodes_.Type(t) != kJsonString) {
      Text normal = NormalisedValue(stored);
      if (IsJsonNumber(normal)) {
        nodes_.SetType(t, kJsonNumber);
        detected = true;
      } else if (normal == "true" || normal == "false") {
        nodes_.SetType(t, kJsonBoolean);
        detected = true;
      } else {
        nodes_.SetType(t, kJsonString);
      }
      // Only a detected number or boolean is stored normalised; anything else keeps the text as
      // given.
      if (detected) stored = std::move(normal);
    }
  } else {
    nodes_.SetType(t, type);
  }
  if (nodes_.Type(t) == kJsonString && options > 0)
    EscapeJsonString(stored, stored, (options & 2) != 0, (options & 4) != 0);
  nodes_.SetValue(t, stored);
  return true;
}

bool JsonDocument::SetName(const NodeTarget& target, std::string_view name, int32_t options,
                           int32_t* outIndex) {
  int32_t t = Resolve(target);
  Store(outIndex, t);
  if (t == 0) return false;
  // An array element's name is its position: a name that reads as an index moves the element, and
  // a name that is not an index fails.
  if (nodes_.ParentKind(t) == kParentArray) {
    int32_t m = ParseIndexText(name);
    if (m == -1) return false;
    return MoveElement(t, m, outIndex);
  }
  Text stored(name);
  // Any non-zero options escape the name; 0 stores it as given, which ReplaceWithDocument uses for
  // a name already in stored form.
  if (options != 0) EscapeJsonString(stored, stored, (options & 2) != 0, (options & 4) != 0);
  nodes_.SetName(t, stored);
  return true;
}

// Moves array element t to position m; the members in between close up or
// make room, and positions past the end are filled with null elements.
bool JsonDocument::MoveElement(int32_t t, int32_t m, int32_t* outIndex) {
  // The current position comes from the "[k]" name, or from counting siblings when the name is not
  // an index.
  int32_t k = ParseIndexText(nodes_.Name(t));
  if (k < 0) k = GetSiblingPosition(t);
  if (m == k) return true;
  int32_t parent = GetParentIndex(t);
  if (parent == 0) return false;
  int32_t count = GetChildCount(parent);
  int32_t size = SubtreeEnd(t) - t;
  int32_t level = nodes_.Level(t);
  int32_t parentEnd = SubtreeEnd(parent);

  auto renumber = [&](int32_t from, int32_t to, int32_t firstPosition) {
    int32_t position = firstPosition;
    for (int32_t j = from; j < to; ++j)
      if (nodes_.Level(j) == level) nodes_.SetElementName(j, position++);
  };

  int32_t newIndex = 0;
  // Moving back: the range from the element now at m up to t's subtree is rotated so that t's
  // subtree comes first, and the elements it passed are renumbered from m + 1.
  if (m < k) {
    int32_t start = GetChildIndex(parent, m);
    if (start == 0) return false;
    nodes_.Rotate(start, t, t + size);
    nodes_.SetElementName(start, m);
    renumber(start + size, t + size, m + 1);
    newIndex = start;
  } else {
    // Moving forward: t's subtree is rotated to just before the element at m + 1, or before the
    // parent's end, and the elements it passed are renumbered from k.
    int32_t last = m + 1 < count ? GetChildIndex(parent, m + 1) : parentEnd;
    nodes_.Rotate(t, t + size, last);
    renumber(t, last - size, k);
    newIndex = last - size;
    // Example: with three elements, moving [0] to 5 puts it at the end and turns the others into
    // [0] and [1]; three nulls, [2] to [4], go in before it, it becomes [5] and the count becomes
    // 6.
    if (m > count - 1) {
      int32_t nulls = m - count + 1;
      nodes_.InsertEmpty(newIndex, nulls);
      for (int32_t j = 0; j < nulls; ++j) {
        int32_t idx = newIndex + j;
        nodes_.SetElementName(idx, count - 1 + j);
        nodes_.SetValue(idx, "null");
        nodes_.SetType(idx, kJsonNull);
        nodes_.SetParentKind(idx, kParentArray);
        nodes_.SetLevel(idx, level);
      }
      newIndex += nulls;
      SetCountText(parent, m + 1);
    }
    nodes_.SetElementName(newIndex, m);
  }
  Store(outIndex, newIndex);
  return true;
}

int32_t JsonDocument::InsertMember(const NodeTarget& target, std::optional<int32_t> position,
                                   std::optional<Text> name) {
  int32_t t = Resolve(target);
  // With no target, only an empty document given an index gets a first node, read as an object at
  // level 1 with no count to update.
  if (t == 0 && !(nodes_.Empty() && target.index)) return 0;
  int32_t type = t == 0 ? kJsonObject : nodes_.Type(t);
  if (type != kJsonObject && type != kJsonArray) return 0;
  int32_t count = t == 0 ? 0 : GetChildCount(t);
  int32_t descendants = t == 0 ? 0 : GetDescendantCount(t);
  int32_t p = count;
  if (position) {
    p = *position;
  } else if (name) {
    p = ParseIndexText(*name);
    if (p == -1) p = count;
  }
  if (p < 0) return 0;

  JsonNode node;
  node.level = t == 0 ? 1 : nodes_.Level(t) + 1;
  node.type = kJsonNull;
  node.value = "null";
  int32_t newCount = count + 1;
  if (type == kJsonObject) {
    node.parentKind = kParentObject;
    node.name = name.value_or(Text());
  } else {
    node.parentKind = kParentArray;  // named "[p]" once in place
    // Example: an array of two with p = 4 gets nulls [2] and [3] at its end, then the new element
    // [4] after them, and a count of 5.
    if (p > count) {
      int32_t at = t + descendants + 1;
      nodes_.InsertEmpty(at, p - count);
      for (int32_t j = 0; j < p - count; ++j) {
        nodes_.SetElementName(at + j, count + j);
        nodes_.SetValue(at + j, "null");
        nodes_.SetType(at + j, kJsonNull);
        nodes_.SetParentKind(at + j, kParentArray);
        nodes_.SetLevel(at + j, node.level);
      }
      descendants += p - count;
      newCount = p + 1;
    }
  }
  int32_t at = 0;
  if (p < count) {
    at = GetChildIndex(t, p);
    // The elements from position p on are renumbered one higher before the new node goes in ahead
    // of them.
    if (type == kJsonArray) {
      int32_t end = SubtreeEnd(t);
      int32_t next = p + 1;
      for (int32_t j = at; j < end; ++j)
        if (nodes_.Level(j) == node.level) nodes_.SetElementName(j, next++);
    }
  } else {
    at = t + descendants + 1;
  }
  nodes_.InsertEmpty(at, 1);
  nodes_.Set(at, node);
  if (type == kJsonArray) nodes_.SetElementName(at, p);
  if (t != 0) SetCountText(t, newCount);
  return at;
}

bool JsonDocument::DeleteNode(const NodeTarget& target) {
  int32_t t = Resolve(target);
  if (t == 0) return false;
  int32_t parent = GetParentIndex(t);
  // A node without a parent is kept, yet the call reports success.
  if (parent == 0) return true;  // top-level nodes stay
  int32_t count = GetChildCount(parent);
  SetCountText(parent, count - 1);
  int32_t position = ParseIndexText(nodes_.Name(t));
  if (position < 0) position = GetSiblingPosition(t);
  int32_t memberLevel = nodes_.Level(t);
  nodes_.Erase(t, SubtreeEnd(t) - t);
  if (nodes_.Type(parent) == kJsonArray) {
    int32_t end = SubtreeEnd(parent);
    // Later elements close up, e.g. deleting [1] of four turns [2] and [3] into [1] and [2].
    for (int32_t j = t; j < end; ++j)
      if (nodes_.Level(j) == memberLevel) nodes_.SetElementName(j, position++);
  }
  return true;
}

bool JsonDocument::ReplaceWithDocument(const NodeTarget& target, const JsonDocument& other,
                                       bool takeName, int32_t* outIndex) {
  int32_t t = Resolve(target);
  Store(outIndex, t);
  if (t == 0 || other.nodes_.Empty()) return false;
  JsonNodeArray records;
  other.CopySubtree(1, records, true);
  int32_t m = records.Count();
  int32_t l = SubtreeEnd(t) - t;
  // The same count as GetDescendantCount for what the parser makes; the
  // level-based size keeps a scalar with stray deeper records sound too.
  if (l < m) nodes_.InsertEmpty(t + l, m - l);
  // The target's block is resized at its end to the incoming count, so the copy below overwrites
  // it record by record.
  if (l > m) nodes_.Erase(t + m, l - m);

  std::optional<Text> name;
  if (takeName && records.ParentKind(1) == kParentObject) name = records.Name(1);
  // The root keeps the target's name and parent kind; for takeName, its former name is read before
  // this line.
  records.SetName(1, nodes_.Name(t));
  records.SetParentKind(1, nodes_.ParentKind(t));
  // Example: a target at level 3 and an incoming root at level 1 give every record a shift of 2.
  int32_t shift = nodes_.Level(t) - records.Level(1);
  for (int32_t i = 1; i <= m; ++i) {
    records.SetLevel(i, records.Level(i) + shift);
    nodes_.CopyRecordFrom(t + i - 1, records, i);
  }
  if (name) SetName(t, *name, 0, outIndex);
  return true;
}

bool JsonDocument::InsertJsonText(const NodeTarget& target, std::string_view text, bool takeName,
                                  int32_t* outIndex) {
  int32_t t = Resolve(target);
  Store(outIndex, t);
  if (t == 0) return false;
  JsonDocument parsed;
  // Parsed strictly and with naming, so a text made of bare members becomes an object.
  if (parsed.ParseText(text, true, true) != 0) return false;
  parsed.CloseOpenStructures();
  // A text that ends inside a member (after its name or colon) leaves open
  // containers without their count: grafting it would break the document.
  if (!parsed.IsComplete()) return false;
  return ReplaceWithDocument(t, parsed, takeName, outIndex);
}

int32_t JsonDocument::ExtractToDocument(const NodeTarget& target, JsonDocument& other) {
  JsonNodeArray records;
  int32_t n = CopySubtree(target, records, true);
  if (n == 0) return 0;
  int32_t shift = 1 - records.Level(1);
  for (int32_t i = 1; i <= n; ++i) records.SetLevel(i, records.Level(i) + shift);
  other.ResetDocument();
  other.取全部节点_交换变量(records);
  return n;
}

}  // namespace corvala
