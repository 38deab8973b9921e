#include <gtest/gtest.h>
#include <windows.h>

#include <ILexer.h>
#include <Lexilla.h>
#include <SciLexer.h>
#include <Scintilla.h>

#include <string>

namespace {

// The static build has no DllMain: the program registers the window
// classes once for its own module.
bool RegisterScintillaOnce() {
  static const bool registered = Scintilla_RegisterClasses(GetModuleHandleW(nullptr)) != 0;
  return registered;
}

// A hidden editor driven through its direct-call function, as the tools do.
class Editor {
 public:
  Editor() {
    if (!RegisterScintillaOnce()) return;
    window_ = CreateWindowExW(0, L"Scintilla", L"", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (!window_) return;
    function_ = reinterpret_cast<SciFnDirect>(SendMessageW(window_, SCI_GETDIRECTFUNCTION, 0, 0));
    pointer_ = SendMessageW(window_, SCI_GETDIRECTPOINTER, 0, 0);
  }
  ~Editor() {
    if (window_) DestroyWindow(window_);
  }
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  bool ready() const { return function_ != nullptr && pointer_ != 0; }
  sptr_t Call(unsigned message, uptr_t w = 0, sptr_t l = 0) { return function_(pointer_, message, w, l); }
  sptr_t Call(unsigned message, uptr_t w, const char* text) {
    return Call(message, w, reinterpret_cast<sptr_t>(text));
  }
  void UseLexer(const char* name) { Call(SCI_SETILEXER, 0, reinterpret_cast<sptr_t>(CreateLexer(name))); }

 private:
  HWND window_ = nullptr;
  SciFnDirect function_ = nullptr;
  sptr_t pointer_ = 0;
};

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
