#include <gtest/gtest.h>
#include <windows.h>
#include <unzip.h>
#include <iowin32.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/third_party/fixtures.h"

namespace {

std::string PageText() {
  std::string text = "<html><body>";
  for (int i = 0; i < 40; ++i) text += "corvala page ";
  return text + "</body></html>\n";
}

// A zip file in the temp folder, under a Chinese name as the launcher's
// folders have; removed again at the end of the test.
class TempZip {
 public:
  TempZip(const std::vector<uint8_t>& bytes, const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // A fresh Wine prefix may name a temp folder it has not made yet.
    CreateDirectoryW(folder, nullptr);
    path_ = std::wstring(folder) + name + std::to_wstring(GetCurrentProcessId()) + L".zip";
    HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    written_ = file != INVALID_HANDLE_VALUE &&
               WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
               written == bytes.size();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
  ~TempZip() { DeleteFileW(path_.c_str()); }
  TempZip(const TempZip&) = delete;
  TempZip& operator=(const TempZip&) = delete;

  bool written() const { return written_; }
  const std::wstring& path() const { return path_; }

 private:
  std::wstring path_;
  bool written_ = false;
};

// Opens through the Win32 file functions with a wide path.
unzFile OpenWide(const std::wstring& path) {
  zlib_filefunc64_def functions;
  fill_win32_filefunc64W(&functions);
  return unzOpen2_64(path.c_str(), &functions);
}

struct Entry {
  int status = UNZ_OK;  // first failure of locate, open, read or the CRC check
  std::string bytes;
};

Entry ReadEntry(unzFile zip, const char* name) {
  Entry entry;
  entry.status = unzLocateFile(zip, name, 1);
  if (entry.status != UNZ_OK) return entry;
  entry.status = unzOpenCurrentFile(zip);
  if (entry.status != UNZ_OK) return entry;
  char buffer[64];  // small, so an entry takes several reads
  int got = 0;
  while ((got = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) entry.bytes.append(buffer, got);
  const int closed = unzCloseCurrentFile(zip);
  entry.status = got < 0 ? got : closed;
  return entry;
}

TEST(MinizipTest, ReadsDeflatedAndStoredEntries) {
  TempZip file(FixtureBytes(fixture_pages_zip, fixture_pages_zip_size), L"页面");
  ASSERT_TRUE(file.written());
  unzFile zip = OpenWide(file.path());
  ASSERT_NE(zip, nullptr);
  unz_global_info64 info{};
  ASSERT_EQ(unzGetGlobalInfo64(zip, &info), UNZ_OK);
  EXPECT_EQ(info.number_entry, 2u);

  const Entry page = ReadEntry(zip, "index.html");
  EXPECT_EQ(page.status, UNZ_OK);
  EXPECT_EQ(page.bytes, PageText());
  const Entry css = ReadEntry(zip, "css/site.css");
  EXPECT_EQ(css.status, UNZ_OK);
  EXPECT_EQ(css.bytes, "body { color: #123456; }\n");
  EXPECT_EQ(ReadEntry(zip, "missing.txt").status, UNZ_END_OF_LIST_OF_FILE);
  EXPECT_EQ(unzClose(zip), UNZ_OK);
}

// A damaged entry must not read back as a good one.
TEST(MinizipTest, DamagedEntryIsReportedAsAnError) {
  std::vector<uint8_t> bytes = FixtureBytes(fixture_pages_zip, fixture_pages_zip_size);
  // index.html's data starts behind its 30-byte local header and name.
  bytes[30 + 10 + 5] ^= 0x20;
  TempZip file(bytes, L"损坏");
  ASSERT_TRUE(file.written());
  unzFile zip = OpenWide(file.path());
  ASSERT_NE(zip, nullptr);
  const Entry page = ReadEntry(zip, "index.html");
  EXPECT_NE(page.status, UNZ_OK);
  EXPECT_EQ(ReadEntry(zip, "css/site.css").status, UNZ_OK);
  unzClose(zip);
}

TEST(MinizipTest, NotAZipFailsToOpen) {
  TempZip file(std::vector<uint8_t>(100, 'x'), L"不是");
  ASSERT_TRUE(file.written());
  EXPECT_EQ(OpenWide(file.path()), nullptr);
}

}  // namespace
