#include "script_tool/tessivar_window.h"

#include <shellapi.h>
#include <Scintilla.h>

#include <memory>
#include <string>

#include "framework/forms/code_editor_setup.h"
#include "framework/info_box.h"
#include "framework/launcher_link.h"
#include "framework/gbk_text.h"
#include "framework/disk_files.h"
#include "framework/run_directory.h"
#include "script_tool/data_folder.h"
#include "script_tool/replace_pairs.h"
#include "script_tool/result_page.h"

namespace corvala {

using forms::ControlRow;
using forms::Event;
using forms::EventArgs;

namespace {

// A worker's result, posted to the window; the window takes ownership.
constexpr UINT kTransformFinishedMessage = WM_APP + 1;
// The transform limit's timer tick, turned into a message of the window.
constexpr UINT kTransformLimitMessage = WM_APP + 3;
// Its timer, apart from the ids of the table's timer controls.
constexpr UINT_PTR kTransformLimitTimer = 0x7E57;

struct TransformFinished {
  unsigned serial;
  TransformResult result;
};

// The log lines of each transform.
struct TransformTexts {
  const char* success;
  const char* failure;  // followed by the reason
};

TransformTexts TextsOf(TransformKind kind) {
  switch (kind) {
    case TransformKind::kMinify: return {"-->压缩格式化代码成功！", "-->压缩代码失败："};
    case TransformKind::kBeautify: return {"-->代码格式化成功！", "-->代码格式化失败："};
    case TransformKind::kPack: return {"代码加密成功", "代码加密失败："};
    case TransformKind::kUnpack: break;
  }
  return {"代码解密成功 注：变量名称无法还原", "代码解密失败："};
}

TransformResult RunTransform(TransformKind kind, const Text& text) {
  ScriptHost host;  // the worker's own, on its own thread
  switch (kind) {
    case TransformKind::kMinify: return RunFormatterScript(host, text, true);
    case TransformKind::kBeautify: return RunFormatterScript(host, text, false);
    case TransformKind::kPack: return PackCode(host, text);
    case TransformKind::kUnpack: break;
  }
  return UnpackCode(host, text);
}

void CALLBACK OnTransformLimitTimer(HWND window, UINT, UINT_PTR timer, DWORD) {
  KillTimer(window, timer);
  PostMessageW(window, kTransformLimitMessage, 0, 0);
}

// How long a fill runs between two looks at the window's messages: well
// under the 200 ms in which a window is expected to answer.
constexpr DWORD kFillSliceMs = 50;

// Redrawing of a control off for the life of the object; on again after,
// with one repaint of the whole control.
class RedrawOff {
 public:
  explicit RedrawOff(HWND control) : control_(control) { SendMessageW(control_, WM_SETREDRAW, FALSE, 0); }
  ~RedrawOff() {
    if (!IsWindow(control_)) return;
    SendMessageW(control_, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(control_, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
  RedrawOff(const RedrawOff&) = delete;
  RedrawOff& operator=(const RedrawOff&) = delete;

 private:
  HWND control_;
};

// The buttons a load, a run or a transform keeps disabled until it is over.
const char* const kBusyButtons[] = {"加载代码", "运行代码", "压缩代码", "美化代码", "EVAL加密", "EVAL解码"};

forms::FormSpec WindowSpec() { return forms::ToolFormSpec("Tessivar"); }

ControlRow EditRow(const char* name, int x, int y, int width, int height, uint32_t style = 0) {
  ControlRow row = forms::MakeRow(forms::EditKind, name, x, y, width, height);
  row.style = style;
  row.exStyle = WS_EX_CLIENTEDGE;
  return row;
}

std::vector<ControlRow> WindowRows() {
  std::vector<ControlRow> rows;
  rows.push_back(forms::MakeRow(forms::ButtonKind, "加载代码", 25, 389, 80, 26, "加载代码"));
  rows.push_back(forms::MakeRow(forms::ButtonKind, "运行代码", 110, 389, 80, 26, "运行代码"));
  rows.push_back(forms::MakeRow(forms::ButtonKind, "浏览器运行", 194, 389, 80, 26, "浏览器运行"));
  rows.push_back(forms::MakeRow(forms::ButtonKind, "压缩代码", 283, 389, 80, 26, "压缩代码"));
  rows.push_back(forms::MakeRow(forms::ButtonKind, "美化代码", 368, 389, 80, 26, "美化代码"));
  rows.push_back(forms::MakeRow(forms::ButtonKind, "EVAL加密", 453, 389, 80, 26, "EVAL加密"));
  rows.push_back(forms::MakeRow(forms::ButtonKind, "EVAL解码", 538, 389, 80, 26, "EVAL解码"));
  rows.push_back(forms::MakeRow(forms::ButtonKind, "处理为假", 621, 389, 80, 26, "处理为假"));
  rows.push_back(forms::MakeRow(forms::GroupBoxKind, "分组框1", 200, 28, 512, 356));
  ControlRow editor = forms::MakeRow(forms::ScintillaEditorKind, "代码编辑框", 1, 8, 509, 346);
  editor.parent = "分组框1";
  rows.push_back(editor);
  ControlRow functions = forms::MakeRow(forms::ListViewKind, "列表框_函数列表", 8, 32, 187, 352);
  // Its entries are held as data: tens of thousands of them are emptied,
  // refilled and destroyed in no time.
  functions.style = LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS | LVS_OWNERDATA;
  rows.push_back(functions);
  rows.push_back(EditRow("编辑框_函数", 6, 419, 708, 26, ES_AUTOHSCROLL));
  rows.push_back(EditRow("编辑框_计算", 6, 451, 708, 63, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL));
  rows.push_back(EditRow("URL地址", 8, 7, 504, 21, ES_AUTOHSCROLL));
  rows.push_back(forms::MakeRow(forms::CheckBoxKind, "URL编码", 521, 8, 95, 19, "URL编码"));
  rows.push_back(forms::MakeRow(forms::ButtonKind, "按钮1", 624, 8, 80, 23, "读取"));
  ControlRow timer = forms::MakeRow(forms::TimerKind, "时钟1", 0, 0, 0, 0);
  timer.props.period = 1000;
  rows.push_back(timer);
  return rows;
}

std::wstring WidePath(const Text& path) { return ToWide(path); }

}  // namespace

TessivarWindow::TessivarWindow(TessivarGlobals& globals)
    : Form(WindowSpec(), WindowRows()), globals_(globals) {
  Bind(Event::Created, &TessivarWindow::OnScriptWindowCreated);
  Bind(Event::Closed, &TessivarWindow::OnWindowClosed);
  Bind("加载代码", Event::Clicked, &TessivarWindow::OnLoadCodeClicked);
  Bind("运行代码", Event::Clicked, &TessivarWindow::OnRunCodeClicked);
  Bind("浏览器运行", Event::Clicked, &TessivarWindow::OnBrowserRunClicked);
  Bind("压缩代码", Event::Clicked, &TessivarWindow::OnScriptMinifyClicked);
  Bind("美化代码", Event::Clicked, &TessivarWindow::OnScriptBeautifyClicked);
  Bind("EVAL加密", Event::Clicked, &TessivarWindow::OnPackClicked);
  Bind("EVAL解码", Event::Clicked, &TessivarWindow::OnUnpackClicked);
  Bind("处理为假", Event::Clicked, &TessivarWindow::OnFakeFixClicked);
  Bind("代码编辑框", Event::MarginClick, &TessivarWindow::OnEditorMarginClick);
  Bind("列表框_函数列表", Event::SelectionChanged, &TessivarWindow::SelectFunctionDefinition);
  Bind("时钟1", Event::TimerTick, [](const EventArgs&) { LauncherHeartbeat(); });
  BindMessage(kTransformFinishedMessage, [this](WPARAM, LPARAM result) { return OnTransformFinished(result); });
  BindMessage(kTransformLimitMessage, [this](WPARAM, LPARAM) { return OnTransformLimitReached(); });
  BindMessage(kSetTransformLimitMessage, [this](WPARAM limit, LPARAM) {
    const unsigned previous = transformLimitMs_;
    transformLimitMs_ = limit ? static_cast<unsigned>(limit) : kDefaultTransformLimitMs;
    return static_cast<LRESULT>(previous);
  });
}

// Workers are not waited for: one that ends later finds the window gone,
// its post fails and it frees its result.
TessivarWindow::~TessivarWindow() = default;

forms::ScintillaEditor* TessivarWindow::Editor() const { return FindAs<forms::ScintillaEditor>("代码编辑框"); }

Text TessivarWindow::EditorText() const { return Editor() ? Editor()->EditorText() : Text(); }

void TessivarWindow::SetEditorText(const Text& text) {
  if (auto* editor = Editor()) {
    editor->Send(SCI_CLEARALL);
    editor->SetEditorText(text);
  }
}

void TessivarWindow::OnScriptWindowCreated() {
  LauncherLink(Handle());
  if (auto* editor = Editor()) forms::SetupCodeEditor(editor->Handle(), kTessivarSampleCode);
  if (auto* list = FindAs<forms::ListView>("列表框_函数列表")) {
    // One text per entry: a single column as wide as the list's inside.
    ListView_SetExtendedListViewStyle(list->Handle(), LVS_EX_FULLROWSELECT);
    RECT inside{};
    GetClientRect(list->Handle(), &inside);
    list->AddColumn("", inside.right - inside.left);
  }
  // The log grows with every load: no limit of the edit box's default size.
  SendMessageW(ControlHandle("编辑框_计算"), EM_LIMITTEXT, 0, 0);
  EnsureDataFolder(RunDirectory());
}

void TessivarWindow::OnWindowClosed() { PostQuitMessage(0); }

void TessivarWindow::AppendLog(const Text& line) { AppendLogLines({line}, 0, 1); }

void TessivarWindow::AppendLogLines(const std::vector<Text>& lines, size_t begin, size_t end) {
  HWND log = ControlHandle("编辑框_计算");
  if (!log || begin >= end) return;
  // A few thousand lines per replacement: the box re-wraps from the end of
  // its text, and a slice boundary lets the window answer in between.
  constexpr size_t kLinesPerPiece = 2000;
  RedrawOff quiet(log);
  DWORD slice = GetTickCount();
  for (size_t at = begin; at < end;) {
    Text piece;
    for (const size_t last = std::min(end, at + kLinesPerPiece); at < last; ++at) piece += "\r\n" + lines[at];
    const int length = GetWindowTextLengthW(log);
    SendMessageW(log, EM_SETSEL, static_cast<WPARAM>(length), length);
    const std::wstring wide = ToWide(piece);
    SendMessageW(log, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
    if (at < end && !KeepAnswering(slice)) return;
  }
  SendMessageW(log, EM_SCROLLCARET, 0, 0);
}

bool TessivarWindow::KeepAnswering(DWORD& slice) {
  if (GetTickCount() - slice < kFillSliceMs) return true;
  forms::PumpPendingMessages();
  slice = GetTickCount();
  return IsWindow(Handle()) != FALSE;
}

void TessivarWindow::BeginBusy() {
  if (busy_++ > 0) return;
  for (const char* name : kBusyButtons) {
    if (forms::Control* button = Find(name)) button->SetEnabled(false);
  }
}

void TessivarWindow::EndBusy() {
  if (busy_ == 0 || --busy_ > 0) return;
  for (const char* name : kBusyButtons) {
    if (forms::Control* button = Find(name)) button->SetEnabled(true);
  }
}

void TessivarWindow::OnEditorMarginClick(const EventArgs& args) {
  if (auto* editor = Editor()) forms::ToggleFoldAtMargin(editor->Handle(), args.position, args.margin);
}

// ---- Loading ----

void TessivarWindow::OnLoadCodeClicked() {
  if (Busy() || EditorText().empty()) return;
  LoadRequest();
}

void TessivarWindow::LoadRequest() {
  AppliedFixes fixes;
  BeginBusy();
  LoadScript(fixes);
  EndBusy();
}

void TessivarWindow::ReloadScript(AppliedFixes& fixes) {
  if (auto* list = FindAs<forms::ListView>("列表框_函数列表")) list->Clear();
  if (!EditorText().empty()) LoadScript(fixes);
}

void TessivarWindow::LoadScript(AppliedFixes& fixes) {
  const LoadOutcome outcome =
      LoadScriptText(*globals_.host, EditorText(), fixes, [] { forms::PumpPendingMessages(); });
  if (outcome.reloads > 0) {
    // A fix rewrote the code and reloaded it: the editor shows what loaded,
    // and the reload started from an empty list.
    SetEditorText(outcome.code);
    if (auto* list = FindAs<forms::ListView>("列表框_函数列表")) list->Clear();
  }
  if (!outcome.loaded) {
    AppendLogLines(outcome.log, 0, outcome.log.size());
    ShowLoadError(outcome);
    return;
  }
  const size_t head = outcome.log.size() - static_cast<size_t>(kLoadSuccessTailLines);
  AppendLogLines(outcome.log, 0, head);
  if (!IsWindow(Handle())) return;  // closed while the log filled
  FillFunctionList(outcome);
  AppendLogLines(outcome.log, head, outcome.log.size());
}

void TessivarWindow::ShowLoadError(const LoadOutcome& outcome) {
  auto* editor = Editor();
  if (!editor) return;
  const long line = outcome.errorLineNumber - 1;
  if (line < 0 || line >= editor->Send(SCI_GETLINECOUNT)) return;
  const LRESULT start = editor->Send(SCI_POSITIONFROMLINE, static_cast<WPARAM>(line));
  const LRESULT end = editor->Send(SCI_GETLINEENDPOSITION, static_cast<WPARAM>(line));
  editor->Send(SCI_GOTOLINE, static_cast<WPARAM>(line));
  editor->Send(SCI_SETSEL, static_cast<WPARAM>(start), end);
}

void TessivarWindow::FillFunctionList(const LoadOutcome& outcome) {
  globals_.procedures = outcome.procedures;
  auto* list = FindAs<forms::ListView>("列表框_函数列表");
  if (!list) return;
  std::vector<forms::ListView::Row> entries;
  entries.reserve(globals_.procedures.size());
  for (const auto& procedure : globals_.procedures) entries.push_back({FunctionTemplate(procedure)});
  // The list holds its entries as data: emptying it also forgets its
  // current entry, so making the first one current below raises the event
  // afresh.
  list->Clear();
  list->AppendRows(entries);
  if (entries.empty()) return;
  // Making the first entry current runs SelectFunctionDefinition for it.
  HWND handle = list->Handle();
  ListView_SetItemState(handle, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(handle, 0, FALSE);
}

void TessivarWindow::SelectFunctionDefinition() {
  auto* list = FindAs<forms::ListView>("列表框_函数列表");
  auto* editor = Editor();
  if (!list || !editor) return;
  const int row = list->CurrentRow();
  if (row < 0) return;
  const Text entry = list->Cell(row, 0);
  const Text name = TextBefore(entry, "(");
  Text search = "function " + name;
  Sci_TextToFind find{};
  find.chrg.cpMin = 0;
  find.chrg.cpMax = static_cast<Sci_PositionCR>(editor->Send(SCI_GETLENGTH));
  find.lpstrText = search.c_str();
  Sci_PositionCR start = 0;
  Sci_PositionCR end = 0;
  if (editor->Send(SCI_FINDTEXT, SCFIND_WHOLEWORD, reinterpret_cast<LPARAM>(&find)) >= 0) {
    start = find.chrgText.cpMin;
    end = find.chrgText.cpMax;
  }
  // Twenty lines below the definition first, so that its body scrolls into view.
  const LRESULT line = editor->Send(SCI_LINEFROMPOSITION, static_cast<WPARAM>(start));
  editor->Send(SCI_GOTOLINE, static_cast<WPARAM>(line + 20));
  editor->Send(SCI_SETSEL, static_cast<WPARAM>(start), end);
  SetText("编辑框_函数", CallTextOfTemplate(entry));
}

// ---- Running a call ----

void TessivarWindow::OnRunCodeClicked() {
  if (Busy()) return;
  const Text expression = GetText("编辑框_函数");
  if (expression.empty()) {
    ShowInfoBox(1, "抱歉，请先您选择一个函数在运行！");
    return;
  }
  BeginBusy();
  RunCallExpression(expression);
  EndBusy();
}

void TessivarWindow::RunCallExpression(const Text& expression) {
  const CallOutcome outcome = corvala::RunCallExpression(*globals_.host, expression);
  for (const Text& line : outcome.log) AppendLog(line);
  if (outcome.failed) {
    SelectLine(outcome.errorLineNumber - 1);
    return;
  }
  if (!outcome.offerFakeMode) return;
  const int answer = MessageBoxW(Handle(), ToWide("是否进行处理假模式计算？").c_str(), ToWide("JS逻辑").c_str(),
                                 MB_YESNO | MB_ICONQUESTION);
  if (answer == IDYES) FakeWindowFix();
}

void TessivarWindow::SelectLine(long lineIndex) {
  auto* editor = Editor();
  if (!editor || lineIndex < 0) return;
  editor->Send(SCI_GOTOLINE, static_cast<WPARAM>(lineIndex));
  const LRESULT caret = editor->Send(SCI_GETCURRENTPOS);
  const LRESULT length = editor->Send(SCI_LINELENGTH, static_cast<WPARAM>(lineIndex));
  editor->Send(SCI_SETSEL, static_cast<WPARAM>(caret), caret + length);
}

void TessivarWindow::OnFakeFixClicked() {
  // Not while a load or run is under way: the fix reloads the shared host.
  if (Busy()) return;
  if (EditorText().empty()) {
    ShowInfoBox(1, "抱歉，请您输入代码在进行调试！");
    return;
  }
  BeginBusy();
  FakeWindowFix();
  EndBusy();
}

void TessivarWindow::FakeWindowFix() {
  SetEditorText(FakeWindowFixText(EditorText()));
  AppliedFixes fixes;  // a new load request
  ReloadScript(fixes);
  RunCallExpression(GetText("编辑框_函数"));
}

// ---- Transforms ----

void TessivarWindow::OnScriptMinifyClicked() {
  StartTransform(TransformKind::kMinify, "抱歉，请您输入代码在进行压缩代码！");
}

void TessivarWindow::OnScriptBeautifyClicked() {
  StartTransform(TransformKind::kBeautify, "抱歉，请您输入代码在进行格式化！");
}

void TessivarWindow::OnPackClicked() { StartTransform(TransformKind::kPack, "抱歉，请您输入您需要调试的JSON代码"); }

void TessivarWindow::OnUnpackClicked() {
  StartTransform(TransformKind::kUnpack, "抱歉，请您输入您需要调试的JSON代码");
}

void TessivarWindow::StartTransform(TransformKind kind, const char* emptyMessage) {
  if (Busy()) return;
  const Text text = EditorText();
  if (text.empty()) {
    ShowInfoBox(1, emptyMessage);
    return;
  }
  if (kind == TransformKind::kMinify) AppendLog("-->正在压缩JS代码...");
  if (kind == TransformKind::kBeautify) AppendLog("-->正在格式化JS代码...");
  BeginBusy();
  const unsigned serial = ++transformSerial_;
  HWND window = Handle();
  const bool started = globals_.workers.Start([window, kind, text, serial] {
    auto finished = std::make_unique<TransformFinished>();
    finished->serial = serial;
    finished->result = RunTransform(kind, text);
    if (PostMessageW(window, kTransformFinishedMessage, 0, reinterpret_cast<LPARAM>(finished.get()))) {
      finished.release();  // the window owns it now
    }
  });
  if (!started) {
    EndBusy();
    AppendLog(TextsOf(kind).failure + Text("无法启动工作线程"));
    return;
  }
  pendingTransform_ = serial;
  pendingKind_ = kind;
  pendingSince_ = GetTickCount();
  SetTimer(window, kTransformLimitTimer, transformLimitMs_, OnTransformLimitTimer);
}

LRESULT TessivarWindow::OnTransformFinished(LPARAM result) {
  std::unique_ptr<TransformFinished> finished(reinterpret_cast<TransformFinished*>(result));
  // The result of a transform that was given up is dropped.
  if (finished->serial != pendingTransform_) return 0;
  const TransformResult& outcome = finished->result;
  const TransformTexts texts = TextsOf(pendingKind_);
  EndTransform();
  // A failed transform keeps the editor's text and says why.
  if (outcome.ok) SetEditorText(outcome.text);
  AppendLog(outcome.ok ? Text(texts.success) : texts.failure + outcome.reason);
  return 0;
}

LRESULT TessivarWindow::OnTransformLimitReached() {
  // A tick posted for a transform that has ended since may arrive while the
  // next one runs: that one is given up only once its own time is out.
  if (pendingTransform_ == 0 || GetTickCount() - pendingSince_ + 50 < transformLimitMs_) return 0;
  const TransformTexts texts = TextsOf(pendingKind_);
  // The worker is left to end by itself, if it ever does; the program's end
  // does not wait for it either.
  const unsigned seconds = (transformLimitMs_ + 999) / 1000;
  EndTransform();
  AppendLog(texts.failure + Text("脚本运行超过") + std::to_string(seconds) + "秒仍未结束，已放弃");
  return 0;
}

void TessivarWindow::EndTransform() {
  KillTimer(Handle(), kTransformLimitTimer);
  pendingTransform_ = 0;
  EndBusy();
}

// ---- The result page ----

void TessivarWindow::OnBrowserRunClicked() {
  const Text folder = RunDirectory();
  // Written on every press, whatever follows; a failed write is not reported.
  WriteWholeFile(WidePath(folder + "\\文件.zip"), BootstrapArchiveData(), BootstrapArchiveSize());
  const Text callText = GetText("编辑框_函数");
  if (callText.empty()) {
    ShowInfoBox(1, "抱歉，请先您选择一个函数在运行！");
    return;
  }
  const Text page = BuildResultPage(ResultPageTemplate(), EditorText(), callText);
  const std::wstring pagePath = WidePath(folder + "\\data\\JS.html");
  if (!WriteWholeFile(pagePath, page.data(), page.size())) return;
  ShellExecuteW(Handle(), L"open", pagePath.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace corvala
