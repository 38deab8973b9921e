/*
 * Reserves one address range for the layout, commits each non-reserved page and gives it its
 * kind's protection, and keeps in expected_ a copy of what every page should hold. Put writes both
 * the pages and that copy. FirstChange compares the two and reports the first page or byte that
 * differs, and Accept takes the pages' present content as the new copy. Exclude, Include and
 * Expect let a page change on purpose without being reported. OpenedPage lifts a page's protection
 * for one look or write and puts it back when it goes out of scope.
 */
#include "tests/harness/exposed_pages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace corvala::harness {

namespace {

// Opens a page for this process's own look or write and puts its protection
// back when it goes.
class OpenedPage {
 public:
  OpenedPage(void* page, DWORD access) : page_(page) {
    // ok_ records whether the protection actually changed, so the destructor restores previous_
    // only when there is something to restore.
    ok_ = VirtualProtect(page_, ExposedPages::kPageSize, access, &previous_) != 0;
  }
  ~OpenedPage() {
    DWORD ignored = 0;
    if (ok_) VirtualProtect(page_, ExposedPages::kPageSize, previous_, &ignored);
  }
  OpenedPage(const OpenedPage&) = delete;
  OpenedPage& operator=(const OpenedPage&) = delete;
  bool ok() const { return ok_; }

 private:
  void* page_;
  DWORD previous_ = 0;
  bool ok_ = false;
};

std::string Hex(std::uintptr_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

DWORD ExposedPages::Protection(Kind kind) {
  switch (kind) {
    case kReadWrite: return PAGE_READWRITE;
    case kReadOnly: return PAGE_READONLY;
    case kGuard: return PAGE_READWRITE | PAGE_GUARD;
    case kNoAccess: return PAGE_NOACCESS;
    // Reserved pages are never committed and so have no protection; FirstChange checks only their
    // state.
    case kReserved: return 0;
  }
  return 0;
}

ExposedPages::ExposedPages(std::vector<Kind> layout)
    : layout_(std::move(layout)), excluded_(layout_.size(), false), expected_(layout_.size() * kPageSize, 0) {
  // One reservation for all pages keeps them adjacent, so a write can run from one page into the
  // next.
  void* reserved = VirtualAlloc(nullptr, expected_.size(), MEM_RESERVE, PAGE_NOACCESS);
  if (!reserved) return;
  base_ = static_cast<std::uint8_t*>(reserved);
  for (std::size_t page = 0; page < layout_.size(); ++page) {
    if (layout_[page] == kReserved) continue;
    DWORD ignored = 0;
    // Committed pages start zero-filled, matching expected_'s zeros; the kind's protection is
    // applied afterwards as a second step.
    if (!VirtualAlloc(Bytes(page), kPageSize, MEM_COMMIT, PAGE_READWRITE) ||
        !VirtualProtect(Bytes(page), kPageSize, Protection(layout_[page]), &ignored)) {
      // Any failure releases the whole reservation and leaves base_ null, so ok() is false.
      VirtualFree(base_, 0, MEM_RELEASE);
      base_ = nullptr;
      return;
    }
  }
}

ExposedPages::~ExposedPages() {
  if (base_) VirtualFree(base_, 0, MEM_RELEASE);
}

std::uintptr_t ExposedPages::Address(std::size_t page, std::size_t offset) const {
  return reinterpret_cast<std::uintptr_t>(Bytes(page, offset));
}

std::uint8_t* ExposedPages::Bytes(std::size_t page, std::size_t offset) const {
  // There is no bounds check: an offset of kPageSize or more lands in a later page.
  return base_ + page * kPageSize + offset;
}

bool ExposedPages::Readable(std::size_t page) const {
  return layout_[page] == kReadWrite || layout_[page] == kReadOnly;
}

void ExposedPages::Put(std::size_t page, std::size_t offset, const std::string& bytes) {
  std::size_t at = page * kPageSize + offset;
  for (std::size_t done = 0; done < bytes.size() && at < expected_.size();) {
    const std::size_t current = at / kPageSize;
    // Each round stops at a page end. For example, page 0, offset 4000 and 200 bytes writes 96
    // bytes into page 0, then 104 into page 1. Writing also stops at the end of the range.
    const std::size_t count = std::min(bytes.size() - done, kPageSize - at % kPageSize);
    // Bytes aimed at a reserved page are skipped, in the expected copy too, but `done` still moves
    // past them.
    if (layout_[current] != kReserved) {
      std::memcpy(expected_.data() + at, bytes.data() + done, count);
      if (layout_[current] == kReadWrite) {
        std::memcpy(base_ + at, bytes.data() + done, count);
      } else {
        // A guard, no-access or read-only page is made writable for this one copy and gets its
        // former protection back at the end of the block.
        OpenedPage opened(Bytes(current), PAGE_READWRITE);
        if (opened.ok()) std::memcpy(base_ + at, bytes.data() + done, count);
      }
    }
    done += count;
    at += count;
  }
}

std::string ExposedPages::FirstChange(bool hidden) const {
  for (std::size_t page = 0; page < layout_.size(); ++page) {
    // Excluded pages are always skipped; without `hidden`, so are pages that are neither
    // read-write nor read-only.
    if (excluded_[page] || (!hidden && !Readable(page))) continue;
    if (!hidden) {
      // The quick look of every message: the readable bytes only.
      if (std::memcmp(Bytes(page), expected_.data() + page * kPageSize, kPageSize) == 0) continue;
    }
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(Bytes(page), &info, sizeof info) != sizeof info) return "page " + std::to_string(page) + " gone";
    const DWORD state = layout_[page] == kReserved ? MEM_RESERVE : MEM_COMMIT;
    // A guard page that has been touched loses its guard flag, so its protection no longer matches
    // and it is reported here.
    if (info.State != state || (state == MEM_COMMIT && info.Protect != Protection(layout_[page]))) {
      return "page " + std::to_string(page) + " at " + Hex(Address(page)) + " has protection " + Hex(info.Protect) +
             " and state " + Hex(info.State);
    }
    // Reserved pages have no bytes to compare.
    if (layout_[page] == kReserved || (!Readable(page) && !hidden)) continue;
    std::unique_ptr<OpenedPage> opened;
    if (!Readable(page)) {
      // Opened read-only for the comparison, which also lifts a guard flag for that moment, so
      // reading does not trip it.
      opened = std::make_unique<OpenedPage>(Bytes(page), PAGE_READONLY);
      if (!opened->ok()) return "page " + std::to_string(page) + " cannot be opened for a look";
    }
    const std::uint8_t* expected = expected_.data() + page * kPageSize;
    if (std::memcmp(Bytes(page), expected, kPageSize) == 0) continue;
    // The page is walked byte by byte only after the whole-page compare fails, to name the first
    // differing byte and its address.
    for (std::size_t i = 0; i < kPageSize; ++i) {
      if (Bytes(page)[i] != expected[i]) {
        return "byte " + Hex(Address(page, i)) + " (page " + std::to_string(page) + " offset " + std::to_string(i) +
               ") is " + Hex(Bytes(page)[i]) + ", was " + Hex(expected[i]);
      }
    }
  }
  return "";
}

void ExposedPages::Accept() {
  for (std::size_t page = 0; page < layout_.size(); ++page) {
    // Accept also ends every exclusion.
    excluded_[page] = false;
    if (layout_[page] == kReserved) continue;
    std::uint8_t* expected = expected_.data() + page * kPageSize;
    if (Readable(page)) {
      std::memcpy(expected, Bytes(page), kPageSize);
      continue;
    }
    // A page that cannot be opened keeps its former expected copy.
    OpenedPage opened(Bytes(page), PAGE_READONLY);
    if (opened.ok()) std::memcpy(expected, Bytes(page), kPageSize);
  }
}

void ExposedPages::Exclude(std::size_t page) { excluded_[page] = true; }

void ExposedPages::Include(std::size_t page) { excluded_[page] = false; }

void ExposedPages::Expect(std::size_t page, std::size_t offset, const std::string& bytes) {
  const std::size_t at = page * kPageSize + offset;
  // An offset past the range is ignored, and a copy running past its end is cut short; the pages
  // themselves are not written.
  if (at >= expected_.size()) return;
  std::memcpy(expected_.data() + at, bytes.data(), std::min(bytes.size(), expected_.size() - at));
}

}  // namespace corvala::harness
