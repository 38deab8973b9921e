// The engine's settings block as the launcher fills it.
#include <gtest/gtest.h>

#include <cstring>

#include "launcher/web_view/engine_settings.h"

namespace corvala::web_view {
namespace {

// Copies four bytes at offset `at` into a local value, so the read needs no alignment in the
// block; the value is read in the machine's byte order.
uint32_t U32(const EngineSettingsBlock& block, size_t at) {
  uint32_t value;
  std::memcpy(&value, block.data() + at, 4);
  return value;
}

// Takes exactly `width` bytes, embedded zeros included, so a comparison also checks a field's
// terminator and padding.
std::string Field(const EngineSettingsBlock& block, size_t at, size_t width) {
  return std::string(reinterpret_cast<const char*>(block.data() + at), width);
}

// True when every byte in [from, to) is zero.
bool ZeroFrom(const EngineSettingsBlock& block, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i)
    if (block[i]) return false;
  return true;
}

TEST(EngineSettingsTest, FieldsLandAtTheirOffsets) {
  EngineSettings settings;
  settings.mask = kEngineSettingsProxy | kEngineSettingsCookieFilePath;
  settings.proxy = {4, "代理.example", 1080, "用户", "pw"};
  settings.cookieFilePath = "C:\\插件\\cookie.dat";
  EngineSettingsBlock block{};
  FillEngineSettings(block, settings);
  // Layout as these checks read it: proxy type at 0, host at 4, port at 104, user at 108, password
  // at 158, cookie path at 208, mask at 1232; host and user come out in UTF-8.
  EXPECT_EQ(U32(block, 0), 4u);
  EXPECT_EQ(Field(block, 4, 19), "\xE4\xBB\xA3\xE7\x90\x86.example" + std::string(5, '\0'));
  EXPECT_EQ(U32(block, 104), 1080u);
  EXPECT_EQ(Field(block, 108, 7), "\xE7\x94\xA8\xE6\x88\xB7" + std::string(1, '\0'));
  EXPECT_EQ(Field(block, 158, 3), std::string("pw\0", 3));
  // The cookie path keeps its GBK bytes.
  Text path = "C:\\插件\\cookie.dat";
  EXPECT_EQ(Field(block, 208, path.size() + 1), path + '\0');
  // With both parts masked the block's own mask reads 3; with the cookie path alone it reads 2.
  EXPECT_EQ(U32(block, 1232), 3u);
}

TEST(EngineSettingsTest, LongTextsAreCutSoEachFieldKeepsItsTerminator) {
  struct Case {
    const char* what;
    size_t length;       // bytes given
    size_t offset, field;
  };
  const Case cases[] = {
      {"host", 120, 4, 100}, {"host", 100, 4, 100}, {"host", 99, 4, 100},
      {"user", 50, 108, 50}, {"user", 49, 108, 50}, {"password", 70, 158, 50},
      {"cookie", 1024, 208, 1024}, {"cookie", 2000, 208, 1024}, {"cookie", 1023, 208, 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.length));
    EngineSettings settings;
    settings.mask = kEngineSettingsProxy | kEngineSettingsCookieFilePath;
    Text text(c.length, 'x');
    std::string what = c.what;
    if (what == "host") settings.proxy.host = text;
    if (what == "user") settings.proxy.user = text;
    if (what == "password") settings.proxy.password = text;
    if (what == "cookie") settings.cookieFilePath = text;
    EngineSettingsBlock block{};
    FillEngineSettings(block, settings);
    // A text shorter than its field is kept whole; a field-sized or longer text keeps field - 1
    // bytes, so host 100 keeps 99, host 99 keeps 99, and cookie 1024 keeps 1023.
    size_t kept = c.length < c.field ? c.length : c.field - 1;
    EXPECT_EQ(Field(block, c.offset, kept), Text(kept, 'x'));
    // The rest of the field up to its end stays zero, terminator included.
    EXPECT_TRUE(ZeroFrom(block, c.offset + kept, c.offset + c.field));
  }
}

TEST(EngineSettingsTest, AHostOf120BytesFillsBytes4To102) {
  EngineSettings settings;
  settings.mask = kEngineSettingsProxy;
  settings.proxy.host = Text(120, 'h');
  settings.proxy.port = 0x01020304;
  EngineSettingsBlock block{};
  FillEngineSettings(block, settings);
  // 120 bytes are cut to 99, filling 4 through 102; byte 103 is the terminator, and the port at
  // 104 is untouched by the long host.
  for (size_t i = 4; i <= 102; ++i) ASSERT_EQ(block[i], 'h') << i;
  EXPECT_EQ(block[103], 0);
  EXPECT_EQ(U32(block, 104), 0x01020304u);
}

TEST(EngineSettingsTest, OnlyTheMaskedPartsAreTaken) {
  EngineSettings settings;
  settings.proxy = {1, "host", 80, "u", "p"};
  settings.cookieFilePath = "c.dat";
  EngineSettingsBlock block{};
  FillEngineSettings(block, settings);
  // With no mask bits nothing is written, though every field of the settings is set.
  EXPECT_TRUE(ZeroFrom(block, 0, kEngineSettingsBlockSize));

  settings.mask = kEngineSettingsCookieFilePath;
  block = {};
  FillEngineSettings(block, settings);
  EXPECT_TRUE(ZeroFrom(block, 0, 208));
  EXPECT_EQ(Field(block, 208, 6), std::string("c.dat\0", 6));
  EXPECT_EQ(U32(block, 1232), 2u);

  // A given but empty cookie path leaves its field empty.
  settings.cookieFilePath.clear();
  block = {};
  FillEngineSettings(block, settings);
  // The cookie field stays zero all the way to the mask at 1232.
  EXPECT_TRUE(ZeroFrom(block, 208, 1232));
}

}  // namespace
}  // namespace corvala::web_view
