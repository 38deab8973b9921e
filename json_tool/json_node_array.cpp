/*
 * Keeps node records in fixed chunks of 16-byte records and their texts in a JsonTextArena of
 * growing blocks, so a record names its texts by 32-bit references instead of holding strings.
 * Writers that replace a text never free its old bytes; they count them in garbage_, and
 * CompactIfWasteful rebuilds the arena from the live texts once enough is wasted. Element names
 * "[i]" and small container counts cost no arena bytes: the first is kept as a number, the second
 * points into a constant table that every arena maps at the same references. Any string_view
 * handed out by Value may be left dangling by a later writer that compacts.
 */
#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>

#include "json_tool/json_node.h"

namespace corvala {

namespace {

// The shared count texts, one entry of kCountStride bytes per kind and
// count, arrays first: a length byte, then the text.
struct CountTable {
  static constexpr size_t kBytes = 2 * JsonTextArena::kSharedCounts * JsonTextArena::kCountStride;
  char bytes[kBytes];
};

// Kind 0 holds the array texts and kind 1 the object texts; for kind 1 and n = 7 the entry is the
// length byte 5 followed by "{ 7 }". The digit loop runs at least once, so n = 0 gives "0".
constexpr CountTable MakeCountTable() {
  CountTable t{};
  for (int kind = 0; kind < 2; ++kind) {
    for (int32_t n = 0; n < JsonTextArena::kSharedCounts; ++n) {
      char* entry = t.bytes + static_cast<size_t>(kind * JsonTextArena::kSharedCounts + n) *
                                  JsonTextArena::kCountStride;
      char digits[4] = {};
      int count = 0;
      for (int32_t v = n; count == 0 || v > 0; v /= 10) digits[count++] = static_cast<char>('0' + v % 10);
      char* p = entry + 1;
      *p++ = kind ? '{' : '[';
      *p++ = ' ';
      while (count > 0) *p++ = digits[--count];
      *p++ = ' ';
      *p++ = kind ? '}' : ']';
      entry[0] = static_cast<char>(p - entry - 1);
    }
  }
  return t;
}

constexpr CountTable kCountTable = MakeCountTable();

}  // namespace

// The first slot maps no block, and the second maps the shared count table at offset kSlotSize,
// which is why every arena resolves the same count references to the same texts.
JsonTextArena::JsonTextArena()
    : slots_{Slot{nullptr, 0}, Slot{const_cast<char*>(kCountTable.bytes), static_cast<uint32_t>(kSlotSize)}} {}

// Example: object and -5 give "{ -5 }". An int32_t needs at most 11 characters, well inside the 20
// the conversion may use.
std::string_view JsonTextArena::FormatCount(bool object, int32_t n, char (&buf)[40]) {
  char* p = buf;
  *p++ = object ? '{' : '[';
  *p++ = ' ';
  p = std::to_chars(p, buf + 20, n).ptr;
  *p++ = ' ';
  *p++ = object ? '}' : ']';
  return {buf, static_cast<size_t>(p - buf)};
}

// Each text carries a header of one byte, or five from kLongMark on. A text larger than kLargeText
// gets an exactly sized block of its own and leaves cursor_ alone, so the current block keeps
// serving small texts. Otherwise a new block starts at nextBlockSize_, doubled until the text
// fits, the following block is twice as big up to kMaxBlock, and Add retries in it.
uint32_t JsonTextArena::AddInNewBlock(std::string_view text) {
  const size_t n = text.size();
  const size_t bytes = n + (n < kLongMark ? 1 : 5);
  if (n > kLargeText) {
    uint32_t base = 0;
    char* block = NewBlock(bytes, base);
    WriteText(block, text);
    used_ += bytes;
    return base;
  }
  size_t size = nextBlockSize_;
  while (size < bytes) size *= 2;
  nextBlockSize_ = std::min(size * 2, kMaxBlock);
  cursor_ = NewBlock(size, cursorOffset_);
  left_ = size;
  return Add(text);
}

// The block takes whole slots of offset space, at least one, and every slot records the same block
// start and base offset, so any reference inside the block finds its bytes through its slot.
// Offset space grows by whole slots even where the block is smaller.
char* JsonTextArena::NewBlock(size_t size, uint32_t& base) {
  uint64_t slots = std::max<uint64_t>(1, (size + kSlotSize - 1) / kSlotSize);
  // Offsets are 32 bits: texts beyond 4 GiB in one array are not kept.
  if (space_ + slots * kSlotSize > (uint64_t{1} << 32)) throw std::bad_alloc();
  blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
  char* data = blocks_.back().get();
  base = static_cast<uint32_t>(space_);
  for (uint64_t k = 0; k < slots; ++k) slots_.push_back({data, base});
  space_ += slots * kSlotSize;
  allocated_ += size;
  return data;
}

namespace {

// "[i]" with i in canonical decimal: such names are kept as their number.
bool ParseElementName(std::string_view name, uint32_t& position) {
  // Only canonical decimal is accepted, so that FormatElementName gives back exactly the name that
  // was stored: "[12]" gives 12, while "[012]", "[-1]", "[]" and values above 2147483647 stay
  // ordinary texts.
  if (name.size() < 3 || name.front() != '[' || name.back() != ']') return false;
  std::string_view digits = name.substr(1, name.size() - 2);
  if (digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) return false;
  uint64_t v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > 0x7FFFFFFFu) return false;
  position = static_cast<uint32_t>(v);
  return true;
}

// Formats "[position]" into buf and returns its length.
size_t FormatElementName(uint32_t position, char (&buf)[16]) {
  // At most 10 digits fit a uint32_t, so the name needs at most 12 of the 16 bytes.
  buf[0] = '[';
  auto r = std::to_chars(buf + 1, buf + 15, position);
  *r.ptr = ']';
  return static_cast<size_t>(r.ptr + 1 - buf);
}

}  // namespace

JsonNodeArray::JsonNodeArray() : arena_(std::make_unique<JsonTextArena>()) {}
JsonNodeArray::~JsonNodeArray() = default;

// Texts are copied one record at a time into this array's own fresh arena, which therefore holds
// no garbage.
JsonNodeArray::JsonNodeArray(const JsonNodeArray& other) : JsonNodeArray() {
  for (int32_t i = 1; i <= other.count_; ++i) {
    int32_t k = AppendEmpty();
    CopyRecordFrom(k, other, i);
  }
}

// The copy is made before anything here changes, so a failing copy leaves this array as it was.
JsonNodeArray& JsonNodeArray::operator=(const JsonNodeArray& other) {
  if (this != &other) {
    JsonNodeArray copy(other);
    Swap(copy);
  }
  return *this;
}

// The moved-from array is left with the empty arena made here, so it stays usable.
JsonNodeArray::JsonNodeArray(JsonNodeArray&& other) noexcept : JsonNodeArray() { Swap(other); }

JsonNodeArray& JsonNodeArray::operator=(JsonNodeArray&& other) noexcept {
  Swap(other);
  return *this;
}

void JsonNodeArray::Swap(JsonNodeArray& other) noexcept {
  chunks_.swap(other.chunks_);
  std::swap(firstChunkCapacity_, other.firstChunkCapacity_);
  std::swap(capacity_, other.capacity_);
  std::swap(count_, other.count_);
  arena_.swap(other.arena_);
  std::swap(garbage_, other.garbage_);
}

std::string_view JsonNodeArray::NameText(const Record& r) const {
  return (r.flags & kElementName) ? std::string_view() : TextOf(r.nameRef);
}

void JsonNodeArray::DropTexts(const Record& r) {
  garbage_ += NameText(r).size() + OwnedSize(r.valueRef);
}

// This is reached when the record holds its own count text or when the count lies outside the
// shared table. A formatted count of the same length, such as "[ 1000 ]" after "[ 1001 ]", is
// written over in place by SetValue.
void JsonNodeArray::SetOwnCountText(int32_t i, bool object, int32_t count) {
  if (uint32_t shared = JsonTextArena::CountRef(object, count)) {
    Record& r = At(i);
    if (r.valueRef != 0) garbage_ += OwnedSize(r.valueRef);
    r.valueRef = shared;
    return;
  }
  char buf[40];
  SetValue(i, JsonTextArena::FormatCount(object, count, buf));
}

void JsonNodeArray::CompactIfWasteful() {
  // Compaction needs at least 256 KiB of garbage that is also at least half of the arena's used
  // bytes: with 1 MiB used, 600 KiB of garbage compacts and 400 KiB does not.
  if (garbage_ < 256 * 1024 || garbage_ * 2 < arena_->Used()) return;
  auto fresh = std::make_unique<JsonTextArena>();
  for (int32_t i = 1; i <= count_; ++i) {
    Record& r = At(i);
    // Element names and shared counts have no arena bytes to copy, and every record's other
    // references change here.
    if (!(r.flags & kElementName)) r.nameRef = fresh->Add(TextOf(r.nameRef));
    if (!JsonTextArena::Shared(r.valueRef)) r.valueRef = fresh->Add(TextOf(r.valueRef));
  }
  arena_.swap(fresh);
  garbage_ = 0;
}

JsonNode JsonNodeArray::Get(int32_t i) const {
  const Record& r = At(i);
  JsonNode node;
  node.name = Name(i);
  node.value = Text(TextOf(r.valueRef));
  node.level = r.level;
  node.type = r.type;
  node.parentKind = r.parentKind;
  return node;
}

Text JsonNodeArray::Name(int32_t i) const {
  Text name;
  AppendNameTo(i, name);
  return name;
}

void JsonNodeArray::AppendNameTo(int32_t i, Text& out) const {
  const Record& r = At(i);
  if (r.flags & kElementName) {
    char buf[16];
    out.append(buf, FormatElementName(r.nameRef, buf));
  } else {
    out.append(TextOf(r.nameRef));
  }
}

bool JsonNodeArray::NameEquals(int32_t i, std::string_view name) const {
  const Record& r = At(i);
  if (r.flags & kElementName) {
    char buf[16];
    return std::string_view(buf, FormatElementName(r.nameRef, buf)) == name;
  }
  return TextOf(r.nameRef) == name;
}

std::string_view JsonNodeArray::Value(int32_t i) const {
  const Record& r = At(i);
  return TextOf(r.valueRef);
}

void JsonNodeArray::Set(int32_t i, const JsonNode& node) {
  SetName(i, node.name);
  SetValue(i, node.value);
  Record& r = At(i);
  r.level = node.level;
  r.type = StoredType(node.type);
  r.parentKind = node.parentKind;
}

void JsonNodeArray::ReplaceName(Record& r, std::string_view name) {
  garbage_ += NameText(r).size();
  uint32_t position = 0;
  // An element name drops its arena reference, since nameRef then holds the position itself.
  if (ParseElementName(name, position)) {
    r.flags |= kElementName;
    r.nameRef = position;
  } else {
    r.flags &= static_cast<uint8_t>(~kElementName);
    r.nameRef = arena_->Add(name);
  }
  CompactIfWasteful();
}

void JsonNodeArray::SetElementName(int32_t i, int32_t position) {
  // A negative position cannot be kept as a number, so it goes through SetName and is stored as
  // the text "[-3]". The other branch does not call CompactIfWasteful, so its garbage waits for a
  // later writer.
  if (position < 0) {
    Text name = "[";
    name += std::to_string(position);
    name += ']';
    SetName(i, name);
    return;
  }
  Record& r = At(i);
  garbage_ += NameText(r).size();
  r.flags |= kElementName;
  r.nameRef = static_cast<uint32_t>(position);
}

void JsonNodeArray::ReplaceValue(Record& r, std::string_view value) {
  garbage_ += OwnedSize(r.valueRef);
  r.valueRef = arena_->Add(value);
  CompactIfWasteful();
}

// The first chunk doubles by copying, for example 16, 32 and on to 8192, and after that each new
// chunk holds kChunkSize records and nothing already stored moves. The returned record is
// uninitialised, so every caller writes it whole.
JsonNodeArray::Record& JsonNodeArray::Grow() {
  if (chunks_.empty()) {
    firstChunkCapacity_ = 16;
    chunks_.push_back(std::make_unique<Record[]>(static_cast<size_t>(firstChunkCapacity_)));
  } else if (chunks_.size() == 1 && count_ == firstChunkCapacity_ && firstChunkCapacity_ < kChunkSize) {
    // The first chunk grows like a vector, so small arrays stay small.
    int32_t capacity = std::min(firstChunkCapacity_ * 2, kChunkSize);
    auto bigger = std::make_unique_for_overwrite<Record[]>(static_cast<size_t>(capacity));
    std::memcpy(bigger.get(), chunks_[0].get(), sizeof(Record) * static_cast<size_t>(count_));
    chunks_[0] = std::move(bigger);
    firstChunkCapacity_ = capacity;
  } else if (count_ == static_cast<int32_t>(chunks_.size()) * kChunkSize) {
    chunks_.push_back(std::make_unique_for_overwrite<Record[]>(kChunkSize));
  }
  ++count_;
  capacity_ = chunks_.size() == 1 ? firstChunkCapacity_
                                  : static_cast<int32_t>(chunks_.size()) * kChunkSize;
  return At(count_);
}

// Records are reserved only before any chunk exists, with at most one chunk's worth, while the
// text hint always reaches the arena.
void JsonNodeArray::Reserve(int32_t records, size_t textBytes) {
  arena_->ReserveNext(textBytes);
  if (!chunks_.empty() || records <= 0) return;
  firstChunkCapacity_ = std::min(records, kChunkSize);
  chunks_.push_back(std::make_unique_for_overwrite<Record[]>(static_cast<size_t>(firstChunkCapacity_)));
  capacity_ = firstChunkCapacity_;
}

int32_t JsonNodeArray::AppendEmpty() {
  Record& r = Grow();
  // References 0 mark a record with no texts yet, the state that lets SetName and SetValue write
  // straight into the store.
  r = Record{0, 0, 0, 0, 0, 0};
  return count_;
}

void JsonNodeArray::Append(const JsonNode& node) { Set(AppendEmpty(), node); }

void JsonNodeArray::Clear() {
  JsonNodeArray empty;
  Swap(empty);
}

void JsonNodeArray::InsertEmpty(int32_t at, int32_t count) {
  if (count <= 0) return;
  int32_t old = count_;
  for (int32_t k = 0; k < count; ++k) Grow();
  // Records are moved from the end downward so none is overwritten before it moves; with count_ 5,
  // at 2 and count 2, records 2..5 become 4..7.
  for (int32_t i = old; i >= at; --i) At(i + count) = At(i);
  for (int32_t i = at; i < at + count; ++i) At(i) = Record{0, 0, 0, 0, 0, 0};
}

void JsonNodeArray::Erase(int32_t from, int32_t count) {
  if (count <= 0) return;
  for (int32_t i = from; i < from + count; ++i) DropTexts(At(i));
  for (int32_t i = from + count; i <= count_; ++i) At(i - count) = At(i);
  count_ -= count;
  // Chunks wholly past the end go back; the first one stays.
  size_t needed = count_ == 0 ? 1 : static_cast<size_t>((count_ - 1) >> kChunkBits) + 1;
  if (chunks_.size() > needed) {
    chunks_.resize(needed);
    capacity_ = needed == 1 ? firstChunkCapacity_ : static_cast<int32_t>(needed) * kChunkSize;
  }
  CompactIfWasteful();
}

void JsonNodeArray::Rotate(int32_t first, int32_t middle, int32_t last) {
  if (first >= middle || middle >= last) return;
  std::vector<Record> span;
  span.reserve(static_cast<size_t>(last - first));
  for (int32_t i = first; i < last; ++i) span.push_back(At(i));
  // Example: first 2, middle 4 and last 6 turn records 2, 3, 4, 5 into 4, 5, 2, 3.
  std::rotate(span.begin(), span.begin() + (middle - first), span.end());
  for (int32_t i = first; i < last; ++i) At(i) = span[static_cast<size_t>(i - first)];
}

void JsonNodeArray::CopyRecordFrom(int32_t i, const JsonNodeArray& other, int32_t j) {
  Record source = other.At(j);
  Record& r = At(i);
  DropTexts(r);
  r = source;
  // References are meaningful only in the arena that made them, so the texts are added again here.
  if (!(source.flags & kElementName)) r.nameRef = arena_->Add(other.TextOf(source.nameRef));
  // Every store holds the same shared table.
  if (!JsonTextArena::Shared(source.valueRef)) r.valueRef = arena_->Add(other.TextOf(source.valueRef));
  CompactIfWasteful();
}

void JsonNodeArray::ExchangeRecord(int32_t i, JsonNodeArray& other, int32_t j) {
  if (&other == this) {
    std::swap(At(i), At(j));
    return;
  }
  // Each array keeps its texts in its own arena, so across arrays the
  // texts are carried over.
  JsonNode mine = Get(i);
  Set(i, other.Get(j));
  other.Set(j, mine);
}

// Only chunk capacity and arena blocks are counted, not the shared table or the vectors of chunks
// and slots.
size_t JsonNodeArray::MemoryBytes() const {
  size_t records = chunks_.empty() ? 0
                   : chunks_.size() == 1
                       ? static_cast<size_t>(firstChunkCapacity_)
                       : chunks_.size() * static_cast<size_t>(kChunkSize);
  return records * sizeof(Record) + arena_->Allocated();
}

}  // namespace corvala
