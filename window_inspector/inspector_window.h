#pragma once
// The main window of the window inspector Quenmoor: the desktop's windows
// as a tree, one window's properties in a grid, a pick handle to drag onto
// a window, a search box, and a toolbar whose menus run the commands on the
// window the grid shows (the current handle, the grid's row 1).
#include <windows.h>

#include <memory>
#include <vector>

#include "framework/forms/form.h"
#include "framework/forms/kinds.h"
#include "window_inspector/inspector_controls.h"
#include "window_inspector/target_calls.h"
#include "window_inspector/tree_images.h"
#include "window_inspector/tree_search.h"

namespace corvala {

class SendMessageWindow;

// Menu command ids: kMenuCommandBase + the command number (1 to 13); the
// two items that run no numbered command have their own.
constexpr int kMenuCommandBase = 0x9000;
constexpr int kMenuPlaceItem = kMenuCommandBase + 20;    // "窗口指定": no action
constexpr int kMenuRefreshItem = kMenuCommandBase + 21;  // "刷新窗口数"

class InspectorWindow : public forms::Form {
 public:
  InspectorWindow();
  ~InspectorWindow() override;

  // The current handle: the grid's row 1, column 1 as an integer.
  HWND CurrentHandle() const;

 private:
  void OnInspectorCreated();
  void OnInspectorClosed();
  LRESULT OnCloseRequest();
  // Destroys this window and the windows it owns, which ends the program.
  void CloseInspector();
  void InitInspectorWindow();
  void FitSearchLabel();
  void OnToolbarClicked(const forms::EventArgs& args);
  void RunToolbarCommand(int index);
  void RunMenuItem(int command);
  void RunWindowCommand(int command);

  // The tree.
  void RefreshWindowTree();
  void RefreshTreeKeepSelection();
  void OnTreeNodeChanged();
  void OnTreeRightClick();
  void ResetSearchStart();
  void FindNextTreeNode(const forms::EventArgs& args);
  // Makes the node of that pre-order index current (ancestors expanded).
  bool SelectNode(int index);
  int CurrentNodeIndex() const;

  // The grid.
  void ShowWindowProperties(HWND window);
  void CopyGridValue(const forms::EventArgs& args);

  // The pick.
  void BeginWindowPick();
  void OnPickMouseMove();
  void TrackWindowUnderCursor();
  void EndWindowPick();

  void SaveCapture(HWND window);
  void CopyCapture(HWND window);

  forms::ListView* Grid() const;
  ClickableTree* Tree() const;
  HWND TreeHandle() const;

  std::unique_ptr<forms::PopupMenu> propertyMenu_;
  std::unique_ptr<forms::PopupMenu> treeMenu_;
  std::unique_ptr<forms::PopupMenu> otherMenu_;
  TreeImages images_;
  TreeSearch search_;
  // The captions of the last walk, by node index.
  std::vector<Text> captions_;
  std::vector<int32_t> levels_;
  HICON startPicture_ = nullptr;
  HCURSOR dragCursor_ = nullptr;
  int dragging_ = 0;
  bool walking_ = false;
  bool refreshPending_ = false;
  bool closeAfterWalk_ = false;
  std::unique_ptr<SendMessageWindow> sendWindow_;
  std::unique_ptr<forms::Form> codeWindow_;
  // The commands' calls that wait for the target's thread.
  TargetCalls targetCalls_;
};

}  // namespace corvala
