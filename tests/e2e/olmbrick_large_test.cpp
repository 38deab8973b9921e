// Olmbrick on documents of millions of tree items: the window keeps
// answering while it parses, fills and opens nodes, and the tree shows what
// the document holds. One program run serves every case.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "tests/harness/harness.h"
#include "tests/harness/long_text.h"

namespace corvala::harness {
namespace {

constexpr int kEditorId = 1002;
constexpr int kTreeId = 1003;
constexpr int kParseId = 1006;
constexpr int kExpressionId = 1009;
constexpr int kCopyPathId = 1010;
constexpr int kResultId = 1011;
constexpr UINT kSciGetEndStyled = 2028;
constexpr UINT kSciGetStyledText = 2015;

// The bound of this test; the benchmark measures the real goal.
constexpr unsigned kAnswerBoundMs = 1000;

LRESULT Send(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, msg, wParam, lParam, SMTO_NORMAL, 5000, &result);
  return static_cast<LRESULT>(result);
}

HTREEITEM NextItem(HWND tree, HTREEITEM item, UINT relation) {
  return reinterpret_cast<HTREEITEM>(Send(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

HTREEITEM NthChild(HWND tree, HTREEITEM parent, int n) {
  HTREEITEM item = NextItem(tree, parent, TVGN_CHILD);
  for (int i = 0; i < n && item; ++i) item = NextItem(tree, item, TVGN_NEXT);
  return item;
}

// `wanted` appear in `items` in this order, whatever else is between them.
void ExpectCaptionsInOrder(const std::vector<TreeItemInfo>& items, const std::vector<Text>& wanted) {
  size_t at = 0;
  for (const TreeItemInfo& item : items)
    if (at < wanted.size() && item.text == wanted[at]) ++at;
  EXPECT_EQ(at, wanted.size()) << "missing from the children: " << (at < wanted.size() ? wanted[at] : "");
}

class OlmbrickLargeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    StartOptions options;
    options.exe = PluginDir() + L"\\Olmbrick.exe";
    run_ = ProgramRun::Start(options).release();
    ASSERT_NE(run_, nullptr);
    window_ = run_->WaitForMainWindow();
    ASSERT_NE(window_, nullptr);
  }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(window_, nullptr);
    tree_ = FindControl(window_, kTreeId);
    ASSERT_NE(tree_, nullptr);
  }

  // Puts the text into the editor, parses it with the window probed
  // throughout, and waits until the tree is loaded (the button is back).
  void ParseWhileProbing(const std::string& text) {
    HWND editor = FindControl(window_, kEditorId);
    ASSERT_TRUE(SetEditorText(editor, text));
    AnswerProbe probe(window_, 1, kAnswerBoundMs);
    ASSERT_TRUE(ClickControl(window_, kParseId));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowEnabled(FindControl(window_, kParseId)); }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(FindControl(window_, kParseId)) != FALSE; },
                          120000));
    probe.Stop();
    EXPECT_GT(probe.Sends(0), 10);
    EXPECT_EQ(probe.Misses(0), 0) << "the window took more than " << kAnswerBoundMs
                                  << " ms to answer; longest " << probe.LongestMs(0) << " ms";
    ASSERT_TRUE(run_->IsRunning());
  }

  // Opens an item with the window probed, and waits until the tree has
  // `children` more items; returns how many more it has then.
  LRESULT ExpandWhileProbing(HTREEITEM item, LRESULT children) {
    const LRESULT before = Send(tree_, TVM_GETCOUNT, 0, 0);
    AnswerProbe probe(window_, 1, kAnswerBoundMs);
    Send(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    EXPECT_TRUE(WaitUntil([&] { return Send(tree_, TVM_GETCOUNT, 0, 0) >= before + children; }, 60000));
    PumpFor(300);
    probe.Stop();
    EXPECT_EQ(probe.Misses(0), 0) << "longest " << probe.LongestMs(0) << " ms";
    return Send(tree_, TVM_GETCOUNT, 0, 0) - before;
  }

  Text Caption(HTREEITEM item) {
    TreeItemInfo info;
    return ReadTreeItem(tree_, item, &info) ? info.text : Text("<unreadable>");
  }

  static ProgramRun* run_;
  static HWND window_;
  HWND tree_ = nullptr;
};

ProgramRun* OlmbrickLargeTest::run_ = nullptr;
HWND OlmbrickLargeTest::window_ = nullptr;

TEST_F(OlmbrickLargeTest, TwentyMegabytesOfMembersShowWhileTheWindowAnswers) {
  const LargeJson doc = MakeLargeJson(20u * 1000 * 1000);
  ASSERT_GT(doc.members, 150000);
  ParseWhileProbing(doc.text);

  // The top items: the outer object, open, with its members below it.
  const std::vector<TreeItemInfo> top = ReadTreeChildren(tree_, nullptr, 10);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].text, "[Object]");
  EXPECT_TRUE(top[0].bold);
  EXPECT_TRUE(top[0].expanded);
  HTREEITEM root = top[0].handle;
  const std::vector<TreeItemInfo> first = ReadTreeChildren(tree_, root, 3);
  ASSERT_EQ(first.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(first[static_cast<size_t>(i)].text, LargeJsonMemberName(i + 1) + " Object");
    EXPECT_TRUE(first[static_cast<size_t>(i)].bold);
    EXPECT_FALSE(first[static_cast<size_t>(i)].expanded);
  }
  // Every member is in, the last one too: with the top level open, the
  // last visible item is the last member.
  EXPECT_EQ(Caption(NextItem(tree_, nullptr, TVGN_LASTVISIBLE)),
            LargeJsonMemberName(doc.members) + " Object");

  // Opening a member deep in the document shows its fields.
  const int k = 1500;
  HTREEITEM member = NthChild(tree_, root, k - 1);
  ASSERT_NE(member, nullptr);
  // Four fields have items at least (the boolean may not).
  EXPECT_GE(ExpandWhileProbing(member, 4), 4);
  const std::vector<TreeItemInfo> fields = ReadTreeChildren(tree_, member, 10);
  ASSERT_GE(fields.size(), 4u);
  const std::string n = std::to_string(k);
  ExpectCaptionsInOrder(fields, {"id:  " + n, "name:  member " + n, "tags[Array] ", "score:  " + n + ".5"});
  // And selecting one gives its path and value.
  for (const TreeItemInfo& field : fields) {
    if (field.text != "name:  member " + n) continue;
    Send(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(field.handle));
    PumpFor(200);
    EXPECT_EQ(GetControlText(window_, kExpressionId), LargeJsonMemberName(k) + ".name");
    EXPECT_EQ(GetControlText(window_, kResultId), "member " + n);
  }
}

TEST_F(OlmbrickLargeTest, AnArrayOfAHundredThousandElementsOpensWhileTheWindowAnswers) {
  const LargeJson doc = MakeLargeJson(10u * 1000 * 1000, true);
  ASSERT_GT(doc.members, 100000);
  ParseWhileProbing(doc.text);
  const std::vector<TreeItemInfo> top = ReadTreeChildren(tree_, nullptr, 10);
  ASSERT_EQ(top.size(), 1u);
  const std::vector<TreeItemInfo> outer = ReadTreeChildren(tree_, top[0].handle, 10);
  ASSERT_EQ(outer.size(), 1u);
  EXPECT_EQ(outer[0].text, "data[Array] ");
  EXPECT_FALSE(outer[0].expanded);
  EXPECT_EQ(ExpandWhileProbing(outer[0].handle, doc.members), doc.members);
  const std::vector<TreeItemInfo> elements = ReadTreeChildren(tree_, outer[0].handle, 3);
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[0].text, "[0] Object");
  EXPECT_EQ(elements[2].text, "[2] Object");
  EXPECT_EQ(Caption(NextItem(tree_, nullptr, TVGN_LASTVISIBLE)),
            "[" + std::to_string(doc.members - 1) + "] Object");
}

// A document as APIs send it: megabytes on one line, with GBK text. The
// editor keeps it byte for byte through the caret's jump to its end, a
// character typed there and its undo, and the window keeps answering. A
// line whose strings are all Chinese keeps its bytes through typing in its
// middle and at its end, Ctrl+Z and Ctrl+Y, and its characters stand where
// a layout of the whole line in one pass puts them.
TEST_F(OlmbrickLargeTest, AMinifiedDocumentOfMegabytesKeepsItsBytesThroughEdits) {
  std::string text = MakeLargeJson(3 * 1000 * 1000).text;
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
  text.insert(1, "\"名称\": \"临时存放\", ");
  ASSERT_EQ(text.find('\n'), std::string::npos);
  HWND editor = FindControl(window_, kEditorId);
  CheckEditsAtTheEnd(window_, editor, text, 10000);
  // Its blanks are all between tokens.
  std::string chinese = MakeLargeChineseJson(2300 * 1000).text;
  chinese.erase(std::remove_if(chinese.begin(), chinese.end(), [](char c) { return c == '\r' || c == '\n' || c == ' '; }),
                chinese.end());
  CheckEditsPlaceAsOnePass(window_, editor, chinese, 10000);
  ASSERT_TRUE(run_->IsRunning());
}

// The styles a minified document of megabytes is shown in, byte for byte,
// as the C-family lexer gives them: strings (a GBK character whose second
// byte is a backslash does not escape the closing quote), numbers, words,
// operators and blanks, to the line's very end.
std::vector<char> ExpectedJsonStyles(const std::string& text) {
  constexpr char kDefault = 0, kNumber = 4, kOperator = 10, kString = 6, kIdentifier = 11;
  std::vector<char> styles(text.size());
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (inString || c == '"') {
      styles[i] = kString;
      if (c >= 0x81 && i + 1 < text.size()) styles[++i] = kString;
      else if (c == '"') inString = !inString;
    } else if (isdigit(c) || (c == '.' && i > 0 && styles[i - 1] == kNumber)) {
      styles[i] = kNumber;
    } else if (isalpha(c)) {
      styles[i] = kIdentifier;
    } else {
      styles[i] = c == ' ' ? kDefault : kOperator;
    }
  }
  return styles;
}

TEST_F(OlmbrickLargeTest, AMinifiedDocumentOfMegabytesIsColouredToItsEnd) {
  std::string text = MakeLargeJson(3 * 1000 * 1000).text;
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
  text.insert(1, "\"名称\x95\\\": \"临时存放\", ");
  HWND editor = FindControl(window_, kEditorId);
  ASSERT_TRUE(SetEditorText(editor, text));
  // Styling runs when the window is idle and paints.
  PumpFor(500);
  ASSERT_TRUE(WaitUntil([&] { return Send(editor, kSciGetEndStyled, 0, 0) == static_cast<LRESULT>(text.size()); }, 20000));
  // SCI_GETSTYLEDTEXT gives each byte and its style; the range is of longs.
  struct TextRange {
    long cpMin;
    long cpMax;
    char* text;
  };
  RemoteBuffer remote(editor, sizeof(TextRange) + 2 * text.size() + 2);
  ASSERT_TRUE(remote.ok());
  const TextRange range{0, static_cast<long>(text.size()),
                        reinterpret_cast<char*>(remote.lparam() + sizeof(TextRange))};
  ASSERT_TRUE(remote.Write(&range, sizeof(range)));
  ASSERT_EQ(Send(editor, kSciGetStyledText, 0, remote.lparam()), static_cast<LRESULT>(2 * text.size()));
  std::string styled(2 * text.size(), '\0');
  ASSERT_TRUE(remote.Read(styled.data(), styled.size(), sizeof(TextRange)));
  const std::vector<char> expected = ExpectedJsonStyles(text);
  for (size_t i = 0; i < text.size(); ++i) {
    ASSERT_EQ(styled[2 * i], text[i]) << "at " << i;
    ASSERT_EQ(static_cast<int>(styled[2 * i + 1]), static_cast<int>(expected[i]))
        << "at " << i << " in " << text.substr(i < 20 ? 0 : i - 20, 40);
  }
}

TEST_F(OlmbrickLargeTest, ALongValueAndALongNameShowByTheirBeginning) {
  std::string letters(1000000, 'a');
  for (size_t i = 0; i < letters.size(); ++i) letters[i] = static_cast<char>('a' + i % 26);
  const std::string name(5000, 'n');
  std::string text = "{\"big\":\"";
  text += letters + "\",\"" + name + "\":7}";
  // Parsed in a moment: no probing of the parse here.
  ASSERT_TRUE(SetEditorText(FindControl(window_, kEditorId), text));
  ASSERT_TRUE(ClickControl(window_, kParseId));
  ASSERT_TRUE(WaitUntil([&] { return ReadTreeItems(tree_).size() == 3; }, 60000));
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(FindControl(window_, kParseId)) != FALSE; }, 60000));
  const std::vector<TreeItemInfo> items = ReadTreeItems(tree_);
  ASSERT_EQ(items.size(), 3u);
  // Captions are cut with an ellipsis; a tree item shows no megabyte.
  EXPECT_EQ(items[1].text.rfind("big:  abcdefghijklmnopqrstuvwxyzabc", 0), 0u);
  EXPECT_LE(items[1].text.size(), 1024u);
  EXPECT_EQ(items[1].text.substr(items[1].text.size() - 2), "…");
  EXPECT_LE(items[2].text.size(), 1024u);

  // Selecting the string's item answers at once and shows the value's
  // beginning with its full length.
  AnswerProbe probe(window_, 1, kAnswerBoundMs);
  DWORD_PTR unused = 0;
  EXPECT_NE(SendMessageTimeoutW(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(items[1].handle),
                                SMTO_NORMAL, 10000, &unused),
            0)
      << "selecting the item did not return";
  PumpFor(300);
  probe.Stop();
  EXPECT_EQ(probe.Misses(0), 0) << "longest " << probe.LongestMs(0) << " ms";
  EXPECT_EQ(GetControlText(window_, kExpressionId), "big");
  EXPECT_EQ(GetLongControlText(window_, kResultId),
            letters.substr(0, 4096) + "……（共 1000000 字节，只显示开头）");

  // A long name: the box shows its beginning, 复制路径 copies it whole.
  ASSERT_NE(SendMessageTimeoutW(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(items[2].handle),
                                SMTO_NORMAL, 10000, &unused),
            0);
  PumpFor(200);
  EXPECT_EQ(GetLongControlText(window_, kExpressionId), name.substr(0, 4096) + "……（共 5000 字节，只显示开头）");
  EXPECT_EQ(GetControlText(window_, kResultId), "7");
  ASSERT_TRUE(ClickControl(window_, kCopyPathId));
  EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == name; }, 5000));
}

}  // namespace
}  // namespace corvala::harness
