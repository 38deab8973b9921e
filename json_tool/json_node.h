#pragma once
// The node records of a JSON document: one record per node, in document
// order, the tree implicit in the levels.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/codepage.h"
#include "json_tool/json_text_arena.h"

namespace corvala {

// Node types. The same numbers index the images of the tool's tree view.
enum JsonNodeType : int32_t {
  kJsonUnquoted = 0,  // a literal that is neither number, boolean nor null
  kJsonNumber = 1,
  kJsonString = 2,
  kJsonBoolean = 3,
  kJsonObject = 4,
  kJsonArray = 5,
  kJsonNull = 6,
};

// Parent kinds of a record.
constexpr uint8_t kParentNone = 0;
constexpr uint8_t kParentObject = 4;
constexpr uint8_t kParentArray = 5;

// The parser's states, kept on a stack inside the document.
enum ParserState : uint8_t {
  kStateObjectBody = 1,
  kStateArrayBody = 2,
  kStateMemberName = 3,
  kStateWaitColon = 4,
  kStateBeforeValue = 5,
  kStateStringValue = 6,
  kStateOtherLiteral = 7,
};

// One node as a value of its own: what GetNode hands out and what a caller
// appends to a record array.
struct JsonNode {
  Text name;   // "" for the root, the member name as written, or "[i]"
  Text value;  // the value text (count text for containers)
  int32_t level = 0;
  int32_t type = kJsonUnquoted;
  uint8_t parentKind = kParentNone;

  bool operator==(const JsonNode&) const = default;
};

// An ordered, 1-based array of node records. Documents keep their nodes in
// one, and callers exchange arrays with documents as wholes, so the records
// are compact: a document of millions of nodes parsed from a text of tens of
// megabytes has to fit in a few times the text's size. Texts live in an
// arena owned by the array; the "[i]" names of array elements are kept as
// their number. Storage grows in fixed chunks, never by copying what is
// already there, so peak memory stays close to what the records need.
//
// Types are stored in 16 bits: values outside -32768..32767 are no node
// types and are stored as 0.
class JsonNodeArray {
 public:
  JsonNodeArray();
  ~JsonNodeArray();
  JsonNodeArray(const JsonNodeArray& other);
  JsonNodeArray& operator=(const JsonNodeArray& other);
  JsonNodeArray(JsonNodeArray&& other) noexcept;
  JsonNodeArray& operator=(JsonNodeArray&& other) noexcept;
  void Swap(JsonNodeArray& other) noexcept;

  int32_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }

  // Readers; i runs from 1 to Count().
  JsonNode Get(int32_t i) const;
  Text Name(int32_t i) const;
  void AppendNameTo(int32_t i, Text& out) const;
  bool NameEquals(int32_t i, std::string_view name) const;
  std::string_view Value(int32_t i) const;
  int32_t Level(int32_t i) const { return At(i).level; }
  int32_t Type(int32_t i) const { return At(i).type; }
  uint8_t ParentKind(int32_t i) const { return At(i).parentKind; }

  // Writers.
  void Set(int32_t i, const JsonNode& node);
  // A name or value written into a record that has none yet, as a parse
  // writes every node, goes straight to the text store.
  void SetName(int32_t i, std::string_view name) {
    Record& r = At(i);
    if (r.nameRef == 0 && !(r.flags & kElementName) && !name.empty() && name.front() != '[') {
      r.nameRef = arena_->Add(name);
      return;
    }
    ReplaceName(r, name);
  }
  void SetElementName(int32_t i, int32_t position);  // "[position]"
  void SetValue(int32_t i, std::string_view value) {
    Record& r = At(i);
    if (r.valueRef == 0) {
      r.valueRef = arena_->Add(value);
      return;
    }
    // No other record shares a text outside the shared table, so one of
    // the same length is written over in place.
    if (!JsonTextArena::Shared(r.valueRef) && arena_->View(r.valueRef).size() == value.size()) {
      arena_->Overwrite(r.valueRef, value);
      return;
    }
    ReplaceValue(r, value);
  }
  // "{ count }" (object) or "[ count ]"; small counts name the store's
  // shared table. Every container of a parse sets its count once or twice,
  // so the common case, a small count over no text or a shared one, is
  // inline.
  void SetCountText(int32_t i, bool object, int32_t count) {
    const uint32_t shared = JsonTextArena::CountRef(object, count);
    Record& r = At(i);
    if (shared != 0 && (r.valueRef == 0 || JsonTextArena::Shared(r.valueRef))) {
      r.valueRef = shared;
      return;
    }
    SetOwnCountText(i, object, count);
  }
  void SetLevel(int32_t i, int32_t level) { At(i).level = level; }
  void SetType(int32_t i, int32_t type) { At(i).type = StoredType(type); }
  void SetParentKind(int32_t i, uint8_t kind) { At(i).parentKind = kind; }

  void Append(const JsonNode& node);
  // Appends a record with an empty value and the name "" or, when
  // elementPosition is not negative, "[elementPosition]"; returns its index.
  int32_t AppendNode(int32_t level, int32_t type, uint8_t parentKind, int32_t elementPosition) {
    Record& r = count_ < capacity_ ? At(++count_) : Grow();
    const bool element = elementPosition >= 0;
    r = Record{element ? static_cast<uint32_t>(elementPosition) : 0u, 0, level, StoredType(type),
               parentKind, element ? kElementName : uint8_t{0}};
    return count_;
  }
  // Sets storage aside for about `records` records and `textBytes` bytes of
  // texts, within what one chunk and one block of the store hold, so that
  // an array filled from a text of known size grows in fewer steps.
  void Reserve(int32_t records, size_t textBytes);
  // Appends a record with empty texts and returns its index.
  int32_t AppendEmpty();
  void Clear();

  // Structural moves; records move whole, their texts stay where they are.
  // InsertEmpty makes `count` empty records the nodes at..at+count-1.
  void InsertEmpty(int32_t at, int32_t count);
  void Erase(int32_t from, int32_t count);
  // Rotates the records first..last-1 so that record middle becomes first.
  void Rotate(int32_t first, int32_t middle, int32_t last);
  // Record i takes a copy of other's record j (texts duplicated).
  void CopyRecordFrom(int32_t i, const JsonNodeArray& other, int32_t j);
  // Record i and other's record j change places.
  void ExchangeRecord(int32_t i, JsonNodeArray& other, int32_t j);

  // Bytes the array holds for texts and records (for the benchmark).
  size_t MemoryBytes() const;

 private:
  // Texts are named by their reference in the store, which knows their
  // length: 16 bytes a node.
  struct Record {
    uint32_t nameRef;  // kElementName set: the name is "[nameRef]"
    uint32_t valueRef;
    int32_t level;
    int16_t type;
    uint8_t parentKind;
    uint8_t flags;
  };
  static_assert(sizeof(Record) == 16);
  static constexpr uint8_t kElementName = 1;
  static constexpr int kChunkBits = 13;
  static constexpr int32_t kChunkSize = 1 << kChunkBits;

  static int16_t StoredType(int32_t type) {
    return (type >= -32768 && type <= 32767) ? static_cast<int16_t>(type) : int16_t{0};
  }
  Record& At(int32_t i) {
    int32_t k = i - 1;
    return chunks_[static_cast<size_t>(k >> kChunkBits)][k & (kChunkSize - 1)];
  }
  const Record& At(int32_t i) const {
    int32_t k = i - 1;
    return chunks_[static_cast<size_t>(k >> kChunkBits)][k & (kChunkSize - 1)];
  }
  Record& Grow();
  std::string_view TextOf(uint32_t ref) const { return arena_->View(ref); }
  std::string_view NameText(const Record& r) const;
  void ReplaceName(Record& r, std::string_view name);
  void ReplaceValue(Record& r, std::string_view value);
  void SetOwnCountText(int32_t i, bool object, int32_t count);
  void DropTexts(const Record& r);
  // The bytes of a value text that the store holds for this record alone.
  size_t OwnedSize(uint32_t ref) const {
    return JsonTextArena::Shared(ref) ? 0 : TextOf(ref).size();
  }
  void CompactIfWasteful();

  std::vector<std::unique_ptr<Record[]>> chunks_;
  int32_t firstChunkCapacity_ = 0;  // the first chunk grows until kChunkSize
  int32_t capacity_ = 0;            // records the chunks hold
  int32_t count_ = 0;
  std::unique_ptr<JsonTextArena> arena_;
  size_t garbage_ = 0;  // arena bytes no record refers to any more

};

}  // namespace corvala
