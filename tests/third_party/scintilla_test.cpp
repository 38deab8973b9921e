#include <gtest/gtest.h>
#include <windows.h>

#include <ILexer.h>
#include <Lexilla.h>
#include <SciLexer.h>
#include <Scintilla.h>

#include "tests/third_party/scintilla_editor.h"

#include <algorithm>
#include <string>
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
