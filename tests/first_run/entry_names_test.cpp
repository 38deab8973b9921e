// Which archive entry names may be unpacked, and the paths they get.
#include <gtest/gtest.h>

#include <string>

#include "launcher/first_run/archive_entry_names.h"
#include "launcher/first_run/first_run_paths.h"

namespace corvala::first_run {
namespace {

// relative is checked only for safe names.
struct NameCase {
  std::string name;
  bool safe;
  std::string relative;  // for safe names
};

class EntryNameTest : public ::testing::TestWithParam<NameCase> {};

// A safe name must also map to the expected relative path with backslashes.
TEST_P(EntryNameTest, OnlyNamesThatStayInsideAreSafe) {
  const NameCase& c = GetParam();
  EXPECT_EQ(IsSafeArchiveEntryName(c.name), c.safe) << c.name;
  if (c.safe) {
    EXPECT_EQ(ArchiveEntryRelativePath(c.name), c.relative) << c.name;
  }
}

// Safe names turn '/' into '\\', collapse doubled separators and drop a trailing one. '..' only
// counts as a whole component, so "..a" is fine. Rejected are a whole ".." or "..." component, "."
// alone, a leading separator, any drive letter or colon, and an embedded NUL. UTF-8 bytes pass
// through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Names, EntryNameTest,
    ::testing::Values(NameCase{"index.html", true, "index.html"}, NameCase{"css/layui.css", true, "css\\layui.css"},
                      NameCase{"css/", true, "css"}, NameCase{"css//a.css", true, "css\\a.css"},
                      NameCase{"a\\b.txt", true, "a\\b.txt"}, NameCase{"..a/b..", true, "..a\\b.."},
                      NameCase{"\xE6\x8F\x92\xE4\xBB\xB6/x.txt", true, "\xE6\x8F\x92\xE4\xBB\xB6\\x.txt"},
                      NameCase{"", false, ""}, NameCase{"/", false, ""}, NameCase{"../x", false, ""},
                      NameCase{"css/../../x", false, ""}, NameCase{"css\\..\\x", false, ""},
                      NameCase{"..", false, ""}, NameCase{"css/...", false, ""}, NameCase{"./", false, ""},
                      NameCase{"/etc/x", false, ""}, NameCase{"\\x", false, ""}, NameCase{"C:/x", false, ""},
                      NameCase{"C:x", false, ""}, NameCase{"index.html:stream", false, ""},
                      NameCase{std::string("a\0b", 3), false, ""}));

TEST(FirstRunPathsTest, EveryPlaceIsBelowTheRunDirectory) {
  // A run directory with or without a trailing backslash gives the same paths.
  for (const Text& directory : {Text("C:\\运行"), Text("C:\\运行\\")}) {
    FirstRunPaths paths = FirstRunPathsFor(directory);
    EXPECT_EQ(paths.engine, "C:\\运行\\wke.dll");
    EXPECT_EQ(paths.pluginFolder, "C:\\运行\\插件");
    EXPECT_EQ(paths.dataFolder, "C:\\运行\\插件\\Data");
    EXPECT_EQ(paths.cssFolder, "C:\\运行\\插件\\Data\\css");
    EXPECT_EQ(paths.archive, "C:\\运行\\插件\\Data\\Data.zip");
    EXPECT_EQ(paths.page, "C:\\运行\\插件\\Data\\index.html");
    EXPECT_NE(paths.engineTemporary, paths.engine);
    EXPECT_EQ(paths.engineTemporary.rfind("C:\\运行\\", 0), 0u);
    // "C:\" is three bytes, "运行" four GBK bytes and "\" one, so searching from byte 8 finds no
    // backslash unless there is a subfolder.
    EXPECT_EQ(paths.engineTemporary.find('\\', 8), Text::npos) << "directly in the run directory";
  }
}

TEST(FirstRunPathsTest, ABackslashByteInsideAChineseCharacterIsNoTrailingSeparator) {
  // "\x95\x5C" is a GBK character whose second byte is a backslash.
  EXPECT_EQ(FirstRunPathsFor("D:\\\x95\x5C").engine, "D:\\\x95\x5C\\wke.dll");
  // The real trailing backslash after the character is still dropped.
  EXPECT_EQ(FirstRunPathsFor("D:\\\x95\x5C\\").engine, "D:\\\x95\x5C\\wke.dll");
}

}  // namespace
}  // namespace corvala::first_run
