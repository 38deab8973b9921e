#include "tests/harness/editor_edits.h"

#include <gtest/gtest.h>

#include "tests/harness/answer_probe.h"
#include "tests/harness/remote_read.h"
#include "tests/harness/waiting.h"

namespace corvala::harness {
namespace {

constexpr UINT kSciGetCurrentPos = 2008;
constexpr UINT kSciDocumentEnd = 2318;
constexpr UINT kSciUndo = 2176;

LRESULT Send(HWND editor, UINT msg, WPARAM wParam = 0) {
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(editor, msg, wParam, 0, SMTO_NORMAL, 60000, &answer);
  return static_cast<LRESULT>(answer);
}

// The editor's bytes against the document's, without printing megabytes.
void ExpectEditorHolds(HWND editor, const std::string& want, const char* after) {
  const std::string text = ReadEditorText(editor);
  EXPECT_EQ(text.size(), want.size()) << after;
  EXPECT_TRUE(text == want) << after << ": the editor's bytes differ from the document's";
}

}  // namespace

long long EditorCaret(HWND editor) { return Send(editor, kSciGetCurrentPos); }
void EditorCtrlEnd(HWND editor) { Send(editor, kSciDocumentEnd); }
void EditorType(HWND editor, char character) { Send(editor, WM_CHAR, static_cast<unsigned char>(character)); }
void EditorUndo(HWND editor) { Send(editor, kSciUndo); }

void CheckEditsAtTheEnd(HWND window, HWND editor, const std::string& text, unsigned answerBoundMs) {
  AnswerProbe probe(window, 1, answerBoundMs);
  ASSERT_TRUE(SetEditorText(editor, text));
  PumpFor(500);
  ExpectEditorHolds(editor, text, "put in");
  EditorCtrlEnd(editor);
  PumpFor(300);
  EXPECT_EQ(EditorCaret(editor), static_cast<long long>(text.size()));
  ExpectEditorHolds(editor, text, "Ctrl+End");
  EditorType(editor, 'x');
  PumpFor(300);
  ExpectEditorHolds(editor, text + "x", "x typed at the end");
  EXPECT_EQ(EditorCaret(editor), static_cast<long long>(text.size() + 1));
  EditorUndo(editor);
  PumpFor(300);
  ExpectEditorHolds(editor, text, "Ctrl+Z");
  probe.Stop();
  EXPECT_EQ(probe.Misses(0), 0) << "the window took more than " << answerBoundMs << " ms to answer; longest "
                                << probe.LongestMs(0) << " ms";
}

}  // namespace corvala::harness
