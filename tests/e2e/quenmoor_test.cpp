// The window inspector Quenmoor driven as a user would, against a target
// program of known windows (inspector_target): the tree, the grid, the
// search, the window commands, the send-message window and drag-to-pick
// with real mouse input. One inspector run serves every case, in order.
#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/forms/png_decode.h"
#include "tests/harness/harness.h"

namespace corvala::harness {
namespace {

// Control ids of the inspector, in the order of its table.
constexpr int kPickId = 1001;
constexpr int kToolbarId = 1002;
constexpr int kSearchLabelId = 1003;
constexpr int kSearchId = 1004;
constexpr int kTreeId = 1005;
constexpr int kGridId = 1006;
// Menu command ids: base + command number; the refresh item of its own.
constexpr int kMenuBase = 0x9000;
constexpr int kMenuRefresh = kMenuBase + 21;
constexpr int kToolbarFirstCommand = 100;
// The send-message window.
constexpr int kPresetBoxId = 1002;
constexpr int kHandleBoxId = 1006;
constexpr int kMessageBoxId = 1008;
constexpr int kWParamBoxId = 1010;
constexpr int kLParamBoxId = 1013;
constexpr int kLParamTypeId = 1014;
constexpr int kResultBoxId = 1015;
constexpr int kSendButtonId = 1016;

constexpr UINT kTargetHangMessage = WM_APP + 1;
const Text kHelloHead = "功能初始化｜";
const Text kTargetTitle = "检查目标窗口";
const Text kTargetClass = "QuenmoorTarget";

Text Decimal(HWND window) { return std::to_string(reinterpret_cast<intptr_t>(window)); }

struct Suite {
  std::unique_ptr<FakeLauncher> launcher;
  std::unique_ptr<ProgramRun> target;
  std::unique_ptr<ProgramRun> inspector;
  HWND targetWindow = nullptr;
  HWND main = nullptr;
  HWND tree = nullptr;
  HWND grid = nullptr;
};

Suite* suite = nullptr;

class QuenmoorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    suite = new Suite;
    suite->launcher = std::make_unique<FakeLauncher>();
    StartOptions target;
    target.exe = TestProgram(L"inspector_target");
    suite->target = ProgramRun::Start(target);
    if (!suite->target) return;
    suite->targetWindow = suite->target->WaitForMainWindow();
    StartOptions inspector;
    inspector.exe = PluginDir() + L"\\Quenmoor.exe";
    inspector.subfolder = L"插件";
    suite->inspector = ProgramRun::Start(inspector);
    if (!suite->inspector) return;
    suite->main = suite->inspector->WaitForMainWindow();
    if (!suite->main) return;
    suite->tree = FindControl(suite->main, kTreeId);
    suite->grid = FindControl(suite->main, kGridId);
    WaitUntil([] { return !suite->launcher->hellos().empty(); }, 5000);
  }
  static void TearDownTestSuite() {
    delete suite;
    suite = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(suite->targetWindow, nullptr);
    ASSERT_NE(suite->main, nullptr);
    ASSERT_NE(suite->tree, nullptr);
    ASSERT_NE(suite->grid, nullptr);
  }

  static HWND Target() { return suite->targetWindow; }
  static HWND Main() { return suite->main; }

  static std::vector<Text> GridValues() {
    std::vector<Text> values;
    for (const auto& row : ReadListItems(suite->grid)) values.push_back(row.size() > 1 ? row[1] : Text());
    return values;
  }
  static Text CurrentHandle() {
    const auto values = GridValues();
    return values.size() > 1 ? values[1] : Text();
  }
  static int NodeIndex(const Text& caption) {
    const auto items = ReadTreeItems(suite->tree);
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].text == caption) return static_cast<int>(i);
    }
    return -1;
  }
  static int SelectedNode() {
    const auto caret = reinterpret_cast<HTREEITEM>(
        SendMessageW(suite->tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    const auto items = ReadTreeItems(suite->tree);
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].handle == caret) return static_cast<int>(i);
    }
    return -1;
  }
  static Text TargetCaption() { return Decimal(Target()) + "|" + kTargetClass + "|" + kTargetTitle; }
  // Selects the target's node; its properties fill the grid.
  static void SelectTarget() { SelectWindowNode(Target(), TargetCaption()); }
  // Selects the node of that caption, which shows `window` in the grid.
  static void SelectWindowNode(HWND window, const Text& caption) {
    const int index = NodeIndex(caption);
    ASSERT_GE(index, 0) << caption;
    // Selecting the node that is already current changes nothing.
    if (SelectedNode() == index) {
      ASSERT_TRUE(SelectTreeItem(suite->tree, 0));
    }
    ASSERT_TRUE(SelectTreeItem(suite->tree, static_cast<size_t>(index)));
    ASSERT_TRUE(WaitUntil([&] { return CurrentHandle() == Decimal(window); }, 3000));
  }
  static void PostCommand(int command) {
    PostMessageW(Main(), WM_COMMAND, static_cast<WPARAM>(kMenuBase + command), 0);
  }
  static HWND OpenMenu() {
    HWND menu = nullptr;
    WaitUntil(
        [&] {
          for (HWND w : TopWindowsOfProcess(suite->inspector->pid())) {
            if (WindowClass(w) == "#32768") menu = w;
          }
          return menu != nullptr;
        },
        3000);
    return menu;
  }
  // Toolbar button `index`, as a click on it; a menu it opens is closed
  // again with Escape, leaving its check marks as the button set them.
  static void PressToolbarButton(int index) {
    HWND host = FindControl(Main(), kToolbarId);
    ASSERT_NE(host, nullptr);
    PostMessageW(host, WM_COMMAND, MAKEWPARAM(kToolbarFirstCommand + index, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetWindow(host, GW_CHILD)));
    if (index == 0) return;
    HWND menu = OpenMenu();
    ASSERT_NE(menu, nullptr) << "the button's menu opens";
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(menu); }, 3000));
    PumpFor(100);
  }
  // The send-message window, opened by command 13.
  static HWND OpenSendWindow() {
    PostCommand(13);
    HWND window = nullptr;
    WaitUntil([&] { return (window = FindTopWindowOfProcess(suite->inspector->pid(), "#32769")) != nullptr; }, 5000);
    return window;
  }
  // The colours the screen shows inside a window's client area.
  static Image ClientPixels(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    return CaptureScreenRect(client);
  }
  // Answers once the inspector has handled what was posted before.
  static void Settle() {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(Main(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
    PumpFor(150);
  }
  static POINT ScreenCentre(HWND window, int dx = 0, int dy = 0) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2 + dx, (rect.top + rect.bottom) / 2 + dy};
  }
  static void MouseTo(POINT point) {
    SetCursorPos(point.x, point.y);
    mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
    PumpFor(30);
  }
  // Press on the pick handle, move over `point` in steps, rest, release.
  static void DragPick(POINT point) {
    HWND pick = FindControl(Main(), kPickId);
    ASSERT_NE(pick, nullptr);
    POINT start = ScreenCentre(pick);
    MouseTo(start);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    PumpFor(150);
    for (int step = 1; step <= 10; ++step) {
      MouseTo(POINT{start.x + (point.x - start.x) * step / 10, start.y + (point.y - start.y) * step / 10});
    }
    PumpFor(900);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    PumpFor(500);
    Settle();
  }
};

TEST_F(QuenmoorTest, SaysHelloWithAnEmptyCaption) {
  ASSERT_EQ(suite->launcher->hellos().size(), 1u);
  EXPECT_EQ(suite->launcher->hellos()[0], kHelloHead + Decimal(Main()) + "-");
  EXPECT_EQ(WindowTitle(Main()), "");
}

TEST_F(QuenmoorTest, TreeShowsTheTargetUnderTheDesktopWithItsVisibleChildrenInZOrder) {
  const auto before = ReadTreeItems(suite->tree);
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before[0].text, Decimal(GetDesktopWindow()) + "|#32769|");
  EXPECT_EQ(before[0].level, 0);
  SelectTarget();
  const auto items = ReadTreeItems(suite->tree);
  const int target = NodeIndex(TargetCaption());
  ASSERT_GE(target, 0);
  EXPECT_EQ(items[static_cast<size_t>(target)].level, 1);
  std::vector<Text> children;
  for (size_t i = static_cast<size_t>(target) + 1; i < items.size() && items[i].level > 1; ++i) {
    children.push_back(items[i].text);
  }
  auto caption = [](int id, const char* cls, const char* text) {
    return Decimal(GetDlgItem(Target(), id)) + "|" + cls + "|" + text;
  };
  // An edit keeps its text to itself: another process reads no title.
  const std::vector<Text> expected = {caption(11, "Edit", ""), caption(12, "Button", "按钮"),
                                      caption(13, "Button", "选择"), caption(14, "Button", "单选"),
                                      caption(15, "Button", "分组")};
  EXPECT_EQ(children, expected) << "Z order, and the hidden child is left out";
  // Icons by kind: edit 6, push 5, check 15, radio 11, group 18.
  const int icons[] = {6, 5, 15, 11, 18};
  for (size_t i = 0; i < std::size(icons) && target + 1 + i < items.size(); ++i) {
    EXPECT_EQ(items[static_cast<size_t>(target) + 1 + i].image, icons[i]) << i;
  }
}

TEST_F(QuenmoorTest, GridShowsTheTargetsProperties) {
  SelectTarget();
  const auto values = GridValues();
  ASSERT_EQ(values.size(), 16u);
  const auto names = ReadListItems(suite->grid);
  EXPECT_EQ(names[0][0], "        属性名");
  EXPECT_EQ(names[0][1], "          属性值");
  EXPECT_EQ(names[14][0], "窗口位置-相对窗口");
  DWORD pid = 0;
  const DWORD thread = GetWindowThreadProcessId(Target(), &pid);
  EXPECT_EQ(values[1], Decimal(Target()));
  EXPECT_EQ(values[2], "0");
  EXPECT_EQ(values[3], Decimal(Target()));
  EXPECT_EQ(values[4], kTargetTitle);
  EXPECT_EQ(values[5], kTargetClass);
  EXPECT_EQ(values[6], "1");
  EXPECT_EQ(values[7], kTargetTitle);
  EXPECT_EQ(values[9], "左:800 顶:100");
  EXPECT_EQ(values[10], "宽:300 高:240");
  EXPECT_EQ(values[11], std::to_string(thread));
  EXPECT_EQ(values[12], std::to_string(pid));
  const Text path = values[13];
  const Text tail = "inspector_target.exe";
  ASSERT_GE(path.size(), tail.size());
  EXPECT_EQ(path.substr(path.size() - tail.size()), tail);
  EXPECT_EQ(values[14], "横:800 纵:100") << "a top-level window: its screen position";
  EXPECT_EQ(values[15].rfind("横:", 0), 0u);
}

TEST_F(QuenmoorTest, GridShowsAChildRelativeToItsParent) {
  SelectTarget();
  HWND edit = GetDlgItem(Target(), 11);
  const int index = NodeIndex(Decimal(edit) + "|Edit|");
  ASSERT_GE(index, 0);
  ASSERT_TRUE(SelectTreeItem(suite->tree, static_cast<size_t>(index)));
  ASSERT_TRUE(WaitUntil([&] { return CurrentHandle() == Decimal(edit); }, 3000));
  const auto values = GridValues();
  EXPECT_EQ(values[2], Decimal(Target()));
  EXPECT_EQ(values[3], Decimal(Target()));
  EXPECT_EQ(values[6], "编辑框");
  EXPECT_EQ(values[8], "11");
  EXPECT_EQ(values[9], "左:810 顶:110");
  EXPECT_EQ(values[14], "横:10 纵:10");
}

TEST_F(QuenmoorTest, SearchFindsTheNextNodeAndWrapsAround) {
  SelectTarget();
  HWND search = FindControl(Main(), kSearchId);
  ASSERT_NE(search, nullptr);
  ASSERT_TRUE(SetText(search, "|Button|"));
  const std::vector<int> buttons = {NodeIndex(Decimal(GetDlgItem(Target(), 12)) + "|Button|按钮"),
                                    NodeIndex(Decimal(GetDlgItem(Target(), 13)) + "|Button|选择"),
                                    NodeIndex(Decimal(GetDlgItem(Target(), 14)) + "|Button|单选"),
                                    NodeIndex(Decimal(GetDlgItem(Target(), 15)) + "|Button|分组")};
  for (int b : buttons) ASSERT_GE(b, 0);
  // Four finds, then the wrap back to the first (with its beep), then on.
  const std::vector<int> expected = {buttons[0], buttons[1], buttons[2], buttons[3], buttons[0], buttons[0]};
  for (int node : expected) {
    PostMessageW(search, WM_KEYDOWN, VK_RETURN, 0);
    Settle();
    EXPECT_EQ(SelectedNode(), node);
  }
  // A search edit restarts at node 0.
  ASSERT_TRUE(SetText(search, "|Button|按"));
  PostMessageW(search, WM_KEYDOWN, VK_RETURN, 0);
  Settle();
  EXPECT_EQ(SelectedNode(), buttons[0]);
  EXPECT_EQ(CurrentHandle(), Decimal(GetDlgItem(Target(), 12)));
}

TEST_F(QuenmoorTest, RefreshKeepsTheSelectedIndex) {
  SelectTarget();
  const int index = SelectedNode();
  ASSERT_GT(index, 0);
  PostMessageW(Main(), WM_COMMAND, kMenuRefresh, 0);
  Settle();
  ASSERT_TRUE(WaitUntil([&] { return SelectedNode() == index; }, 5000));
  // The same index, whichever window it holds now; the grid shows that one.
  const auto items = ReadTreeItems(suite->tree);
  ASSERT_LT(static_cast<size_t>(index), items.size());
  const Text caption = items[static_cast<size_t>(index)].text;
  EXPECT_EQ(CurrentHandle(), caption.substr(0, caption.find('|')));
}

TEST_F(QuenmoorTest, CtrlCCopiesTheCurrentRowsValue) {
  SelectTarget();
  // A real click on grid row 5 (the class) focuses the grid and makes the
  // row current; then real keys.
  RECT cell{};
  cell.left = LVIR_BOUNDS;
  RemoteBuffer remote(suite->grid, sizeof(RECT));
  ASSERT_TRUE(remote.ok());
  remote.Write(&cell, sizeof(cell));
  ASSERT_TRUE(SendMessageW(suite->grid, LVM_GETITEMRECT, 5, remote.lparam()));
  remote.Read(&cell, sizeof(cell));
  POINT point{cell.left + 200, (cell.top + cell.bottom) / 2};
  ClientToScreen(suite->grid, &point);
  // Real keys go to whichever window has the focus: click the grid until the
  // inspector's thread reports it as its focus window (without a window
  // manager, activation after the earlier cases can take a moment).
  const DWORD inspectorThread = GetWindowThreadProcessId(suite->grid, nullptr);
  const bool focused = WaitUntil(
      [&] {
        SetForegroundWindow(Main());
        MouseTo(point);
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        PumpFor(300);
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        return GetGUIThreadInfo(inspectorThread, &info) && info.hwndFocus == suite->grid &&
               GetForegroundWindow() == Main();
      },
      5000);
  ASSERT_TRUE(focused) << "the grid never got the keyboard focus";
  EmptyTheClipboard();
  keybd_event(VK_CONTROL, 0, 0, 0);
  keybd_event('C', 0, 0, 0);
  keybd_event('C', 0, KEYEVENTF_KEYUP, 0);
  keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
  Text copied;
  WaitUntil(
      [&] {
        copied = ClipboardText();
        return copied == kTargetClass;
      },
      3000);
  EXPECT_EQ(copied, kTargetClass);
  // C alone copies nothing.
  EmptyTheClipboard();
  keybd_event('C', 0, 0, 0);
  keybd_event('C', 0, KEYEVENTF_KEYUP, 0);
  PumpFor(400);
  EXPECT_EQ(ClipboardText(), "<no text>");
}

TEST_F(QuenmoorTest, CommandsHideShowDisableEnableAndMakeTransparent) {
  SelectTarget();
  // 2: the check mark follows the window when button 1 opens its menu.
  PressToolbarButton(1);
  PostCommand(2);
  ASSERT_TRUE(WaitUntil([] { return !IsWindowVisible(Target()); }, 3000));
  PressToolbarButton(1);
  PostCommand(2);
  ASSERT_TRUE(WaitUntil([] { return IsWindowVisible(Target()) != FALSE; }, 3000));
  // 3.
  PressToolbarButton(1);
  PostCommand(3);
  ASSERT_TRUE(WaitUntil([] { return !IsWindowEnabled(Target()); }, 3000));
  PressToolbarButton(1);
  PostCommand(3);
  ASSERT_TRUE(WaitUntil([] { return IsWindowEnabled(Target()) != FALSE; }, 3000));
  // 4: layered at 125, then opaque, the other extended bits untouched.
  const LONG style = GetWindowLongW(Target(), GWL_EXSTYLE);
  ASSERT_TRUE(style & WS_EX_TOOLWINDOW);
  PostCommand(4);
  ASSERT_TRUE(WaitUntil([] { return (GetWindowLongW(Target(), GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }, 3000));
  EXPECT_EQ(GetWindowLongW(Target(), GWL_EXSTYLE), style | WS_EX_LAYERED);
  BYTE alpha = 0;
  DWORD flags = 0;
  if (GetLayeredWindowAttributes(Target(), nullptr, &alpha, &flags)) {
    EXPECT_EQ(alpha, 125);
    EXPECT_TRUE(flags & LWA_ALPHA);
  }
  PostCommand(4);
  ASSERT_TRUE(WaitUntil([] { return (GetWindowLongW(Target(), GWL_EXSTYLE) & WS_EX_LAYERED) == 0; }, 3000));
  EXPECT_EQ(GetWindowLongW(Target(), GWL_EXSTYLE), style);
}

TEST_F(QuenmoorTest, CommandsEnableAndShowAllDescendants) {
  SelectTarget();
  HWND edit = GetDlgItem(Target(), 11);
  HWND hidden = GetDlgItem(Target(), 16);
  EnableWindow(edit, FALSE);
  ASSERT_FALSE(IsWindowEnabled(edit));
  ASSERT_FALSE(IsWindowVisible(hidden));
  PostCommand(11);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(edit) != FALSE; }, 3000));
  PostCommand(12);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(hidden) != FALSE; }, 3000));
  ShowWindow(hidden, SW_HIDE);
}

// The save dialog of command 9: a top-level dialog of the inspector.
HWND WaitForSaveDialog(DWORD pid) {
  HWND dialog = nullptr;
  WaitUntil(
      [&] {
        for (HWND w : TopWindowsOfProcess(pid)) {
          if (WindowClass(w) == "#32770") dialog = w;
        }
        return dialog != nullptr;
      },
      8000);
  return dialog;
}

// The dialog's file name box: the edit with the system's id, or the first
// edit the dialog has.
HWND FileNameBox(HWND dialog) {
  for (int id : {0x480, 0x47C}) {
    if (HWND box = FindControl(dialog, id)) {
      if (WindowClass(box) == "Edit") return box;
      if (HWND inner = FindWindowExW(box, nullptr, L"Edit", nullptr)) return inner;
    }
  }
  for (HWND w : Descendants(dialog)) {
    if (WindowClass(w) == "Edit") return w;
  }
  return nullptr;
}

// Waits for command 9's save dialog and chooses `file` in it; true once the
// dialog has closed on it.
bool AnswerSaveDialog(const std::wstring& file) {
  HWND dialog = WaitForSaveDialog(suite->inspector->pid());
  EXPECT_NE(dialog, nullptr) << "the save dialog opens";
  HWND box = dialog ? FileNameBox(dialog) : nullptr;
  EXPECT_NE(box, nullptr);
  if (!box || !SetText(box, FromWide(file))) return false;
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  const bool closed = WaitUntil([&] { return !IsWindow(dialog); }, 8000);
  EXPECT_TRUE(closed) << "the save dialog closes";
  return closed;
}

// A PNG file the inspector wrote, decoded; empty when it is none.
forms::Image ReadPngFile(const std::wstring& file) {
  forms::Image picture;
  HANDLE opened = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return picture;
  std::vector<unsigned char> bytes(static_cast<size_t>(GetFileSize(opened, nullptr)));
  DWORD got = 0;
  ReadFile(opened, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  CloseHandle(opened);
  EXPECT_TRUE(forms::DecodePng(bytes.data(), got, picture)) << "a real PNG";
  return picture;
}

// The bitmap on the clipboard; a width of 0 when there is none.
BITMAP ClipboardBitmap() {
  BITMAP info{};
  if (!OpenClipboard(nullptr)) return info;
  HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info)) info = BITMAP{};
  CloseClipboard();
  return info;
}

void EmptyTheClipboard() {
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
}

// The threads the process has now.
size_t ThreadsOfProcess(DWORD pid) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  size_t count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == pid) ++count;
    entry.dwSize = sizeof(entry);
  }
  CloseHandle(snapshot);
  return count;
}

// How long the target sleeps in the cases of a hung target.
constexpr DWORD kTargetHangMs = 8000;
// A refresh asked for while the target hangs is over within this.
constexpr unsigned kRefreshAnswerMs = 1000;

bool TargetAnswers(unsigned timeoutMs) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(suite->targetWindow, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
}

// The target's thread sleeps as a hung program's does; back once it no
// longer answers.
void HangTarget(DWORD ms = kTargetHangMs) {
  PostMessageW(suite->targetWindow, kTargetHangMessage, ms, 0);
  ASSERT_TRUE(WaitUntil([] { return !TargetAnswers(100); }, 3000)) << "the target hangs";
}

// A visible window of the test's own whose title each refresh is asked to
// show: a refresh posted as the menu posts it, and done, puts the new title
// in the tree.
class RefreshMarker {
 public:
  RefreshMarker() {
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"STATIC", L"", WS_POPUP, 0, 760, 16, 16,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window_) ShowWindow(window_, SW_SHOWNOACTIVATE);
  }
  ~RefreshMarker() {
    if (window_) DestroyWindow(window_);
  }
  RefreshMarker(const RefreshMarker&) = delete;
  RefreshMarker& operator=(const RefreshMarker&) = delete;

  // Milliseconds from posting the refresh until the tree showed the new
  // title; -1 when it did not within `timeoutMs`.
  double Refresh(unsigned timeoutMs) {
    const std::wstring title = L"刷新标记 " + std::to_wstring(++count_);
    SetWindowTextW(window_, title.c_str());
    const Text wanted = Decimal(window_) + "|Static|" + FromWide(title);
    const double start = NowMs();
    PostMessageW(suite->main, WM_COMMAND, kMenuRefresh, 0);
    const bool shown = WaitUntil(
        [&] {
          HWND tree = suite->tree;
          auto root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
          for (const TreeItemInfo& item : ReadTreeChildren(tree, root, 1000)) {
            if (item.text == wanted) return true;
          }
          return false;
        },
        timeoutMs);
    return shown ? NowMs() - start : -1;
  }

 private:
  HWND window_ = nullptr;
  int count_ = 0;
};

bool IsTopMost(HWND window) { return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

bool TargetAboveInspector() {
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == suite->targetWindow) return true;
    if (w == suite->main) return false;
  }
  return false;
}

TEST_F(QuenmoorTest, CommandsOnAHungTargetLeaveTheInspectorAnsweringAndActOnceItWakes) {
  SelectTarget();
  RefreshMarker marker;
  ASSERT_GT(marker.Refresh(10000), 0.0) << "a refresh with every window answering";
  SelectTarget();
  // 1 brings it up, 3 disables it, 4 makes it transparent.
  SetWindowPos(Main(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  PumpFor(200);
  ASSERT_FALSE(TargetAboveInspector());
  ASSERT_TRUE(IsWindowEnabled(Target()));
  ASSERT_EQ(GetWindowLongW(Target(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  PressToolbarButton(1);  // the check marks from the window: enabled
  HangTarget();
  for (int command : {1, 3, 4}) {
    PostCommand(command);
    const double took = marker.Refresh(kRefreshAnswerMs);
    EXPECT_GE(took, 0.0) << "a refresh after command " << command;
    std::printf("refresh after command %d on a hung target: %.0f ms\n", command, took);
    EXPECT_FALSE(TargetAnswers(50)) << "done while the target still hangs, command " << command;
    // A refresh keeps the node's index, which another window may hold now.
    SelectTarget();
  }
  ASSERT_TRUE(WaitUntil([] { return TargetAnswers(500); }, kTargetHangMs + 5000));
  EXPECT_TRUE(WaitUntil(TargetAboveInspector, 3000)) << "command 1";
  EXPECT_TRUE(WaitUntil([] { return !IsWindowEnabled(Target()); }, 3000)) << "command 3";
  EXPECT_TRUE(WaitUntil([] { return (GetWindowLongW(Target(), GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }, 3000))
      << "command 4";
  BYTE alpha = 0;
  if (GetLayeredWindowAttributes(Target(), nullptr, &alpha, nullptr)) {
    EXPECT_EQ(alpha, 125);
  }
  // Back as it was, with the target answering.
  PressToolbarButton(1);
  PostCommand(3);
  PostCommand(4);
  ASSERT_TRUE(WaitUntil([] { return IsWindowEnabled(Target()) != FALSE; }, 3000));
  ASSERT_TRUE(WaitUntil([] { return (GetWindowLongW(Target(), GWL_EXSTYLE) & WS_EX_LAYERED) == 0; }, 3000));

  // 8 restores a minimised top-most window, activates it and puts it among
  // the windows that are not top-most.
  ShowWindow(Target(), SW_MINIMIZE);
  SetWindowPos(Target(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetForegroundWindow(Main());
  ASSERT_TRUE(WaitUntil([] { return IsIconic(Target()) && IsTopMost(Target()); }, 3000));
  ASSERT_TRUE(WaitUntil([] { return GetForegroundWindow() == Main(); }, 3000));
  HangTarget();
  PostCommand(8);
  const double took = marker.Refresh(kRefreshAnswerMs);
  EXPECT_GE(took, 0.0) << "a refresh after command 8";
  std::printf("refresh after command 8 on a hung target: %.0f ms\n", took);
  EXPECT_FALSE(TargetAnswers(50)) << "done while the target still hangs, command 8";
  ASSERT_TRUE(WaitUntil([] { return TargetAnswers(500); }, kTargetHangMs + 5000));
  const DWORD thread = GetWindowThreadProcessId(Target(), nullptr);
  EXPECT_TRUE(WaitUntil(
      [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        return !IsIconic(Target()) && !IsTopMost(Target()) && GetForegroundWindow() == Target() &&
               GetGUIThreadInfo(thread, &info) && info.hwndActive == Target();
      },
      5000))
      << "iconic " << IsIconic(Target()) << ", top-most " << IsTopMost(Target()) << ", foreground "
      << (GetForegroundWindow() == Target());
  RECT place{};
  GetWindowRect(Target(), &place);
  EXPECT_EQ(place.left, 800);
  EXPECT_EQ(place.top, 100);

  // 3 on a child, then 11 on its parent, then 3 on its fifth child: made in
  // that order once it wakes, so the first child ends enabled and the fifth
  // disabled, as on a target that answers. (11 enables the children one by
  // one, each a wait on the target: a 3 made beside it would land among
  // them.)
  HWND button = GetDlgItem(Target(), 12);
  HWND group = GetDlgItem(Target(), 15);
  ASSERT_TRUE(IsWindowEnabled(button));
  ASSERT_TRUE(IsWindowEnabled(group));
  HangTarget();
  const struct {
    HWND window;
    Text caption;
    int command;
  } steps[] = {
      {button, Decimal(button) + "|Button|按钮", 3},
      {Target(), TargetCaption(), 11},
      {group, Decimal(group) + "|Button|分组", 3},
  };
  for (const auto& step : steps) {
    SelectWindowNode(step.window, step.caption);
    PressToolbarButton(1);  // the check marks from the window: enabled
    PostCommand(step.command);
    EXPECT_GE(marker.Refresh(kRefreshAnswerMs), 0.0) << "a refresh after command " << step.command;
  }
  EXPECT_FALSE(TargetAnswers(50)) << "done while the target still hangs, commands 3, 11, 3";
  ASSERT_TRUE(WaitUntil([] { return TargetAnswers(500); }, kTargetHangMs + 5000));
  PumpFor(1500);
  EXPECT_TRUE(IsWindowEnabled(button)) << "the enable of 11 came after the disable of 3";
  EXPECT_FALSE(IsWindowEnabled(group)) << "the disable of 3 came after the enable of 11";
  EnableWindow(button, TRUE);
  EnableWindow(group, TRUE);

  // 9 and 10 of the minimised target: the inspector goes on at once; the
  // restore and both captures are made once the target answers.
  ShowWindow(Target(), SW_MINIMIZE);
  ASSERT_TRUE(WaitUntil([] { return IsIconic(Target()) != FALSE; }, 3000));
  SelectTarget();
  EmptyTheClipboard();
  const std::wstring file = suite->inspector->folder() + L"\\挂起目标截图.png";
  HangTarget();
  const double hangStart = NowMs();
  PostCommand(9);
  ASSERT_TRUE(AnswerSaveDialog(file));
  std::printf("save dialog answered %.0f ms into the hang\n", NowMs() - hangStart);
  for (int command : {9, 10}) {
    if (command == 10) PostCommand(10);
    const double after = marker.Refresh(kRefreshAnswerMs);
    EXPECT_GE(after, 0.0) << "a refresh after command " << command;
    std::printf("refresh after command %d on a minimised hung target: %.0f ms\n", command, after);
  }
  EXPECT_FALSE(TargetAnswers(50)) << "done while the target still hangs, commands 9 and 10";
  EXPECT_FALSE(FileExists(file)) << "nothing is written before the target answers";
  EXPECT_EQ(ClipboardBitmap().bmWidth, 0) << "nothing is copied before the target answers";
  ASSERT_TRUE(WaitUntil([] { return TargetAnswers(500); }, kTargetHangMs + 5000));
  EXPECT_TRUE(WaitUntil([] { return !IsIconic(Target()); }, 3000)) << "restored first";
  ASSERT_TRUE(WaitUntil([&] { return FileExists(file); }, 5000)) << "the file once the target answers";
  Settle();
  GetWindowRect(Target(), &place);
  // The picture of the restored window, not of its minimised frame.
  const forms::Image saved = ReadPngFile(file);
  EXPECT_EQ(saved.width, place.right - place.left);
  EXPECT_EQ(saved.height, place.bottom - place.top);
  BITMAP copied{};
  EXPECT_TRUE(WaitUntil([&] { return (copied = ClipboardBitmap()).bmWidth != 0; }, 5000))
      << "the clipboard once the target answers";
  EXPECT_EQ(copied.bmWidth, place.right - place.left);
  EXPECT_EQ(copied.bmHeight, place.bottom - place.top);
}

TEST_F(QuenmoorTest, CommandsBringTheTargetForwardAndMarkTakesAboutASecond) {
  SelectTarget();
  auto targetAboveInspector = [] {
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
      if (w == Target()) return true;
      if (w == Main()) return false;
    }
    return false;
  };
  SetWindowPos(Main(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  PumpFor(200);
  PostCommand(1);
  ASSERT_TRUE(WaitUntil(targetAboveInspector, 3000)) << "command 1";
  SetWindowPos(Main(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  PumpFor(200);
  SetForegroundWindow(Main());
  PumpFor(200);
  PostCommand(8);
  EXPECT_TRUE(WaitUntil([] { return GetForegroundWindow() == Target(); }, 3000)) << "command 8";
  // 6: five frames of 100 ms with 100 ms between them.
  const ULONGLONG start = GetTickCount64();
  DWORD_PTR result = 0;
  ASSERT_TRUE(SendMessageTimeoutW(Main(), WM_COMMAND, kMenuBase + 6, 0, SMTO_NORMAL, 10000, &result));
  const ULONGLONG took = GetTickCount64() - start;
  EXPECT_GE(took, 900u);
  EXPECT_LT(took, 4000u);
}

// Wine's user32 lacks UpdatePerUserSystemParameters, so the rundll32 that a
// window mark starts ends in Wine's crash dialog; it would lie over the
// screen where the mouse goes next.
void CloseForeignDialogs() {
  const DWORD own[] = {GetCurrentProcessId(), suite->inspector->pid(), suite->target->pid()};
  for (int round = 0; round < 20; ++round) {
    bool found = false;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
      const DWORD process = ProcessOfWindow(w);
      if (!IsWindowVisible(w) || std::find(std::begin(own), std::end(own), process) != std::end(own)) {
        continue;
      }
      if (WindowClass(w) == "#32770") {
        PostMessageW(w, WM_CLOSE, 0, 0);
        found = true;
      }
    }
    if (!found && round > 0) return;
    PumpFor(250);
  }
}

TEST_F(QuenmoorTest, SendMessageWindowSetsTheTitleAndTimesOutOnAHungTarget) {
  CloseForeignDialogs();  // the colours below are read off the screen
  SelectTarget();
  HWND window = OpenSendWindow();
  ASSERT_NE(window, nullptr);
  // Above a crash dialog that may still come up.
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  HWND handleBox = FindControl(window, kHandleBoxId);
  ASSERT_TRUE(WaitUntil([&] { return GetText(handleBox) == Decimal(Target()); }, 3000))
      << "the handle box follows the current handle";
  HWND presets = FindControl(window, kPresetBoxId);
  SendMessageW(presets, CB_SETCURSEL, 3, 0);
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(kPresetBoxId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(presets));
  EXPECT_EQ(GetControlText(window, 1008), "12");
  EXPECT_EQ(GetControlText(window, 1013), "Corvala");
  HWND result = FindControl(window, kResultBoxId);
  EXPECT_EQ(GetText(result), "返回数据");
  // The placeholder is grey; a real result is black. Grey text on white
  // has no pixel darker than its grey, however it is smoothed.
  constexpr uint32_t kBlack = Rgb(0, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return ClientPixels(result).ShareOf(Rgb(0x80, 0x80, 0x80), 0x10) > 0; }, 3000));
  EXPECT_EQ(ClientPixels(result).ShareOf(kBlack, 0x60), 0.0);
  ASSERT_TRUE(ClickControl(window, kSendButtonId));
  ASSERT_TRUE(WaitUntil([] { return WindowTitle(Target()) == "Corvala"; }, 5000));
  ASSERT_TRUE(WaitUntil([&] { return GetText(result) == "1"; }, 3000));
  EXPECT_TRUE(WaitUntil([&] { return ClientPixels(result).ShareOf(kBlack, 0x60) > 0; }, 3000))
      << "the result is shown in black";

  // A target that stops answering: the result says so within seconds.
  PostMessageW(Target(), kTargetHangMessage, 7000, 0);
  PumpFor(300);
  const ULONGLONG start = GetTickCount64();
  ASSERT_TRUE(ClickControl(window, kSendButtonId));
  ASSERT_TRUE(WaitUntil([&] { return GetText(result).find("超时") != Text::npos; }, 6000));
  EXPECT_LT(GetTickCount64() - start, 6000u);
  // The inspector answers meanwhile.
  DWORD_PTR answer = 0;
  EXPECT_TRUE(SendMessageTimeoutW(Main(), WM_NULL, 0, 0, SMTO_NORMAL, 2000, &answer));
  // Back to normal once the target answers again.
  ASSERT_TRUE(WaitUntil([] {
    DWORD_PTR got = 0;
    return SendMessageTimeoutW(Target(), WM_NULL, 0, 0, SMTO_NORMAL, 500, &got) != 0;
  }, 10000));
  SetWindowTextW(Target(), L"检查目标窗口");
  PostMessageW(window, WM_CLOSE, 0, 0);
  PumpFor(300);
}

TEST_F(QuenmoorTest, SendMessageWindowLetsATargetWriteTheTextArgumentOnlyWithinItsBuffer) {
  // A title longer than the smaller buffer: WM_GETTEXT fills the text
  // argument, which must have room for wParam bytes, not for the typed "x".
  Text title;
  for (int i = 0; title.size() < 300; ++i) title += "title-" + std::to_string(i) + " ";
  title.resize(300);
  ASSERT_TRUE(SetWindowTextA(Target(), title.c_str()));
  SelectTarget();
  HWND window = OpenSendWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return GetControlText(window, kHandleBoxId) == Decimal(Target()); }, 3000));
  HWND result = FindControl(window, kResultBoxId);
  SendMessageW(FindControl(window, kLParamTypeId), CB_SETCURSEL, 1, 0);  // 文本型
  const struct {
    const char* wParam;
    Text expected;
  } cases[] = {
      {"256", "255\r\n" + title.substr(0, 255)},
      {"4096", "300\r\n" + title},
      // wParam 0: nothing written back, only the count.
      {"0", "0"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(SetText(FindControl(window, kMessageBoxId), "13"));  // WM_GETTEXT
    ASSERT_TRUE(SetText(FindControl(window, kWParamBoxId), c.wParam));
    ASSERT_TRUE(SetText(FindControl(window, kLParamBoxId), "x"));
    ASSERT_TRUE(SetText(result, ""));
    ASSERT_TRUE(ClickControl(window, kSendButtonId));
    EXPECT_TRUE(WaitUntil([&] { return GetText(result) == c.expected; }, 5000))
        << "wParam " << c.wParam << ": " << GetText(result);
    ASSERT_TRUE(suite->inspector->IsRunning()) << "wParam " << c.wParam;
  }
  DWORD_PTR answer = 0;
  EXPECT_TRUE(SendMessageTimeoutW(Main(), WM_NULL, 0, 0, SMTO_NORMAL, 3000, &answer));
  SetWindowTextW(Target(), L"检查目标窗口");
  PostMessageW(window, WM_CLOSE, 0, 0);
  PumpFor(300);
}

TEST_F(QuenmoorTest, SearchLabelShowsItsWholeText) {
  HWND label = FindControl(Main(), kSearchLabelId);
  HWND search = FindControl(Main(), kSearchId);
  HWND toolbar = FindControl(Main(), kToolbarId);
  ASSERT_NE(label, nullptr);
  RECT place{}, edit{}, bar{};
  GetWindowRect(label, &place);
  GetWindowRect(search, &edit);
  GetWindowRect(toolbar, &bar);
  // The text measured in the inspector's font (the same face and height,
  // which the system maps to the same installed font here).
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, L"Microsoft YaHei");
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  const std::wstring text = L"查找窗口：";
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
  EXPECT_EQ(GetText(label), "查找窗口：");
  EXPECT_GE(place.right - place.left, extent.cx) << "the label holds its text on one line";
  EXPECT_LE(place.right, edit.left);
  EXPECT_GE(place.left, bar.right);
}

TEST_F(QuenmoorTest, DragToPickSelectsTheWindowUnderTheMouse) {
  CloseForeignDialogs();
  // Start from the desktop's node.
  ASSERT_TRUE(SelectTreeItem(suite->tree, 0));
  ASSERT_TRUE(WaitUntil([] { return CurrentHandle() == Decimal(GetDesktopWindow()); }, 3000));
  RECT rect{};
  GetWindowRect(Target(), &rect);
  DragPick(POINT{rect.left + 220, rect.top + 60});
  EXPECT_EQ(CurrentHandle(), Decimal(Target()));
  EXPECT_EQ(SelectedNode(), NodeIndex(TargetCaption()));
  // Over the inspector itself nothing changes.
  DragPick(ScreenCentre(suite->tree));
  EXPECT_EQ(CurrentHandle(), Decimal(Target()));
}

// Command 9 on the current window, saved under `name` in the inspector's
// folder and read back.
forms::Image SaveCaptureOfCurrentWindow(const std::wstring& name) {
  const std::wstring file = suite->inspector->folder() + L"\\" + name;
  PostMessageW(suite->main, WM_COMMAND, static_cast<WPARAM>(kMenuBase + 9), 0);
  if (!AnswerSaveDialog(file)) return forms::Image();
  EXPECT_TRUE(WaitUntil([&] { return FileExists(file); }, 8000));
  // The file is written in one go by the inspector's window.
  DWORD_PTR result = 0;
  SendMessageTimeoutW(suite->main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
  return ReadPngFile(file);
}

TEST_F(QuenmoorTest, CaptureSavesAPngOfTheWindowsSizeAndCopiesABitmap) {
  SelectTarget();
  RECT rect{};
  GetWindowRect(Target(), &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // Under Wine another program's window prints black: only its size is
  // checked here, its pixels with a window of the inspector's own below.
  const forms::Image picture = SaveCaptureOfCurrentWindow(L"目标截图.png");
  EXPECT_EQ(picture.width, width);
  EXPECT_EQ(picture.height, height);

  // 10: a bitmap of the window's size on the clipboard.
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
  PostCommand(10);
  Settle();
  BITMAP info{};
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (!OpenClipboard(nullptr)) return false;
        HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
        const bool ok = bitmap && GetObjectW(bitmap, sizeof(info), &info) != 0;
        CloseClipboard();
        return ok;
      },
      5000));
  EXPECT_EQ(info.bmWidth, width);
  EXPECT_EQ(info.bmHeight, height);
}

TEST_F(QuenmoorTest, CaptureOfAWindowThatPrintsItselfHoldsItsPixels) {
  // The inspector's own search box prints itself: white inside, whatever
  // the display's bit depth.
  HWND search = FindControl(Main(), kSearchId);
  ASSERT_NE(search, nullptr);
  ASSERT_TRUE(SetText(search, ""));
  // A walk after the inspector was shown lists its own windows.
  DWORD_PTR done = 0;
  ASSERT_TRUE(SendMessageTimeoutW(Main(), WM_COMMAND, kMenuRefresh, 0, SMTO_NORMAL, 30000, &done));
  const int index = NodeIndex(Decimal(search) + "|Edit|");
  ASSERT_GE(index, 0);
  ASSERT_TRUE(SelectTreeItem(suite->tree, static_cast<size_t>(index)));
  ASSERT_TRUE(WaitUntil([&] { return CurrentHandle() == Decimal(search); }, 3000));
  RECT rect{};
  GetWindowRect(search, &rect);
  const forms::Image picture = SaveCaptureOfCurrentWindow(L"搜索框截图.png");
  ASSERT_EQ(picture.width, rect.right - rect.left);
  ASSERT_EQ(picture.height, rect.bottom - rect.top);
  // The pixels are B, G, R, A in memory: 0xAARRGGBB as a number.
  const uint32_t middle = picture.pixels[static_cast<size_t>(picture.height / 2 * picture.width + picture.width / 2)];
  EXPECT_EQ(middle & 0xFFFFFF, 0xFFFFFFu) << std::hex << middle;
}

TEST_F(QuenmoorTest, ScreenshotWithTreeAndGridFilled) {
  SelectTarget();
  PumpFor(300);
  const Image shot = CaptureWindow(Main());
  ASSERT_FALSE(shot.empty());
  EXPECT_FALSE(shot.IsBlank());
  EXPECT_GT(shot.DistinctColours(), 4u);
  shot.SaveBmp(ScreenshotDir() + L"\\quenmoor_inspector.bmp");
}

TEST_F(QuenmoorTest, RefreshListsHundredsOfWindowsOfOneProgramWithOnePicture) {
  constexpr int kCrowd = 500;
  StartOptions options;
  options.exe = TestProgram(L"window_crowd");
  options.arguments = std::to_wstring(kCrowd);
  auto crowd = ProgramRun::Start(options);
  ASSERT_NE(crowd, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return TopWindowsOfProcess(crowd->pid()).size() >= kCrowd; }, 30000));
  // Generous: the machine is shared; the benchmark measures the time.
  DWORD_PTR done = 0;
  ASSERT_TRUE(SendMessageTimeoutW(Main(), WM_COMMAND, kMenuRefresh, 0, SMTO_NORMAL, 60000, &done));
  std::vector<int> images;
  std::vector<TreeItemInfo> crowdItems;
  for (const auto& item : ReadTreeItems(suite->tree)) {
    if (item.text.find("|QuenmoorCrowd|crowd ") != Text::npos) {
      images.push_back(item.image);
      crowdItems.push_back(item);
    }
  }
  ASSERT_EQ(images.size(), static_cast<size_t>(kCrowd));
  EXPECT_GE(images.front(), 21) << "the program's own picture, after the built-in ones";
  EXPECT_EQ(std::count(images.begin(), images.end(), images.front()), kCrowd)
      << "one picture for all of them";

  // 4 on 100 windows of the crowd while it hangs: the calls wait on one
  // worker for the crowd's thread, not on a thread per window, and that
  // worker ends once they are made.
  constexpr int kGiven = 100;
  const DWORD inspector = suite->inspector->pid();
  const size_t before = ThreadsOfProcess(inspector);
  ASSERT_GT(before, 0u) << "the inspector's threads can be counted";
  auto windowOf = [](const TreeItemInfo& item) {
    return reinterpret_cast<HWND>(static_cast<intptr_t>(std::strtoll(item.text.c_str(), nullptr, 10)));
  };
  HWND first = windowOf(crowdItems.front());
  auto crowdAnswers = [&](unsigned timeoutMs) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(first, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
  };
  // Long enough for all the commands; the kill below ends it.
  PostMessageW(first, kTargetHangMessage, 120000, 0);
  ASSERT_TRUE(WaitUntil([&] { return !crowdAnswers(100); }, 3000)) << "the crowd hangs";
  for (int i = 0; i < kGiven; ++i) {
    const TreeItemInfo& item = crowdItems[static_cast<size_t>(i)];
    SendMessageW(suite->tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item.handle));
    ASSERT_TRUE(WaitUntil([&] { return CurrentHandle() == Decimal(windowOf(item)); }, 3000)) << i;
    PostCommand(4);
  }
  Settle();
  const size_t during = ThreadsOfProcess(inspector);
  std::printf("inspector threads: %zu before, %zu with %d windows of a hung program given 4\n", before,
              during, kGiven);
  EXPECT_LE(during, before + 2) << "a handful of threads, not one per window";
  EXPECT_FALSE(crowdAnswers(50)) << "counted while the crowd still hangs";
  crowd->Kill();
  EXPECT_TRUE(WaitUntil([&] { return ThreadsOfProcess(inspector) <= before; }, 10000))
      << "the worker ends with its calls: " << ThreadsOfProcess(inspector) << " threads";
  ASSERT_TRUE(SendMessageTimeoutW(Main(), WM_COMMAND, kMenuRefresh, 0, SMTO_NORMAL, 60000, &done));
}

TEST_F(QuenmoorTest, RunsOnWithoutTheLauncher) {
  suite->launcher->Close();
  PumpFor(1500);
  EXPECT_TRUE(suite->inspector->IsRunning());
  // Closed while its workers wait on a hung target, it still ends; its
  // send-message window open beside it takes no longer to go.
  SelectTarget();
  HangTarget(30000);
  PostCommand(4);
  PostCommand(10);
  Settle();
  HWND sendWindow = OpenSendWindow();
  ASSERT_NE(sendWindow, nullptr);
  ASSERT_TRUE(IsWindowVisible(sendWindow));
  Settle();
  const double closing = NowMs();
  PostMessageW(Main(), WM_CLOSE, 0, 0);
  DWORD code = 1;
  EXPECT_TRUE(suite->inspector->WaitForExit(6000, &code));
  std::printf("closed with the send-message window open and workers waiting on a hung target: ended in %.0f ms\n",
              NowMs() - closing);
  EXPECT_EQ(code, 0u);
}

}  // namespace
}  // namespace corvala::harness
