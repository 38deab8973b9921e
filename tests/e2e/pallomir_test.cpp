// The regex tool Pallomir driven as a user would, from another process: one
// run of the program beside a fake launcher and a local HTTP server for the
// whole suite (the cases go in order and build on the window's state), then
// one run without a launcher.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/harness.h"
#include "tests/harness/http_test_server.h"
#include "tests/harness/long_text.h"

namespace corvala::harness {
namespace {

// Control ids of the window, in the order of its table.
constexpr int kTreeId = 1001;
constexpr int kPatternId = 1002;
constexpr int kGenerateTabId = 1003;
constexpr int kMatchId = 1004;
constexpr int kReplaceId = 1005;
constexpr int kGlobalId = 1006;
constexpr int kCaseId = 1007;
constexpr int kTabsId = 1009;
constexpr int kHelpId = 1011;
constexpr int kUrlId = 1016;
constexpr int kGbkId = 1017;
constexpr int kUtf8Id = 1018;
constexpr int kSourceId = 1019;
constexpr int kListId = 1020;
constexpr int kReplaceResultId = 1021;
constexpr int kTypeId = 1023;
constexpr int kModeId = 1025;
constexpr int kGenerateCodeId = 1026;
constexpr int kCodeId = 1027;

// The info box (framework/forms/info_box_window.h) and the input dialog
// (framework/forms/input_dialog.h).
constexpr int kBoxTextId = 1001;
constexpr int kBoxButtonId = 1002;
constexpr int kInputFieldId = 1002;
constexpr int kInputOkId = 1003;
constexpr int kInputCancelId = 1004;

// A click that runs a match or a replace is watched: a run that holds the
// program longer than this, or grows its memory past the bound, ends the
// program and fails the case. (A run that never ends grows by about 100 MB
// a second; a case must not take the machine with it.)
constexpr ULONGLONG kRunBoundMs = 15000;
constexpr SIZE_T kMemoryBound = SIZE_T{768} << 20;

const Text kHelloHead = "\xB9\xA6\xC4\xDC\xB3\xF5\xCA\xBC\xBB\xAF\xA3\xFC";  // "功能初始化｜"
const Text kGbkPage = "\xD6\xD0\xCE\xC4";                  // 中文 in GBK
const Text kUtf8Page = "\xE4\xB8\xAD\xE6\x96\x87";         // 中文 in UTF-8

struct ListColumn {
  Text title;
  int width = 0;
};

// The list's columns with their titles, read across processes.
std::vector<ListColumn> ReadListColumns(HWND list) {
  std::vector<ListColumn> columns;
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  const int count = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
  constexpr size_t kChars = 256;
  RemoteBuffer remote(list, sizeof(LVCOLUMNW) + (kChars + 1) * sizeof(wchar_t));
  if (!remote.ok()) return columns;
  for (int i = 0; i < count; ++i) {
    LVCOLUMNW query{};
    query.mask = LVCF_TEXT | LVCF_WIDTH;
    query.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(remote.address()) + sizeof(LVCOLUMNW));
    query.cchTextMax = kChars;
    remote.Write(&query, sizeof(query));
    std::vector<wchar_t> zero(kChars + 1, L'\0');
    remote.Write(zero.data(), zero.size() * sizeof(wchar_t), sizeof(LVCOLUMNW));
    if (!SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(i), remote.lparam())) break;
    LVCOLUMNW answer{};
    remote.Read(&answer, sizeof(answer));
    std::vector<wchar_t> text(kChars + 1, L'\0');
    remote.Read(text.data(), kChars * sizeof(wchar_t), sizeof(LVCOLUMNW));
    columns.push_back({FromWide(text.data()), answer.cx});
  }
  return columns;
}

std::vector<Text> Titles(const std::vector<ListColumn>& columns) {
  std::vector<Text> titles;
  for (const ListColumn& column : columns) titles.push_back(column.title);
  return titles;
}

std::unique_ptr<ProgramRun> StartPallomir() {
  StartOptions options;
  options.exe = PluginDir() + L"\\Pallomir.exe";
  return ProgramRun::Start(options);
}

size_t LineCount(const Text& text) {
  size_t lines = 0;
  for (size_t at = text.find("\r\n"); at != Text::npos; at = text.find("\r\n", at + 2)) ++lines;
  return lines;
}

class PallomirTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    launcher_ = new FakeLauncher();
    server_ = new HttpTestServer();
    server_->SetReply("/empty", CannedReply{});
    ASSERT_TRUE(server_->Start());
    run_ = StartPallomir().release();
    ASSERT_NE(run_, nullptr);
    window_ = run_->WaitForMainWindow();
    ASSERT_NE(window_, nullptr);
  }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
    delete server_;
    server_ = nullptr;
    delete launcher_;
    launcher_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(run_, nullptr);
    ASSERT_TRUE(run_->IsRunning());
  }

  static HWND Control(int id) { return FindControl(window_, id); }
  static int CurrentTab() { return static_cast<int>(SendMessageW(Control(kTabsId), TCM_GETCURSEL, 0, 0)); }
  static void ShowTab(int page) {
    SendMessageW(Control(kTabsId), TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
  }
  static void SetChecked(int id, bool checked) {
    SendMessageW(Control(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  static bool IsChecked(int id) { return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

  // A click whose handler runs to its end without a box. The click is sent
  // from a thread of its own, and this one keeps watch meanwhile (see
  // kRunBoundMs).
  static void ClickThrough(int id) {
    HWND button = Control(id);
    ASSERT_NE(button, nullptr);
    std::atomic<bool> handled{false};
    std::thread click([&] {
      SendMessageW(button, BM_CLICK, 0, 0);
      handled = true;
    });
    const ULONGLONG start = GetTickCount64();
    std::string fault;
    while (!handled && fault.empty()) {
      PumpFor(10);  // the fake launcher answers the heartbeat meanwhile
      PROCESS_MEMORY_COUNTERS memory{};
      memory.cb = sizeof(memory);
      if (GetProcessMemoryInfo(run_->process(), &memory, sizeof(memory)) && memory.PagefileUsage > kMemoryBound) {
        fault = "the run took " + std::to_string(memory.PagefileUsage >> 20) + " MB";
      } else if (GetTickCount64() - start > kRunBoundMs) {
        fault = "the run did not end within " + std::to_string(kRunBoundMs / 1000) + " s";
      }
    }
    // The send returns once the program is gone.
    if (!fault.empty()) run_->Kill();
    click.join();
    ASSERT_TRUE(fault.empty()) << fault << "; the program was ended";
    PumpFor(50);
  }
  // 替换 with that pattern over that source: the result box's text.
  static Text ReplaceResult(const Text& pattern, const Text& source) {
    EXPECT_TRUE(SetControlText(window_, kPatternId, pattern));
    EXPECT_TRUE(SetControlText(window_, kSourceId, source));
    ClickThrough(kReplaceId);
    return GetControlText(window_, kReplaceResultId);
  }
  static void Match(const Text& pattern, const Text& source) {
    ASSERT_TRUE(SetControlText(window_, kPatternId, pattern));
    ASSERT_TRUE(SetControlText(window_, kSourceId, source));
    ClickThrough(kMatchId);
  }

  // An info box of the program: its window of 400 pixels with the box's
  // button; 0 when there is none.
  static HWND InfoBoxNow() {
    HWND box = nullptr;
    for (HWND w : TopWindowsOfProcess(run_->pid())) {
      RECT rect{};
      GetWindowRect(w, &rect);
      if (w != window_ && GetDlgItem(w, kBoxButtonId) && rect.right - rect.left == 400) box = w;
    }
    return box;
  }
  // The info box the last click opened; 0 when none came.
  static HWND WaitForInfoBox() {
    HWND box = nullptr;
    WaitUntil([&] { return (box = InfoBoxNow()) != nullptr; }, 10000);
    return box;
  }
  // Clicks, expects the box with that text, closes it.
  static void ExpectInfoBox(int clickId, const Text& text) {
    ASSERT_TRUE(ClickControl(window_, clickId));
    HWND box = WaitForInfoBox();
    ASSERT_NE(box, nullptr) << "no info box";
    EXPECT_EQ(GetControlText(box, kBoxTextId), text);
    EXPECT_EQ(GetControlText(box, kBoxButtonId), "确定");
    ASSERT_TRUE(ClickControl(box, kBoxButtonId));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
    PumpFor(100);
  }

  // 网络URL: the dialog, then OK with the entry or Cancel.
  static void EnterUrl(const Text& entry, bool ok = true) {
    ASSERT_TRUE(ClickControl(window_, kUrlId));
    HWND dialog = WaitForWindowByTitle("访问网络源码", 10000, run_->pid());
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(FindControlByText(dialog, "请输入URL地址"), nullptr);
    ASSERT_TRUE(SetControlText(dialog, kInputFieldId, entry));
    ASSERT_TRUE(ClickControl(dialog, ok ? kInputOkId : kInputCancelId));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 5000));
    // The fetch runs in the same handler; the button is back when it is over.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(Control(kUrlId)) != FALSE; }, 20000));
    PumpFor(200);
  }
  static void ClickRadio(int id) {
    ClickThrough(id);
    ASSERT_TRUE(IsChecked(id));
  }
  static Text Source() { return GetControlText(window_, kSourceId); }

  static FakeLauncher* launcher_;
  static HttpTestServer* server_;
  static ProgramRun* run_;
  static HWND window_;
};

FakeLauncher* PallomirTest::launcher_ = nullptr;
HttpTestServer* PallomirTest::server_ = nullptr;
ProgramRun* PallomirTest::run_ = nullptr;
HWND PallomirTest::window_ = nullptr;

TEST_F(PallomirTest, StartsAndSaysHelloAsSarnethy) {
  EXPECT_EQ(WindowTitle(window_), "Sarnethy");
  RECT rect{};
  GetWindowRect(window_, &rect);
  EXPECT_EQ(rect.right - rect.left, 720);
  EXPECT_EQ(rect.bottom - rect.top, 520);
  ASSERT_TRUE(WaitUntil([] { return !launcher_->hellos().empty(); }, 5000));
  EXPECT_EQ(launcher_->hellos()[0],
            kHelloHead + std::to_string(reinterpret_cast<std::intptr_t>(window_)) + "-Sarnethy");
  // The heartbeat ticks every second while a launcher answers.
  EXPECT_TRUE(WaitUntil([] { return launcher_->heartbeats() >= 1; }, 3000));
  EXPECT_EQ(CurrentTab(), 0);
  EXPECT_TRUE(IsChecked(kGlobalId));
  EXPECT_FALSE(IsChecked(kCaseId));
  EXPECT_TRUE(IsChecked(kGbkId));
  EXPECT_FALSE(IsChecked(kUtf8Id));
  const std::vector<ListColumn> columns = ReadListColumns(Control(kListId));
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0].title, "序号");
  EXPECT_EQ(columns[0].width, 50);
  EXPECT_EQ(columns[1].title, "匹配文本");
  EXPECT_EQ(columns[1].width, 100);
}

TEST_F(PallomirTest, HelpTreeHoldsTheFiftyFiveItemsAndShowsTheirHelp) {
  HWND tree = Control(kTreeId);
  OpenTreeItemsOnce(tree);
  const std::vector<TreeItemInfo> items = ReadTreeItems(tree);
  ASSERT_EQ(items.size(), 55u);
  struct Expected {
    size_t index;
    const char* text;
    int level;
    int image;
    bool expanded;
  };
  const Expected expected[] = {
      {0, "正则表达式语法", 0, 0, false},
      {33, "正则表达式例程", 0, 0, true},
      {34, "网页相关例程", 1, 0, false},
      {44, "匹配号码例程", 1, 0, false},
      {49, "字符串相关例程", 1, 0, false},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.text);
    EXPECT_EQ(items[e.index].text, e.text);
    EXPECT_EQ(items[e.index].level, e.level);
    EXPECT_EQ(items[e.index].image, e.image);
    EXPECT_EQ(items[e.index].expanded, e.expanded);
  }
  for (size_t i = 1; i <= 32; ++i) {
    EXPECT_EQ(items[i].level, 1) << i;
    EXPECT_EQ(items[i].image, 2) << i;
    EXPECT_EQ(items[i].selectedImage, 2) << i;
  }
  EXPECT_EQ(items[35].image, 1);
  EXPECT_EQ(items[35].level, 2);

  // A syntax entry: its padding becomes line breaks.
  ShowTab(1);
  ASSERT_TRUE(SelectTreeItem(tree, 2));
  ASSERT_TRUE(WaitUntil([] { return !GetControlText(window_, kHelpId).empty(); }, 3000));
  EXPECT_EQ(GetControlText(window_, kHelpId), "^\r\n\r\n\r\n 匹配输入的开始位置。");
  EXPECT_EQ(CurrentTab(), 0);
  // The help text is grey: inside the box (left of its scroll bar) there is
  // grey and nothing near black.
  PumpFor(300);
  RECT inside{};
  GetClientRect(Control(kHelpId), &inside);
  MapWindowPoints(Control(kHelpId), nullptr, reinterpret_cast<POINT*>(&inside), 2);
  inside.right = inside.left + (inside.right - inside.left) / 2;
  const Image help = CaptureScreenRect(inside);
  EXPECT_GT(help.ShareOf(Rgb(128, 128, 128), 16), 0.0);
  EXPECT_EQ(help.ShareOf(Rgb(0, 0, 0), 60), 0.0);
  // A sample: its text as it stands, and the tree keeps the focus.
  ShowTab(1);
  ASSERT_TRUE(SelectTreeItem(tree, 35));
  const Text sample = "\n匹配HTML标记" + Text(48, ' ') + "匹配HTML标记的正则表达式：<(\\S*?)[^>]*>.*?</\\1>|<.*? />";
  ASSERT_TRUE(WaitUntil([&] { return GetControlText(window_, kHelpId) == sample; }, 3000))
      << GetControlText(window_, kHelpId);
  EXPECT_EQ(CurrentTab(), 0);
  // A category changes neither the text nor the tab.
  ShowTab(1);
  ASSERT_TRUE(SelectTreeItem(tree, 34));
  PumpFor(300);
  EXPECT_EQ(GetControlText(window_, kHelpId), sample);
  EXPECT_EQ(CurrentTab(), 1);
}

TEST_F(PallomirTest, MatchFillsTheListWithAColumnPerCaptureGroup) {
  Match("\\d+", "a1 b22 c333");
  EXPECT_EQ(CurrentTab(), 2);
  EXPECT_EQ(ReadListItems(Control(kListId)),
            (std::vector<std::vector<Text>>{{"1", "1"}, {"2", "22"}, {"3", "333"}}));
  EXPECT_EQ(Titles(ReadListColumns(Control(kListId))), (std::vector<Text>{"序号", "匹配文本"}));

  Match("(\\w)(\\w)(\\w)(\\w)(\\w)", "abcde fghij");
  const std::vector<ListColumn> five = ReadListColumns(Control(kListId));
  EXPECT_EQ(Titles(five), (std::vector<Text>{"序号", "匹配文本", "子匹配文本1", "子匹配文本2", "子匹配文本3",
                                             "子匹配文本4", "子匹配文本5"}));
  for (size_t i = 1; i < five.size(); ++i) EXPECT_EQ(five[i].width, 100) << i;
  EXPECT_EQ(ReadListItems(Control(kListId)),
            (std::vector<std::vector<Text>>{{"1", "abcde", "a", "b", "c", "d", "e"},
                                            {"2", "fghij", "f", "g", "h", "i", "j"}}));

  // Two groups after five: the old group columns go, two come again; a
  // skipped optional group gives an empty cell.
  Match("(\\d)-(x)?", "1-x 2-");
  EXPECT_EQ(Titles(ReadListColumns(Control(kListId))),
            (std::vector<Text>{"序号", "匹配文本", "子匹配文本1", "子匹配文本2"}));
  EXPECT_EQ(ReadListItems(Control(kListId)),
            (std::vector<std::vector<Text>>{{"1", "1-x", "1", "x"}, {"2", "2-", "2", ""}}));

  // The check boxes: letter case, and only the first match without 全局.
  SetChecked(kCaseId, true);
  Match("a", "aAa");
  EXPECT_EQ(ReadListItems(Control(kListId)).size(), 2u);
  SetChecked(kCaseId, false);
  Match("a", "aAa");
  EXPECT_EQ(ReadListItems(Control(kListId)).size(), 3u);
  SetChecked(kGlobalId, false);
  Match("a", "aAa");
  EXPECT_EQ(ReadListItems(Control(kListId)).size(), 1u);
  SetChecked(kGlobalId, true);

  // A valid pattern without a match.
  Match("zzz", "abc");
  EXPECT_EQ(ReadListItems(Control(kListId)), (std::vector<std::vector<Text>>{{"", "匹配失败"}}));
  EXPECT_TRUE(IsWindowEnabled(Control(kMatchId)));
  EXPECT_TRUE(IsWindowEnabled(Control(kReplaceId)));
}

// With 全局 on a pattern that can match empty text lists each empty match
// once and goes on one character further; the run ends and the window
// answers throughout.
TEST_F(PallomirTest, PatternsThatMatchEmptyTextListEveryMatchOnceAndEnd) {
  struct Case {
    const char* pattern;
    const char* source;
    std::vector<std::vector<Text>> rows;
  };
  const Case cases[] = {
      {"a*", "baaac", {{"1", ""}, {"2", "aaa"}, {"3", ""}, {"4", ""}}},
      // The help tree's sample 匹配首尾空白字符: "^" and "$" of the whole text.
      {"^\\s*|\\s*$", "  ab  ", {{"1", "  "}, {"2", "  "}, {"3", ""}}},
      {"\\b", "ab cd", {{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}}},
      {"\\d*", "", {{"1", ""}}},
      {"(a)|(b)?", "ab", {{"1", "a", "a", ""}, {"2", "b", "", "b"}, {"3", "", "", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // The click returns when the run is over (within 5 s).
    Match(c.pattern, c.source);
    EXPECT_EQ(ReadListItems(Control(kListId)), c.rows);
  }

  // Without 全局 the first match alone.
  SetChecked(kGlobalId, false);
  Match("a*", "baaac");
  EXPECT_EQ(ReadListItems(Control(kListId)), (std::vector<std::vector<Text>>{{"1", ""}}));
  SetChecked(kGlobalId, true);

  // 替换 always searches for every match.
  struct Replace {
    const char* pattern;
    const char* source;
    const char* result;
  };
  const Replace replaces[] = {
      {"a*", "baaac", "a*ba*a*ca*"},
      {"^\\s*|\\s*$", "  ab  ", "^\\s*|\\s*$ab^\\s*|\\s*$^\\s*|\\s*$"},
  };
  for (const Replace& r : replaces) {
    SCOPED_TRACE(r.pattern);
    EXPECT_EQ(ReplaceResult(r.pattern, r.source), r.result);
    EXPECT_EQ(CurrentTab(), 3);
  }
}

// Escapes, classes and groups of every form, in patterns that can match
// empty text and in some that cannot, with 全局 on: 匹配 lists and 替换
// replaces what node's RegExp finds with the same flags ("gi" for 匹配 with
// the check boxes as they are, "gim" for 替换), and each run ends.
TEST_F(PallomirTest, EscapedPatternsMatchAndReplaceAsAnEcmaScriptEngineDoes) {
  struct Case {
    const char* pattern;
    const char* source;
    std::vector<std::vector<Text>> rows;
    const char* replaced;
  };
  const Case cases[] = {
      {"\\x20*", "a b", {{"1", ""}, {"2", " "}, {"3", ""}, {"4", ""}}, "\\x20*a\\x20*\\x20*b\\x20*"},
      {"\\u0020*", "a  b", {{"1", ""}, {"2", "  "}, {"3", ""}, {"4", ""}}, "\\u0020*a\\u0020*\\u0020*b\\u0020*"},
      {"\\cJ*", "a b", {{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}}, "\\cJ*a\\cJ* \\cJ*b\\cJ*"},
      {"\\u3000*", "a　　b", {{"1", ""}, {"2", "　　"}, {"3", ""}, {"4", ""}}, "\\u3000*a\\u3000*\\u3000*b\\u3000*"},
      {"[\\x20]*", " a ", {{"1", " "}, {"2", ""}, {"3", " "}, {"4", ""}}, "[\\x20]*[\\x20]*a[\\x20]*[\\x20]*"},
      {"(?:\\x20)*", "a  b", {{"1", ""}, {"2", "  "}, {"3", ""}, {"4", ""}},
       "(?:\\x20)*a(?:\\x20)*(?:\\x20)*b(?:\\x20)*"},
      {"a|\\x20*", "ba a", {{"1", ""}, {"2", "a"}, {"3", " "}, {"4", "a"}, {"5", ""}},
       "a|\\x20*ba|\\x20*a|\\x20*a|\\x20*a|\\x20*"},
      {"\\x41?", "bAa", {{"1", ""}, {"2", "A"}, {"3", "a"}, {"4", ""}}, "\\x41?b\\x41?\\x41?\\x41?"},
      {"\\d{0,2}", "a123b", {{"1", ""}, {"2", "12"}, {"3", "3"}, {"4", ""}, {"5", ""}},
       "\\d{0,2}a\\d{0,2}\\d{0,2}\\d{0,2}b\\d{0,2}"},
      {"(\\u0061)?b*", "abcb", {{"1", "ab", "a"}, {"2", "", ""}, {"3", "b", ""}, {"4", "", ""}},
       "(\\u0061)?b*(\\u0061)?b*c(\\u0061)?b*(\\u0061)?b*"},
      {"[^\\]]{0,1}?", "a]", {{"1", ""}, {"2", ""}, {"3", ""}}, "[^\\]]{0,1}?a[^\\]]{0,1}?][^\\]]{0,1}?"},
      {"\\w\\b|\\x20{0,}", "ab  c", {{"1", ""}, {"2", "b"}, {"3", "  "}, {"4", "c"}, {"5", ""}},
       "\\w\\b|\\x20{0,}a\\w\\b|\\x20{0,}\\w\\b|\\x20{0,}\\w\\b|\\x20{0,}\\w\\b|\\x20{0,}"},
      // "\u" without its four digits (the letter u), and a look-ahead alone.
      // (At the very end of a pattern Wine's object reads "\u00" as the
      // zero character.)
      {"\\u00|(?=\\x20)", "u00 a", {{"1", "u00"}, {"2", ""}}, "\\u00|(?=\\x20)\\u00|(?=\\x20) a"},
      // Never empty: "\x" without its two digits is the letter x.
      {"\\x2?", "x2 x", {{"1", "x2"}, {"2", "x"}}, "\\x2? \\x2?"},
      {"\\x20+", "a  b c", {{"1", "  "}, {"2", " "}}, "a\\x20+b\\x20+c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    Match(c.pattern, c.source);
    EXPECT_EQ(CurrentTab(), 2);
    EXPECT_EQ(ReadListItems(Control(kListId)), c.rows);
    ClickThrough(kReplaceId);
    EXPECT_EQ(GetControlText(window_, kReplaceResultId), c.replaced);
    EXPECT_EQ(CurrentTab(), 3);
  }
  // 替换 with no pattern at all: the empty match at every place becomes
  // the empty pattern text.
  ASSERT_TRUE(SetControlText(window_, kPatternId, ""));
  ASSERT_TRUE(SetControlText(window_, kSourceId, "a b"));
  ClickThrough(kReplaceId);
  EXPECT_EQ(GetControlText(window_, kReplaceResultId), "a b");
}

// Back references and octal escapes that name a group past the last one,
// and "$0" forms in the pattern that 替换 puts in place of each match: the
// rows and results node's RegExp and Wine's object give ("gi" for 匹配,
// "gim" for 替换). A 替换 that fails leaves both buttons working.
TEST_F(PallomirTest, ReferencesPastTheLastGroupAndDollarZeroFormsAsTheObjectReadsThem) {
  const Text ones = "xa\x01" "a\x01" "b\x01";
  struct Case {
    Text pattern;
    Text source;
    std::vector<std::vector<Text>> rows;
  };
  const Case cases[] = {
      {"\\1", ones, {{"1", "\x01"}, {"2", "\x01"}, {"3", "\x01"}}},
      {"\\1|^", ones, {{"1", ""}, {"2", "\x01"}, {"3", "\x01"}, {"4", "\x01"}}},
      {"(x)?\\2", "x\x02" "a\x02" "x", {{"1", "x\x02", "x"}, {"2", "\x02", ""}}},
      {"(a)|\\2", "ba\x02" "c\x02", {{"1", "a", "a"}, {"2", "\x02", ""}, {"3", "\x02", ""}}},
      {"(?=\\1)", "a\x01" "b\x01\x01", {{"1", ""}, {"2", ""}, {"3", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    Match(c.pattern, c.source);
    EXPECT_EQ(ReadListItems(Control(kListId)), c.rows);
  }
  struct Replace {
    Text pattern;
    Text source;
    Text result;
  };
  const Replace replaces[] = {
      {"$00|x*", "abc", "$00|x*a$00|x*b$00|x*c$00|x*"},
      {"(a)$00|b*", "ab", "(a)$00|b*a(a)$00|b*(a)$00|b*"},
      {"$00|\\b", "ab cd", "$00|\\bab$00|\\b $00|\\bcd$00|\\b"},
      {"\\1", ones, "xa\\1a\\1b\\1"},
      // Never empty: the object's own run, whose Replace faults on "$00".
      {"a|$00", "xa", "xa|$00"},
  };
  for (const Replace& r : replaces) {
    SCOPED_TRACE(r.pattern);
    EXPECT_EQ(ReplaceResult(r.pattern, r.source), r.result);
    EXPECT_TRUE(IsWindowEnabled(Control(kReplaceId)));
    EXPECT_TRUE(IsWindowEnabled(Control(kMatchId)));
  }
  // A failed 替换, then 匹配 lists its rows.
  ASSERT_TRUE(SetControlText(window_, kPatternId, "(a*"));
  ClickThrough(kReplaceId);
  EXPECT_EQ(GetControlText(window_, kReplaceResultId), "");
  EXPECT_TRUE(IsWindowEnabled(Control(kMatchId)));
  Match("\\d", "1 2");
  EXPECT_EQ(ReadListItems(Control(kListId)), (std::vector<std::vector<Text>>{{"1", "1"}, {"2", "2"}}));
  EXPECT_TRUE(IsWindowEnabled(Control(kReplaceId)));
}

// Thousands of matches, some of them empty, on short lines: the list fills
// and the window keeps answering meanwhile.
TEST_F(PallomirTest, ManyMatchesFillTheListWhileTheWindowAnswers) {
  std::string source;
  for (int i = 0; i < 3000; ++i) source += "ab" + std::to_string(i % 10) + "\r\n";
  ASSERT_TRUE(SetControlText(window_, kSourceId, source));
  const struct {
    const char* pattern;
    LRESULT rows;
  } cases[] = {{"(ab)(\\d)", 3000}, {"\\d?", 5 * 3000 + 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    ASSERT_TRUE(SetControlText(window_, kPatternId, c.pattern));
    AnswerProbe probe(window_, 1, 10000);
    ASSERT_TRUE(ClickControl(window_, kMatchId));
    // The posted click starts the run, which turns the button off (a short
    // run may be over before this looks), then on again at its end.
    WaitUntil([] { return !IsWindowEnabled(Control(kMatchId)); }, 3000);
    ASSERT_TRUE(WaitUntil([] { return IsWindowEnabled(Control(kMatchId)) != FALSE; }, 120000));
    probe.Stop();
    EXPECT_EQ(probe.Misses(0), 0);
    // Generous: the machine is shared; an unanswered window takes seconds.
    EXPECT_LT(probe.LongestMs(0), 2000.0);
    EXPECT_EQ(SendMessageW(Control(kListId), LVM_GETITEMCOUNT, 0, 0), c.rows);
  }
  const std::vector<std::vector<Text>> rows = ReadListItems(Control(kListId));
  ASSERT_EQ(rows.size(), static_cast<size_t>(5 * 3000 + 1));
  EXPECT_EQ(rows[2], (std::vector<Text>{"3", "0"}));
  EXPECT_EQ(rows.back(), (std::vector<Text>{"15001", ""}));
}

// A fetched page or a minified script is one line of up to megabytes: the
// source box takes it behind another tab and shows it while the window
// answers, gives it back byte for byte, and 匹配 runs over it. (The
// system's edit box takes minutes to wrap such a line under Wine.)
TEST_F(PallomirTest, AOneLineSourceOfAMegabyteIsTakenShownAndMatched) {
  std::string line;
  constexpr int kWords = 48000;
  for (int i = 0; i < kWords; ++i) line += "中文的一行源文本，ab" + std::to_string(i % 10) + " ";
  ASSERT_GT(line.size(), 1000000u);
  ShowTab(0);
  AnswerProbe probe(window_, 1, 10000);
  ASSERT_TRUE(SetControlText(window_, kSourceId, line));
  ShowTab(1);
  PumpFor(500);
  probe.Stop();
  EXPECT_EQ(probe.Misses(0), 0);
  // Generous: the machine is shared; an unanswered window takes minutes.
  EXPECT_LT(probe.LongestMs(0), 2000.0);
  const Text back = GetLongControlText(window_, kSourceId);
  EXPECT_TRUE(back == line) << "the box gives back " << back.size() << " bytes of " << line.size();

  ASSERT_TRUE(SetControlText(window_, kPatternId, "(ab)(\\d)"));
  ClickThrough(kMatchId);
  ASSERT_TRUE(WaitUntil([] { return IsWindowEnabled(Control(kMatchId)) != FALSE; }, 60000));
  EXPECT_EQ(CurrentTab(), 2);
  EXPECT_EQ(SendMessageW(Control(kListId), LVM_GETITEMCOUNT, 0, 0), kWords);
  EXPECT_TRUE(GetLongControlText(window_, kSourceId) == line) << "匹配 leaves the source as it was";
}

TEST_F(PallomirTest, RejectedOrEmptyPatternShowsItsInfoBox) {
  Match("\\d", "1 2");
  ShowTab(1);
  ASSERT_TRUE(SetControlText(window_, kPatternId, "(ab"));
  ExpectInfoBox(kMatchId, "抱歉,请您先检查正则语句是否有误");
  // The list keeps its rows and the tab stays.
  EXPECT_EQ(ReadListItems(Control(kListId)).size(), 2u);
  EXPECT_EQ(CurrentTab(), 1);
  EXPECT_TRUE(IsWindowEnabled(Control(kMatchId)));

  ASSERT_TRUE(SetControlText(window_, kPatternId, ""));
  ExpectInfoBox(kMatchId, "抱歉,请您先填写正则表达式语句");
  ExpectInfoBox(kGenerateCodeId, "抱歉,您输入源文本或正则语句");
}

TEST_F(PallomirTest, ReplacePutsThePatternTextInPlaceOfEveryMatch) {
  // The check boxes do not count for 替换: without letter case, every match.
  SetChecked(kCaseId, true);
  SetChecked(kGlobalId, false);
  ASSERT_TRUE(SetControlText(window_, kPatternId, "b+"));
  ASSERT_TRUE(SetControlText(window_, kSourceId, "aBbbcb"));
  ClickThrough(kReplaceId);
  EXPECT_EQ(GetControlText(window_, kReplaceResultId), "ab+cb+");
  EXPECT_EQ(CurrentTab(), 3);
  SetChecked(kCaseId, false);
  SetChecked(kGlobalId, true);

  // A pattern the object rejects replaces nothing: the result is empty and
  // shown like any other, without the box that 匹配 opens for it.
  for (const char* rejected : {"(a*", "a)", "a{2,1}", "[a"}) {
    ASSERT_TRUE(SetControlText(window_, kPatternId, "b+"));
    ClickThrough(kReplaceId);
    ASSERT_EQ(GetControlText(window_, kReplaceResultId), "ab+cb+");
    ShowTab(1);
    ASSERT_TRUE(SetControlText(window_, kPatternId, rejected));
    ClickThrough(kReplaceId);
    EXPECT_EQ(InfoBoxNow(), nullptr) << rejected;
    EXPECT_EQ(GetControlText(window_, kReplaceResultId), "") << rejected;
    EXPECT_EQ(CurrentTab(), 3) << rejected;
    EXPECT_TRUE(IsWindowEnabled(Control(kReplaceId))) << rejected;
    EXPECT_TRUE(IsWindowEnabled(Control(kMatchId))) << rejected;
  }
}

TEST_F(PallomirTest, UrlFetchShowsGbkAndUtf8PagesAndTheRadiosReadThemAgain) {
  // Before any fetch the radios change nothing.
  ASSERT_TRUE(SetControlText(window_, kSourceId, "typed"));
  ClickRadio(kUtf8Id);
  EXPECT_EQ(Source(), "typed");
  ClickRadio(kGbkId);

  // Cancel and an empty entry send nothing and leave the box.
  server_->ClearRequests();
  EnterUrl(server_->Url("/gbk"), false);
  EnterUrl("", true);
  EXPECT_TRUE(server_->Requests().empty());
  EXPECT_EQ(Source(), "typed");

  // A GBK page, read as GBK; the UTF-8 reading and back, twice.
  EnterUrl(server_->Url("/gbk"));
  ASSERT_EQ(server_->Requests().size(), 1u);
  EXPECT_EQ(server_->LastRequest().target, "/gbk");
  EXPECT_EQ(Source(), kGbkPage);
  // For a person to look at: the source tab's row of controls and the page.
  PumpFor(300);
  CaptureWindow(window_).SaveBmp(ScreenshotDir() + L"\\pallomir_source.bmp");
  for (int round = 0; round < 2; ++round) {
    ClickRadio(kUtf8Id);
    EXPECT_NE(Source(), kGbkPage);
    ClickRadio(kGbkId);
    EXPECT_EQ(Source(), kGbkPage) << round;
  }

  // A UTF-8 page with the scheme in capitals, read as UTF-8; GBK and back, twice.
  ClickRadio(kUtf8Id);
  const std::string address = server_->Url("/utf8").substr(std::string("http://").size());
  EnterUrl("HTTP://" + address);
  EXPECT_EQ(server_->LastRequest().target, "/utf8");
  EXPECT_EQ(Source(), kGbkPage);
  for (int round = 0; round < 2; ++round) {
    ClickRadio(kGbkId);
    EXPECT_NE(Source(), kGbkPage);
    ClickRadio(kUtf8Id);
    EXPECT_EQ(Source(), kGbkPage) << round;
  }

  // An entry without scheme gets "http://".
  server_->ClearRequests();
  EnterUrl(address);
  ASSERT_EQ(server_->Requests().size(), 1u);
  EXPECT_EQ(server_->LastRequest().target, "/utf8");

  // Text typed after the fetch is not converted by the radios.
  ASSERT_TRUE(SetControlText(window_, kSourceId, "中文 typed"));
  ClickRadio(kGbkId);
  EXPECT_EQ(Source(), "中文 typed");

  // A page without body shows the failure text, which no radio converts.
  EnterUrl(server_->Url("/empty"));
  EXPECT_EQ(Source(), "获取网络源码失败，请检查网络是否通畅");
  ClickRadio(kUtf8Id);
  EXPECT_EQ(Source(), "获取网络源码失败，请检查网络是否通畅");
  ClickRadio(kGbkId);
}

TEST_F(PallomirTest, CodeGeneratorFillsTheCodeBox) {
  ShowTab(0);
  ClickThrough(kGenerateTabId);
  EXPECT_EQ(CurrentTab(), 4);
  ASSERT_TRUE(SetControlText(window_, kPatternId, "\\d+"));
  struct Case {
    int type;
    int mode;
    size_t lines;
    const char* creation;
  };
  const Case cases[] = {
      {0, 0, 21, ".如果真 (局_正则.创建 (\"\\d+\", 源文本, 假, 假, 真, 真) ＝ 假)"},
      {0, 1, 30, "“\\d+”"},
      {1, 0, 25, ".如果真 (局_正则.创建 (“\\d+”, 假) ＝ 假)"},
      {1, 1, 40, ".如果真 (局_正则.创建 (“\\d+”, 假) ＝ 假)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << "," << c.mode);
    SendMessageW(Control(kTypeId), CB_SETCURSEL, static_cast<WPARAM>(c.type), 0);
    SendMessageW(Control(kModeId), CB_SETCURSEL, static_cast<WPARAM>(c.mode), 0);
    // Twice: the box is emptied first, one copy remains.
    ClickThrough(kGenerateCodeId);
    ClickThrough(kGenerateCodeId);
    const Text code = GetControlText(window_, kCodeId);
    EXPECT_EQ(code.rfind(".版本 2\r\n", 0), 0u);
    EXPECT_EQ(LineCount(code), c.lines);
    EXPECT_NE(code.find(c.creation), Text::npos) << code;
    EXPECT_EQ(code.find("[正则语句]"), Text::npos);
    EXPECT_EQ(code.find(".支持库 RegEx") != Text::npos, c.type == 1);
  }
  // A double quote in the ASCII-quoted literal is written as #引号.
  SendMessageW(Control(kTypeId), CB_SETCURSEL, 0, 0);
  SendMessageW(Control(kModeId), CB_SETCURSEL, 0, 0);
  ASSERT_TRUE(SetControlText(window_, kPatternId, "a\"b"));
  ClickThrough(kGenerateCodeId);
  EXPECT_NE(GetControlText(window_, kCodeId).find("(\"a#引号b\", 源文本"), Text::npos);
  // A pattern of two lines stays in one text constant: its line break is
  // joined as #换行符, and the subroutine keeps its 21 lines.
  ASSERT_TRUE(SetControlText(window_, kPatternId, "a\r\nb"));
  ClickThrough(kGenerateCodeId);
  const Text twoLines = GetControlText(window_, kCodeId);
  EXPECT_NE(twoLines.find("(\"a\" ＋ #换行符 ＋ \"b\", 源文本"), Text::npos) << twoLines;
  EXPECT_EQ(LineCount(twoLines), 21u);
}

TEST_F(PallomirTest, ScreenshotAfterAMatchShowsTheTreeAndTheList) {
  Match("(\\w+)@(\\w+)\\.com", "ann@north.com bob@south.com cy@east.com");
  ASSERT_EQ(ReadListItems(Control(kListId)).size(), 3u);
  PumpFor(500);
  const Image shot = CaptureWindow(window_);
  ASSERT_FALSE(shot.empty());
  shot.SaveBmp(ScreenshotDir() + L"\\pallomir_matched.bmp");
  EXPECT_EQ(shot.width, 720);
  EXPECT_EQ(shot.height, 520);
  EXPECT_FALSE(shot.IsBlank());
  // The tree's folder and syntax-entry pictures, and text in the list.
  EXPECT_GT(shot.ShareOf(Rgb(240, 196, 64), 10), 0.0);
  EXPECT_GT(shot.ShareOf(Rgb(36, 92, 196), 10), 0.0);
  Image list = CaptureWindow(Control(kListId));
  EXPECT_GT(list.DistinctColours(), 2u);
}

// Last of the run: the window goes while a long match run is filling the list.
TEST_F(PallomirTest, ClosingDuringAMatchRunEndsTheProgramCleanly) {
  // Enough rows for some seconds of filling, on short lines (a word-wrapping
  // box takes long over one long line).
  std::string source;
  for (int i = 0; i < 40000; ++i) source += (i % 8 == 7) ? "ab\r\n" : "ab ";
  ASSERT_TRUE(SetControlText(window_, kPatternId, "(a)(b)"));
  ASSERT_TRUE(SetControlText(window_, kSourceId, source));
  ASSERT_TRUE(ClickControl(window_, kMatchId));
  ASSERT_TRUE(WaitUntil([] { return SendMessageW(Control(kListId), LVM_GETITEMCOUNT, 0, 0) > 10; }, 10000));
  // The run buttons are off while the run goes on.
  EXPECT_FALSE(IsWindowEnabled(Control(kMatchId)));
  EXPECT_FALSE(IsWindowEnabled(Control(kReplaceId)));
  EXPECT_LT(SendMessageW(Control(kListId), LVM_GETITEMCOUNT, 0, 0), 40000);
  PostMessageW(window_, WM_CLOSE, 0, 0);
  DWORD exitCode = 1;
  ASSERT_TRUE(run_->WaitForExit(10000, &exitCode));
  EXPECT_EQ(exitCode, 0u);
}

TEST(PallomirAlone, EndsWithinAboutTwoSecondsWithoutALauncher) {
  auto run = StartPallomir();
  ASSERT_TRUE(run);
  DWORD exitCode = 1;
  ASSERT_TRUE(run->WaitForExit(3000, &exitCode));
  EXPECT_EQ(exitCode, 0u);
}

}  // namespace
}  // namespace corvala::harness
