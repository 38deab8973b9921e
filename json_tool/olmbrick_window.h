#pragma once
// The window of the JSON tool Olmbrick: a code editor with a JSON text that
// can be beautified or minified in place, and a tree of the text's parse.
// The parse runs on a worker thread; the worker hands the finished document
// to the UI thread with a synchronous message, and the UI thread fills the
// tree in one step while the worker waits, so the document is never used by
// both threads at once.
#include <atomic>
#include <thread>

#include "framework/forms/form.h"
#include "framework/forms/kinds.h"
#include "json_tool/json_document.h"

namespace corvala {

// The text the editor holds at start.
extern const char kOlmbrickSampleText[];

class OlmbrickWindow : public forms::Form {
 public:
  explicit OlmbrickWindow(JsonDocument& document);
  ~OlmbrickWindow() override;

 private:
  void OnJsonWindowCreated();
  void OnBeautifyClicked();
  void OnMinifyClicked();
  void OnParseToTreeClicked();
  void OnClearClicked();
  void OnCopyPathClicked();
  void OnTreeSelectionChanged();
  void OnEditorMarginClick(const forms::EventArgs& args);
  void OnWindowClosed();

  void StartParse();
  void ParseWorker();
  LRESULT OnParseFinished();
  void FillTree();
  // The selected item's node (0 for none) and its path.
  int32_t SelectedNode() const;
  void EvaluateExpression(int32_t node);
  void SetButtonsForParse(bool running);
  void LoadTreeImages();

  forms::ScintillaEditor* Editor() const;
  HWND TreeHandle() const;

  JsonDocument& document_;
  std::thread worker_;
  std::atomic<bool> parsing_{false};
};

}  // namespace corvala
