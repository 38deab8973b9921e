#pragma once
// The append-only store of a node array's texts. A text is addressed by a
// 32-bit reference into a space of 1 MiB slots; each block of storage
// starts on a slot of its own, so finding a text takes one table look-up
// and blocks never move once written (views stay valid while texts are
// added). Each text carries its length in front of it (one byte below 128,
// else a mark and four bytes), so that a record names a text by its
// reference alone. Reference 0 is the empty text: slot 0 holds no block.
//
// Adding a short text is the step a parse takes for nearly every node, so
// it is inline: a copy to the cursor and a bump, with a call only when a
// block fills.
//
// Slot 1 of every store holds one table, shared and never written, of the
// count texts of containers of fewer than kSharedCounts items, "[ n ]" and
// "{ n }": a container names its count there instead of writing one, which
// spares a parse several bytes of fresh memory per container and the
// reach back to an open container's text when it closes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace corvala {

class JsonTextArena {
 public:
  JsonTextArena();

  static constexpr int32_t kSharedCounts = 1000;
  // The shared text "{ n }" (object) or "[ n ]", or 0 when n is beyond the
  // table.
  static uint32_t CountRef(bool object, int32_t n) {
    if (n < 0 || n >= kSharedCounts) return 0;
    return static_cast<uint32_t>(kSlotSize) +
           static_cast<uint32_t>((object ? kSharedCounts : 0) + n) * kCountStride;
  }
  // Whether a reference names a text of the shared table, which no record
  // owns and nothing may write over.
  static bool Shared(uint32_t ref) { return (ref >> kSlotBits) == 1; }
  // "{ n }" or "[ n ]", written into buf (larger than the text, as the
  // store copies short texts in fixed-size moves).
  static std::string_view FormatCount(bool object, int32_t n, char (&buf)[40]);
  static constexpr uint32_t kCountStride = 8;  // length byte and up to "[ 999 ]"

  uint32_t Add(std::string_view text) {
    const size_t n = text.size();
    if (n == 0) return 0;
    const size_t prefix = n < kLongMark ? 1 : 5;
    if (n + prefix > left_) return AddInNewBlock(text);
    const uint32_t ref = cursorOffset_;
    cursor_ = WriteText(cursor_, text);
    cursorOffset_ += static_cast<uint32_t>(n + prefix);
    left_ -= n + prefix;
    used_ += n + prefix;
    return ref;
  }

  // Writes text over the text of the same length at ref. The text may be
  // that very text, never part of another one (no two share bytes), and
  // ref names no shared text.
  void Overwrite(uint32_t ref, std::string_view text) {
    char* to = const_cast<char*>(View(ref).data());
    if (to != text.data()) CopyShort(to, text.data(), text.size());
  }

  std::string_view View(uint32_t ref) const {
    if (ref == 0) return {};
    const Slot& s = slots_[ref >> kSlotBits];
    const char* p = s.data + (ref - s.base);
    uint32_t n = static_cast<uint8_t>(*p);
    if (n < kLongMark) return {p + 1, n};
    std::memcpy(&n, p + 1, 4);
    return {p + 5, n};
  }

  // The next block is made at least this large (up to the largest block).
  void ReserveNext(size_t bytes) {
    if (left_ == 0) nextBlockSize_ = std::clamp(bytes, nextBlockSize_, kMaxBlock);
  }

  size_t Used() const { return used_; }
  size_t Allocated() const { return allocated_; }

 private:
  // Most texts are a few bytes (a number written back from a double takes
  // up to two dozen): copied in two overlapping moves of a fixed size,
  // rather than through a call into the C runtime. Source and target never
  // overlap.
  static void CopyShort(char* to, const char* from, size_t n) {
    if (n > 16 && n <= 32) {
      std::memcpy(to, from, 16);
      std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8 && n <= 16) {
      std::memcpy(to, from, 8);
      std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
      std::memcpy(to, from, 4);
      std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n < 4) {
      for (size_t k = 0; k < n; ++k) to[k] = from[k];
    } else {
      std::memcpy(to, from, n);
    }
  }

  static constexpr uint32_t kLongMark = 0x80;

  // The length and bytes of a text at to; returns the end.
  static char* WriteText(char* to, std::string_view text) {
    const size_t n = text.size();
    if (n < kLongMark) {
      *to++ = static_cast<char>(n);
    } else {
      *to++ = static_cast<char>(kLongMark);
      const uint32_t length = static_cast<uint32_t>(n);
      std::memcpy(to, &length, 4);
      to += 4;
    }
    CopyShort(to, text.data(), n);
    return to + n;
  }

  // A text that does not fit in what is left of the current block: a large
  // one gets a block of its own, any other starts the next block.
  uint32_t AddInNewBlock(std::string_view text);
  char* NewBlock(size_t size, uint32_t& base);

  static constexpr int kSlotBits = 20;
  static constexpr uint64_t kSlotSize = uint64_t{1} << kSlotBits;
  static constexpr size_t kLargeText = 64 * 1024;
  static constexpr size_t kMaxBlock = size_t{1} << kSlotBits;
  struct Slot {
    char* data;
    uint32_t base;
  };

  std::vector<std::unique_ptr<char[]>> blocks_;
  std::vector<Slot> slots_;
  char* cursor_ = nullptr;
  size_t left_ = 0;
  uint32_t cursorOffset_ = 0;
  uint64_t space_ = 2 * kSlotSize;  // slot 0 stays empty (reference 0 is ""), slot 1 is shared
  size_t nextBlockSize_ = 512;
  size_t used_ = 0;
  size_t allocated_ = 0;
};

}  // namespace corvala
