#pragma once
// The window of the regex tool Pallomir (caption "Sarnethy"): a pattern box
// with its search options, a tree of syntax notes and sample patterns, and
// five tabs: the help text of the selected item, the source text (typed in
// or fetched from a web address), the list of matches with a column per
// capture group, the replace result and the code generator.
//
// Everything runs on the UI thread. A match run processes pending window
// messages every few milliseconds while it searches and fills the list
// (which holds its rows as data), so the window stays live; the buttons
// that start runs are disabled meanwhile, and a run notices when the window
// is closed under it and stops there.
#include "framework/forms/form.h"
#include "framework/forms/kinds.h"
#include "framework/tree_content/tree_content_view.h"

namespace corvala {

class 正则表达式类;

class PallomirWindow : public forms::Form {
 public:
  PallomirWindow();

 private:
  void OnRegexWindowCreated();
  void OnWindowClosed();
  void OnGenerateClicked();
  void OnMatchClicked();
  void OnReplaceClicked();
  void OnUrlClicked();
  void OnHelpTreeSelectionChanged();
  void OnGenerateCodeClicked();
  void OnTimerTick();

  void SelectCodeTab();
  void RunMatch();
  // Steps 5 and 6 of a match run: false when the window went meanwhile.
  bool FillMatchList(const 正则表达式类& regex);
  void RunReplace();
  void LoadSourceFromUrl();
  // Both radios' click: the fetched body shown again as the checked radio reads it.
  void RedecodeFetchedSource();
  void ShowFetchedSource();
  void ShowSyntaxHelp();
  void GenerateMatchCode();

  // Processes the pending messages; false when the window was closed
  // meanwhile, and the caller stops.
  bool PumpAndCheck();
  // True when the last pass is some milliseconds ago.
  bool PumpDue() const;
  void SetRunButtonsEnabled(bool enabled);
  void RecoverFromAbandonedRun();
  void SelectTab(int page);
  void LoadTreeImages();
  void LoadHelpTree();

  class RunGuard;

  TreeContentView helpTree_;
  bool closed_ = false;
  bool running_ = false;
  // How many of the run's message waits (its passes over the pending
  // messages, its info box) are on the stack now.
  int runWaits_ = 0;
  unsigned long long lastPump_ = 0;
  // Set by the first fetch and never reset.
  bool fromNetwork_ = false;
  // The last fetched body, and the source box's text as it read right after
  // the fetch or a radio switch showed it: only that text is decoded again.
  Bytes fetchedBody_;
  Text shownSource_;
};

}  // namespace corvala
