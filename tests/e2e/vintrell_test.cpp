// The encoding tool Vintrell driven as a user would, from another process:
// texts into the input box, menu items sent as WM_COMMAND by their fixed
// ids, the toolbar's buttons clicked, the output box read back. One run
// with the default settings serves the cases in order (the last one closes
// the fake launcher and watches the tool end); one short run reads a
// settings file of other keys.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tests/harness/harness.h"

namespace corvala::harness {
namespace {

// Control ids of the window, in the order of its table.
constexpr int kInputId = 1001;
constexpr int kToolbarId = 1002;
constexpr int kOutputId = 1003;
// Toolbar buttons: command kToolbarFirstCommand + index inside the host.
constexpr int kToolbarFirstCommand = 100;
enum ToolbarButton { kEncipherMenu, kVintrell1Menu, kVintrell2Menu, kHashMenu, kOneKeyMenu, kSwap, kCopy, kPaste, kClear };
// Menu items: 40000 + 100 x menu (1 to 5) + item (1 first, separators not counted).
constexpr int Item(int menu, int item) { return 40000 + 100 * menu + item; }

const Text kHelloHead = "功能初始化｜";
const Text kSettingsName = "Vintrell.cfg";

Text Decimal(HWND window) { return std::to_string(reinterpret_cast<intptr_t>(window)); }

Text ReadFileText(const std::wstring& path) {
  Text content;
  if (std::FILE* in = _wfopen(path.c_str(), L"rb")) {
    char buffer[1024];
    for (size_t got; (got = std::fread(buffer, 1, sizeof(buffer), in)) > 0;) content.append(buffer, got);
    std::fclose(in);
  }
  return content;
}

bool WriteFileText(const std::wstring& path, const Text& content) {
  std::FILE* out = _wfopen(path.c_str(), L"wb");
  if (!out) return false;
  const bool written = std::fwrite(content.data(), 1, content.size(), out) == content.size();
  return std::fclose(out) == 0 && written;
}

// A text of any length, read as another program reads an edit box: the
// length first, then the whole text (the harness's reader stops at 4K).
Text LongControlText(HWND parent, int id) {
  HWND box = FindControl(parent, id);
  DWORD_PTR length = 0;
  if (!box || !SendMessageTimeoutW(box, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 30000, &length)) return "(no answer)";
  std::wstring wide(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(box, WM_GETTEXT, wide.size(), reinterpret_cast<LPARAM>(wide.data()), SMTO_NORMAL,
                           30000, &copied)) {
    return "(no answer)";
  }
  wide.resize(std::min<size_t>(copied, length));
  return FromWide(wide);
}

// The standard Base64 alphabet with padding, as a reference of our own.
Text ReferenceBase64(const Text& text) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  Text out;
  for (size_t i = 0; i < text.size(); i += 3) {
    const size_t n = std::min<size_t>(3, text.size() - i);
    uint32_t v = 0;
    for (size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? static_cast<uint8_t>(text[i + k]) : 0);
    for (size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// About `size` bytes of GBK: hanzi, ASCII words, and every kind of line
// break an edit box might change (CR LF, a lone LF, a lone CR) and tabs;
// none of them when `oneLine`.
Text LargeInput(size_t size, bool oneLine) {
  const Text pieces[] = {"中文", "编码", " Base64 ", "繁體", "abc123", "\t", "\r\n", "\n", "\r", "！？"};
  Text text;
  for (size_t i = 0; text.size() < size; ++i) {
    const Text& piece = pieces[(i * 7 + i / 10) % std::size(pieces)];
    if (oneLine && piece.find_first_of("\r\n") != Text::npos) continue;
    text += piece;
  }
  return text;
}

// How many pixel rows of a box's area hold dark (text) pixels.
int RowsWithText(const Image& shot, const RECT& area) {
  int rows = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const uint32_t p = shot.At(x, y);
      if (((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

// One running tool with its boxes.
struct Tool {
  std::unique_ptr<ProgramRun> run;
  HWND main = nullptr;

  bool Start(const std::vector<std::pair<std::wstring, std::wstring>>& files = {}) {
    StartOptions options;
    options.exe = PluginDir() + L"\\Vintrell.exe";
    options.subfolder = L"插件";
    options.files = files;
    run = ProgramRun::Start(options);
    if (!run) return false;
    main = run->WaitForMainWindow();
    return main != nullptr;
  }
  Text Input() const { return GetControlText(main, kInputId); }
  Text Output() const { return GetControlText(main, kOutputId); }
  void SetBoxes(const Text& input, const Text& output) const {
    SetControlText(main, kInputId, input);
    SetControlText(main, kOutputId, output);
  }
  // The menu item's id as the window gets it from a menu; returns when the
  // conversion is done.
  Text RunItem(int command, const Text& input) const {
    SetControlText(main, kInputId, input);
    DWORD_PTR result = 0;
    SendMessageTimeoutW(main, WM_COMMAND, static_cast<WPARAM>(command), 0, SMTO_NORMAL, 10000, &result);
    return Output();
  }
  // A menu item's command on a big text: true when it was handled in time.
  bool RunLongItem(int command) const {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(main, WM_COMMAND, static_cast<WPARAM>(command), 0, SMTO_NORMAL, 60000, &result) != 0;
  }
  // The window takes other messages again.
  bool Answers() const {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result) != 0;
  }
  HWND ToolbarHost() const { return FindControl(main, kToolbarId); }
  // A click on a button that opens nothing: sent, so it is done on return.
  void Press(ToolbarButton button) const {
    HWND host = ToolbarHost();
    DWORD_PTR result = 0;
    SendMessageTimeoutW(host, WM_COMMAND, MAKEWPARAM(kToolbarFirstCommand + button, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetWindow(host, GW_CHILD)), SMTO_NORMAL, 10000, &result);
  }
  // The pop-up menu the tool shows; 0 when none appeared.
  HWND WaitForMenu() const {
    HWND menu = nullptr;
    WaitUntil(
        [&] {
          for (HWND w : TopWindowsOfProcess(run->pid())) {
            if (WindowClass(w) == "#32768") menu = w;
          }
          return menu != nullptr;
        },
        3000);
    return menu;
  }
};

struct Suite {
  std::unique_ptr<FakeLauncher> launcher;
  Tool tool;
};

Suite* suite = nullptr;

class VintrellTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    suite = new Suite;
    suite->launcher = std::make_unique<FakeLauncher>();
    if (!suite->tool.Start()) return;
    WaitUntil([] { return !suite->launcher->hellos().empty(); }, 5000);
  }
  static void TearDownTestSuite() {
    delete suite;
    suite = nullptr;
  }
  void SetUp() override { ASSERT_NE(suite->tool.main, nullptr); }

  static const Tool& T() { return suite->tool; }
};

TEST_F(VintrellTest, SaysHelloUnderItsCaptionAndWritesTheDefaultKeysBesideItself) {
  ASSERT_EQ(suite->launcher->hellos().size(), 1u);
  EXPECT_EQ(suite->launcher->hellos()[0], kHelloHead + Decimal(T().main) + "-Vintrell");
  EXPECT_EQ(WindowTitle(T().main), "Vintrell");
  RECT bounds{};
  GetWindowRect(T().main, &bounds);
  EXPECT_EQ(bounds.right - bounds.left, 720);
  EXPECT_EQ(bounds.bottom - bounds.top, 520);
  EXPECT_EQ(ReadFileText(T().run->folder() + L"\\插件\\Vintrell.cfg"),
            "menu_key=tandrol\r\nreport_key=583946270\r\n");
}

TEST_F(VintrellTest, EveryMenuItemConvertsTheInputBoxIntoTheOutputBox) {
  struct Case {
    int command;
    const char* what;
    Text input;
    Text expected;
  };
  const Text big5China = "\xA4\xA4\xB0\xEA";          // 中國 in BIG5
  const Text utf8WenZhong = "\xE6\x96\x87\xE4\xB8\xAD"; // 文中 in UTF-8
  const Text utf16WenZhong = "\x87\x65\x2D\x4E";        // 文中 in UTF-16LE
  const Case cases[] = {
      {Item(1, 1), "URL加密(GBK)", "中 a/b", "%D6%D0%20a%2Fb"},
      {Item(1, 2), "URL解密(GBK)", "%D6%D0a+b%41%2", "中a+bA "},
      {Item(1, 3), "URL加密(UTF8)", "中", "%E4%B8%AD"},
      {Item(1, 4), "URL解密(UTF8)", "%e4%b8%ad%e6%96%87", "中文"},
      {Item(1, 5), "RC4加密", "Plaintext", "7EAEBB80DCBB9F8B8B"},
      {Item(1, 5), "RC4加密 of nothing", "", ""},
      {Item(1, 6), "RC4解密", "7E AE BB 80 DC BB 9F 8B 8B", "Plaintext"},
      {Item(1, 7), "BASE64加密", "Man", "TWFu"},
      {Item(1, 7), "BASE64加密 of GBK", "中", "1tA="},
      {Item(1, 8), "BASE64解密", "TWE=", "Ma"},
      {Item(1, 8), "BASE64解密 with blanks", "TW Fu\r\n", "Man"},
      {Item(2, 1), "简体_到_繁体", "中国abc", "中國abc"},
      {Item(2, 2), "繁体_到_简体", "中國", "中国"},
      {Item(2, 3), "BIG5_到_简体", big5China, "中国"},
      {Item(2, 4), "简体_到_BIG5", "中国", big5China},
      {Item(2, 5), "BIG5_到_繁体", big5China, "中國"},
      {Item(2, 6), "繁体_到_BIG5", "中國", big5China},
      {Item(3, 1), "ansi_到_usc2", "中a b", "%u4E2Da%20b"},
      {Item(3, 1), "ansi_到_usc2 of an apostrophe and a backslash", "a'b\\c", "a%27b%5Cc"},
      {Item(3, 2), "usc2_到_ansi", "\\u4e2d\\u6587", "中文"},
      {Item(3, 3), "GB2312_到_UTF8", "文中", utf8WenZhong},
      {Item(3, 4), "UTF8_到_GB2312", utf8WenZhong, "文中"},
      {Item(3, 5), "ansi_到_Unicode", "中", "-N"},
      {Item(3, 5), "ansi_到_Unicode of ASCII shows one character", "AB", "A"},
      {Item(3, 6), "Unicode_到_ansi", "-N", "中"},
      {Item(3, 7), "ansi_到_Unicode_str", "中A", "&#20013&#65"},
      {Item(3, 8), "Unicode_str_到_ansi", "x&#20013&#65", "中A"},
      {Item(3, 9), "Unicode_到_UTF8", utf16WenZhong, utf8WenZhong},
      {Item(3, 10), "UTF8_到_Unicode", utf8WenZhong, utf16WenZhong},
      {Item(4, 1), "取MD2", "abc", "da853b0d3f88d99b30283a69e6ded6bb"},
      {Item(4, 2), "取MD4", "abc", "a448017aaf21d8525fc10ae87aa6729d"},
      {Item(4, 3), "取MD5", "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {Item(4, 3), "取MD5 of nothing", "", "d41d8cd98f00b204e9800998ecf8427e"},
      {Item(4, 4), "取MD5(中文)", "中", "aed1dfbc31703955e64806b799b67645"},
      {Item(4, 4), "取MD5(中文) of ASCII", "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {Item(4, 5), "取sha1", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {Item(4, 6), "取crc32", "123456789", "CBF43926"},
      {Item(4, 6), "取crc32 of nothing", "", ""},
  };
  std::set<int> covered;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A stale result must not pass for a new one.
    SetControlText(T().main, kOutputId, "stale");
    EXPECT_EQ(T().RunItem(c.command, c.input), c.expected);
    EXPECT_EQ(T().Input(), c.input) << "the input box stays as it was";
    covered.insert(c.command);
  }
  // With the two reports (next case) every one of the 32 items.
  EXPECT_EQ(covered.size(), 30u);
  // An id of no item changes nothing.
  SetControlText(T().main, kOutputId, "unchanged");
  EXPECT_EQ(T().RunItem(Item(1, 9), "abc"), "unchanged");
}

// "一键编码" of 中文abc (GBK bytes D6 D0 CE C4 61 62 63): ten conversion
// lines, the separator, the digests.
const char kEncodeReport[] =
    "URL解码(GBK)： %D6%D0%CE%C4abc\r\n"
    "URL解码(UTF8)： %E4%B8%AD%E6%96%87abc\r\n"
    "RC4解密： 545E4164991BD9\r\n"  // the report key 583946270
    "BASE64解码： 1tDOxGFiYw==\r\n"
    "usc2转ansi： %u4E2D%u6587abc\r\n"
    "Unicode转Ansi： -N\x87\x65\x61\r\n"  // 2D 4E 87 65 61 00 up to the zero byte
    "Unicode转Ansi1： &#20013&#25991&#97&#98&#99\r\n"
    "utf8转gb2312： \xE4\xB8\xAD\xE6\x96\x87\x61\x62\x63\r\n"
    "BIG5转简体： \xA4\xA4\xA4\xE5\x61\x62\x63\r\n"  // 中文 in BIG5
    "BIG5转繁体： \xA4\xA4\xA4\xE5\x61\x62\x63\r\n"
    "--------------------------------------------------\r\n"
    "取MD5值： ebef11822aaf0ae4e960c880640587d2\r\n"
    "取MD4值： 785e2d11a74878b9c4b7d646f722dcae\r\n"
    "取MD2值： 075802c7a167526a97f64d78833f025f\r\n"
    "取SHA1值： 35733b3984da25cf14b2e28f5f1a5ed0d49b86d0\r\n"
    "取CRC32值： 222E4215\r\n";

// "一键解码" of \u4e2d\u6587. The RC4 and Base64 lines are the deciphered
// and decoded bytes as the box shows them; the two UTF-16 readings take the
// ASCII bytes in pairs (\u is U+755C 畜, and so on; U+3536 and U+3738 have
// no GBK code).
const char kDecodeReport[] =
    "URL解码(GBK)： \\u4e2d\\u6587\r\n"
    "URL解码(UTF8)： \\u4e2d\\u6587\r\n"
    "RC4解密： \xDE\xFB\xBB\xC5?\xE6\xA3! \x81g\r\n"
    "BASE64解码： p\r\n"
    "usc2转ansi： 中文\r\n"
    "Unicode转Ansi： \xD0\xF3\xEA\xB7\x93\x89\xD0\xF3??\r\n"
    "Unicode转Ansi1： \xD0\xF3\xEA\xB7\x93\x89\xD0\xF3??\r\n"
    "utf8转gb2312： \\u4e2d\\u6587\r\n"
    "BIG5转简体： \\u4e2d\\u6587\r\n"
    "BIG5转繁体： \\u4e2d\\u6587\r\n"
    "--------------------------------------------------\r\n"
    "取MD5值： ff90fddfc40a260a46599d392f20444a\r\n"
    "取MD4值： 9434fcbd5ab3c1093c64dcb8a5d0c956\r\n"
    "取MD2值： 017b883998473b23a06e627f0d290248\r\n"
    "取SHA1值： b121675581bb1a26c90ff058dc39a70e82f0aeb8\r\n"
    "取CRC32值： 1090CBCD\r\n";

TEST_F(VintrellTest, OneKeyReportsGiveTheGoldenTexts) {
  EXPECT_EQ(T().RunItem(Item(5, 1), "中文abc"), kEncodeReport);
  EXPECT_EQ(T().RunItem(Item(5, 2), "\\u4e2d\\u6587"), kDecodeReport);
  // Nothing in: ten labels without results, the separator, the digests of
  // zero bytes and a CRC line without digits.
  const Text empty = T().RunItem(Item(5, 2), "");
  const Text first = "URL解码(GBK)： \r\nURL解码(UTF8)： \r\n";
  EXPECT_EQ(empty.substr(0, first.size()), first);
  EXPECT_NE(empty.find("取MD5值： d41d8cd98f00b204e9800998ecf8427e\r\n"), Text::npos);
  const Text end = "取CRC32值： \r\n";
  ASSERT_GE(empty.size(), end.size());
  EXPECT_EQ(empty.substr(empty.size() - end.size()), end);
}

TEST_F(VintrellTest, Rc4RoundTripThroughTheBoxes) {
  const Text text = "中文 text, 123";
  const Text cipher = T().RunItem(Item(1, 5), text);
  EXPECT_EQ(cipher.size(), 2 * text.size());
  T().Press(kSwap);
  ASSERT_EQ(T().Input(), cipher);
  DWORD_PTR result = 0;
  SendMessageTimeoutW(T().main, WM_COMMAND, Item(1, 6), 0, SMTO_NORMAL, 10000, &result);
  EXPECT_EQ(T().Output(), text);
}

TEST_F(VintrellTest, SwapTwiceRestoresBothBoxes) {
  T().SetBoxes("上面 above", "下面 below");
  T().Press(kSwap);
  EXPECT_EQ(T().Input(), "下面 below");
  EXPECT_EQ(T().Output(), "上面 above");
  T().Press(kSwap);
  EXPECT_EQ(T().Input(), "上面 above");
  EXPECT_EQ(T().Output(), "下面 below");
}

TEST_F(VintrellTest, CopyPutsTheOutputOnTheClipboard) {
  T().SetBoxes("input", "结果 result");
  T().Press(kCopy);
  EXPECT_EQ(ClipboardText(), "结果 result");
  T().SetBoxes("input", "");
  T().Press(kCopy);
  EXPECT_EQ(ClipboardText(), "");
}

TEST_F(VintrellTest, ClearEmptiesBothBoxesAndPasteDoesNothing) {
  T().SetBoxes("原文", "结果");
  T().Press(kPaste);
  EXPECT_EQ(T().Input(), "原文");
  EXPECT_EQ(T().Output(), "结果");
  T().Press(kClear);
  EXPECT_EQ(T().Input(), "");
  EXPECT_EQ(T().Output(), "");
}

TEST_F(VintrellTest, MenuButtonsPopUpTheirMenusAtTheMouseAndAChosenItemRunsAtOnce) {
  // Under Wine a menu's items cannot be read from another process; the
  // items themselves are covered by their ids above.
  const POINT at{300, 150};
  for (ToolbarButton button : {kEncipherMenu, kVintrell1Menu, kVintrell2Menu, kHashMenu, kOneKeyMenu}) {
    SCOPED_TRACE(button);
    SetCursorPos(at.x, at.y);
    HWND host = T().ToolbarHost();
    PostMessageW(host, WM_COMMAND, MAKEWPARAM(kToolbarFirstCommand + button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetWindow(host, GW_CHILD)));
    HWND menu = T().WaitForMenu();
    ASSERT_NE(menu, nullptr) << "the button's menu opens";
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(menu) != FALSE; }, 3000));
    RECT place{};
    GetWindowRect(menu, &place);
    EXPECT_NEAR(place.left, at.x, 2);
    EXPECT_NEAR(place.top, at.y, 2);
    if (button == kEncipherMenu) {
      // The first item, "URL加密(GBK)", chosen with the keyboard.
      SetControlText(T().main, kInputId, "a b");
      SetControlText(T().main, kOutputId, "");
      PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
      PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    } else {
      PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    }
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 3000));
    if (button == kEncipherMenu) {
      EXPECT_TRUE(WaitUntil([] { return T().Output() == "a%20b"; }, 3000)) << T().Output();
    }
  }
}

TEST_F(VintrellTest, ScreenshotOfAReportShowsTheChineseText) {
  T().RunItem(Item(5, 1), "中文abc");
  PumpFor(300);
  const Image shot = CaptureWindow(T().main);
  ASSERT_FALSE(shot.empty());
  EXPECT_EQ(shot.width, 720);
  EXPECT_EQ(shot.height, 520);
  shot.SaveBmp(ScreenshotDir() + L"\\vintrell_report.bmp");
  // The output box (6,256 706x256) holds text: dark pixels on white.
  RECT box{10, 260, 700, 500};
  int dark = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const uint32_t p = shot.At(x, y);
      if (((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100) ++dark;
    }
  }
  EXPECT_GT(dark, 2000);
  EXPECT_GT(shot.DistinctColours(), 4u);
}

TEST_F(VintrellTest, LongTextsGoThroughBase64AndBackByteForByte) {
  struct Case {
    const char* what;
    Text input;
  };
  const Case cases[] = {
      {"200 KB in lines broken every way", LargeInput(200 * 1024, false)},
      {"200 KB on one line", LargeInput(200 * 1024, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(SetControlText(T().main, kInputId, c.input));
    ASSERT_EQ(LongControlText(T().main, kInputId), c.input) << "the input box keeps every byte";
    ASSERT_TRUE(T().RunLongItem(Item(1, 7)));  // BASE64加密
    const Text base64 = ReferenceBase64(c.input);
    EXPECT_EQ(LongControlText(T().main, kOutputId), base64) << "one line of " << base64.size();
    EXPECT_TRUE(T().Answers());
    // The result's one long line shows wrapped over the whole box, as an
    // edit box that wraps would show it.
    PumpFor(300);
    const Image shot = CaptureWindow(T().main);
    ASSERT_FALSE(shot.empty());
    EXPECT_GT(RowsWithText(shot, RECT{10, 260, 700, 505}), 100);
    T().Press(kSwap);
    EXPECT_EQ(LongControlText(T().main, kInputId), base64);
    EXPECT_EQ(LongControlText(T().main, kOutputId), c.input);
    ASSERT_TRUE(T().RunLongItem(Item(1, 8)));  // BASE64解密
    EXPECT_EQ(LongControlText(T().main, kOutputId), c.input);
    EXPECT_EQ(LongControlText(T().main, kInputId), base64);
    EXPECT_TRUE(T().Answers());
  }
  T().Press(kClear);
}

TEST_F(VintrellTest, BytesThatFormNoGbkCharacterStayAsTheyAreInsideTheTool) {
  // 81 0D 0A FF 41 80: a lead byte before a line break, bytes no GBK text
  // has. Decoded into the output box, taken up again by 上下交换 and encoded,
  // they give the same Base64 back.
  T().RunItem(Item(1, 8), "gQ0K/0GA");
  T().Press(kSwap);
  DWORD_PTR result = 0;
  SendMessageTimeoutW(T().main, WM_COMMAND, Item(1, 7), 0, SMTO_NORMAL, 10000, &result);
  EXPECT_EQ(T().Output(), "gQ0K/0GA");
}

TEST_F(VintrellTest, SettingsFileOfOtherKeysChangesBothKeys) {
  TempFolder source;
  const std::wstring settings = source.File(L"Vintrell.cfg");
  ASSERT_TRUE(WriteFileText(settings, "menu_key=Key\r\nreport_key=Secret\r\n"));
  Tool other;
  ASSERT_TRUE(other.Start({{settings, L"插件\\Vintrell.cfg"}}));
  // The published vectors of the two keys.
  EXPECT_EQ(other.RunItem(Item(1, 5), "Plaintext"), "BBF316E8D940AF0AD3");
  const Text report = other.RunItem(Item(5, 1), "Attack at dawn");
  EXPECT_NE(report.find("RC4解密： 45A01F645FC35B383552544B9BF5\r\n"), Text::npos) << report;
}

TEST_F(VintrellTest, EndsWithCodeZeroSoonAfterTheLauncherIsGone) {
  suite->launcher->Close();
  DWORD code = 1;
  EXPECT_TRUE(T().run->WaitForExit(2500, &code));
  EXPECT_EQ(code, 0u);
}

}  // namespace
}  // namespace corvala::harness
