#include <gtest/gtest.h>
#include <windows.h>

#include <ILexer.h>
#include <Lexilla.h>
#include <SciLexer.h>
#include <Scintilla.h>

#include "tests/third_party/scintilla_editor.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using corvala::test::Editor;

TEST(ScintillaTest, CppLexerStylesKeywordsFromKeywordSetZero) {
  Editor editor;
  ASSERT_TRUE(editor.ready());
  editor.UseLexer("cpp");
  char language[16] = {};
  editor.Call(SCI_GETLEXERLANGUAGE, 0, reinterpret_cast<sptr_t>(language));
  EXPECT_STREQ(language, "cpp");
  editor.Call(SCI_SETKEYWORDS, 0, "int");
  const std::string text = "int x; // note\nfloat y = 42;";
  editor.Call(SCI_SETTEXT, 0, text.c_str());
  editor.Call(SCI_COLOURISE, 0, -1);

  struct Expect { const char* word; int style; };
  const Expect cases[] = {
    {"int", SCE_C_WORD}, {"x", SCE_C_IDENTIFIER}, {";", SCE_C_OPERATOR},
    {"// note", SCE_C_COMMENTLINE}, {"float", SCE_C_IDENTIFIER},  // not in the set
    {"42", SCE_C_NUMBER},
  };
  for (const Expect& c : cases) {
    const size_t at = text.find(c.word);
    for (size_t i = at; i < at + std::string(c.word).size(); ++i) {
      EXPECT_EQ(editor.Call(SCI_GETSTYLEAT, i), c.style) << c.word << " at " << i;
    }
  }
}

// Lexer properties only reach the lexer set before them.
TEST(ScintillaTest, FoldPropertySetAfterTheLexerMarksTheBlockHeader) {
  Editor editor;
  ASSERT_TRUE(editor.ready());
  editor.UseLexer("cpp");
  editor.Call(SCI_SETPROPERTY, reinterpret_cast<uptr_t>("fold"), "1");
  editor.Call(SCI_SETTEXT, 0, "int f() {\n  return 1;\n}\n");
  editor.Call(SCI_COLOURISE, 0, -1);
  EXPECT_NE(editor.Call(SCI_GETFOLDLEVEL, 0) & SC_FOLDLEVELHEADERFLAG, 0);
  EXPECT_EQ(editor.Call(SCI_GETFOLDLEVEL, 1) & SC_FOLDLEVELHEADERFLAG, 0);
  EXPECT_EQ(editor.Call(SCI_GETFOLDPARENT, 1), 0);
}

TEST(LexillaTest, CreatesLexersByNameAndRefusesUnknownNames) {
  EXPECT_GT(GetLexerCount(), 100);
  for (const char* name : {"cpp", "json", "hypertext", "xml", "props", "batch", "lua", "python"}) {
    Scintilla::ILexer5* lexer = CreateLexer(name);
    ASSERT_NE(lexer, nullptr) << name;
    EXPECT_STREQ(lexer->GetName(), name);
    lexer->Release();
  }
  EXPECT_EQ(CreateLexer("no-such-lexer"), nullptr);
}

}  // namespace

namespace Scintilla::Internal {
// The patched editor's way of bringing fresh memory in at once.
void BringIntoMemory(void* block, size_t bytes) noexcept;
}  // namespace Scintilla::Internal

namespace {

// Blocks of odd sizes, each ending right at a page the process may not
// touch: a part split across threads that ran past the end would fault
// there, and one that started early would change the bytes just before.
TEST(ScintillaMemoryTest, BringsABlockInWithoutTouchingAByteAroundIt) {
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  const size_t page = system.dwPageSize;
  for (const size_t bytes : {size_t{4} << 20, (size_t{4} << 20) + 3, (size_t{9} << 20) + 4095, size_t{17} << 20}) {
    SCOPED_TRACE(bytes);
    const size_t room = (bytes + 64 + page - 1) / page * page;
    auto* base = static_cast<unsigned char*>(VirtualAlloc(nullptr, room + page, MEM_RESERVE, PAGE_NOACCESS));
    ASSERT_NE(base, nullptr);
    ASSERT_NE(VirtualAlloc(base, room, MEM_COMMIT, PAGE_READWRITE), nullptr);
    unsigned char* block = base + room - bytes;
    std::fill(base, block, static_cast<unsigned char>(0x5A));
    Scintilla::Internal::BringIntoMemory(block, bytes);
    EXPECT_EQ(std::count(base, block, static_cast<unsigned char>(0x5A)), block - base);
    std::fill(block, block + bytes, static_cast<unsigned char>(0xC3));
    EXPECT_EQ(block[0], 0xC3);
    EXPECT_EQ(block[bytes - 1], 0xC3);
    VirtualFree(base, 0, MEM_RELEASE);
  }
}

TEST(ScintillaMemoryTest, LeavesASmallBlockAsItWas) {
  std::vector<unsigned char> block(1 << 20, 0xA7);
  Scintilla::Internal::BringIntoMemory(block.data(), block.size());
  EXPECT_EQ(std::count(block.begin(), block.end(), 0xA7), static_cast<std::ptrdiff_t>(block.size()));
}

// Documents of megabytes take the path of memory brought in at once, for the
// text, its styles and the undo history of both the deletion and the
// insertion that replacing the text makes.
TEST(ScintillaMemoryTest, ADocumentOfMegabytesIsReplacedAndUndoneByteForByte) {
  Editor editor;
  ASSERT_TRUE(editor.ready());
  auto document = [](size_t bytes, char seed) {
    std::string text(bytes, ' ');
    for (size_t i = 0; i < bytes; ++i) text[i] = static_cast<char>('a' + (i * 7 + seed) % 26);
    for (size_t i = 4096; i < bytes; i += 65537) text[i] = '\n';
    return text;
  };
  auto textOf = [&editor] {
    std::string text(static_cast<size_t>(editor.Call(SCI_GETLENGTH)) + 1, '\0');
    editor.Call(SCI_GETTEXT, text.size(), text.data());
    text.pop_back();
    return text;
  };
  const std::string first = document((size_t{9} << 20) + 11, 3);
  const std::string second = document((size_t{6} << 20) + 5, 17);
  editor.Call(SCI_SETTEXT, 0, first.c_str());
  EXPECT_TRUE(textOf() == first);
  editor.Call(SCI_SETTEXT, 0, second.c_str());
  EXPECT_TRUE(textOf() == second);
  editor.Call(SCI_UNDO);
  EXPECT_TRUE(textOf() == first);
  editor.Call(SCI_REDO);
  EXPECT_TRUE(textOf() == second);
}

}  // namespace

namespace {

// A line of megabytes laid out in parts on threads must give every
// character the place one pass over the line gives it: a part moved by a
// wrong offset, a part that starts inside a character or a representation,
// or two threads writing the same positions, all show as a different x.
struct LongLine {
  const char* name;
  std::string text;
  std::string styles;  // one style per byte of text
  bool viewEol = false;
};

constexpr size_t kLongLineBytes = (size_t{1} << 20) + 200003;

// A small generator, the same on every run.
class Sequence {
 public:
  unsigned Next(unsigned below) {
    state_ = state_ * 1103515245u + 12345u;
    return (state_ >> 8) % below;
  }

 private:
  unsigned state_ = 7;
};

void Append(LongLine& line, const std::string& bytes, char style) {
  line.text += bytes;
  line.styles.append(bytes.size(), style);
}

// Minified JSON: keys bold, strings larger, numbers italic (the line ends in
// one), punctuation plain; a tab somewhere in its last quarter when asked.
LongLine JsonLike(const char* name, bool tab) {
  LongLine line{name};
  Sequence sequence;
  for (int i = 0; line.text.size() < kLongLineBytes; ++i) {
    const std::string n = std::to_string(sequence.Next(100000));
    Append(line, i ? "," : "{", 0);
    Append(line, "\"k" + n + "\"", 1);
    Append(line, ":", 0);
    if (i % 3) {
      Append(line, "\"value " + n + "\"", 2);
    } else {
      Append(line, n + ".5", 3);
    }
    if (tab && line.text.size() > kLongLineBytes * 4 / 5 && line.text.find('\t') == std::string::npos) {
      Append(line, "\t", 0);
    }
  }
  Append(line, "}", 0);
  Append(line, "1234", 3);
  return line;
}

// One style throughout: a part starts inside a run that one pass cuts into
// segments from the run's start, so the parts measure other segments.
LongLine OneStyleAscii() {
  LongLine line{"ASCII in one style"};
  const std::string words[] = {"alpha", "beta", "gamma,", "[1,2]", "x", "{\"q\":0}", "  "};
  Sequence sequence;
  while (line.text.size() < kLongLineBytes) Append(line, words[sequence.Next(7)] + " ", 0);
  return line;
}

// GBK characters only: every byte is a lead byte, so where a character
// starts follows only from the line's start.
LongLine ChineseOnly() {
  LongLine line{"GBK Chinese, no ASCII"};
  const char* characters[] = {"\xD6\xD0", "\xCE\xC4", "\xB2\xE2", "\xCA\xD4", "\xB1\xE0", "\xC2\xEB", "\xA1\xA3"};
  Sequence sequence;
  while (line.text.size() < kLongLineBytes) Append(line, characters[sequence.Next(7)], 0);
  if (line.text.size() % 4 == 0) Append(line, characters[0], 0);  // an odd number of characters
  return line;
}

// ASCII, GBK characters, a lead byte with an ASCII trail byte (D6 41 is one
// character), a lead byte alone, control characters shown as blobs, bytes
// that are no GBK character (80, FF), in changing styles; line ends shown.
LongLine Mixed() {
  LongLine line{"mixed, with controls and bytes outside GBK", {}, {}, true};
  const std::string pieces[] = {"word", "\xD6\xD0\xCE\xC4", "\xD6" "A", "\xD6 ", "\x01", "\x80", "\xFF",
                                "\x1F\x01", "\xB2\xE2\xCA\xD4\xA1\xA3", "{\"a\":1}", " "};
  Sequence sequence;
  while (line.text.size() < kLongLineBytes) {
    Append(line, pieces[sequence.Next(11)], static_cast<char>(sequence.Next(5)));
  }
  return line;
}

// GBK, layout threads and the styles the long lines use.
void SetUpLayout(Editor& editor, unsigned threads, bool viewEol) {
  editor.Call(SCI_SETCODEPAGE, 936);
  editor.Call(SCI_SETLAYOUTTHREADS, threads);
  editor.Call(SCI_STYLESETBOLD, 1, 1);
  editor.Call(SCI_STYLESETSIZE, 2, 14);
  editor.Call(SCI_STYLESETITALIC, 3, 1);
  editor.Call(SCI_STYLESETFONT, 4, "Courier New");
  editor.Call(SCI_SETVIEWEOL, viewEol);
}

// An editor with the long line as the second of three, styled as given.
void Show(Editor& editor, const LongLine& line, unsigned threads) {
  SetUpLayout(editor, threads, line.viewEol);
  const std::string text = "first\r\n" + line.text + "\r\nlast\r\n";
  editor.Call(SCI_SETTEXT, 0, text.c_str());
  editor.Call(SCI_STARTSTYLING, 7);
  editor.Call(SCI_SETSTYLINGEX, line.styles.size(), line.styles.data());
}

// Positions of the line: around every place where two, three or four parts
// could meet (each part starts at most a few kilobytes after its even share),
// a spread over the whole line, and its end.
std::vector<int> Samples(int length, bool viewEol) {
  std::vector<int> samples;
  for (int parts = 2; parts <= 4; ++parts) {
    for (int i = 1; i < parts; ++i) {
      const int share = static_cast<int>(static_cast<long long>(length) * i / parts);
      for (int p = share - 8; p <= share + 4104; ++p) samples.push_back(p);
    }
  }
  for (int p = 0; p < length; p += 509) samples.push_back(p);
  for (int p = length - 16; p <= length + (viewEol ? 2 : 0); ++p) samples.push_back(p);
  std::sort(samples.begin(), samples.end());
  samples.erase(std::unique(samples.begin(), samples.end()), samples.end());
  return samples;
}

TEST(ScintillaLayoutTest, ALongLineLaidOutOnThreadsPlacesEveryCharacterAsOneThreadDoes) {
  const LongLine lines[] = {
    JsonLike("JSON-like in four styles", false), OneStyleAscii(), ChineseOnly(), Mixed(),
    JsonLike("JSON-like with a tab (laid out on one thread)", true),
  };
  for (const LongLine& line : lines) {
    SCOPED_TRACE(line.name);
    Editor one;
    Editor parted;
    ASSERT_TRUE(one.ready() && parted.ready());
    Show(one, line, 1);
    Show(parted, line, 4);
    if (parted.Call(SCI_GETLAYOUTTHREADS) < 2) GTEST_SKIP() << "one hardware thread";
    const sptr_t start = one.Call(SCI_POSITIONFROMLINE, 1);
    const sptr_t y = one.Call(SCI_POINTYFROMPOSITION, 0, start);
    ASSERT_EQ(parted.Call(SCI_POINTYFROMPOSITION, 0, start), y);
    int differences = 0;
    std::string first;
    auto compare = [&](const char* what, sptr_t at, sptr_t expected, sptr_t actual) {
      if (expected == actual) return;
      if (differences++ < 5) {
        first += std::string(what) + " at " + std::to_string(at) + ": " + std::to_string(expected) + " on one thread, " +
                 std::to_string(actual) + " in parts\n";
      }
    };
    const std::vector<int> samples = Samples(static_cast<int>(line.text.size()), line.viewEol);
    for (size_t i = 0; i < samples.size(); ++i) {
      const sptr_t position = start + samples[i];
      const sptr_t x = one.Call(SCI_POINTXFROMPOSITION, 0, position);
      compare("x", samples[i], x, parted.Call(SCI_POINTXFROMPOSITION, 0, position));
      if (i % 3 == 0) {
        for (const sptr_t probe : {x, x + 3}) {
          compare("position from x", probe, one.Call(SCI_POSITIONFROMPOINT, probe, y),
                  parted.Call(SCI_POSITIONFROMPOINT, probe, y));
        }
      }
    }
    EXPECT_EQ(differences, 0) << first;
    // The line is wider than any segment: a layout that measured only a part
    // would end early.
    EXPECT_GT(one.Call(SCI_POINTXFROMPOSITION, 0, start + line.text.size()), 1000000);
  }
}

// A change within a line of megabytes lays out again only what it can
// move: the positions before it are kept, those after it moved by the
// change's width. Each edit below (typed, deleted across styles, pasted,
// undone, redone, at the start, in the middle, at the italic end) must give
// every sampled character the place that an editor laying the same text and
// styles out in one pass, on one thread and measuring every run, gives it.
std::vector<int> SamplesAround(int length, int at) {
  std::vector<int> samples;
  for (int p = std::max(0, at - 300); p <= std::min(length, at + 300); ++p) samples.push_back(p);
  for (int p = 0; p < length; p += 4099) samples.push_back(p);
  for (int p = std::max(0, length - 16); p <= length; ++p) samples.push_back(p);
  return samples;
}

void ExpectPlacedAsOnePass(Editor& edited, int around, const char* after) {
  SCOPED_TRACE(after);
  const int length = static_cast<int>(edited.Call(SCI_GETLENGTH));
  // SCI_GETSTYLEDTEXT gives each byte followed by its style.
  std::string styled(2 * static_cast<size_t>(length) + 2, '\0');
  Sci_TextRange range{{0, length}, styled.data()};
  edited.Call(SCI_GETSTYLEDTEXT, 0, reinterpret_cast<sptr_t>(&range));
  std::string text(length, '\0');
  std::string styles(length, '\0');
  for (int i = 0; i < length; ++i) {
    text[i] = styled[2 * i];
    styles[i] = styled[2 * i + 1];
  }
  Editor reference;
  ASSERT_TRUE(reference.ready());
  SetUpLayout(reference, 1, false);
  reference.Call(SCI_SETWIDTHTABLES, 0);
  reference.SetText(text);
  reference.Call(SCI_STARTSTYLING, 0);
  reference.Call(SCI_SETSTYLINGEX, length, styles.data());
  int differences = 0;
  std::string first;
  // From the line's start: an undo scrolls the edited view to its change.
  const sptr_t referenceStart = reference.Call(SCI_POINTXFROMPOSITION, 0, sptr_t{0});
  const sptr_t editedStart = edited.Call(SCI_POINTXFROMPOSITION, 0, sptr_t{0});
  for (const int p : SamplesAround(length, around)) {
    const sptr_t want = reference.Call(SCI_POINTXFROMPOSITION, 0, p) - referenceStart;
    const sptr_t got = edited.Call(SCI_POINTXFROMPOSITION, 0, p) - editedStart;
    if (want != got && differences++ < 5) {
      first += "x at " + std::to_string(p) + ": " + std::to_string(want) + " in one pass, " + std::to_string(got) +
               " after the edit\n";
    }
  }
  EXPECT_EQ(differences, 0) << first;
}

TEST(ScintillaLayoutTest, AnEditWithinALongLineLaysItOutAsOnePassDoes) {
  const LongLine chinese = ChineseOnly();
  LongLine mixed{"mixed GBK, ASCII and controls in changing styles"};
  const std::string pieces[] = {"word", "\xD6\xD0\xCE\xC4", "\xD6" "A", "\x01", "\x80", "{\"a\":1}", " ",
                                "\xB2\xE2\xCA\xD4\xA1\xA3"};
  Sequence sequence;
  while (mixed.text.size() < kLongLineBytes) Append(mixed, pieces[sequence.Next(8)], static_cast<char>(sequence.Next(4)));
  // The mixed line ends in a line end, which is not shown.
  const std::pair<const LongLine*, std::string> lines[] = {{&chinese, ""}, {&mixed, "\r\n"}};
  for (const auto& [line, lineEnd] : lines) {
    SCOPED_TRACE(line->name);
    Editor edited;
    ASSERT_TRUE(edited.ready());
    SetUpLayout(edited, 4, false);
    edited.SetText(line->text + lineEnd);
    const std::string styles = line->styles + std::string(lineEnd.size(), '\0');
    edited.Call(SCI_STARTSTYLING, 0);
    edited.Call(SCI_SETSTYLINGEX, styles.size(), styles.data());
    const int length = static_cast<int>(line->text.size());
    // Character starts, found by the editor.
    auto after = [&](int pos) { return static_cast<int>(edited.Call(SCI_POSITIONAFTER, pos)); };
    const int middle = after(length / 2);
    const int deleteFrom = after(middle - 8);
    const int deleteTo = after(deleteFrom + 11);
    const int pasteFrom = after(length / 4);
    const std::string pasted = line->text.substr(pasteFrom, after(pasteFrom + 1023) - pasteFrom);
    // Laid out once whole; each edit then finds the layout of the one before.
    edited.Call(SCI_POINTXFROMPOSITION, 0, length);
    edited.Call(SCI_INSERTTEXT, middle, "x");
    ExpectPlacedAsOnePass(edited, middle, "x typed in the middle");
    edited.Call(SCI_INSERTTEXT, length + 1, "\xCE\xC4");
    ExpectPlacedAsOnePass(edited, length + 1, "a Chinese character typed at the end");
    edited.Call(SCI_DELETERANGE, deleteFrom, deleteTo - deleteFrom);
    ExpectPlacedAsOnePass(edited, middle, "bytes deleted across the middle");
    edited.Call(SCI_UNDO);
    ExpectPlacedAsOnePass(edited, middle, "the deletion undone");
    edited.Call(SCI_REDO);
    ExpectPlacedAsOnePass(edited, middle, "the deletion redone");
    edited.Call(SCI_INSERTTEXT, pasteFrom, pasted.c_str());
    ExpectPlacedAsOnePass(edited, pasteFrom, "1 KB pasted at a quarter");
    edited.Call(SCI_INSERTTEXT, 0, "\xA1\xA3");
    ExpectPlacedAsOnePass(edited, 0, "a Chinese character typed at the start");
  }
}

}  // namespace
