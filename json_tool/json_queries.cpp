// Read-only operations on the node array. The tree is implicit in the
// levels: the subtree of node i runs until the next node whose level is
// level(i) or less; its parent is the nearest earlier node of a smaller
// level.
#include "json_tool/gbk_bytes.h"
#include "json_tool/json_document.h"
#include "json_tool/json_formatter.h"

namespace corvala {

namespace {

// Lets every query take optional out-pointers: the value is written only when the caller passed
// one.
void Store(int32_t* out, int32_t value) {
  if (out) *out = value;
}

}  // namespace

int32_t JsonDocument::GetNodeCount() const { return nodes_.Count(); }

// Copies the whole array, so later changes to either copy leave the other as it was.
int32_t JsonDocument::GetAllNodes(JsonNodeArray& nodes) const {
  nodes = nodes_;
  return nodes.Count();
}

// Exchanges the arrays instead of copying. The document then holds whatever the caller passed in
// until a second call with the same variable swaps them back. The count returned is that of the
// document's former nodes.
int32_t JsonDocument::取全部节点_交换变量(JsonNodeArray& nodes) {
  nodes_.Swap(nodes);
  return nodes.Count();
}

// Node indices start at 1, and a resolved index of 0 means no node, which gives a default
// JsonNode.
JsonNode JsonDocument::GetNode(const NodeTarget& target, int32_t* outIndex) const {
  int32_t t = Resolve(target);
  Store(outIndex, t);
  return t == 0 ? JsonNode{} : nodes_.Get(t);
}

// Returns the first index past node t's subtree, which can be Count()+1. For levels [1,2,3,2,1]
// and t = 2, j stops at 4, so the subtree is nodes 2 and 3.
int32_t JsonDocument::SubtreeEnd(int32_t t) const {
  int32_t level = nodes_.Level(t);
  int32_t j = t + 1;
  while (j <= nodes_.Count() && nodes_.Level(j) > level) ++j;
  return j;
}

int32_t JsonDocument::GetChildCount(const NodeTarget& target, int32_t* outIndex) const {
  int32_t t = Resolve(target);
  Store(outIndex, t);
  // With no node resolved, c is level 1 and the scan starts at node 1, so the top-level nodes are
  // counted. Deeper nodes are passed over, and the first node shallower than c ends the children.
  int32_t c = t == 0 ? 1 : nodes_.Level(t) + 1;
  int32_t count = 0;
  for (int32_t j = t + 1; j <= nodes_.Count(); ++j) {
    int32_t level = nodes_.Level(j);
    if (level < c) break;
    if (level == c) ++count;
  }
  return count;
}

int32_t JsonDocument::GetDescendantCount(const NodeTarget& target, int32_t* outIndex) const {
  int32_t t = Resolve(target);
  Store(outIndex, t);
  if (t != 0) {
    int32_t type = nodes_.Type(t);
    if (type != kJsonObject && type != kJsonArray) return 0;
    // Every node between t and the end of its subtree is a descendant. For levels [1,2,3,2,1] and
    // t = 2 this is 4-2-1 = 1.
    return SubtreeEnd(t) - t - 1;
  }
  // An unresolved target counts every node but the first, but only when an index was given and the
  // array has nodes.
  if (nodes_.Empty() || !target.index) return 0;
  return nodes_.Count() - 1;
}

int32_t JsonDocument::GetErrorInfo(Text* message, int32_t* errorPosition, int32_t* line,
                                   int32_t* column) const {
  // Copies the last parse error's state into whichever outputs were passed, and returns its code.
  if (message) *message = errorMessage_;
  Store(errorPosition, errorPosition_);
  Store(line, line_);
  Store(column, column_);
  return errorCode_;
}

Text JsonDocument::GetValue(const NodeTarget& target, int32_t* type, bool decode,
                            int32_t* outIndex) const {
  int32_t t = Resolve(target);
  Store(outIndex, t);
  if (t == 0) return {};
  int32_t nodeType = nodes_.Type(t);
  Store(type, nodeType);
  Text value(nodes_.Value(t));
  if (!decode) return value;
  switch (nodeType) {
    case kJsonString: UnescapeJsonString(value, value); break;
    case kJsonBoolean: LowerAsciiGbk(value); break;
    case kJsonObject:
    // Drops two bytes from each end of the stored container text, so a 6-byte value keeps its
    // middle 2. A value shorter than 4 bytes gives an empty text.
    case kJsonArray: value = value.size() >= 4 ? value.substr(2, value.size() - 4) : Text(); break;
    default: break;
  }
  return value;
}

int32_t JsonDocument::FindByPath(std::string_view path, int32_t start, bool resume) const {
  int32_t count = nodes_.Count();
  if (count == 0 || start > count) return 0;
  // A start at or before node 1 with an empty path finds the root.
  if (start < 2 && path.empty()) return 1;

  // Segments: every "[" opens a segment of its own, "." separates them. A
  // double-byte character is never split, so a trail byte 0x5B is no "[".
  std::vector<std::string_view> segments;
  Text spread;
  spread.reserve(path.size() + 8);
  for (size_t i = 0; i < path.size();) {
    size_t n = GbkCharLength(path, i);
    // Every '[' gets a '.' before it, so "a[0].b" splits into "a", "[0]" and "b". GbkCharLength
    // keeps a trail byte equal to '[' or '.' from being taken as one.
    if (n == 1 && path[i] == '[') spread += '.';
    spread.append(path.substr(i, n));
    i += n;
  }
  {
    size_t from = 0;
    for (size_t i = 0; i < spread.size();) {
      size_t n = GbkCharLength(spread, i);
      if (n == 1 && spread[i] == '.') {
        segments.push_back(std::string_view(spread).substr(from, i - from));
        from = i + 1;
      }
      i += n;
    }
    segments.push_back(std::string_view(spread).substr(from));
    if (segments.back().empty()) segments.pop_back();
    if (!spread.empty() && spread.back() == '.') segments.push_back({});
  }
  // A path opening with '[' leaves an empty first segment before it, which is dropped. For
  // example, "[2].x" becomes "[2]" and "x".
  if (segments.size() >= 2 && segments[0].empty() && !segments[1].empty() &&
      segments[1][0] == '[')
    segments.erase(segments.begin());
  if (segments.empty()) segments.push_back({});

  const int32_t n = static_cast<int32_t>(segments.size());
  // A path that reduces to one empty segment matches the first node of level 1 or less at or after
  // start.
  const bool onlyEmpty = n == 1 && segments[0].empty();
  // f is the 1-based segment being matched, and the scan starts past the root. Resuming begins at
  // start with the second segment expected.
  int32_t f = 1;
  int32_t i = 2;
  if (resume && start >= 2) {
    i = start;
    f = 2;
  }
  // s is a node's depth below the root. Deeper nodes are skipped. A shallower node drops f to s
  // without advancing i, so the same node is retried against that segment. Example for "a.b" with
  // levels [1,2,3] named -, a, b: node 2 matches a (f becomes 2) and node 3 matches b, so 3 is
  // returned.
  while (i <= count) {
    int32_t s = nodes_.Level(i) - 1;
    if (s < 1) {
      if (onlyEmpty && i >= start) return i;
      ++i;
    } else if (s > f) {
      ++i;
    } else if (s < f) {
      f = s;
    } else if (f > n || !nodes_.NameEquals(i, segments[static_cast<size_t>(f - 1)])) {
      ++i;
    } else if (f < n) {
      ++f;
      ++i;
    } else {
      if (i >= start) return i;
      ++i;
    }
  }
  return 0;
}

int32_t JsonDocument::GetParentIndex(const NodeTarget& target, int32_t levels,
                                     int32_t* outIndex) const {
  int32_t t = Resolve(target);
  Store(outIndex, t);
  if (levels == 0) return t;
  // Node 1 and an unresolved target have no parent, while levels 0 returns the node itself.
  if (t < 2) return 0;
  int32_t reference = nodes_.Level(t);
  for (int32_t j = t - 1; j >= 1; --j) {
    int32_t level = nodes_.Level(j);
    // Each strictly smaller level is one step up, and the reference then drops to it. For levels
    // [1,2,3,3], t = 4 and levels = 1, node 3 is skipped and node 2 is returned.
    if (level < reference) {
      if (--levels == 0) return j;
      reference = level;
    }
  }
  return 0;
}

// k is zero-based. Running past the last child, or passing a negative target index, gives 0.
int32_t JsonDocument::GetChildIndex(const NodeTarget& target, int32_t k, int32_t* outIndex) const {
  int32_t t = Resolve(target);
  Store(outIndex, t);
  if (t == 0 || (target.index && *target.index < 0)) return 0;
  int32_t memberLevel = nodes_.Level(t) + 1;
  int32_t position = 0;
  for (int32_t j = t + 1; j <= nodes_.Count(); ++j) {
    int32_t level = nodes_.Level(j);
    if (level < memberLevel) return 0;
    if (level == memberLevel) {
      if (position == k) return j;
      ++position;
    }
  }
  return 0;
}

// Counts earlier nodes at the same level until the parent, giving a zero-based position (for
// levels [1,2,3,3], node 4 is at 1). An unresolved target gives -1 for an empty path and 0
// otherwise.
int32_t JsonDocument::GetSiblingPosition(const NodeTarget& target, int32_t* outIndex) const {
  int32_t t = Resolve(target);
  Store(outIndex, t);
  if (t == 0) return target.path.empty() ? -1 : 0;
  int32_t level = nodes_.Level(t);
  int32_t count = 0;
  for (int32_t j = t - 1; j >= 1; --j) {
    int32_t l = nodes_.Level(j);
    if (l < level) break;
    if (l == level) ++count;
  }
  return count;
}

Text JsonDocument::GetNodePath(int32_t index) const {
  if (index < 2 || index > nodes_.Count()) return {};
  // The node and its ancestors, innermost first; the last one has no parent.
  std::vector<int32_t> line{index};
  // Collects the ancestors up to the one with no parent. Node 1 and out-of-range indices give an
  // empty path.
  for (int32_t p; (p = GetParentIndex(line.back())) != 0;) line.push_back(p);
  Text path;
  // Runs from the outermost ancestor's child down to the node itself.
  for (size_t k = line.size() - 1; k-- > 0;) {
    int32_t parent = line[k + 1];
    bool grandparent = k + 2 < line.size();
    // No dot goes before a member of the top node or before any element of an array, so
    // AppendNameTo's text for those follows directly.
    if (nodes_.Type(parent) == kJsonObject && grandparent) path += '.';
    nodes_.AppendNameTo(line[k], path);
  }
  return path;
}

}  // namespace corvala
