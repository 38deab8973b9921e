/*
 * Builds the inspector's main form: a pick handle, toolbar, search box, a tree of all windows and
 * a property grid, made from named rows and wired by Bind in the constructor. The tree comes from
 * walking the desktop's windows through SystemWindows into record bytes. Those bytes are both
 * shown in the tree and read back into captions_ and levels_, the parallel arrays that search,
 * select-by-index and the end of a pick rely on. Selecting a node, or resting the pointer during a
 * pick, fills the grid. The grid's handle cell then names the target of every toolbar and menu
 * command. walking_, refreshPending_ and closeAfterWalk_ keep refreshes and closing from running
 * inside a walk.
 */
#include "window_inspector/inspector_window.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "framework/forms/destroy_without_hiding.h"
#include "framework/launcher_link.h"
#include "framework/tree_content/tree_content.h"
#include "framework/tree_content/tree_content_view.h"
#include "framework/clipboard_text.h"
#include "window_inspector/inspector_resources.h"
#include "window_inspector/screenshot_commands.h"
#include "window_inspector/send_message_window.h"
#include "window_inspector/window_kinds.h"
#include "window_inspector/window_queries.h"
#include "window_inspector/window_tree_writer.h"

namespace corvala {

using forms::ControlRow;
using forms::Event;
using forms::EventArgs;
using forms::MenuItem;

namespace {

// The period of the pick's hover timer. Each mouse move restarts it, so it ticks only after 200 ms
// without movement, and again every 200 ms while the pointer stays put.
constexpr int kHoverPeriodMs = 200;
// One grid row for each kPropertyNames entry. Row 0 is the heading; ShowWindowProperties writes
// rows 1 to 15.
constexpr int kGridRows = 16;
// Pixels kept free beside the search label's text.
constexpr int kLabelSlack = 2;

// Column 0 of the grid, by row.
const char* const kPropertyNames[kGridRows] = {
    "        属性名", "窗口句柄", "父句柄",   "顶级句柄", "窗口标题", "窗口类名",
    "控件类型",       "控件内容", "控件 ID",  "窗口位置", "窗口大小", "线程 ID",
    "进程 ID",        "进程路径", "窗口位置-相对窗口", "窗口位置-相应屏幕"};

// Window commands use the ids kMenuCommandBase + 1 to + 13; RunMenuItem subtracts the base to get
// n back.
int Command(int n) { return kMenuCommandBase + n; }

std::vector<MenuItem> PropertyMenuItems() {
  return {{Command(1), "窗口置顶"}, {kMenuPlaceItem, "窗口指定"}, {Command(2), "窗口可视"},
          {Command(3), "窗口禁止"}, {Command(4), "窗口透明"}};
}

std::vector<MenuItem> TreeMenuItems() {
  return {{kMenuRefreshItem, "刷新窗口数"}, {Command(6), "标记窗口位置"}, {0, ""},
          {Command(7), "生成窗口代码"},     {Command(8), "切换至窗口"},   {0, ""},
          {Command(13), "发送消息"}};
}

std::vector<MenuItem> OtherMenuItems() {
  return {{Command(9), "截图&保存"}, {Command(10), "截图&复制"}, {0, ""},
          {Command(11), "解禁所有按钮"}, {Command(12), "显示所有控件"}};
}

forms::FormSpec InspectorSpec() { return forms::ToolFormSpec(""); }

// Rows are found later by name (FindAs, ControlHandle, Bind), so renaming a row means renaming it
// at every use. The numbers are x, y, width and height within the form.
std::vector<ControlRow> InspectorRows() {
  std::vector<ControlRow> rows;
  rows.push_back(forms::MakeRow(PickHandleKind, "图片框1", 8, 4, 30, 30));
  rows.push_back(forms::MakeRow(forms::ToolbarKind, "工具条1", 44, 6, 250, 26));
  ControlRow label = forms::MakeRow(forms::TransparentLabelKind, "标签1", 302, 4, 56, 24, "查找窗口：");
  label.props.verticalCentre = true;
  rows.push_back(label);
  ControlRow search = forms::MakeRow(NotifyingEditKind, "编辑框1", 360, 4, 352, 24);
  search.exStyle = WS_EX_CLIENTEDGE;
  rows.push_back(search);
  rows.push_back(forms::MakeRow(ClickableTreeKind, "树型框1", 304, 32, 408, 482));
  ControlRow grid = forms::MakeRow(forms::ListViewKind, "高级表格1", 8, 97, 296, 449);
  grid.style = LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS;
  rows.push_back(grid);
  rows.push_back(forms::MakeRow(forms::TimerKind, "时钟2", 0, 0, 0, 0));  // the pick's hover timer
  rows.push_back(forms::MakeRow(forms::TimerKind, "时钟1", 0, 0, 0, 0));  // heartbeat, never running
  rows.push_back(forms::MakeRow(MenuCommandsKind, "菜单命令", 0, 0, 0, 0));
  return rows;
}

Text Decimal(long long value) { return std::to_string(value); }
// Handles are shown as signed decimal numbers. CurrentHandle reads the cell back with strtoll, so
// both must keep this form.
Text Decimal(HWND window) { return Decimal(static_cast<long long>(reinterpret_cast<intptr_t>(window))); }

// The windows of the system as the tree walk reads them.
class SystemWindows : public WindowSource {
 public:
  // stop_ refers to the form's closeAfterWalk_. BetweenChildren returns it, so a close asked for
  // during the walk ends the walk at the next window.
  SystemWindows(TreeImages& images, const bool& stop) : images_(images), stop_(stop) {}
  Text ClassName(WindowId w) override { return WindowClassName(Hwnd(w)); }
  Text Title(WindowId w) override { return WindowTitle(Hwnd(w)); }
  WindowId FirstChild(WindowId w) override { return Id(GetWindow(Hwnd(w), GW_CHILD)); }
  WindowId NextSibling(WindowId w) override { return Id(GetWindow(Hwnd(w), GW_HWNDNEXT)); }
  bool IsVisible(WindowId w) override { return IsWindowVisible(Hwnd(w)) != FALSE; }
  int IconIndex(const Text& className, WindowId w) override {
    // Only a button's picture depends on its style: other windows are
    // spared the question.
    const uint32_t style = className == "Button" ? WindowStyle(Hwnd(w)) : 0;
    const int known = KnownWindowIconIndex(className, style);
    return known != kUnknownClassIcon ? known : images_.PictureForWindow(Hwnd(w));
  }
  bool BetweenChildren() override {
    // Input is handled here, between windows, so the inspector answers during a long walk. This is
    // why OnCloseRequest and RefreshWindowTree check walking_.
    PumpIfInput();
    // Messages other programs send are answered between windows too, so a
    // walk over hundreds of windows never leaves them waiting long.
    MSG unused;
    PeekMessageW(&unused, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    return stop_;
  }

 private:
  static HWND Hwnd(WindowId w) { return reinterpret_cast<HWND>(w); }
  static WindowId Id(HWND w) { return reinterpret_cast<WindowId>(w); }
  TreeImages& images_;
  const bool& stop_;
};

// Null when no item stands in that relation to `item`.
HTREEITEM NextItem(HWND tree, HTREEITEM item, UINT relation) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// Empty text when the item cannot be read. cchTextMax 511 leaves the last of the 512 characters
// for the ending zero.
Text ItemCaption(HWND tree, HTREEITEM item) {
  wchar_t buffer[512] = {};
  TVITEMW info{};
  info.mask = TVIF_TEXT;
  info.hItem = item;
  info.pszText = buffer;
  info.cchTextMax = 511;
  if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info))) return Text();
  return FromWide(buffer);
}

}  // namespace

// Handlers are bound by row name before any window exists; the Created handler does the rest of
// the setup.
InspectorWindow::InspectorWindow() : Form(InspectorSpec(), InspectorRows()) {
  Bind(Event::Created, &InspectorWindow::OnInspectorCreated);
  Bind(Event::Closed, &InspectorWindow::OnInspectorClosed);
  BindMessage(WM_CLOSE, [this](WPARAM, LPARAM) { return OnCloseRequest(); });
  // The lParam of this message is handed to DeliverWindowCapture together with this window's
  // handle.
  BindMessage(kCaptureReadyMessage,
              [this](WPARAM, LPARAM capture) { return DeliverWindowCapture(Handle(), capture); });
  Bind("工具条1", Event::Clicked, &InspectorWindow::OnToolbarClicked);
  Bind("树型框1", Event::SelectionChanged, &InspectorWindow::OnTreeNodeChanged);
  Bind("树型框1", Event::RightButtonUp, &InspectorWindow::OnTreeRightClick);
  Bind("编辑框1", Event::TextChanged, &InspectorWindow::ResetSearchStart);
  Bind("编辑框1", Event::KeyDown, &InspectorWindow::FindNextTreeNode);
  Bind("图片框1", Event::LeftButtonDown, &InspectorWindow::BeginWindowPick);
  Bind("图片框1", Event::MouseMove, &InspectorWindow::OnPickMouseMove);
  Bind("图片框1", Event::LeftButtonUp, &InspectorWindow::EndWindowPick);
  Bind("时钟2", Event::TimerTick, &InspectorWindow::TrackWindowUnderCursor);
  Bind("时钟1", Event::TimerTick, [](const EventArgs&) { LauncherHeartbeat(); });
  Bind("高级表格1", Event::KeyDown, &InspectorWindow::CopyGridValue);
  Bind("菜单命令", Event::Clicked,
       [this](const EventArgs& args) { RunMenuItem(static_cast<int>(args.item)); });
}

// The owned windows are reset before the icons are destroyed. The picture and cursor were loaded
// by LoadImageW without LR_SHARED, so they are this form's to destroy.
InspectorWindow::~InspectorWindow() {
  sendWindow_.reset();
  codeWindow_.reset();
  if (startPicture_) DestroyIcon(startPicture_);
  if (dragCursor_) DestroyCursor(dragCursor_);
}

forms::ListView* InspectorWindow::Grid() const { return FindAs<forms::ListView>("高级表格1"); }
ClickableTree* InspectorWindow::Tree() const { return FindAs<ClickableTree>("树型框1"); }
HWND InspectorWindow::TreeHandle() const { return ControlHandle("树型框1"); }

// Every command's target comes from the grid's handle cell (row 1, column 1), which
// ShowWindowProperties writes. strtoll gives 0 for an empty or non-numeric cell, hence a null
// handle.
HWND InspectorWindow::CurrentHandle() const {
  forms::ListView* grid = Grid();
  if (!grid) return nullptr;
  const Text cell = grid->Cell(1, 1);
  return reinterpret_cast<HWND>(static_cast<intptr_t>(std::strtoll(cell.c_str(), nullptr, 10)));
}

void InspectorWindow::OnInspectorCreated() {
  LauncherLink(Handle());
  propertyMenu_ = std::make_unique<forms::PopupMenu>(PropertyMenuItems());
  treeMenu_ = std::make_unique<forms::PopupMenu>(TreeMenuItems());
  otherMenu_ = std::make_unique<forms::PopupMenu>(OtherMenuItems());
  if (auto* toolbar = FindAs<forms::Toolbar>("工具条1")) {
    toolbar->AddButton("标记", false, "标记出当前句柄窗口所在位置");
    toolbar->AddButton("属性", true);
    toolbar->AddButton("窗口树", true);
    toolbar->AddButton("其他", true);
  }
  // Both are loaded from the module's resources, at 16 and 32 pixels. A missing resource gives
  // null, which SetPicture takes as nothing to show.
  startPicture_ = static_cast<HICON>(LoadImageW(forms::ModuleInstance(),
                                                MAKEINTRESOURCEW(IDI_PICK_START), IMAGE_ICON, 16,
                                                16, LR_DEFAULTCOLOR));
  dragCursor_ = static_cast<HCURSOR>(LoadImageW(forms::ModuleInstance(),
                                                MAKEINTRESOURCEW(IDC_PICK_DRAG), IMAGE_CURSOR, 32,
                                                32, LR_DEFAULTCOLOR));
  if (auto* pick = FindAs<PickHandle>("图片框1")) pick->SetPicture(startPicture_, 16);
  FitSearchLabel();
  InitInspectorWindow();
  if (auto* pick = FindAs<PickHandle>("图片框1")) pick->SetPointer(dragCursor_);
}

void InspectorWindow::FitSearchLabel() {
  // The label's 56 pixels hold its five characters only in a narrow font;
  // where the font is wider it grows to the left, into the gap after the
  // toolbar, so it never wraps and loses its last characters.
  HWND label = ControlHandle("标签1");
  HWND toolbar = ControlHandle("工具条1");
  if (!label || !toolbar) return;
  const std::wstring text = ToWide(GetText("标签1"));
  HDC dc = GetDC(label);
  if (!dc) return;
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  RECT place{};
  GetWindowRect(label, &place);
  // Both rectangles are turned into the form's client coordinates, so they can be compared and
  // passed to SetWindowPos.
  MapWindowPoints(HWND_DESKTOP, Handle(), reinterpret_cast<POINT*>(&place), 2);
  RECT bar{};
  GetWindowRect(toolbar, &bar);
  MapWindowPoints(HWND_DESKTOP, Handle(), reinterpret_cast<POINT*>(&bar), 2);
  const int need = extent.cx + kLabelSlack;
  if (need <= place.right - place.left) return;
  // Example: text 70 pixels wide needs 72, so the label's right edge at 358 would give a left of
  // 286. A toolbar ending at 294 holds it at 296, which leaves 62 pixels.
  const int left = std::max(static_cast<int>(bar.right) + kLabelSlack, static_cast<int>(place.right) - need);
  SetWindowPos(label, nullptr, left, place.top, place.right - left, place.bottom - place.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void InspectorWindow::InitInspectorWindow() {
  forms::ListView* grid = Grid();
  // The grid's rows must exist before the walk, because the walk's end shows the selected window's
  // properties in them.
  if (grid) {
    grid->AddColumn("", 120);
    grid->AddColumn("", 165);
    grid->SetRowCount(kGridRows);
  }
  RefreshWindowTree();
  if (!grid) return;
  grid->SetColumnWidth(0, 120);
  grid->SetColumnWidth(1, 165);
  // Row 0 is the heading: column 1 gets the value heading here, and column 0 gets
  // kPropertyNames[0] from the loop.
  grid->SetCell(0, 1, "          属性值");
  for (int i = 0; i < kGridRows; ++i) grid->SetCell(i, 0, kPropertyNames[i]);
}

// Ends the thread's message loop once the inspector is gone.
void InspectorWindow::OnInspectorClosed() { PostQuitMessage(0); }

void InspectorWindow::CloseInspector() {
  // The send-message and code windows are owned by this one and go with it;
  // none of them is hidden first, which under Wine would cost each about
  // two seconds.
  forms::DestroyWithoutHiding(Handle());
}

LRESULT InspectorWindow::OnCloseRequest() {
  // A walk handles input between windows; closing then would pull the
  // tree from under it. The walk stops at its next window and closes.
  if (walking_) {
    closeAfterWalk_ = true;
    return 0;
  }
  CloseInspector();
  return 0;
}

void InspectorWindow::OnToolbarClicked(const EventArgs& args) {
  RunToolbarCommand(static_cast<int>(args.item));
}

// `index` is the button's position, in the order OnInspectorCreated adds the buttons: 0 mark, 1
// properties, 2 tree, 3 other.
void InspectorWindow::RunToolbarCommand(int index) {
  HWND h = CurrentHandle();
  switch (index) {
    case 0:
      if (h) MarkWindowPosition(h);
      break;
    case 1:
      // The check marks copy the target's state before the menu opens; RunWindowCommand reads them
      // as that state.
      propertyMenu_->SetChecked(Command(2), IsWindowVisible(h) != FALSE);
      propertyMenu_->SetChecked(Command(1), IsWindowTopmost(h));
      propertyMenu_->SetChecked(Command(3), IsWindowDisabled(h));
      RunMenuItem(propertyMenu_->TrackAtCursor(Handle()));
      break;
    case 2: RunMenuItem(treeMenu_->TrackAtCursor(Handle())); break;
    case 3:
      // Command 12 is disabled only while node 0 is selected. With no selection (-1) it stays
      // enabled.
      otherMenu_->SetEnabled(Command(12), CurrentNodeIndex() != 0);
      RunMenuItem(otherMenu_->TrackAtCursor(Handle()));
      break;
    default: break;
  }
}

void InspectorWindow::OnTreeRightClick() { RunMenuItem(treeMenu_->TrackAtCursor(Handle())); }

void InspectorWindow::RunMenuItem(int command) {
  if (command == kMenuRefreshItem) {
    RefreshTreeKeepSelection();
  } else if (command > kMenuCommandBase && command <= kMenuCommandBase + 13) {
    RunWindowCommand(command - kMenuCommandBase);
  }
  // "窗口指定" and a dismissed menu (0) do nothing.
}

void InspectorWindow::RunWindowCommand(int command) {
  HWND h = CurrentHandle();
  switch (command) {
    // Another program's window may not answer: no command waits for it
    // (target_calls.h).
    case 1: propertyMenu_->SetChecked(Command(1), BringWindowToTopWithoutWaiting(h)); break;
    // A checked item means the window was visible when the menu opened, so choosing it hides the
    // window; unchecked shows it.
    case 2:
      ShowWindowAsync(h, propertyMenu_->IsChecked(Command(2)) ? SW_HIDE : SW_SHOWNORMAL);
      break;
    case 3: {
      // Checked means the window was disabled, so choosing it enables the window, and the reverse.
      const BOOL enable = propertyMenu_->IsChecked(Command(3)) ? TRUE : FALSE;
      targetCalls_.Run(h, [h, enable] { EnableWindow(h, enable); });
      break;
    }
    case 4: {
      // The check mark is the tool's own: it changes at once.
      const bool ticked = propertyMenu_->IsChecked(Command(4));
      // Ticked goes back to alpha 255; unticked sets alpha 125 of 255.
      const int alpha = ticked ? 255 : 125;
      propertyMenu_->SetChecked(Command(4), !ticked);
      targetCalls_.Run(h, [h, alpha] { SetWindowAlpha(h, alpha); });
      break;
    }
    case 5: RefreshWindowTree(); break;
    case 6: MarkWindowPosition(h); break;
    case 7:
      // One empty code window is made once and shown again on every later choice.
      if (!codeWindow_) {
        forms::FormSpec spec;
        spec.x = 50;
        spec.y = 50;
        spec.width = 380;
        spec.height = 250;
        codeWindow_ = std::make_unique<forms::Form>(spec, std::vector<ControlRow>{});
      }
      codeWindow_->Show(SW_SHOW, Handle());
      break;
    case 8: ActivateWindowWithoutWaiting(h); break;
    case 9: SaveCapture(h); break;
    case 10: CopyCapture(h); break;
    case 11:
      // Each on its own thread's worker: a descendant may belong to another
      // thread or program (an embedded tool), which need not wait for this
      // one's.
      for (HWND child : ListChildWindows(h)) {
        targetCalls_.Run(child, [child] { EnableWindow(child, TRUE); });
      }
      break;
    case 12:
      for (HWND child : ListChildWindows(h)) ShowWindowAsync(child, SW_SHOWNORMAL);
      break;
    case 13:
      // A second choice raises the open window. A closed one whose send
      // still waits for its target is kept until that send has returned.
      if (!sendWindow_ || (!sendWindow_->IsAlive() && !sendWindow_->IsSending())) {
        sendWindow_ = std::make_unique<SendMessageWindow>([this] { return CurrentHandle(); });
      }
      sendWindow_->Show(SW_SHOW, Handle());
      break;
    default: break;
  }
}

void InspectorWindow::RefreshWindowTree() {
  // A refresh asked for while a walk runs (from input handled between its
  // windows) waits for the walk to end, so the image list and the tree stay
  // the walk's own.
  if (walking_) {
    refreshPending_ = true;
    return;
  }
  HWND tree = TreeHandle();
  if (!tree) return;
  // walking_ stays set for the whole loop. A refresh asked for meanwhile only sets
  // refreshPending_, and the loop then walks once more.
  walking_ = true;
  bool finished = false;
  do {
    refreshPending_ = false;
    // A shown tree repaints at every item it loses or gains: hundreds of
    // windows would hold the walk for a second or more.
    SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    TreeView_DeleteAllItems(tree);
    SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, nullptr, TRUE);
    images_.Reset(tree);
    SystemWindows source(images_, closeAfterWalk_);
    Bytes output;
    // When the walk does not finish, or a close was asked for during it, the loop breaks: the tree
    // stays empty, and captions_ and levels_ keep their old records.
    finished = WriteWindowSubtree(output, 0, reinterpret_cast<WindowId>(GetDesktopWindow()), source);
    if (!finished || closeAfterWalk_) break;
    captions_.clear();
    levels_.clear();
    // captions_ and levels_ come from the same bytes as the tree, record by record. SelectNode
    // treats that order as depth-first, each record followed by its descendants.
    for (const TreeContentItem& item : ReadTreeContent(output)) {
      captions_.push_back(item.record.caption);
      levels_.push_back(item.record.level);
    }
    SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    SetTreeContent(tree, output);
    if (HTREEITEM root = NextItem(tree, nullptr, TVGN_ROOT)) {
      TreeView_Expand(tree, root, TVE_EXPAND);
    }
    SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, nullptr, TRUE);
  } while (refreshPending_);
  walking_ = false;
  if (closeAfterWalk_) {
    CloseInspector();
    return;
  }
  // With no node selected after the rebuild, node 0 is selected, and its selection event fills the
  // grid. Otherwise the grid is refreshed for the selected node's window.
  if (CurrentNodeIndex() < 0) {
    SelectNode(0);
  } else {
    ShowWindowProperties(reinterpret_cast<HWND>(WindowOfCaption(
        ItemCaption(tree, NextItem(tree, nullptr, TVGN_CARET)))));
  }
}

// The rebuild replaces every item, so the node's index is kept rather than its item handle. The
// same index can name another window if windows came or went.
void InspectorWindow::RefreshTreeKeepSelection() {
  const int index = CurrentNodeIndex();
  RunWindowCommand(5);
  if (index >= 0) SelectNode(index);
}

int InspectorWindow::CurrentNodeIndex() const {
  HWND tree = TreeHandle();
  // -1 without a tree window.
  return tree ? SelectedTreeItemOrder(tree) : -1;
}

bool InspectorWindow::SelectNode(int index) {
  HWND tree = TreeHandle();
  if (!tree || index < 0 || index >= static_cast<int>(levels_.size())) return false;
  // The node's ancestors from the records, root first; each step is found
  // among its parent's children by position, and the parent is expanded
  // first so that its children are in the tree.
  std::vector<int> chain{index};
  // Example: levels 0,1,2,1,2 and index 4. The scan keeps 3 (level 1) and then 0 (level 0), so the
  // chain is 0,3,4. Node 3 is at position 1 among the root's children, because record 1 is the
  // only earlier level-1 record after 0; node 4 is at position 0 under node 3.
  for (int j = index - 1; j >= 0; --j) {
    if (levels_[static_cast<size_t>(j)] < levels_[static_cast<size_t>(chain.back())]) {
      chain.push_back(j);
    }
  }
  std::reverse(chain.begin(), chain.end());
  HTREEITEM parent = nullptr;
  int parentIndex = -1;
  HTREEITEM item = nullptr;
  for (int step : chain) {
    int position = 0;
    for (int j = parentIndex + 1; j < step; ++j) {
      if (levels_[static_cast<size_t>(j)] == levels_[static_cast<size_t>(step)]) ++position;
    }
    if (parent) TreeView_Expand(tree, parent, TVE_EXPAND);
    item = parent ? NextItem(tree, parent, TVGN_CHILD) : NextItem(tree, nullptr, TVGN_ROOT);
    while (item && position-- > 0) item = NextItem(tree, item, TVGN_NEXT);
    // A missing item, when the tree no longer matches the records, returns false and leaves the
    // selection as it was.
    if (!item) return false;
    parent = item;
    parentIndex = step;
  }
  TreeView_EnsureVisible(tree, item);
  TreeView_SelectItem(tree, item);
  return true;
}

void InspectorWindow::OnTreeNodeChanged() {
  HWND tree = TreeHandle();
  HTREEITEM current = NextItem(tree, nullptr, TVGN_CARET);
  if (!current) return;
  // The node's window is taken from its caption. A window closed since the walk leaves the grid
  // unchanged.
  HWND h = reinterpret_cast<HWND>(WindowOfCaption(ItemCaption(tree, current)));
  if (!IsWindow(h)) return;
  TreeView_Expand(tree, current, TVE_EXPAND);
  ShowWindowProperties(h);
}

// Editing the text means the next Enter begins a fresh search.
void InspectorWindow::ResetSearchStart() { search_.Reset(); }

void InspectorWindow::FindNextTreeNode(const EventArgs& args) {
  if (args.key != VK_RETURN) return;
  const TreeSearchResult result = search_.FindNext(captions_, GetText("编辑框1"));
  // found is below zero when no caption matches.
  if (result.found < 0) return;
  SelectNode(result.found);
  // The beep tells that the search passed the last node and began again.
  if (result.wrapped) MessageBeep(MB_OK);
  SetFocus(TreeHandle());
}

void InspectorWindow::ShowWindowProperties(HWND h) {
  forms::ListView* grid = Grid();
  if (!grid) return;
  const Text className = WindowClassName(h);
  const WindowBox box = WindowBounds(h);
  const POINT cursor = CursorInWindow(h);
  DWORD pid = 0;
  const DWORD thread = GetWindowThreadProcessId(h, &pid);
  grid->SetCell(1, 1, Decimal(h));
  grid->SetCell(2, 1, Decimal(GetParent(h)));
  grid->SetCell(3, 1, Decimal(GetAncestor(h, GA_ROOTOWNER)));
  grid->SetCell(4, 1, WindowTitle(h));
  grid->SetCell(5, 1, className);
  grid->SetCell(6, 1, IsWindow(h) ? ControlTypeName(className, WindowStyle(h)) : Text("1"));
  grid->SetCell(7, 1, WindowTitle(h));
  grid->SetCell(8, 1, Decimal(GetDlgCtrlID(h)));
  grid->SetCell(9, 1, "左:" + Decimal(box.left) + " 顶:" + Decimal(box.top));
  grid->SetCell(10, 1, "宽:" + Decimal(box.width) + " 高:" + Decimal(box.height));
  // Shown as signed 32-bit numbers, so an id above 2147483647 appears negative.
  grid->SetCell(11, 1, Decimal(static_cast<int32_t>(thread)));
  grid->SetCell(12, 1, Decimal(static_cast<int32_t>(pid)));
  grid->SetCell(13, 1, ProcessImagePath(h));
  // The window may have gone while ProcessImagePath handled messages.
  const POINT corner = IsWindow(h) ? PositionInParent(h) : POINT{0, 0};
  grid->SetCell(14, 1, "横:" + Decimal(corner.x) + " 纵:" + Decimal(corner.y));
  grid->SetCell(15, 1, "横:" + Decimal(cursor.x) + " 纵:" + Decimal(cursor.y));
}

void InspectorWindow::CopyGridValue(const EventArgs& args) {
  // The high bit of GetKeyState means the key is down. Only Ctrl+C, with neither Shift nor Alt,
  // copies the value column of the current row.
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  if (args.key != 'C' || !ctrl || shift || alt) return;
  forms::ListView* grid = Grid();
  if (!grid || grid->CurrentRow() < 0) return;
  PutClipboardText(Handle(), grid->Cell(grid->CurrentRow(), 1));
}

void InspectorWindow::BeginWindowPick() {
  // dragging_ limits OnPickMouseMove: mouse moves restart the hover timer only between button down
  // and button up.
  dragging_ = 1;
  auto* pick = FindAs<PickHandle>("图片框1");
  if (!pick) return;
  pick->SetPointer(dragCursor_);
  // The box is emptied for the drag. SetCapture keeps mouse moves and the button release coming to
  // the handle while the pointer is over other windows.
  pick->SetPicture(nullptr, 0);
  PumpIfInput();
  SetCapture(pick->Handle());
}

void InspectorWindow::OnPickMouseMove() {
  // Every move restarts the countdown: a frame shows where the mouse rests.
  if (dragging_ != 1) return;
  if (auto* timer = FindAs<forms::TimerControl>("时钟2")) timer->SetPeriod(kHoverPeriodMs);
}

void InspectorWindow::TrackWindowUnderCursor() {
  HWND w = WindowUnderCursor();
  // The inspector's own windows, and the windows they own, are never picked.
  if (GetAncestor(w, GA_ROOTOWNER) == Handle()) return;
  // The tooltips of our own controls are unowned pop-ups under Wine; they
  // are the inspector's windows too.
  DWORD process = 0;
  GetWindowThreadProcessId(w, &process);
  if (process == GetCurrentProcessId() && GetAncestor(w, GA_ROOTOWNER) == w && w != Handle() &&
      GetAncestor(Handle(), GA_ROOTOWNER) == Handle()) {
    return;
  }
  FlashWindowFrame(w);
  ShowWindowProperties(w);
}

void InspectorWindow::EndWindowPick() {
  // A period of 0 stops the hover timer.
  if (auto* timer = FindAs<forms::TimerControl>("时钟2")) timer->SetPeriod(0);
  ReleaseCapture();
  dragging_ = 0;
  if (auto* pick = FindAs<PickHandle>("图片框1")) {
    pick->SetPointer(dragCursor_);
    // After a pick, the box shows the 32-pixel drag cursor in place of the start picture.
    pick->SetPicture(reinterpret_cast<HICON>(dragCursor_), 32);
  }
  // The picked window is the one the grid showed last; the first tree node with the same window is
  // selected.
  const intptr_t current = reinterpret_cast<intptr_t>(CurrentHandle());
  for (size_t i = 0; i < captions_.size(); ++i) {
    PumpIfInput();
    if (i >= captions_.size()) break;  // a refresh ran meanwhile
    if (WindowOfCaption(captions_[i]) == current) {
      SelectNode(static_cast<int>(i));
      break;
    }
  }
  SetFocus(TreeHandle());
}

// Both pass this window's handle and targetCalls_, the same runner the other commands use for
// calls into the target.
void InspectorWindow::SaveCapture(HWND window) { SaveWindowCapture(Handle(), window, targetCalls_); }

void InspectorWindow::CopyCapture(HWND window) { CopyWindowCapture(Handle(), window, targetCalls_); }

}  // namespace corvala
