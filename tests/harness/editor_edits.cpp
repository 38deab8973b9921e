/*
 * Drives another process's Scintilla code editor with the messages its keys would send, and checks
 * what it then holds. Each cross-process message goes through SendMessageTimeoutW with a 60 s
 * bound, so a hung editor fails the checks instead of hanging the test. CheckEditsAtTheEnd runs
 * put-in, Ctrl+End, a typed character and undo. CheckEditsPlaceAsOnePass adds an edit in the
 * middle and a redo, and after each step compares character x positions with an editor of this
 * process built by OnePassEditor. Both keep an AnswerProbe on the window for the whole sequence
 * and stop it before reading its misses.
 */
#include "tests/harness/editor_edits.h"

#include <gtest/gtest.h>

#include <Scintilla.h>

#include <functional>
#include <vector>

#include "framework/forms/code_editor_setup.h"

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
  // On time-out or failure `answer` stays 0, so callers get 0, which reads as caret position 0.
  SendMessageTimeoutW(editor, msg, wParam, 0, SMTO_NORMAL, 60000, &answer);
  return static_cast<LRESULT>(answer);
}

// The editor's bytes against the document's, without printing megabytes.
void ExpectEditorHolds(HWND editor, const std::string& want, const char* after) {
  const std::string text = ReadEditorText(editor);
  EXPECT_EQ(text.size(), want.size()) << after;
  EXPECT_TRUE(text == want) << after << ": the editor's bytes differ from the document's";
}

// An editor of this process set up as the tools' code editors are, that
// lays a line out in one pass: one layout thread, every run measured.
class OnePassEditor {
 public:
  OnePassEditor() {
    // The window class is registered in this process, and the window is created without
    // WS_VISIBLE, so it never appears on screen.
    Scintilla_RegisterClasses(GetModuleHandleW(nullptr));
    editor_ = CreateWindowExW(0, L"Scintilla", L"", WS_OVERLAPPEDWINDOW, 0, 0, 800, 400, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    // On failure the constructor stops here and ok() reports false, so callers must check it
    // before sending anything.
    if (!editor_) return;
    Direct(SCI_SETCODEPAGE, 936);
    Direct(SCI_SETLAYOUTTHREADS, 1);
    Direct(SCI_SETWIDTHTABLES, 0);
    forms::SetupCodeEditor(editor_, Text());
  }
  ~OnePassEditor() {
    if (editor_) DestroyWindow(editor_);
  }
  // Not copyable: the object owns the window and destroys it exactly once.
  OnePassEditor(const OnePassEditor&) = delete;
  OnePassEditor& operator=(const OnePassEditor&) = delete;

  bool ok() const { return editor_ != nullptr; }
  // SCI_SETTEXT takes a NUL-terminated string, so any text after an embedded zero byte would not
  // reach the editor.
  void SetText(const std::string& text) { Direct(SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())); }
  LRESULT Direct(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageW(editor_, msg, wParam, lParam); }

 private:
  HWND editor_ = nullptr;
};

// The x of each sample from the line's start, as the editor places it.
std::vector<LRESULT> XOfSamples(const std::vector<size_t>& samples, const std::function<LRESULT(size_t)>& pointX) {
  std::vector<LRESULT> xs;
  // Subtracting the x of position 0 leaves only offsets along the line, so the two editors'
  // margins and horizontal scroll stay out of the comparison.
  const LRESULT start = pointX(0);
  for (size_t sample : samples) xs.push_back(pointX(sample) - start);
  return xs;
}

// Character starts spread over the line, every one close to `around`, and the
// end: a quote is a character of its own in GBK text.
std::vector<size_t> SamplePositions(const std::string& line, size_t around) {
  std::vector<size_t> samples;
  // The step is size/97+1, giving about 97 spread starts; a 10000-byte line steps by 104. Each
  // start adds the position after the next quote, and several starts may add the same one.
  for (size_t at = 0; at < line.size(); at += line.size() / 97 + 1) {
    const size_t quote = line.find('"', at);
    if (quote != std::string::npos) samples.push_back(quote + 1);
  }
  // Then, densely, every position after a quote or comma from the last quote at or before
  // around-64 up to around+256. Both bytes lie below GBK's second-byte range, so each such
  // position starts a character.
  const size_t before = line.rfind('"', around > 64 ? around - 64 : 0);
  for (size_t at = before == std::string::npos ? 0 : before; at < line.size() && at < around + 256; ++at) {
    if (line[at] == '"' || line[at] == ',') samples.push_back(at + 1);
  }
  // The line's end is always the last sample, and ExpectPlacedAsOnePass checks that it lies to the
  // right of the start.
  samples.push_back(line.size());
  return samples;
}

void ExpectPlacedAsOnePass(HWND editor, OnePassEditor& reference, const std::string& line, size_t around,
                           const char* after) {
  // The reference gets the whole current line at each call, so it lays the present text out
  // afresh.
  reference.SetText(line);
  const std::vector<size_t> samples = SamplePositions(line, around);
  const std::vector<LRESULT> want = XOfSamples(samples, [&](size_t pos) {
    return reference.Direct(SCI_POINTXFROMPOSITION, 0, static_cast<LPARAM>(pos));
  });
  const std::vector<LRESULT> got = XOfSamples(samples, [&](size_t pos) {
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(editor, SCI_POINTXFROMPOSITION, 0, static_cast<LPARAM>(pos), SMTO_NORMAL, 60000, &answer);
    return static_cast<LRESULT>(answer);
  });
  for (size_t i = 0; i < samples.size(); ++i) {
    // ASSERT_EQ returns from this helper at the first mismatch, so only one differing x is
    // reported, and the caller carries on.
    ASSERT_EQ(got[i], want[i]) << after << ": the x of position " << samples[i] << " differs from one pass's";
  }
  // A positive end x rules out both editors answering 0 everywhere, which would make every sample
  // match.
  EXPECT_GT(want.back(), 0) << after;
}

}  // namespace

long long EditorCaret(HWND editor) { return Send(editor, kSciGetCurrentPos); }
void EditorCtrlEnd(HWND editor) { Send(editor, kSciDocumentEnd); }
// The cast goes through unsigned char so that a byte of 0x80 or above is not sign-extended into a
// huge wParam.
void EditorType(HWND editor, char character) { Send(editor, WM_CHAR, static_cast<unsigned char>(character)); }
void EditorUndo(HWND editor) { Send(editor, kSciUndo); }

void CheckEditsAtTheEnd(HWND window, HWND editor, const std::string& text, unsigned answerBoundMs) {
  AnswerProbe probe(window, 1, answerBoundMs);
  ASSERT_TRUE(SetEditorText(editor, text));
  PumpFor(500);
  ExpectEditorHolds(editor, text, "put in");
  EditorCtrlEnd(editor);
  PumpFor(300);
  // Positions are byte offsets, so after Ctrl+End the caret equals the text's byte length.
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

void CheckEditsPlaceAsOnePass(HWND window, HWND editor, const std::string& line, unsigned answerBoundMs) {
  // The reference is built and checked before the remote editor is touched, so a failed local
  // editor ends the test early.
  OnePassEditor reference;
  ASSERT_TRUE(reference.ok());
  AnswerProbe probe(window, 1, answerBoundMs);
  std::string want = line;
  ASSERT_TRUE(SetEditorText(editor, want));
  PumpFor(500);
  ExpectEditorHolds(editor, want, "put in");
  ExpectPlacedAsOnePass(editor, reference, want, want.size() / 2, "put in");
  // `middle` is the first quote at or after half the line. With the caret on it, the typed x lands
  // before the quote, which is why `want` takes the x at that same index.
  const size_t middle = want.find('"', want.size() / 2);
  ASSERT_NE(middle, std::string::npos);
  Send(editor, SCI_GOTOPOS, middle);
  EditorType(editor, 'x');
  want.insert(middle, "x");
  PumpFor(300);
  ExpectEditorHolds(editor, want, "x typed in the middle");
  ExpectPlacedAsOnePass(editor, reference, want, middle, "x typed in the middle");
  EditorCtrlEnd(editor);
  EditorType(editor, 'y');
  PumpFor(300);
  ExpectEditorHolds(editor, want + "y", "y typed at the end");
  // `want` itself never takes the y; the dense samples sit at the end, where the y went.
  ExpectPlacedAsOnePass(editor, reference, want + "y", want.size(), "y typed at the end");
  EditorUndo(editor);
  PumpFor(300);
  ExpectEditorHolds(editor, want, "Ctrl+Z");
  ExpectPlacedAsOnePass(editor, reference, want, want.size(), "Ctrl+Z");
  // Redo brings the y back, so the text must again equal want + y.
  Send(editor, SCI_REDO);
  PumpFor(300);
  ExpectEditorHolds(editor, want + "y", "Ctrl+Y");
  ExpectPlacedAsOnePass(editor, reference, want + "y", want.size(), "Ctrl+Y");
  probe.Stop();
  EXPECT_EQ(probe.Misses(0), 0) << "the window took more than " << answerBoundMs << " ms to answer; longest "
                                << probe.LongestMs(0) << " ms";
}

}  // namespace corvala::harness
