#pragma once
// Memory a test process lets another process read and write from outside (as
// the receiver of a channel message does): a row of pages of each kind a
// hostile sender can point at, and a copy of every byte the test put there,
// so that any byte written or any protection changed from outside shows.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace corvala::harness {

class ExposedPages {
 public:
  enum Kind { kReadWrite, kReadOnly, kGuard, kNoAccess, kReserved };
  static constexpr std::size_t kPageSize = 4096;

  // One reservation laid out page by page; reserved pages stay uncommitted.
  explicit ExposedPages(std::vector<Kind> layout);
  ~ExposedPages();
  ExposedPages(const ExposedPages&) = delete;
  ExposedPages& operator=(const ExposedPages&) = delete;

  bool ok() const { return base_ != nullptr; }
  std::size_t PageCount() const { return layout_.size(); }
  std::uintptr_t Address(std::size_t page, std::size_t offset = 0) const;
  std::uint8_t* Bytes(std::size_t page, std::size_t offset = 0) const;

  // Writes `bytes` from `offset` of `page` on, across following pages where
  // it runs on, and keeps them as expected. A read-only, guard or no-access
  // page is opened for the write and closed again; reserved ones are skipped.
  void Put(std::size_t page, std::size_t offset, const std::string& bytes);

  // Where the pages differ from what was put ("" when they do not): the
  // bytes of the readable pages; with `hidden` also every page's protection
  // and the bytes behind guard and no-access pages, looked at by opening
  // them for a moment.
  std::string FirstChange(bool hidden) const;
  // Takes what the pages hold now as expected, so that a change is told once.
  void Accept();
  // A page that another thread of the test changes on purpose is left out of
  // FirstChange from Exclude to Include; Expect tells what it must then hold
  // (the bytes are not written).
  void Exclude(std::size_t page);
  void Include(std::size_t page);
  void Expect(std::size_t page, std::size_t offset, const std::string& bytes);

 private:
  static DWORD Protection(Kind kind);
  bool Readable(std::size_t page) const;

  std::vector<Kind> layout_;
  std::vector<bool> excluded_;
  std::uint8_t* base_ = nullptr;
  std::vector<std::uint8_t> expected_;
};

}  // namespace corvala::harness
