// The JSON tool Olmbrick driven as a user would: its editor, its buttons and
// its tree, from another process.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/harness.h"

namespace corvala::harness {
namespace {

// Control ids of the window, in the order of its table.
constexpr int kEditorId = 1002;
constexpr int kTreeId = 1003;
constexpr int kBeautifyId = 1004;
constexpr int kMinifyId = 1005;
constexpr int kParseId = 1006;
constexpr int kClearId = 1007;
constexpr int kStrictId = 1008;
constexpr int kExpressionId = 1009;
constexpr int kCopyPathId = 1010;
constexpr int kResultId = 1011;
constexpr int kProgressId = 1012;

// Scintilla messages the test sends.
constexpr UINT kSciMarkerGet = 2046;
constexpr UINT kSciGetFoldExpanded = 2230;
constexpr UINT kSciTextHeight = 2279;
constexpr UINT kSciGetMarginWidthN = 2243;
constexpr UINT kSciStyleGetFore = 2481;
constexpr UINT kSciGetReadOnly = 2140;
constexpr UINT kSciGetModEventMask = 2378;
constexpr UINT kSciPointXFromPosition = 2164;
constexpr UINT kSciPositionFromLine = 2167;

struct ExpectedItem {
  const char* caption;
  int level;
  bool bold;
  bool expanded;
};

// The sample's tree, whatever the mode.
const ExpectedItem kSampleTree[] = {
    {"[Object]", 0, true, true},
    {"code:  200", 1, false, false},
    {"code:  300", 1, false, false},
    {"code:  400", 1, false, false},
    {"code:  600", 1, false, false},
    {"msg:  请求已受理", 1, false, false},
    {"msg:  数据读取完毕", 1, false, false},
    {"data[Array] ", 1, false, true},
    {"[0] Object", 2, true, false},
    {"id:  101", 3, false, false},
    {"aid:  26760", 3, false, false},
    {"name:  青石路三号仓", 3, false, false},
    {"url:  http://depot.olmbrick.test/item", 3, false, false},
    {"url_app:  http://depot.olmbrick.test/item", 3, false, false},
    {"iHoldType:  0", 3, false, false},
    {"szHoldName:  临时存放", 3, false, false},
    {"endtime:  2031-04-18 17:30:00", 3, false, false},
    {"update_time:  2031-03-02 09:12:45", 3, false, false},
    {"add_time:  1539050401", 3, false, false},
    {"publish:  1", 3, false, false},
    {"operator:  keeper", 3, false, false},
    {"position:  0", 3, false, false},
};

class OlmbrickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartOptions options;
    options.exe = PluginDir() + L"\\Olmbrick.exe";
    run_ = ProgramRun::Start(options);
    ASSERT_NE(run_, nullptr);
    window_ = run_->WaitForMainWindow();
    ASSERT_NE(window_, nullptr);
    editor_ = FindControl(window_, kEditorId);
    tree_ = FindControl(window_, kTreeId);
    ASSERT_NE(editor_, nullptr);
    ASSERT_NE(tree_, nullptr);
  }

  HWND Control(int id) const { return FindControl(window_, id); }

  // Clicks 解析到树 and waits until the parse is over (the button is back).
  void Parse(unsigned timeoutMs = 20000) {
    ASSERT_TRUE(ClickControl(window_, kParseId));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowEnabled(Control(kParseId)); }, 2000) ||
                IsWindowEnabled(Control(kParseId)));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(Control(kParseId)) != FALSE; }, timeoutMs));
    PumpFor(100);
    // Closed items get their children when first opened.
    OpenTreeItemsOnce(tree_);
  }

  void SetStrict(bool strict) {
    HWND box = Control(kStrictId);
    const bool checked = SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (checked != strict) SendMessageW(box, BM_SETCHECK, strict ? BST_CHECKED : BST_UNCHECKED, 0);
  }

  void Select(size_t index) {
    ASSERT_TRUE(SelectTreeItem(tree_, index));
    PumpFor(100);
  }

  std::unique_ptr<ProgramRun> run_;
  HWND window_ = nullptr;
  HWND editor_ = nullptr;
  HWND tree_ = nullptr;
};

void ExpectSampleTree(HWND tree) {
  const std::vector<TreeItemInfo> items = ReadTreeItems(tree);
  ASSERT_EQ(items.size(), std::size(kSampleTree));
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(kSampleTree[i].caption);
    EXPECT_EQ(items[i].text, kSampleTree[i].caption);
    EXPECT_EQ(items[i].level, kSampleTree[i].level);
    EXPECT_EQ(items[i].bold, kSampleTree[i].bold);
    // Only items with children can show as expanded.
    if (i == 0) {
      EXPECT_TRUE(items[i].expanded);
    }
    if (i == 8) {
      EXPECT_FALSE(items[i].expanded);
    }
  }
}

TEST_F(OlmbrickTest, RunsAloneWithoutLauncher) {
  PumpFor(2500);
  EXPECT_TRUE(run_->IsRunning());
  EXPECT_EQ(WindowTitle(window_), "");
  EXPECT_FALSE(ReadEditorText(editor_).empty());
}

TEST_F(OlmbrickTest, SampleGivesTheSameTreeStrictOrTolerant) {
  for (bool strict : {true, false}) {
    SCOPED_TRACE(strict ? "strict" : "tolerant");
    SetStrict(strict);
    Parse();
    ExpectSampleTree(tree_);
  }
}

TEST_F(OlmbrickTest, SelectingItemsShowsPathsAndValues) {
  Parse();
  struct Case {
    size_t item;
    const char* path;
    const char* result;
  };
  const Case cases[] = {
      {0, "", "包含 7 个成员的对象"},
      {7, "data", "包含 2 个成员的数组"},
      {11, "data[0].name", "青石路三号仓"},
      // Among members of one name, the item's own member.
      {2, "code", "300"},
      {8, "data[0]", "包含 13 个成员的对象"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Select(c.item);
    EXPECT_EQ(GetControlText(window_, kExpressionId), c.path);
    EXPECT_EQ(GetControlText(window_, kResultId), c.result);
  }
  Select(11);
  ASSERT_TRUE(ClickControl(window_, kCopyPathId));
  PumpFor(300);
  EXPECT_EQ(ClipboardText(), "data[0].name");
}

TEST_F(OlmbrickTest, BooleansNullsAndUnquotedTextsHaveItemsWithPathsAndValues) {
  // Tolerant mode, so that the unquoted text is read too; the trailing comma
  // makes an empty element, which has no item.
  SetStrict(false);
  ASSERT_TRUE(SetEditorText(
      editor_, "{\"flag\":true,\"owner\":null,\"mode\":Auto,\"count\":5,\"list\":[false,null,],\"label\":\"x\"}"));
  Parse();
  struct Case {
    const char* caption;
    int image;
    const char* path;
    const char* result;
  };
  const Case cases[] = {
      {"[Object]", 4, "", "包含 6 个成员的对象"},
      {"flag:  true", 3, "flag", "true"},
      {"owner:  null", 6, "owner", "null"},
      {"mode:  auto", 0, "mode", "auto"},
      {"count:  5", 1, "count", "5"},
      {"list[Array] ", 5, "list", "包含 3 个成员的数组"},
      {"[0]:  false", 3, "list[0]", "false"},
      {"[1]:  null", 6, "list[1]", "null"},
      {"label:  x", 2, "label", "x"},
  };
  const std::vector<TreeItemInfo> items = ReadTreeItems(tree_);
  ASSERT_EQ(items.size(), std::size(cases));
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(cases[i].caption);
    EXPECT_EQ(items[i].text, cases[i].caption);
    EXPECT_EQ(items[i].image, cases[i].image);
    EXPECT_EQ(items[i].selectedImage, cases[i].image);
    Select(i);
    EXPECT_EQ(GetControlText(window_, kExpressionId), cases[i].path);
    EXPECT_EQ(GetControlText(window_, kResultId), cases[i].result);
  }
  // 复制路径 follows the new items as well.
  Select(7);
  ASSERT_TRUE(ClickControl(window_, kCopyPathId));
  PumpFor(300);
  EXPECT_EQ(ClipboardText(), "list[1]");
}

TEST_F(OlmbrickTest, ClearEmptiesControlsAndCopyGivesEmptyPath) {
  Parse();
  Select(3);
  ASSERT_TRUE(ClickControl(window_, kClearId));
  PumpFor(300);
  EXPECT_TRUE(ReadTreeItems(tree_).empty());
  EXPECT_EQ(ReadEditorText(editor_), "");
  EXPECT_EQ(GetControlText(window_, kResultId), "");
  ASSERT_TRUE(ClickControl(window_, kCopyPathId));
  PumpFor(300);
  EXPECT_EQ(GetControlText(window_, kExpressionId), "");
  EXPECT_EQ(ClipboardText(), "");
}

TEST_F(OlmbrickTest, BeautifyAndMinifyRewriteTheEditorText) {
  ASSERT_TRUE(SetEditorText(editor_, R"({"a":1,"b":[1,2]})"));
  ASSERT_TRUE(ClickControl(window_, kBeautifyId));
  PumpFor(300);
  EXPECT_EQ(ReadEditorText(editor_),
            "{\r\n\t\"a\":\t1,\r\n\t\"b\":\t\r\n\t[\r\n\t\t1,\r\n\t\t2\r\n\t]\r\n}");
  ASSERT_TRUE(ClickControl(window_, kMinifyId));
  PumpFor(300);
  EXPECT_EQ(ReadEditorText(editor_), R"({"a":1,"b":[1,2]})");
}

TEST_F(OlmbrickTest, StrictParseOfBrokenTextShowsItsError) {
  SetStrict(true);
  ASSERT_TRUE(SetEditorText(editor_, "{\"a\":1,\"b\":}"));
  Parse();
  const Text result = GetControlText(window_, kResultId);
  EXPECT_EQ(result.rfind("解析错误 ", 0), 0u) << result;
  EXPECT_NE(result.find("列）"), Text::npos) << result;
  // What was read before the error is still shown.
  const std::vector<TreeItemInfo> items = ReadTreeItems(tree_);
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[1].text, "a:  1");

  // An escape JSON does not know, on the editor's line 3: the place is
  // given as the editor numbers its lines.
  ASSERT_TRUE(SetEditorText(editor_, "{\r\n\t\"a\":\t1,\r\n\t\"b\":\t\"x\\qy\"\r\n}"));
  Parse();
  const Text escape = GetControlText(window_, kResultId);
  EXPECT_EQ(escape.rfind("解析错误 72：", 0), 0u) << escape;
  EXPECT_NE(escape.find("（第 3 行，第 10 列）"), Text::npos) << escape;
  // Tolerant mode reads the same text to its end.
  SetStrict(false);
  Parse();
  const std::vector<TreeItemInfo> tolerant = ReadTreeItems(tree_);
  ASSERT_EQ(tolerant.size(), 3u);
  EXPECT_EQ(tolerant[2].text, "b:  x\\qy");
}

TEST_F(OlmbrickTest, AParseShowsOnlyTheErrorOfItsOwnDocument) {
  SetStrict(true);
  ASSERT_TRUE(SetEditorText(editor_, "{\"a\":1,\"b\":}"));
  Parse();
  ASSERT_EQ(GetControlText(window_, kResultId).rfind("解析错误 ", 0), 0u);
  // A good document after the bad one: its tree, and no error beside it.
  ASSERT_TRUE(SetEditorText(editor_, R"({"x":[1,2],"y":"z"})"));
  Parse();
  const std::vector<TreeItemInfo> items = ReadTreeItems(tree_);
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[4].text, "y:  z");
  EXPECT_EQ(GetControlText(window_, kResultId), "");
}

TEST_F(OlmbrickTest, BeautifyRefusesAResultBeyondItsBoundAndKeepsTheText) {
  // A hundred thousand nested arrays: some 10 GB laid out.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  ASSERT_TRUE(SetEditorText(editor_, deep));
  ASSERT_TRUE(ClickControl(window_, kBeautifyId));
  ASSERT_TRUE(WaitUntil([&] { return !GetControlText(window_, kResultId).empty(); }, 30000));
  EXPECT_EQ(GetControlText(window_, kResultId),
            "美化代码未做：结果将有 10000600000 字节，超过上限 67108864 字节，代码未改动");
  EXPECT_EQ(ReadEditorText(editor_), deep);
  EXPECT_TRUE(run_->IsRunning());
  // The window goes on as before: a small text still beautifies, and the
  // refusal, no longer true, leaves the box.
  ASSERT_TRUE(SetEditorText(editor_, "[[1]]"));
  ASSERT_TRUE(ClickControl(window_, kBeautifyId));
  EXPECT_TRUE(WaitUntil([&] { return ReadEditorText(editor_) == "[\r\n\t[\r\n\t\t1\r\n\t]\r\n]"; }, 5000));
  EXPECT_EQ(GetControlText(window_, kResultId), "");

  // Just beyond the bound, then a beautify or a minify that changes the code.
  const std::string justBeyond = std::string(8190, '[') + std::string(8190, ']');
  const Text compact = R"({"a":1,"b":[1,2]})";
  const Text laidOut = "{\r\n\t\"a\":\t1,\r\n\t\"b\":\t\r\n\t[\r\n\t\t1,\r\n\t\t2\r\n\t]\r\n}";
  const struct {
    int button;
    Text before;
    Text after;
  } changes[] = {{kBeautifyId, compact, laidOut}, {kMinifyId, laidOut, compact}};
  for (const auto& change : changes) {
    ASSERT_TRUE(SetEditorText(editor_, justBeyond));
    ASSERT_TRUE(ClickAndWait(Control(kBeautifyId)));
    ASSERT_EQ(GetControlText(window_, kResultId),
              "美化代码未做：结果将有 67125240 字节，超过上限 67108864 字节，代码未改动");
    ASSERT_TRUE(SetEditorText(editor_, change.before));
    ASSERT_TRUE(ClickAndWait(Control(change.button)));
    EXPECT_EQ(ReadEditorText(editor_), change.after);
    EXPECT_EQ(GetControlText(window_, kResultId), "") << change.button;
  }
}

TEST_F(OlmbrickTest, LargeDocumentParsesWhileTheWindowAnswers) {
  // About 20 MB: members with long string values, one a line, as an editor
  // shows such a text (a single 20 MB line is the editor's trouble, not the
  // parse's).
  const std::string filler(990, 'x');
  std::string text = "{";
  const int members = 20000;
  for (int i = 0; i < members; ++i) {
    if (i) text += ",\r\n";
    text += "\"m" + std::to_string(i) + "\":\"" + filler + "\"";
  }
  text += "}";
  ASSERT_GE(text.size(), 20u * 1000 * 1000);
  ASSERT_TRUE(SetEditorText(editor_, text));
  ASSERT_TRUE(ClickControl(window_, kParseId));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowEnabled(Control(kParseId)); }, 5000));
  EXPECT_FALSE(IsWindowEnabled(Control(kBeautifyId)));
  EXPECT_TRUE(IsWindowEnabled(Control(kMinifyId)));
  EXPECT_TRUE(IsWindowEnabled(Control(kClearId)));
  // The parse and the records run on the worker and the tree loads in
  // slices, so the window answers until the tree is there; the progress bar
  // shows meanwhile.
  HWND bar = Control(kProgressId);
  auto parseOver = [&] { return IsWindowEnabled(Control(kParseId)) != FALSE; };
  int answered = 0;
  while (!parseOver()) {
    DWORD_PTR unused = 0;
    const bool answer = SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &unused) != 0;
    if (!answer) {
      ASSERT_TRUE(parseOver()) << "the window stopped answering during the parse";
      break;
    }
    ++answered;
    PumpFor(20);
    ASSERT_TRUE(run_->IsRunning());
  }
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(Control(kParseId)) != FALSE; }, 30000));
  EXPECT_TRUE(IsWindowEnabled(Control(kBeautifyId)));
  EXPECT_GT(answered, 0);
  // The editor, read-only while its text was read, takes typing again.
  EXPECT_EQ(SendMessageW(editor_, kSciGetReadOnly, 0, 0), 0);
  PumpFor(200);
  const std::vector<TreeItemInfo> items = ReadTreeItems(tree_);
  ASSERT_EQ(items.size(), static_cast<size_t>(members + 1));
  EXPECT_EQ(items[members].text.substr(0, 10), "m19999:  x");
  // The bar went through every node and is hidden again.
  EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), members + 1);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), members + 1);
  EXPECT_FALSE(IsWindowVisible(bar));
}

TEST_F(OlmbrickTest, EditorHasTheSharedSetUp) {
  struct Case {
    UINT msg;
    WPARAM which;
    LRESULT expected;
  };
  const Case cases[] = {
      {kSciGetMarginWidthN, 0, 40},
      {kSciGetMarginWidthN, 1, 13},
      {kSciGetMarginWidthN, 2, 13},
      // Colours as the system stores them: red in the low byte.
      {kSciStyleGetFore, 5, 0xFF0000},   // keywords blue
      {kSciStyleGetFore, 16, 0x0000FF},  // second keyword set red
      {kSciStyleGetFore, 6, 0x808000},   // strings teal
      {kSciStyleGetFore, 33, 0xC0C0C0},  // line numbers grey
      // No change notifications: styling a big text sends the window nothing.
      {kSciGetModEventMask, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageW(editor_, c.msg, c.which, 0), c.expected) << c.msg << " " << c.which;
  }
}

// A run of plain ASCII is placed from a table of character widths; a run
// with a double-byte character is measured by the platform. Each case puts
// the same ASCII text after a prefix of each kind, on two lines of the same
// style: every character must stand at the same distance from the text's
// start on both.
TEST_F(OlmbrickTest, AsciiTextStandsWhereThePlatformMeasuresIt) {
  const std::string text = "AVAWTaTo fi ffl y.r., {a:[1,2.5]} ~|!@#$%^&*()_+=-`';<>?/Ay Wo";
  struct Case {
    const char* name;
    std::string measured;  // prefix with a double-byte character
    std::string table;     // prefix of plain ASCII
    std::string end;
  };
  const Case cases[] = {
      {"line comment", "// 中", "// ", ""},
      {"string", "\"中", "\"", "\""},
  };
  std::string document;
  for (const Case& c : cases) document += c.measured + text + c.end + "\r\n" + c.table + text + c.end + "\r\n";
  ASSERT_TRUE(SetEditorText(editor_, document));
  PumpFor(300);
  auto x = [&](WPARAM line, size_t offset) {
    const LRESULT start = SendMessageW(editor_, kSciPositionFromLine, line, 0);
    return SendMessageW(editor_, kSciPointXFromPosition, 0, static_cast<LPARAM>(start + offset));
  };
  WPARAM line = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t measuredAt = c.measured.size();
    const size_t tableAt = c.table.size();
    const LRESULT measuredStart = x(line, measuredAt);
    const LRESULT tableStart = x(line + 1, tableAt);
    ASSERT_GT(x(line, measuredAt + text.size()), measuredStart);
    for (size_t i = 1; i <= text.size(); ++i) {
      ASSERT_EQ(x(line, measuredAt + i) - measuredStart, x(line + 1, tableAt + i) - tableStart)
          << "after " << text.substr(0, i);
    }
    line += 2;
  }
}

TEST_F(OlmbrickTest, MarginClicksSetBookmarksAndFold) {
  const int lineHeight = static_cast<int>(SendMessageW(editor_, kSciTextHeight, 0, 0));
  ASSERT_GT(lineHeight, 0);
  const int secondLineY = lineHeight + lineHeight / 2;
  ASSERT_TRUE(ClickAt(editor_, 20, secondLineY));
  PumpFor(300);
  EXPECT_EQ(SendMessageW(editor_, kSciMarkerGet, 1, 0), 2);
  ASSERT_TRUE(ClickAt(editor_, 20, secondLineY));
  PumpFor(300);
  EXPECT_EQ(SendMessageW(editor_, kSciMarkerGet, 1, 0), 0);

  // The first line opens the outer object: its fold box is in margin 2.
  const int foldX = 40 + 13 + 6;
  EXPECT_NE(SendMessageW(editor_, kSciGetFoldExpanded, 0, 0), 0);
  ASSERT_TRUE(ClickAt(editor_, foldX, lineHeight / 2));
  PumpFor(300);
  EXPECT_EQ(SendMessageW(editor_, kSciGetFoldExpanded, 0, 0), 0);
  ASSERT_TRUE(ClickAt(editor_, foldX, lineHeight / 2));
  PumpFor(300);
  EXPECT_NE(SendMessageW(editor_, kSciGetFoldExpanded, 0, 0), 0);
}

TEST_F(OlmbrickTest, ScreenshotShowsColouredEditorAndTree) {
  Parse();
  PumpFor(500);
  const Image shot = CaptureWindow(window_);
  ASSERT_FALSE(shot.empty());
  shot.SaveBmp(ScreenshotDir() + L"\\olmbrick_parsed.bmp");
  EXPECT_EQ(shot.width, 720);
  EXPECT_EQ(shot.height, 550);
  // Strings of the sample are teal, numbers red in the editor.
  EXPECT_GT(shot.ShareOf(Rgb(0, 128, 128), 40), 0.0);
  EXPECT_GT(shot.ShareOf(Rgb(255, 0, 0), 40), 0.0);
  EXPECT_EQ(ReadTreeItems(tree_).size(), std::size(kSampleTree));
}

TEST_F(OlmbrickTest, StrictParseOfATextCutShortSaysWhatIsOpen) {
  SetStrict(true);
  ASSERT_TRUE(SetEditorText(editor_, "{\"a\":[1,2"));
  Parse();
  const Text result = GetControlText(window_, kResultId);
  EXPECT_EQ(result.rfind("解析错误 91：", 0), 0u) << result;
  EXPECT_NE(result.find("（第 1 行，第 9 列）"), Text::npos) << result;
  const std::vector<TreeItemInfo> items = ReadTreeItems(tree_);
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[0].text, "[Object]");
}

}  // namespace
}  // namespace corvala::harness
