#pragma once
// The window of the JSON tool Olmbrick: a code editor with a JSON text that
// can be beautified or minified in place, and a tree of the text's parse.
// The parse runs on a worker thread, which also writes the tree's records
// while it still has the document to itself; it hands them to the UI thread
// with a synchronous message, and the UI thread loads them into the tree,
// which inserts items as the user opens them, so the window keeps answering
// on documents of millions of nodes.
#include <atomic>
#include <thread>
#include <vector>

#include "framework/forms/form.h"
#include "framework/forms/kinds.h"
#include "framework/tree_content/tree_content_view.h"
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
  // The editor's whole text, read by the worker while the editor is
  // read-only; OnEditorRead ends the read on the UI thread.
  Text ReadEditorText();
  LRESULT OnEditorRead(bool givenUp);
  // Sets the editor's text, also while the worker reads it.
  void ReplaceEditorText(const Text& text);
  // A beautify or minify left undone says so in 编辑框_结果; the next one
  // that changes the editor takes that message away again.
  void ShowRefusal(const Text& message);
  void ClearRefusal();
  void ParseWithProgress(const Text& text, bool strict);
  void BuildTreeRecords(size_t textBytes);
  LRESULT OnParseFinished();
  void FillTree();
  void OnTreeLoaded();
  // The selected item's node (0 for none).
  int32_t SelectedNode() const;
  // Puts the selected item's path into 编辑框_表达式 and returns it whole.
  Text ShowSelectedPath();
  void EvaluateExpression(const Text& path, int32_t node);
  void SetButtonsForParse(bool running);
  void LoadTreeImages();

  forms::ScintillaEditor* Editor() const;
  HWND TreeHandle() const;

  JsonDocument& document_;
  std::thread worker_;
  std::atomic<bool> parsing_{false};
  TreeContentView treeContent_;
  bool replacingTree_ = false;
  // The node of each tree record, in record order.
  std::vector<int32_t> itemNodes_;
  // Written by the worker before its hand-over, taken by the UI thread.
  TreeContentIndex pendingRecords_;
  std::vector<int32_t> pendingItemNodes_;
  // Set by the worker when the text, the parse or the records did not fit.
  bool outOfMemory_ = false;
  // UI thread only: the worker is reading the editor's text, and the window
  // has changed that text meanwhile.
  bool readingEditor_ = false;
  bool editorChanged_ = false;
  // The refusal 编辑框_结果 was last given, empty when none stands.
  Text shownRefusal_;
};

}  // namespace corvala
