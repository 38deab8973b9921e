#include "json_tool/olmbrick_window.h"

#include <Scintilla.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "framework/clipboard_text.h"
#include "framework/forms/code_editor_setup.h"
#include "framework/launcher_link.h"
#include "framework/tree_content/tree_content_view.h"
#include "json_tool/json_formatter.h"
#include "json_tool/json_parser_messages.h"
#include "json_tool/json_shown_text.h"
#include "json_tool/json_tree_content.h"
#include "json_tool/olmbrick_tree_images.h"

namespace corvala {

using forms::ControlRow;
using forms::Event;
using forms::EventArgs;

namespace {

// The worker's hand-over: sent, so the worker waits until the tree is filled.
constexpr UINT kParseFinishedMessage = WM_APP + 1;
// The worker has read the editor's text: answered kTextRead, or kReadAgain
// when the window changed the text meanwhile.
constexpr UINT kEditorReadMessage = WM_APP + 2;
constexpr LRESULT kTextRead = 1;
constexpr LRESULT kReadAgain = 2;
// The worker reads the editor's text in pieces of this size: the editor
// copies each on the UI thread, one 200 MB copy would hold it for its
// length, and a piece takes a millisecond or two.
constexpr intptr_t kEditorReadPiece = 4 * 1024 * 1024;

// Marker 1 is the bookmark a click on a line number sets; SCI_MARKERGET
// answers its bit, 2, when it is the only marker of the line.
constexpr int kBookmarkMarker = 1;
constexpr LRESULT kBookmarkAlone = 1 << kBookmarkMarker;

forms::FormSpec WindowSpec() { return forms::ToolFormSpec("", 550); }

std::vector<ControlRow> WindowRows() {
  std::vector<ControlRow> rows;
  rows.push_back(forms::MakeRow(forms::GroupBoxKind, "分组框1", 264, 3, 448, 397));
  ControlRow editor = forms::MakeRow(forms::ScintillaEditorKind, "代码编辑框", 2, 8, 444, 387);
  editor.parent = "分组框1";
  rows.push_back(editor);
  ControlRow tree = forms::MakeRow(forms::TreeViewKind, "树形框_树状图", 8, 8, 248, 392);
  rows.push_back(tree);
  rows.push_back(forms::MakeRow(forms::ButtonKind, "美化代码", 10, 405, 80, 26, "美化代码"));
  rows.push_back(forms::MakeRow(forms::ButtonKind, "压缩代码", 96, 405, 80, 26, "压缩代码"));
  rows.push_back(forms::MakeRow(forms::ButtonKind, "解析到树", 184, 405, 80, 26, "解析到树"));
  rows.push_back(forms::MakeRow(forms::ButtonKind, "清空当前", 270, 405, 80, 26, "清空当前"));
  rows.push_back(forms::MakeRow(forms::CheckBoxKind, "选择框1", 360, 411, 98, 18, "启用严格模式"));
  ControlRow expression = forms::MakeRow(forms::EditKind, "编辑框_表达式", 8, 437, 616, 21);
  expression.exStyle = WS_EX_CLIENTEDGE;
  rows.push_back(expression);
  rows.push_back(forms::MakeRow(forms::ButtonKind, "复制路径", 631, 437, 80, 21, "复制路径"));
  ControlRow result = forms::MakeRow(forms::EditKind, "编辑框_结果", 5, 462, 706, 81);
  result.style = ES_MULTILINE;
  result.exStyle = WS_EX_CLIENTEDGE;
  rows.push_back(result);
  ControlRow progress = forms::MakeRow(forms::ProgressBarKind, "进度条1", 752, 288, 224, 16);
  progress.hidden = true;
  rows.push_back(progress);
  ControlRow timer = forms::MakeRow(forms::TimerKind, "时钟1", 0, 0, 0, 0);
  timer.props.period = 0;  // the tool runs on without a launcher
  rows.push_back(timer);
  return rows;
}

}  // namespace

OlmbrickWindow::OlmbrickWindow(JsonDocument& document)
    : Form(WindowSpec(), WindowRows()), document_(document) {
  Bind(Event::Created, &OlmbrickWindow::OnJsonWindowCreated);
  Bind(Event::Closed, &OlmbrickWindow::OnWindowClosed);
  Bind("美化代码", Event::Clicked, &OlmbrickWindow::OnBeautifyClicked);
  Bind("压缩代码", Event::Clicked, &OlmbrickWindow::OnMinifyClicked);
  Bind("解析到树", Event::Clicked, &OlmbrickWindow::OnParseToTreeClicked);
  Bind("清空当前", Event::Clicked, &OlmbrickWindow::OnClearClicked);
  Bind("复制路径", Event::Clicked, &OlmbrickWindow::OnCopyPathClicked);
  Bind("树形框_树状图", Event::SelectionChanged, &OlmbrickWindow::OnTreeSelectionChanged);
  Bind("树形框_树状图", Event::ItemExpanding, [this](const EventArgs& args) {
    treeContent_.OnItemExpanding(reinterpret_cast<HTREEITEM>(args.item));
  });
  Bind("代码编辑框", Event::MarginClick, &OlmbrickWindow::OnEditorMarginClick);
  Bind("时钟1", Event::TimerTick, [](const EventArgs&) { LauncherHeartbeat(); });
  BindMessage(kParseFinishedMessage, [this](WPARAM, LPARAM) { return OnParseFinished(); });
  BindMessage(kEditorReadMessage, [this](WPARAM wParam, LPARAM) { return OnEditorRead(wParam != 0); });
}

OlmbrickWindow::~OlmbrickWindow() {
  if (worker_.joinable()) worker_.join();
}

forms::ScintillaEditor* OlmbrickWindow::Editor() const {
  return FindAs<forms::ScintillaEditor>("代码编辑框");
}

HWND OlmbrickWindow::TreeHandle() const { return ControlHandle("树形框_树状图"); }

void OlmbrickWindow::OnJsonWindowCreated() {
  LauncherLink(Handle());
  treeContent_.Attach(TreeHandle());
  treeContent_.SetLoadedHandler([this] { OnTreeLoaded(); });
  if (auto* check = FindAs<forms::CheckBox>("选择框1")) check->SetChecked(true);
  LoadTreeImages();
  if (auto* editor = Editor()) forms::SetupCodeEditor(editor->Handle(), kOlmbrickSampleText);
}

void OlmbrickWindow::OnWindowClosed() {
  // A worker still parsing finds the window gone: its hand-over returns at
  // once and it ends on its own.
  PostQuitMessage(0);
}

void OlmbrickWindow::LoadTreeImages() {
  auto* tree = FindAs<forms::TreeView>("树形框_树状图");
  if (!tree) return;
  std::vector<forms::GdiObject<HBITMAP>> pictures = DrawJsonTreeImages();
  std::vector<HBITMAP> handles;
  for (const auto& picture : pictures) handles.push_back(picture.get());
  tree->SetImages(kJsonTreeImageWidth, kJsonTreeImageHeight, handles);
}

void OlmbrickWindow::OnBeautifyClicked() {
  auto* editor = Editor();
  if (!editor) return;
  // Deep nesting makes a result that grows with the square of the depth:
  // it is measured first, and one beyond the bound is never made.
  try {
    Text beautified;
    uint64_t length = 0;
    if (!BeautifyJsonTextWithin(editor->EditorTextView(), kMostBeautifiedJsonBytes, beautified, length)) {
      ShowRefusal("美化代码未做：结果将有 " + std::to_string(length) + " 字节，超过上限 " +
                  std::to_string(kMostBeautifiedJsonBytes) + " 字节，代码未改动");
      return;
    }
    ReplaceEditorText(beautified);
    ClearRefusal();
  } catch (const std::bad_alloc&) {
    ShowRefusal("美化代码未做：内存不足，代码未改动");
  }
}

void OlmbrickWindow::OnMinifyClicked() {
  auto* editor = Editor();
  if (!editor) return;
  try {
    ReplaceEditorText(MinifyJsonText(editor->EditorTextView()));
    ClearRefusal();
  } catch (const std::bad_alloc&) {
    ShowRefusal("压缩代码未做：内存不足，代码未改动");
  }
}

void OlmbrickWindow::ShowRefusal(const Text& message) {
  SetText("编辑框_结果", message);
  // As the box holds it, for the comparison in ClearRefusal.
  shownRefusal_ = GetText("编辑框_结果");
}

void OlmbrickWindow::ClearRefusal() {
  // A refusal says the code was left as it was: once it has changed, the
  // message is no longer true. Whatever else the box shows stays.
  if (!shownRefusal_.empty() && GetText("编辑框_结果") == shownRefusal_) SetText("编辑框_结果", "");
  shownRefusal_.clear();
}

void OlmbrickWindow::OnParseToTreeClicked() { StartParse(); }

void OlmbrickWindow::ReplaceEditorText(const Text& text) {
  auto* editor = Editor();
  if (!editor) return;
  // While the worker reads the text the editor is read-only, so that the
  // user's typing cannot mix two texts; the window's own change goes
  // through and makes the worker read the text again.
  if (readingEditor_) {
    editorChanged_ = true;
    editor->Send(SCI_SETREADONLY, 0);
  }
  editor->SetEditorText(text);
  if (readingEditor_) editor->Send(SCI_SETREADONLY, 1);
}

void OlmbrickWindow::OnClearClicked() {
  SetText("编辑框_表达式", "");
  ReplaceEditorText("");
  SetText("编辑框_结果", "");
  replacingTree_ = true;
  treeContent_.Clear();
  replacingTree_ = false;
}

int32_t OlmbrickWindow::SelectedNode() const {
  const int32_t item = treeContent_.SelectedItemOrder();
  if (item < 0 || static_cast<size_t>(item) >= itemNodes_.size()) return 0;
  return itemNodes_[static_cast<size_t>(item)];
}

Text OlmbrickWindow::ShowSelectedPath() {
  const int32_t node = SelectedNode();
  Text path = node ? document_.GetNodePath(node) : Text();
  // The box shows a long path by its beginning; its users take it whole.
  SetText("编辑框_表达式", BoxText(path));
  return path;
}

void OlmbrickWindow::OnCopyPathClicked() {
  // The document is being rebuilt while a parse runs.
  if (parsing_) return;
  PutClipboardText(Handle(), ShowSelectedPath());
}

void OlmbrickWindow::OnTreeSelectionChanged() {
  // The old items' selection is dropped when the tree is replaced: no user's choice.
  if (parsing_ || replacingTree_) return;
  const Text path = ShowSelectedPath();
  EvaluateExpression(path, SelectedNode());
}

void OlmbrickWindow::EvaluateExpression(const Text& path, int32_t node) {
  Text result;
  if (document_.GetNodeCount() == 0) {
    StartParse();
    result = "解析失败！";
  } else {
    // The item's own node by its index: among members of the same name the
    // path alone would find the first of them. The value is read in place
    // and only as far as the box shows it.
    const int32_t target = document_.ResolveNode(path, node);
    const int32_t type = target ? document_.Nodes().Type(target) : 0;
    const Text value = target ? BoxNodeValue(document_.Nodes(), target) : Text();
    if (type == kJsonObject) {
      result = "包含 " + value + " 个成员的对象";
    } else if (type == kJsonArray) {
      result = "包含 " + value + " 个成员的数组";
    } else if (value.empty() && type == 0) {
      result = "表达式错误";
    } else {
      result = value;
    }
  }
  SetText("编辑框_结果", result);
}

void OlmbrickWindow::OnEditorMarginClick(const EventArgs& args) {
  auto* editor = Editor();
  if (!editor) return;
  const LRESULT line = editor->Send(SCI_LINEFROMPOSITION, static_cast<WPARAM>(args.position));
  if (args.margin == 2) {
    forms::ToggleFoldAtMargin(editor->Handle(), args.position, args.margin);
  } else if (args.margin == 0) {
    if (editor->Send(SCI_MARKERGET, static_cast<WPARAM>(line)) == kBookmarkAlone) {
      editor->Send(SCI_MARKERDELETE, static_cast<WPARAM>(line), kBookmarkMarker);
    } else {
      editor->Send(SCI_MARKERADD, static_cast<WPARAM>(line), kBookmarkMarker);
    }
  }
}

void OlmbrickWindow::SetButtonsForParse(bool running) {
  for (const char* name : {"美化代码", "解析到树"}) {
    if (forms::Control* button = Find(name)) button->SetEnabled(!running);
  }
}

void OlmbrickWindow::StartParse() {
  if (parsing_.exchange(true)) return;
  // The previous worker has handed over and is about to end, if not gone.
  if (worker_.joinable()) worker_.join();
  SetButtonsForParse(true);
  // The box shows only what belongs to the tree about to come: an error of
  // the last parse would otherwise stand beside a tree it is not about.
  SetText("编辑框_结果", "");
  if (auto* editor = Editor()) {
    readingEditor_ = true;
    editorChanged_ = false;
    editor->Send(SCI_SETREADONLY, 1);
  }
  worker_ = std::thread(&OlmbrickWindow::ParseWorker, this);
}

void OlmbrickWindow::ParseWorker() {
  // The controls answer through the UI thread, which is free meanwhile.
  outOfMemory_ = false;
  try {
    auto* check = FindAs<forms::CheckBox>("选择框1");
    const bool strict = check && check->IsChecked();
    size_t textBytes = 0;
    {
      // The worker's copy of the text goes once the parse has read it.
      const Text text = ReadEditorText();
      ParseWithProgress(text, strict);
      textBytes = text.size();
    }
    BuildTreeRecords(textBytes);
  } catch (const std::bad_alloc&) {
    // A read cut short leaves the editor read-only otherwise.
    if (HWND window = Handle()) SendMessageW(window, kEditorReadMessage, 1, 0);
    // Whatever the parse had built goes, so that memory is there again for
    // the window; the tree is emptied and the box says why.
    outOfMemory_ = true;
    document_.ResetDocument();
    pendingRecords_ = TreeContentIndex();
    pendingItemNodes_.clear();
  }
  // The UI thread takes the records, loads the tree and enables the buttons
  // again once the tree is loaded.
  if (HWND window = Handle()) SendMessageW(window, kParseFinishedMessage, 0, 0);
}

namespace {

// Pieces of the text fed to the parser between two steps of the bar.
constexpr size_t kSmallestParsePiece = 256 * 1024;
constexpr int kMostParsePieces = 500;
// The worker moves the bar through messages the UI thread serves, each a
// wineserver round trip under Wine, and the bar paints on each: a step
// every 20 ms moves it smoothly and costs nothing worth counting, where a
// step per node would cost more than the work it shows.
constexpr ULONGLONG kProgressPeriodMs = 20;
// Nodes between two looks at the clock.
constexpr int32_t kNodesPerClockLook = 1024;

// The bar of one phase: its range set with the first step, a step shown
// when the last one is 20 ms old, and the last position always.
class ProgressSteps {
 public:
  ProgressSteps(HWND bar, int maximum) : bar_(bar), maximum_(maximum) {}

  void At(int position) {
    if (shown_ && position != maximum_ && GetTickCount64() - lastMs_ < kProgressPeriodMs) return;
    Show(position);
  }

 private:
  void Show(int position) {
    lastMs_ = GetTickCount64();
    if (!bar_) return;
    if (!shown_) SendMessageW(bar_, PBM_SETRANGE32, 0, maximum_);
    shown_ = true;
    SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    if (!IsWindowVisible(bar_)) ShowWindow(bar_, SW_SHOWNA);
    UpdateWindow(bar_);
  }

  HWND bar_;
  int maximum_;
  bool shown_ = false;
  ULONGLONG lastMs_ = 0;
};

}  // namespace

void OlmbrickWindow::ParseWithProgress(const Text& text, bool strict) {
  // What ParseText does, fed piece by piece so that the bar can follow the
  // bytes read: the parser takes its input in any pieces alike.
  const size_t piece = std::max(kSmallestParsePiece, text.size() / kMostParsePieces + 1);
  const int pieces = static_cast<int>((text.size() + piece - 1) / piece);
  ProgressSteps progress(ControlHandle("进度条1"), pieces);
  document_.ResetDocument();
  for (int i = 0; i < pieces; ++i) {
    progress.At(i);
    const size_t at = static_cast<size_t>(i) * piece;
    document_.AddJsonText(std::string_view(text).substr(at, piece), strict, true);
  }
  document_.CloseOpenStructures();
}

void OlmbrickWindow::BuildTreeRecords(size_t textBytes) {
  // The worker still has the document to itself, so it reads the nodes in
  // place; the bar goes through the nodes as the records are written.
  const JsonNodeArray& nodes = document_.Nodes();
  const int32_t n = nodes.Count();
  ProgressSteps progress(ControlHandle("进度条1"), n);
  Bytes content;
  // Room for the most the records can take, so the buffer never grows by
  // copying: each record is its fields, an element name or a name and a
  // value from the text, and a short suffix, and no caption is longer than
  // its bound. Room never written costs no memory, but a 32-bit program has
  // no address space to spare for a long value's room.
  constexpr size_t kMostRecordBytesBesideText = 21 + 12 + 8;
  const uint64_t records = static_cast<uint64_t>(n);
  content.reserve(static_cast<size_t>(std::min<uint64_t>(records * kMostRecordBytesBesideText + textBytes,
                                                         records * (kMostRecordBytesBesideText + kMostCaptionBytes))));
  Text scratch;
  std::vector<int32_t> itemNodes;
  itemNodes.reserve(static_cast<size_t>(n));
  for (int32_t i = 1; i <= n; ++i) {
    if (i == 1 || i % kNodesPerClockLook == 0 || i == n) progress.At(i);
    const size_t before = content.size();
    AppendJsonTreeRecord(nodes, i, content, scratch);
    if (content.size() != before) itemNodes.push_back(i);
  }
  pendingRecords_ = TreeContentIndex(std::move(content));
  pendingItemNodes_ = std::move(itemNodes);
}

Text OlmbrickWindow::ReadEditorText() {
  auto* editor = Editor();
  HWND window = Handle();
  if (!editor || !window) return Text();
  for (;;) {
    const LRESULT length = editor->Send(SCI_GETLENGTH);
    // The text's memory is first touched here, on the worker.
    Text text(static_cast<size_t>(std::max<LRESULT>(length, 0)), '\0');
    for (intptr_t at = 0; at < length; at += kEditorReadPiece) {
      // Each piece ends in a zero byte, which the next piece overwrites and
      // the last puts where the text's own terminator is.
      Sci_TextRangeFull range{{at, std::min<intptr_t>(at + kEditorReadPiece, length)}, text.data() + at};
      editor->Send(SCI_GETTEXTRANGEFULL, 0, reinterpret_cast<LPARAM>(&range));
    }
    if (SendMessageW(window, kEditorReadMessage, 0, 0) != kReadAgain) return text;
  }
}

LRESULT OlmbrickWindow::OnEditorRead(bool givenUp) {
  // A text changed by the window meanwhile is read again, unless the worker
  // has given up; either way the editor is writable again at the end.
  if (editorChanged_ && !givenUp) {
    editorChanged_ = false;
    return kReadAgain;
  }
  readingEditor_ = false;
  editorChanged_ = false;
  if (auto* editor = Editor()) editor->Send(SCI_SETREADONLY, 0);
  return kTextRead;
}

LRESULT OlmbrickWindow::OnParseFinished() {
  FillTree();
  if (outOfMemory_) {
    SetText("编辑框_结果", "解析失败：内存不足，树已清空");
    return 0;
  }
  // The error a parse stopped at, so that a short tree has its reason.
  Text message;
  int32_t line = 0;
  int32_t column = 0;
  const int32_t code = document_.GetErrorInfo(&message, nullptr, &line, &column);
  if (code != 0) {
    SetText("编辑框_结果",
            "解析错误 " + std::to_string(code) + "：" + message + JsonErrorPlaceText(line, column));
  }
  return 0;
}

void OlmbrickWindow::FillTree() {
  // The worker waits in its hand-over: the document is the UI thread's again.
  if (auto* progress = FindAs<forms::ProgressBar>("进度条1")) progress->SetVisible(false);
  itemNodes_ = std::move(pendingItemNodes_);
  pendingItemNodes_.clear();
  parsing_ = false;
  HWND tree = TreeHandle();
  SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
  replacingTree_ = true;
  treeContent_.SetContent(std::move(pendingRecords_));
  replacingTree_ = false;
  pendingRecords_ = TreeContentIndex();
  SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(tree, nullptr, TRUE);
}

void OlmbrickWindow::OnTreeLoaded() {
  // Also called when a node opened by the user is complete; a parse started
  // meanwhile keeps its buttons disabled.
  if (!parsing_) SetButtonsForParse(false);
}

}  // namespace corvala
