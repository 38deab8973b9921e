#pragma once
// The window of the script tool Tessivar: the code editor, the list of the
// loaded code's functions, the call box, the log and the buttons that load,
// run, transform and open the code in the browser.
//
// Loads and runs use the shared host on the UI thread; each transform runs
// on a worker thread with its own host and posts its result back. While any
// of them is in progress the load, run and transform buttons are disabled,
// so a second press can neither reset the host mid-load nor let an older
// transform's late result overwrite newer text. A transform still running
// after the transform limit is given up: the log says so, the buttons come
// back and its result is dropped if it ever comes.
#include <optional>

#include "framework/forms/form.h"
#include "framework/forms/kinds.h"
#include "script_tool/call_runner.h"
#include "script_tool/script_loader.h"
#include "script_tool/script_transforms.h"
#include "script_tool/tessivar_globals.h"

namespace corvala {

// The editor's first text: 21 lines, 428 bytes.
extern const char kTessivarSampleCode[];

enum class TransformKind { kMinify, kBeautify, kPack, kUnpack };

// How long a transform may run before it is given up.
inline constexpr unsigned kDefaultTransformLimitMs = 30000;
// A private message that sets that limit for the rest of the run: wParam is
// the limit in milliseconds (0 restores the default); answers the previous
// limit. Tests send it, as they cannot wait the full limit.
inline constexpr UINT kSetTransformLimitMessage = WM_APP + 2;

class TessivarWindow : public forms::Form {
 public:
  explicit TessivarWindow(TessivarGlobals& globals);
  ~TessivarWindow() override;

 private:
  // Handlers of the table's controls.
  void OnScriptWindowCreated();
  void OnWindowClosed();
  void OnLoadCodeClicked();
  void OnRunCodeClicked();
  void OnBrowserRunClicked();
  void OnScriptMinifyClicked();
  void OnScriptBeautifyClicked();
  void OnPackClicked();
  void OnUnpackClicked();
  void OnFakeFixClicked();
  void OnEditorMarginClick(const forms::EventArgs& args);
  void SelectFunctionDefinition();

  // Loading (a new load request or a reload within one).
  void LoadRequest();
  void ReloadScript(AppliedFixes& fixes);
  void LoadScript(AppliedFixes& fixes);
  void ShowLoadError(const LoadOutcome& outcome);
  void FillFunctionList(const LoadOutcome& outcome);
  void RunCallExpression(const Text& expression);
  void FakeWindowFix();

  // The transforms: the editor text is taken here, the worker gets a copy.
  void StartTransform(TransformKind kind, const char* emptyMessage);
  LRESULT OnTransformFinished(LPARAM result);
  LRESULT OnTransformLimitReached();
  void EndTransform();

  void AppendLog(const Text& line);
  // Lines [begin, end) of `lines`, appended in bulk with the box's redrawing
  // off: a line at a time costs the box a repaint each under Wine.
  void AppendLogLines(const std::vector<Text>& lines, size_t begin, size_t end);
  // Lets the window answer during a long fill: handles the waiting messages
  // once `slice` has run for a while. False when the window is gone.
  bool KeepAnswering(DWORD& slice);
  void SelectLine(long lineIndex);
  // Nested begin/end pairs: the buttons come back when the outermost ends.
  void BeginBusy();
  void EndBusy();
  bool Busy() const { return busy_ > 0; }

  forms::ScintillaEditor* Editor() const;
  Text EditorText() const;
  void SetEditorText(const Text& text);

  TessivarGlobals& globals_;
  int busy_ = 0;
  // Every transform gets a serial; the one whose result is awaited is
  // pendingTransform_ (0: none). A late result of another is dropped.
  unsigned transformSerial_ = 0;
  unsigned pendingTransform_ = 0;
  TransformKind pendingKind_ = TransformKind::kMinify;
  DWORD pendingSince_ = 0;
  unsigned transformLimitMs_ = kDefaultTransformLimitMs;
};

}  // namespace corvala
