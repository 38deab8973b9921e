#pragma once
// JsonDocument: one JSON text as a flat, pre-order array of node records,
// together with the complete state of its incremental, byte-driven parser,
// so that text can be fed in pieces. Queries, editing and serialisation work
// on the node array. Nodes count from 1; index 0 means "no node" everywhere.
//
// Errors are values: the parse operations return an error code and
// GetErrorInfo gives the message and position; nothing throws except on
// memory exhaustion.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "framework/codepage.h"
#include "json_tool/json_node.h"

namespace corvala {

// How an operation names its target node: an index from 1 to the node
// count wins; any other index, or none, lets the path decide, and the empty
// path is the first node.
struct NodeTarget {
  Text path;
  std::optional<int32_t> index;

  NodeTarget() = default;
  NodeTarget(int32_t i) : index(i) {}
  NodeTarget(const char* p) : path(p) {}
  NodeTarget(std::string_view p) : path(p) {}
  NodeTarget(const Text& p) : path(p) {}
  NodeTarget(Text p, int32_t i) : path(std::move(p)), index(i) {}
};

class JsonDocument {
 public:
  JsonDocument();
  JsonDocument(const JsonDocument& other);
  JsonDocument& operator=(const JsonDocument& other);
  ~JsonDocument();

  // Lifetime.
  void Destroy();
  void CopyFrom(const JsonDocument& source);

  // Node records.
  int32_t GetNodeCount() const;
  int32_t GetAllNodes(JsonNodeArray& nodes) const;
  // Exchanges the node array with the caller's as wholes; a second call
  // with the same array gives the nodes back.
  int32_t 取全部节点_交换变量(JsonNodeArray& nodes);
  JsonNode GetNode(const NodeTarget& target = {}, int32_t* outIndex = nullptr) const;
  int32_t GetChildCount(const NodeTarget& target = {}, int32_t* outIndex = nullptr) const;
  int32_t GetDescendantCount(const NodeTarget& target = {}, int32_t* outIndex = nullptr) const;
  int32_t CopySubtree(const NodeTarget& target, JsonNodeArray& nodes, bool include = true) const;
  int32_t SwapSubtree(const NodeTarget& target, JsonNodeArray& nodes, bool include = true);
  int32_t GetErrorInfo(Text* message = nullptr, int32_t* errorPosition = nullptr,
                       int32_t* line = nullptr, int32_t* column = nullptr) const;
  Text GetValue(const NodeTarget& target = {}, int32_t* type = nullptr, bool decode = false,
                int32_t* outIndex = nullptr) const;
  // type: 0 detect, 1 number, 2 string, 3 boolean. options: bit value 2
  // escapes double-byte characters as \u, bit value 4 escapes "/".
  bool SetValue(const NodeTarget& target, std::string_view value, int32_t type = 0,
                int32_t options = 1, int32_t* outIndex = nullptr);
  bool SetName(const NodeTarget& target, std::string_view name, int32_t options = 1,
               int32_t* outIndex = nullptr);
  int32_t FindByPath(std::string_view path, int32_t start = 0, bool resume = false) const;
  int32_t GetParentIndex(const NodeTarget& target = {}, int32_t levels = 1,
                         int32_t* outIndex = nullptr) const;
  int32_t GetChildIndex(const NodeTarget& target, int32_t k, int32_t* outIndex = nullptr) const;
  int32_t GetSiblingPosition(const NodeTarget& target = {}, int32_t* outIndex = nullptr) const;
  int32_t ToJsonText(const NodeTarget& target, Text& text, bool pretty = false,
                     int32_t* outIndex = nullptr) const;

  // Editing.
  int32_t InsertMember(const NodeTarget& target, std::optional<int32_t> position = {},
                       std::optional<Text> name = {});
  bool DeleteNode(const NodeTarget& target);
  bool InsertJsonText(const NodeTarget& target, std::string_view text, bool takeName = false,
                      int32_t* outIndex = nullptr);
  bool ReplaceWithDocument(const NodeTarget& target, const JsonDocument& other,
                           bool takeName = false, int32_t* outIndex = nullptr);
  int32_t ExtractToDocument(const NodeTarget& target, JsonDocument& other);
  Text GetNodePath(int32_t index) const;

  // Parsing. strict: stop at the first deviation from JSON; naming: a text
  // that begins with a quoted member name is read as the members of an
  // object whose braces are left out. A strict flag that is not given
  // keeps the document's mode.
  int32_t ParseText(std::string_view text, bool strict = false, bool naming = false);
  int32_t ParseBytes(std::span<const uint8_t> bytes, bool strict = false, bool naming = false);
  int32_t 加入json字节集(std::span<const uint8_t> bytes, std::optional<bool> strict = {},
                      bool naming = false);
  int32_t AddJsonText(std::string_view text, std::optional<bool> strict = {},
                      bool naming = false);
  bool IsComplete() const;
  bool CloseOpenStructures();
  void ResetDocument();
  int32_t ResolveNode(std::string_view path, int32_t index) const;

  // Read access to the records, for readers that walk many nodes.
  const JsonNodeArray& Nodes() const { return nodes_; }

 private:
  // Parser state handlers, one byte each.
  void 大括号(uint8_t b);
  void 对象名_获取(uint8_t b);
  void 对象值_等待冒号(uint8_t b);
  void 方括号(uint8_t b);
  void 对象值_准备获取(uint8_t b);
  void 对象值_获取其他(uint8_t b);
  void 对象值_获取文本(uint8_t b);
  int32_t 取当前节点索引();
  void OpenNode(ParserState kind);
  // The counter of the container open at a depth. Called for every member
  // and element: a depth already met is found without a call.
  static int32_t& CounterAt(std::vector<int32_t>& counters, int32_t depth) {
    if (depth >= 0 && static_cast<size_t>(depth) < counters.size())
      return counters[static_cast<size_t>(depth)];
    return GrowCounters(counters, depth);
  }
  static int32_t& GrowCounters(std::vector<int32_t>& counters, int32_t depth);

  // Parser helpers.
  int32_t Feed(const uint8_t* p, const uint8_t* end);
  void StartText(uint8_t b);
  void Dispatch(uint8_t b);
  void CountByte(uint8_t b);
  const uint8_t* SkipBlanks(const uint8_t* p, const uint8_t* end);
  const uint8_t* ScanName(const uint8_t* p, const uint8_t* end);
  const uint8_t* ScanString(const uint8_t* p, const uint8_t* end);
  const uint8_t* ScanLiteral(const uint8_t* p, const uint8_t* end);
  const uint8_t* TakeWholeToken(const uint8_t* p, const uint8_t* end);
  const uint8_t* TakeWholeMember(const uint8_t* p, const uint8_t* nameEnd, const uint8_t* end);
  const uint8_t* CommaAfterValue(const uint8_t* p, const uint8_t* end);
  void OpenNamedMember(const uint8_t* quote, const uint8_t* close);
  void OpenElementContainer(bool object);
  const uint8_t* BeginCutLiteral(uint8_t state, const uint8_t* p, const uint8_t* end);
  const uint8_t* TakeStringValue(const uint8_t* quote, const uint8_t* close, const uint8_t* plain,
                                 const uint8_t* end);
  // Counts n bytes that hold no line feed.
  void Count(ptrdiff_t n) {
    position_ += static_cast<int32_t>(n);
    column_ += static_cast<int32_t>(n);
  }
  static std::string_view AsText(const uint8_t* from, const uint8_t* to) {
    return {reinterpret_cast<const char*>(from), static_cast<size_t>(to - from)};
  }
  void CloseContainer(bool object);
  Text DescribeOpenStructures(size_t keep) const;
  void EndString(std::string_view value);
  void EndLiteral(int32_t m, int32_t type, std::string_view value, uint8_t b);
  bool StrictStringByteHandled(uint8_t b);
  bool StrictEscapeStep(uint8_t b, bool& escape, int32_t code);
  void PopState();
  int32_t MemberIndex(const char* handler);
  void SetError(int32_t code, Text message);

  // Query and editing helpers.
  int32_t Resolve(const NodeTarget& target) const;
  int32_t SubtreeEnd(int32_t t) const;  // index after the last descendant
  void SetCountText(int32_t container, int32_t count);
  bool MoveElement(int32_t t, int32_t m, int32_t* outIndex);

  JsonNodeArray nodes_;
  std::vector<int32_t> 集_节点索引组;
  std::vector<uint8_t> states_;
  std::vector<int32_t> arrayCounters_;
  std::vector<int32_t> objectCounters_;
  int32_t depth_ = 0;
  bool escape_ = false;
  Text token_;
  bool unquotedName_ = false;
  bool strict_ = false;
  int32_t position_ = 0;
  int32_t errorPosition_ = 0;
  int32_t errorCode_ = 0;
  Text errorMessage_;
  uint8_t commaState_ = 0;
  bool naming_ = false;
  int32_t line_ = 0;
  int32_t column_ = 0;
  // A GBK lead byte was the last byte of a string: the next byte is its
  // trail byte when it can be one.
  bool trailPending_ = false;
  // Strict mode's judging of what JSON forbids inside tokens, kept here so
  // that a token split between two pieces of input is judged alike: the hex
  // digits a \u escape still owes, whether the last byte of a member name
  // was an escaping backslash (the escape flag serves string values), and
  // whether a SPACE or TAB was skipped inside the current literal.
  int32_t unicodeDigits_ = 0;
  bool nameEscape_ = false;
  bool literalBlank_ = false;
};

// Whether a text is a JSON number (RFC 8259's grammar).
bool IsJsonNumber(std::string_view text);

}  // namespace corvala
