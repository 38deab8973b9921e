#include "framework/forms/code_editor_setup.h"

#include <ILexer.h>
#include <Lexilla.h>
#include <Scintilla.h>

#include "framework/forms/control_row.h"

namespace corvala::forms {

const char kCodeEditorKeywords[] =
    "and break do else elseif end for function if in local not or repeat return then until "
    "while require self class unpack print new else this ( ) { } ; ";
const char kCodeEditorKeywords2[] = "window navigator document location";

namespace {

struct MarkerLook {
  int marker;
  int symbol;
  Colour fore;
};

struct StyleLook {
  int style;
  Colour fore;
};

constexpr Colour kWhite = MakeColour(255, 255, 255);
constexpr Colour kMarkerBack = MakeColour(128, 128, 128);

constexpr MarkerLook kFoldMarkers[] = {
    {SC_MARKNUM_FOLDEROPEN, SC_MARK_BOXMINUS, kWhite},
    {SC_MARKNUM_FOLDER, SC_MARK_BOXPLUS, kWhite},
    {SC_MARKNUM_FOLDERSUB, SC_MARK_VLINE, kWhite},
    {SC_MARKNUM_FOLDERTAIL, SC_MARK_LCORNER, MakeColour(255, 0, 0)},
    {SC_MARKNUM_FOLDEREND, SC_MARK_BOXPLUSCONNECTED, kWhite},
    {SC_MARKNUM_FOLDEROPENMID, SC_MARK_BOXMINUSCONNECTED, kWhite},
    {SC_MARKNUM_FOLDERMIDTAIL, SC_MARK_TCORNER, kWhite},
};

// Style numbers of the C-family lexer.
constexpr StyleLook kStyles[] = {
    {2, MakeColour(0, 126, 0)},     // line comment
    {1, MakeColour(0, 126, 0)},     // comment
    {4, MakeColour(255, 0, 0)},     // number
    {5, MakeColour(0, 0, 255)},     // keyword set 0
    {16, MakeColour(255, 0, 0)},    // keyword set 1
    {10, MakeColour(86, 18, 110)},  // operator
    {6, MakeColour(0, 128, 128)},   // string
    {STYLE_BRACELIGHT, MakeColour(255, 0, 0)},
    {STYLE_BRACEBAD, MakeColour(144, 0, 255)},
};

LRESULT Send(HWND editor, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessageW(editor, msg, wParam, lParam);
}

LPARAM Str(const char* text) { return reinterpret_cast<LPARAM>(text); }

}  // namespace

void SetupCodeEditor(HWND editor, const Text& initialText) {
  // The tools use none of the change notifications (SCN_MODIFIED): without
  // this, every block the lexer styles is sent to the window, and under Wine
  // styling a script of 1.8 MB then holds it for ten seconds instead of 80 ms.
  Send(editor, SCI_SETMODEVENTMASK, SC_MOD_NONE);
  // Styling of what shows is bounded in time and goes on while the window is
  // idle: a minified document of megabytes on one line is styled a piece at
  // a time instead of holding the window for the whole line at its first
  // paint (Scintilla's default styles all that shows at once).
  Send(editor, SCI_SETIDLESTYLING, SC_IDLESTYLING_TOVISIBLE);
  Send(editor, SCI_SETMARGINTYPEN, 0, SC_MARGIN_NUMBER);
  Send(editor, SCI_SETMARGINSENSITIVEN, 0, 1);
  Send(editor, SCI_SETMARGINWIDTHN, 0, 40);
  Send(editor, SCI_SETMARGINWIDTHN, 1, 13);
  Send(editor, SCI_SETMARGINWIDTHN, 2, 13);
  Send(editor, SCI_SETMARGINMASKN, 2, static_cast<LPARAM>(SC_MASK_FOLDERS));
  Send(editor, SCI_STYLESETFORE, STYLE_LINENUMBER, MakeColour(192, 192, 192));
  Send(editor, SCI_STYLESETBACK, STYLE_LINENUMBER, kWhite);
  Send(editor, SCI_SETMARGINSENSITIVEN, 2, 1);
  Send(editor, SCI_SETFOLDFLAGS, SC_FOLDFLAG_LINEAFTER_CONTRACTED);
  // The lexer comes from Lexilla and owns its properties, so the folding
  // properties can only be set once it is in place.
  Send(editor, SCI_SETILEXER, 0, reinterpret_cast<LPARAM>(CreateLexer("cpp")));
  Send(editor, SCI_SETPROPERTY, reinterpret_cast<WPARAM>("fold"), Str("1"));
  Send(editor, SCI_SETPROPERTY, reinterpret_cast<WPARAM>("fold.compact"), Str("0"));
  Send(editor, SCI_SETKEYWORDS, 0, Str(kCodeEditorKeywords));
  Send(editor, SCI_SETKEYWORDS, 1, Str(kCodeEditorKeywords2));
  for (const MarkerLook& look : kFoldMarkers) {
    Send(editor, SCI_MARKERDEFINE, static_cast<WPARAM>(look.marker), look.symbol);
    Send(editor, SCI_MARKERSETFORE, static_cast<WPARAM>(look.marker), look.fore);
    Send(editor, SCI_MARKERSETBACK, static_cast<WPARAM>(look.marker), kMarkerBack);
  }
  for (const StyleLook& look : kStyles) {
    Send(editor, SCI_STYLESETFORE, static_cast<WPARAM>(look.style), look.fore);
    Send(editor, SCI_STYLESETBACK, static_cast<WPARAM>(look.style), kWhite);
  }
  Send(editor, SCI_SETTEXT, 0, Str(initialText.c_str()));
}

void ToggleFoldAtMargin(HWND editor, intptr_t position, int margin) {
  if (margin != 2) return;
  const LRESULT line = Send(editor, SCI_LINEFROMPOSITION, static_cast<WPARAM>(position));
  Send(editor, SCI_TOGGLEFOLD, static_cast<WPARAM>(line));
}

}  // namespace corvala::forms
