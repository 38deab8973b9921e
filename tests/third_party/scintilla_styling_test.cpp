// A long line is styled a piece at a time: the C-family lexer and its folder
// go on from where the last styling stopped within the line. Whatever the
// places the pieces end at, the styles and fold levels must be those of the
// whole text styled at once.
#include <gtest/gtest.h>
#include <windows.h>

#include <SciLexer.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/third_party/scintilla_editor.h"

namespace {

using corvala::test::Editor;

// Tokens of minified scripts and JSON, each kind of place the lexer can be
// in when a piece ends: strings with escapes and GBK characters (one with
// the trail byte 0x5C, a backslash when read byte by byte), comments,
// regular expressions after operators and divisions after names, numbers
// with exponents, keywords, "uuid" before a number, '#' within the line,
// "++" before '/', and bytes that form no GBK character.
const char* const kTokens[] = {
    "{", "}", "[", "]", "(", ")", ":", ",", ";", "=", "+", "-", "*", "!", "?", ".", "++", " ", "  ",
    "\"key\"", "\"plain text\"", "\"esc \\\" quote\"", "\"back\\\\\"", "\"\xD6\xD0\xCE\xC4\"",
    "\"\x95\x5C\"", "\"a\\nb\\t\"", "'c'", "'\\''",
    "12", "-3.5e+7", "0x1F", "1e-3", "true", "null",
    "function", "return", "var", "window", "if", "uuid", "abc_1", "\xD6\xD0\xCE\xC4", "$x",
    "/* c */", "/** doc @param x */", "/*\xD6\xD0*/", "/ab[/]c\\/d/g", "a / b", "return /x+/", "x++/2",
    "# x", "\x01", "\x80", "\xFF",
};

std::string Tokens(uint32_t& seed, size_t bytes) {
  std::string text;
  while (text.size() < bytes) {
    seed = seed * 1103515245u + 12345u;
    text += kTokens[(seed >> 8) % (sizeof(kTokens) / sizeof(kTokens[0]))];
  }
  return text;
}

// Short lines around a long one, so that the fold levels after it follow
// from the braces within it.
std::string Document(uint32_t seed, size_t lineBytes) {
  return "function f() {\n" + Tokens(seed, lineBytes) + "\n}\nx = [1,\n2];\n";
}

void UseCodeEditorLexer(Editor& editor) {
  editor.UseLexer("cpp");
  editor.Call(SCI_SETPROPERTY, reinterpret_cast<uptr_t>("fold"), "1");
  editor.Call(SCI_SETPROPERTY, reinterpret_cast<uptr_t>("fold.compact"), "0");
  editor.Call(SCI_SETKEYWORDS, 0, "function return var if uuid this");
  editor.Call(SCI_SETKEYWORDS, 1, "window navigator document location");
  editor.Call(SCI_SETCODEPAGE, 936);
}

struct Styled {
  std::string styles;
  std::vector<int> levels;
};

Styled StylesOf(Editor& editor) {
  Styled styled;
  const sptr_t length = editor.Call(SCI_GETLENGTH);
  styled.styles.resize(static_cast<size_t>(length));
  for (sptr_t i = 0; i < length; ++i) styled.styles[i] = static_cast<char>(editor.Call(SCI_GETSTYLEINDEXAT, i));
  const sptr_t lines = editor.Call(SCI_GETLINECOUNT);
  for (sptr_t line = 0; line < lines; ++line) styled.levels.push_back(static_cast<int>(editor.Call(SCI_GETFOLDLEVEL, line)));
  return styled;
}

// The text styled in one pass over the whole document.
Styled StyledAtOnce(const std::string& text) {
  Editor editor;
  UseCodeEditorLexer(editor);
  editor.SetText(text);
  editor.Call(SCI_COLOURISE, 0, -1);
  return StylesOf(editor);
}

// Styles from where styling stopped to a place `step` picks, until the end.
void StyleInPieces(Editor& editor, uint32_t seed, size_t maxPiece) {
  const sptr_t length = editor.Call(SCI_GETLENGTH);
  for (sptr_t end = editor.Call(SCI_GETENDSTYLED); end < length;) {
    seed = seed * 1103515245u + 12345u;
    end = std::min<sptr_t>(length, end + 1 + static_cast<sptr_t>((seed >> 8) % maxPiece));
    editor.Call(SCI_COLOURISE, static_cast<uptr_t>(editor.Call(SCI_GETENDSTYLED)), end);
  }
}

// The first difference, as a readable place.
std::string FirstDifference(const std::string& text, const Styled& want, const Styled& got) {
  for (size_t i = 0; i < want.styles.size() && i < got.styles.size(); ++i) {
    if (want.styles[i] != got.styles[i]) {
      const size_t from = i < 24 ? 0 : i - 24;
      return "style at " + std::to_string(i) + " is " + std::to_string(got.styles[i]) + ", not " +
             std::to_string(want.styles[i]) + ", in ..." + text.substr(from, 48) + "...";
    }
  }
  for (size_t line = 0; line < want.levels.size() && line < got.levels.size(); ++line) {
    if (want.levels[line] != got.levels[line]) {
      return "fold level of line " + std::to_string(line) + " is " + std::to_string(got.levels[line]) + ", not " +
             std::to_string(want.levels[line]);
    }
  }
  return want.styles.size() == got.styles.size() && want.levels.size() == got.levels.size() ? "" : "sizes differ";
}

TEST(ScintillaStylingTest, PiecesEndingAnywhereInALineGiveTheStylesOfOnePass) {
  struct Case {
    const char* what;
    uint32_t seed;
    size_t lineBytes;
    size_t maxPiece;
  };
  const Case cases[] = {
      {"pieces of a few bytes", 1, 40000, 40},
      {"pieces of up to a few hundred bytes", 2, 200000, 600},
      {"pieces of up to 64 KB", 3, 1000000, 65536},
  };
  for (const Case& c : cases) {
    const std::string text = Document(c.seed, c.lineBytes);
    const Styled want = StyledAtOnce(text);
    Editor editor;
    ASSERT_TRUE(editor.ready());
    UseCodeEditorLexer(editor);
    editor.SetText(text);
    StyleInPieces(editor, c.seed * 7919u, c.maxPiece);
    EXPECT_EQ(FirstDifference(text, want, StylesOf(editor)), "") << c.what;
  }
}

// Pieces that end within a long string whose end gives the whole string
// another style: a line end that leaves it open, a literal's suffix.
TEST(ScintillaStylingTest, AStringStyledInPiecesTakesTheStyleItsEndGives) {
  uint32_t seed = 7;
  const std::string before = "{" + Tokens(seed, 3000) + ",";
  const std::string letters(20000, 'q');
  const std::string texts[] = {
      before + "\"open " + letters + "\nx = 1;\n",
      before + "\"" + letters + "\"_km;\n",
      before + "\"" + letters + "\"" + letters + "\n",
  };
  for (const std::string& text : texts) {
    const Styled want = StyledAtOnce(text);
    Editor editor;
    UseCodeEditorLexer(editor);
    editor.SetText(text);
    StyleInPieces(editor, 13, 700);
    EXPECT_EQ(FirstDifference(text, want, StylesOf(editor)), "") << text.substr(text.size() - 12);
  }
}

// A line the lexer cannot go on within: a directive keeps its state only
// from its start, and so does a line that a directive's backslash continues.
TEST(ScintillaStylingTest, DirectiveLinesAreStyledFromTheirStart) {
  uint32_t seed = 11;
  const std::string body = Tokens(seed, 30000);
  const std::string texts[] = {
      "#define LONG " + body + "\nint x;\n",
      "  # if " + body + "\nint x;\n#endif\n",
      "#define A \\\n" + body + "\nint x;\n",
  };
  for (const std::string& text : texts) {
    const Styled want = StyledAtOnce(text);
    Editor editor;
    UseCodeEditorLexer(editor);
    editor.SetText(text);
    StyleInPieces(editor, 5, 500);
    EXPECT_EQ(FirstDifference(text, want, StylesOf(editor)), "") << text.substr(0, 12);
  }
}

// A change within a long line styled before: the lexer and the folder go on
// from before the change, and the states they kept after it are forgotten.
TEST(ScintillaStylingTest, AChangeWithinAStyledLineRestylesAsOnePassWould) {
  struct Change {
    const char* what;
    size_t at;         // within the long line, from its start
    size_t deleted;
    const char* inserted;
  };
  const Change changes[] = {
      {"a quote opens a string to the line's end", 150000, 0, "\""},
      {"a comment opens", 90000, 0, "/*"},
      {"braces open", 220000, 0, "{{[("},
      {"a deletion across tokens", 60000, 777, ""},
      {"a line break splits the line", 120000, 0, "\n"},
  };
  for (const Change& change : changes) {
    const std::string text = Document(21, 300000);
    Editor editor;
    UseCodeEditorLexer(editor);
    editor.SetText(text);
    StyleInPieces(editor, 3, 20000);
    const size_t lineStart = text.find('\n') + 1;
    std::string changed = text;
    changed.replace(lineStart + change.at, change.deleted, change.inserted);
    editor.Call(SCI_DELETERANGE, lineStart + change.at, static_cast<sptr_t>(change.deleted));
    editor.Call(SCI_INSERTTEXT, lineStart + change.at, change.inserted);
    StyleInPieces(editor, 9, 20000);
    EXPECT_EQ(FirstDifference(changed, StyledAtOnce(changed), StylesOf(editor)), "") << change.what;
  }
}

// Pumps the editor's messages until styling reaches the end or the time is up.
bool PaintUntilStyled(Editor& editor, DWORD limitMs) {
  const DWORD start = GetTickCount();
  while (editor.Call(SCI_GETENDSTYLED) < editor.Call(SCI_GETLENGTH)) {
    if (GetTickCount() - start > limitMs) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(5);
  }
  return true;
}

// In a shown editor with idle styling, a line of megabytes is styled a piece
// at a time while it shows and the window is idle; each piece only changes
// colours, so the line keeps the layout it was given at its first paint.
// Styles, fold levels and the places of characters end as in an editor
// that styled everything before it first showed the line.
TEST(ScintillaStylingTest, ALineOfMegabytesStyledWhileShownEndsAsStyledAtOnce) {
  uint32_t seed = 41;
  const std::string text = "function f() {\n" + Tokens(seed, 3000000) + "\n}\n";
  Editor shown(WS_VISIBLE, 600, 300);
  ASSERT_TRUE(shown.ready());
  UseCodeEditorLexer(shown);
  shown.Call(SCI_SETIDLESTYLING, SC_IDLESTYLING_TOVISIBLE);
  shown.SetText(text);
  UpdateWindow(shown.window());
  EXPECT_LT(shown.Call(SCI_GETENDSTYLED), shown.Call(SCI_GETLENGTH)) << "styled whole at the first paint";
  ASSERT_TRUE(PaintUntilStyled(shown, 120000));
  const Styled want = StyledAtOnce(text);
  EXPECT_EQ(FirstDifference(text, want, StylesOf(shown)), "");

  Editor fresh(WS_VISIBLE, 600, 300);
  UseCodeEditorLexer(fresh);
  fresh.SetText(text);
  fresh.Call(SCI_COLOURISE, 0, -1);
  UpdateWindow(fresh.window());
  const sptr_t lineStart = shown.Call(SCI_POSITIONFROMLINE, 1);
  const sptr_t lineEnd = shown.Call(SCI_GETLINEENDPOSITION, 1);
  int differing = 0;
  for (sptr_t pos = lineStart; pos <= lineEnd; pos += 9973) {
    const sptr_t at = shown.Call(SCI_POSITIONBEFORE, pos + 1);
    if (shown.Call(SCI_POINTXFROMPOSITION, 0, at) != fresh.Call(SCI_POINTXFROMPOSITION, 0, at)) ++differing;
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
