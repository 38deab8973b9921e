#include "framework/codepage.h"

#include <gtest/gtest.h>

namespace corvala {
namespace {

TEST(CodePage, LiteralsAreGbkAndRoundTripThroughUtf16) {
  const Text hello = "功能初始化｜";
  const Bytes expected = {0xB9, 0xA6, 0xC4, 0xDC, 0xB3, 0xF5, 0xCA, 0xBC, 0xBB, 0xAF, 0xA3, 0xFC};
  EXPECT_EQ(TextToBytes(hello), expected);
  EXPECT_EQ(ToWide(hello), L"\u529f\u80fd\u521d\u59cb\u5316\uff5c");
  EXPECT_EQ(FromWide(ToWide(hello)), hello);
}

TEST(CodePage, Utf8AndGbkConvertBothWays) {
  const std::string utf8 = "\xe7\xa1\xae\xe5\xae\x9a";  // 确定
  EXPECT_EQ(Utf8ToText(utf8), Text("确定"));
  EXPECT_EQ(TextToUtf8("确定"), utf8);
  EXPECT_EQ(Utf8ToText(""), Text());
}

TEST(CodePage, BytesShownAsTextEndAtFirstZero) {
  EXPECT_EQ(BytesToText({'a', 'b', 0, 'c'}), Text("ab"));
  EXPECT_EQ(BytesToText({}), Text());
}

}  // namespace
}  // namespace corvala
