/*
 * Tests the script tool's file helpers. EnsureDataFolder places a data folder, and MakeFolderPath
 * builds nested folders. BuildResultPage fills the result page template with code and a call
 * expression. The embedded bootstrap archive must be a zip. Folder tests run inside a fresh
 * harness::TempFolder each time.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "script_tool/data_folder.h"
#include "script_tool/result_page.h"
#include "tests/harness/paths.h"

namespace corvala {
namespace {

// The names of a folder's entries as the file system keeps them.
std::wstring StoredName(const std::wstring& path) {
  // FindFirstFileW on the exact path returns the entry's name in the case stored on disk. This
  // lets a lookup of "data" reveal whether the folder is "Data", "DATA" or "data". The result is
  // empty when nothing matches.
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return L"";
  FindClose(search);
  return found.cFileName;
}

TEST(ScriptFiles, DataFolderIsCreatedAsDataUnlessOneIsThereInAnyCase) {
  struct Case {
    const wchar_t* existing;  // made before; null for none
    const wchar_t* stored;    // the one folder afterwards
  };
  // With no folder present, "Data" is created. An existing "DATA" or "data" is kept as it is, and
  // no second folder appears.
  for (const Case& c : {Case{nullptr, L"Data"}, Case{L"DATA", L"DATA"}, Case{L"data", L"data"}}) {
    harness::TempFolder folder;
    if (c.existing) {
      ASSERT_TRUE(CreateDirectoryW(folder.File(c.existing).c_str(), nullptr));
    }
    EnsureDataFolder(FromWide(folder.path()));
    EXPECT_EQ(StoredName(folder.File(L"data")), c.stored);
    EXPECT_TRUE(harness::DirectoryExists(folder.File(L"data")));
  }
}

TEST(ScriptFiles, MakeFolderPathCreatesEveryMissingFolder) {
  harness::TempFolder folder;
  const Text base = FromWide(folder.path());
  // Both intermediate folders a and b are created on the way, and the last name is non-ASCII text.
  EXPECT_TRUE(MakeFolderPath(base + "\\a\\b\\数据"));
  EXPECT_TRUE(harness::DirectoryExists(folder.File(L"a\\b\\数据")));
  // A path that already exists, even one with a trailing separator, still reports success.
  EXPECT_TRUE(MakeFolderPath(base + "\\a\\"));
}

TEST(ScriptFiles, PageHoldsTheCodeAndTheCallInTheTemplate) {
  const Text page = ResultPageTemplate();
  EXPECT_NE(page.find("charset=gb2312"), Text::npos);
  EXPECT_NE(page.find("<title>用css美化表格边框</title>"), Text::npos);
  EXPECT_NE(page.find("\n{JSON代码}\n"), Text::npos);
  EXPECT_NE(page.find("\nvar content ={计算结果};\n"), Text::npos);
  EXPECT_NE(page.find("id=\"content\""), Text::npos);
  EXPECT_EQ(page.find("://"), Text::npos) << "no outside address";

  struct Case {
    Text code, call, expected;
  };
  // Each expectation is a fragment of the page: the code between blank lines, then the call after
  // "var content =". Empty inputs leave only the line breaks.
  const Case cases[] = {
      {"function f(){return 1;}", "f()", "\nfunction f(){return 1;}\n\nvar content =f();\n"},
      // The second pair runs over the first one's result: the placeholder in
      // the code is replaced too.
      {"var t='{计算结果}';", "g(1,2)", "\nvar t='g(1,2)';\n\nvar content =g(1,2);\n"},
      {"", "", "\n\n\nvar content =;\n"},
  };
  for (const Case& c : cases) {
    const Text built = BuildResultPage(page, c.code, c.call);
    EXPECT_NE(built.find(c.expected), Text::npos) << c.code;
    EXPECT_EQ(built.find("{JSON代码}"), Text::npos);
  }
}

TEST(ScriptFiles, ArchiveIsAZip) {
  ASSERT_GT(BootstrapArchiveSize(), 1000u);
  // Bytes "PK\x03\x04" are the zip local file header signature.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(BootstrapArchiveData()), 4), std::string("PK\x03\x04", 4));
}

}  // namespace
}  // namespace corvala
