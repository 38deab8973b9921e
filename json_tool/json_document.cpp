/*
 * Lifetime, reset, node lookup and node opening for JsonDocument's incremental parser. Copying
 * takes every node record and the parser state, so a copy can go on parsing where its source
 * stopped. While parsing, OpenNode pushes each appended node's index onto 集_节点索引组 and the opening
 * state onto states_, and counts elements and members per depth in arrayCounters_ and
 * objectCounters_.
 */
#include "json_tool/json_document.h"

namespace corvala {

JsonDocument::JsonDocument() = default;
JsonDocument::JsonDocument(const JsonDocument& other) { CopyFrom(other); }
JsonDocument::~JsonDocument() = default;

JsonDocument& JsonDocument::operator=(const JsonDocument& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

// Swapping with empty containers gives their memory back, whereas ResetDocument's clear calls keep
// it for the next parse.
void JsonDocument::Destroy() {
  nodes_.Clear();
  std::vector<int32_t>().swap(集_节点索引组);
  std::vector<uint8_t>().swap(states_);
  std::vector<int32_t>().swap(arrayCounters_);
  std::vector<int32_t>().swap(objectCounters_);
  Text().swap(token_);
  Text().swap(errorMessage_);
}

void JsonDocument::CopyFrom(const JsonDocument& source) {
  if (this == &source) return;
  nodes_ = source.nodes_;
  集_节点索引组 = source.集_节点索引组;
  states_ = source.states_;
  arrayCounters_ = source.arrayCounters_;
  objectCounters_ = source.objectCounters_;
  depth_ = source.depth_;
  escape_ = source.escape_;
  token_ = source.token_;
  unquotedName_ = source.unquotedName_;
  strict_ = source.strict_;
  position_ = source.position_;
  errorPosition_ = source.errorPosition_;
  errorCode_ = source.errorCode_;
  errorMessage_ = source.errorMessage_;
  commaState_ = source.commaState_;
  naming_ = source.naming_;
  line_ = source.line_;
  column_ = source.column_;
  trailPending_ = source.trailPending_;
  unicodeDigits_ = source.unicodeDigits_;
  nameEscape_ = source.nameEscape_;
  literalBlank_ = source.literalBlank_;
}

void JsonDocument::ResetDocument() {
  nodes_.Clear();
  集_节点索引组.clear();
  states_.clear();
  arrayCounters_.clear();
  objectCounters_.clear();
  token_.clear();
  escape_ = false;
  trailPending_ = false;
  unicodeDigits_ = 0;
  nameEscape_ = false;
  literalBlank_ = false;
  strict_ = false;
  naming_ = false;
  position_ = 0;
  errorPosition_ = 0;
  errorCode_ = 0;
  commaState_ = 0;
  line_ = 0;
  column_ = 0;
  errorMessage_.clear();
}

int32_t JsonDocument::ResolveNode(std::string_view path, int32_t index) const {
  // An index from 1 to the node count wins over the path; 0, negative indices and indices past the
  // end fall back to FindByPath.
  if (index >= 1 && index <= nodes_.Count()) return index;
  return FindByPath(path);
}

int32_t JsonDocument::Resolve(const NodeTarget& target) const {
  return ResolveNode(target.path, target.index.value_or(0));
}

int32_t JsonDocument::取当前节点索引() {
  // An empty stack gives 0, and so does a stale index; strict mode also records error 81 for the
  // first case and 82 for the second.
  if (集_节点索引组.empty()) {
    if (strict_) SetError(81, {});
    return 0;
  }
  int32_t i = 集_节点索引组.back();
  if (i >= 1 && i <= nodes_.Count()) return i;
  if (strict_) SetError(82, {});
  return 0;
}

int32_t& JsonDocument::GrowCounters(std::vector<int32_t>& counters, int32_t depth) {
  static thread_local int32_t scratch;
  // A negative depth gets a thread-local scratch counter reset to 0, so the caller's increment
  // touches no real counter.
  if (depth < 0) return scratch = 0;
  // Grows the vector to depth + 1 entries filled with zeros, e.g. depth 3 on an empty vector gives
  // four counters.
  counters.resize(static_cast<size_t>(depth) + 1, 0);
  return counters[static_cast<size_t>(depth)];
}

void JsonDocument::OpenNode(ParserState kind) {
  uint8_t prev = states_.empty() ? 0 : states_.back();
  states_.push_back(kind);
  int32_t level = 0;
  int32_t type = kJsonUnquoted;
  uint8_t parentKind = kParentNone;
  int32_t element = -1;
  if (kind == kStateBeforeValue && prev == kStateArrayBody) {
    // Counters count from 1 while element positions count from 0: the third element of an array
    // raises its counter to 3 and gets element 2.
    element = ++CounterAt(arrayCounters_, depth_) - 1;
    parentKind = kParentArray;
  } else if (kind == kStateObjectBody) {
    type = kJsonObject;
    level = depth_;
    if (prev == kStateArrayBody) {
      element = ++CounterAt(arrayCounters_, depth_) - 1;
      parentKind = kParentArray;
    }
    ++depth_;
  } else if (kind == kStateMemberName && prev == kStateObjectBody) {
    ++CounterAt(objectCounters_, depth_);
    parentKind = kParentObject;
  }
  if (level == 0) level = depth_;
  int32_t k = nodes_.AppendNode(level, type, parentKind, element);
  // A new object starts with a member count of 0.
  if (kind == kStateObjectBody) nodes_.SetCountText(k, true, 0);
  token_.clear();
  集_节点索引组.push_back(k);
}

}  // namespace corvala
