#include "regex_tool/pallomir_window.h"

#include <string>
#include <vector>

#include "framework/com_apartment.h"
#include "framework/forms/input_dialog.h"
#include "framework/info_box.h"
#include "framework/launcher_link.h"
#include "framework/web/web_access_object.h"
#include "regex_tool/code_generator.h"
#include "regex_tool/pallomir_tree_images.h"
#include "regex_tool/regex_object.h"
#include "regex_tool/source_url.h"
#include "regex_tool/syntax_help.h"

namespace corvala {

using forms::ControlRow;
using forms::Event;
using forms::MakeRow;

namespace {

// Every box of this window uses this colour scheme and the default caption.
constexpr int kInfoBoxScheme = 1;

// Tabs of 选择夹_正则, by index.
constexpr int kHelpTab = 0;
constexpr int kMatchTab = 2;
constexpr int kReplaceTab = 3;
constexpr int kCodeTab = 4;

// Columns of the match list: "序号", "匹配文本", then one per capture group.
constexpr int kFixedMatchColumns = 2;
constexpr int kMatchColumnWidth = 100;

// How often a long run lets the window answer, in milliseconds.
constexpr ULONGLONG kPumpEveryMs = 30;

forms::FormSpec WindowSpec() { return forms::ToolFormSpec("Sarnethy"); }

ControlRow MultiLineEdit(Text name, int x, int y, int width, int height) {
  ControlRow row = MakeRow(forms::EditKind, std::move(name), x, y, width, height);
  row.style = ES_MULTILINE;
  row.exStyle = WS_EX_CLIENTEDGE;
  return row;
}

ControlRow OnPage(ControlRow row, int page) {
  row.parent = "选择夹_正则";
  row.page = page;
  return row;
}

std::vector<ControlRow> WindowRows() {
  std::vector<ControlRow> rows;
  rows.push_back(MakeRow(forms::TreeViewKind, "正则_树型框", 6, 7, 162, 505));
  rows.push_back(MultiLineEdit("编辑框_正则文本", 176, 6, 536, 110));
  rows.push_back(MakeRow(forms::ButtonKind, "按钮_生成", 176, 121, 80, 23, "生成"));
  rows.push_back(MakeRow(forms::ButtonKind, "按钮_匹配", 258, 121, 80, 23, "匹配"));
  rows.push_back(MakeRow(forms::ButtonKind, "按钮_替换", 340, 121, 80, 23, "替换"));
  rows.push_back(MakeRow(forms::CheckBoxKind, "选择框_全局", 433, 121, 50, 23, "全局"));
  rows.push_back(MakeRow(forms::CheckBoxKind, "选择框_区分大小写", 488, 121, 96, 23, "区分大小写"));
  rows.push_back(MakeRow(forms::CheckBoxKind, "选择框_多行模式", 592, 121, 80, 23, "多行模式"));
  ControlRow tabs = MakeRow(forms::TabControlKind, "选择夹_正则", 176, 146, 536, 374);
  tabs.props.items = {"语法提示", "源文本", "匹配结果", "替换结果", "代码生成"};
  rows.push_back(tabs);
  ControlRow timer = MakeRow(forms::TimerKind, "时钟1", 0, 0, 0, 0);
  timer.props.period = 1000;
  rows.push_back(timer);

  // Tab 0 "语法提示".
  ControlRow help = MultiLineEdit("编辑框_语法提示", 0, 23, 536, 343);
  help.props.textColour = forms::MakeColour(128, 128, 128);
  rows.push_back(OnPage(help, 0));

  // Tab 1 "源文本": the row of controls 27 pixels down, the source below.
  rows.push_back(OnPage(MakeRow(forms::TransparentLabelKind, "透明标签1", 4, 29, 52, 20, "关键字："), 1));
  ControlRow find = MakeRow(forms::EditKind, "编辑框_查找", 56, 27, 120, 22);
  find.exStyle = WS_EX_CLIENTEDGE;
  rows.push_back(OnPage(find, 1));
  rows.push_back(OnPage(MakeRow(forms::ButtonKind, "按钮_查找", 180, 26, 44, 24, "查找"), 1));
  rows.push_back(OnPage(MakeRow(forms::ButtonKind, "按钮2", 228, 26, 64, 24, "本地文件"), 1));
  rows.push_back(OnPage(MakeRow(forms::ButtonKind, "按钮_网络URL", 296, 26, 64, 24, "网络URL"), 1));
  // The two radios are a group of their own: WS_GROUP here and on the
  // source box behind them.
  ControlRow gbk = MakeRow(forms::RadioButtonKind, "单选框_GBK编码", 366, 27, 80, 22, "GBK编码");
  gbk.style = WS_GROUP;
  rows.push_back(OnPage(gbk, 1));
  rows.push_back(OnPage(MakeRow(forms::RadioButtonKind, "单选框_UTF8编码", 448, 27, 82, 22, "UTF8编码"), 1));
  // The source: a box that lays out a long line at once. A fetched page or
  // a minified script is often one line of hundreds of kilobytes, which
  // the system's edit box takes minutes to wrap under Wine.
  ControlRow source = MakeRow(forms::LargeTextBoxKind, "编辑框_源文本", 0, 60, 536, 310);
  source.style = WS_GROUP;
  source.exStyle = WS_EX_CLIENTEDGE;
  rows.push_back(OnPage(source, 1));

  // Tab 2 "匹配结果"; its columns are added at creation. It holds its rows
  // as data: a run of a hundred thousand matches empties, refills and
  // destroys it in no time.
  ControlRow matchList = MakeRow(forms::ListViewKind, "超级列表框_匹配结果", 0, 24, 536, 343);
  matchList.style = LVS_OWNERDATA;
  rows.push_back(OnPage(matchList, 2));

  // Tab 3 "替换结果": a box that lays out a large text at once. The
  // replace result of a pattern that matches empty text is three times its
  // source, and under Wine the system's edit box takes seconds to wrap a
  // few hundred thousand characters (minutes for one long line) before the
  // window can answer again.
  ControlRow result = MakeRow(forms::LargeTextBoxKind, "编辑框_替换结果", 0, 23, 536, 343);
  result.exStyle = WS_EX_CLIENTEDGE;
  rows.push_back(OnPage(result, 3));

  // Tab 4 "代码生成".
  rows.push_back(OnPage(MakeRow(forms::TransparentLabelKind, "透明标签2", 8, 30, 64, 20, "生成类型："), 4));
  ControlRow type = MakeRow(forms::ComboBoxKind, "组合框_生成类型", 72, 30, 112, 20);
  type.props.items = {"Orsenvik模块", "核心支持库"};
  rows.push_back(OnPage(type, 4));
  rows.push_back(OnPage(MakeRow(forms::TransparentLabelKind, "透明标签3", 200, 30, 64, 20, "匹配方式："), 4));
  ControlRow mode = MakeRow(forms::ComboBoxKind, "组合框_匹配方式", 262, 30, 112, 20);
  mode.props.items = {"批量生成", "单个生成"};
  rows.push_back(OnPage(mode, 4));
  rows.push_back(OnPage(MakeRow(forms::ButtonKind, "生成代码", 380, 29, 112, 20, "生成代码"), 4));
  rows.push_back(OnPage(MultiLineEdit("编辑框_生成代码", 0, 62, 536, 310), 4));
  return rows;
}

}  // namespace

PallomirWindow::PallomirWindow() : Form(WindowSpec(), WindowRows()) {
  Bind(Event::Created, &PallomirWindow::OnRegexWindowCreated);
  Bind(Event::Closed, &PallomirWindow::OnWindowClosed);
  Bind("时钟1", Event::TimerTick, [this](const forms::EventArgs&) { OnTimerTick(); });
  Bind("按钮_生成", Event::Clicked, &PallomirWindow::OnGenerateClicked);
  Bind("按钮_匹配", Event::Clicked, &PallomirWindow::OnMatchClicked);
  Bind("按钮_替换", Event::Clicked, &PallomirWindow::OnReplaceClicked);
  Bind("按钮_网络URL", Event::Clicked, &PallomirWindow::OnUrlClicked);
  Bind("单选框_UTF8编码", Event::Clicked, &PallomirWindow::RedecodeFetchedSource);
  Bind("单选框_GBK编码", Event::Clicked, &PallomirWindow::RedecodeFetchedSource);
  Bind("正则_树型框", Event::SelectionChanged, &PallomirWindow::OnHelpTreeSelectionChanged);
  Bind("正则_树型框", Event::ItemExpanding, [this](const forms::EventArgs& args) {
    helpTree_.OnItemExpanding(reinterpret_cast<HTREEITEM>(args.item));
  });
  Bind("生成代码", Event::Clicked, &PallomirWindow::OnGenerateCodeClicked);
}

void PallomirWindow::OnRegexWindowCreated() {
  LauncherLink(Handle());
  if (auto* global = FindAs<forms::CheckBox>("选择框_全局")) global->SetChecked(true);
  if (auto* gbk = FindAs<forms::RadioButton>("单选框_GBK编码")) gbk->Select();
  if (auto* list = FindAs<forms::ListView>("超级列表框_匹配结果")) {
    list->AddColumn("序号", 50);
    list->AddColumn("匹配文本", kMatchColumnWidth);
  }
  for (const char* name : {"组合框_生成类型", "组合框_匹配方式"}) {
    if (auto* combo = FindAs<forms::ComboBox>(name)) combo->SetCurrentIndex(0);
  }
  SelectTab(kHelpTab);
  LoadTreeImages();
  LoadHelpTree();
}

void PallomirWindow::OnWindowClosed() {
  // A run that is processing messages finds this and stops.
  closed_ = true;
  PostQuitMessage(0);
}

void PallomirWindow::LoadTreeImages() {
  auto* tree = FindAs<forms::TreeView>("正则_树型框");
  if (!tree) return;
  std::vector<forms::GdiObject<HBITMAP>> pictures = LoadHelpTreeImages();
  std::vector<HBITMAP> handles;
  for (const auto& picture : pictures) handles.push_back(picture.get());
  tree->SetImages(kHelpTreeImageSize, kHelpTreeImageSize, handles);
}

void PallomirWindow::LoadHelpTree() {
  HWND tree = ControlHandle("正则_树型框");
  helpTree_.Attach(tree);
  SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
  helpTree_.SetContent(SyntaxHelpContent());
  // 55 items: nothing worth leaving to timer ticks.
  helpTree_.FinishLoading();
  SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(tree, nullptr, TRUE);
}

void PallomirWindow::SelectTab(int page) {
  if (auto* tabs = FindAs<forms::TabControl>("选择夹_正则")) tabs->SelectPage(page);
}

void PallomirWindow::OnTimerTick() {
  RecoverFromAbandonedRun();
  LauncherHeartbeat();
}

// A live run gets this window's messages only through its own waits. A
// tick that comes while a run is marked but none of its waits is on the
// stack means the run was left without passing its end: Wine swallows a
// fault in a window procedure and jumps back to the dispatch without
// unwinding the frames in between, so no destructor of the run ran.
void PallomirWindow::RecoverFromAbandonedRun() {
  if (!running_ || runWaits_ > 0) return;
  running_ = false;
  if (!closed_) SetRunButtonsEnabled(true);
}

bool PallomirWindow::PumpAndCheck() {
  ++runWaits_;
  forms::PumpPendingMessages();
  --runWaits_;
  lastPump_ = GetTickCount64();
  return !closed_;
}

bool PallomirWindow::PumpDue() const { return GetTickCount64() - lastPump_ >= kPumpEveryMs; }

void PallomirWindow::SetRunButtonsEnabled(bool enabled) {
  for (const char* name : {"按钮_匹配", "按钮_替换"}) {
    if (forms::Control* button = Find(name)) button->SetEnabled(enabled);
  }
}

void PallomirWindow::OnGenerateClicked() { SelectCodeTab(); }

void PallomirWindow::SelectCodeTab() { SelectTab(kCodeTab); }

void PallomirWindow::OnMatchClicked() {
  if (GetText("编辑框_正则文本").empty()) {
    ShowInfoBox(kInfoBoxScheme, "抱歉,请您先填写正则表达式语句");
    return;
  }
  RunMatch();
}

void PallomirWindow::OnReplaceClicked() { RunReplace(); }

// Holds the run buttons off while a run goes on, and turns them on again on
// every way out of it that unwinds: an early return or an exception. A
// fault that Wine swallows unwinds nothing; the next tick of 时钟1 finds
// such a run (RecoverFromAbandonedRun).
class PallomirWindow::RunGuard {
 public:
  explicit RunGuard(PallomirWindow& window) : window_(window) {
    window_.running_ = true;
    window_.SetRunButtonsEnabled(false);
  }
  ~RunGuard() {
    window_.running_ = false;
    if (!window_.closed_) window_.SetRunButtonsEnabled(true);
  }
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;

 private:
  PallomirWindow& window_;
};

void PallomirWindow::RunMatch() {
  // The run processes messages and may show a modal box: a second click on
  // a run button meanwhile must not start another run.
  if (running_) return;
  const RunGuard guard(*this);
  {
    正则表达式类 regex;
    if (!PumpAndCheck()) return;
    ComInitialize();
    auto checked = [this](const char* name) {
      auto* box = FindAs<forms::CheckBox>(name);
      return box && box->IsChecked();
    };
    // A run that goes one match at a time lets the window answer meanwhile.
    regex.SetKeepGoing([this] { return PumpAndCheck(); });
    const bool created = regex.创建(GetText("编辑框_正则文本"), GetText("编辑框_源文本"),
                                  checked("选择框_区分大小写"), checked("选择框_多行模式"),
                                  checked("选择框_全局"));
    if (closed_) {
      ComUninitialize();
      return;
    }
    if (!created) {
      ComUninitialize();
      // The box's own loop is a wait of the run as well.
      ++runWaits_;
      ShowInfoBox(kInfoBoxScheme, "抱歉,请您先检查正则语句是否有误");
      --runWaits_;
      if (!PumpAndCheck()) return;
    } else {
      SelectTab(kMatchTab);
      const bool filled = FillMatchList(regex);
      ComUninitialize();
      if (!filled) return;
      if (regex.取匹配数量() == 0) {
        if (auto* list = FindAs<forms::ListView>("超级列表框_匹配结果")) {
          list->AddRow();
          list->SetCell(0, 1, "匹配失败");
        }
        if (!PumpAndCheck()) return;
      }
    }
  }
}

bool PallomirWindow::FillMatchList(const 正则表达式类& regex) {
  auto* list = FindAs<forms::ListView>("超级列表框_匹配结果");
  if (!list) return true;
  list->Clear();
  list->SetColumnWidth(1, kMatchColumnWidth);
  // The capture-group columns of the previous run go first.
  while (list->ColumnCount() > kFixedMatchColumns) {
    if (!PumpAndCheck()) return false;
    list->RemoveColumn(kFixedMatchColumns);
  }
  const int matches = regex.取匹配数量();
  const int groups = regex.SubMatchCount();
  // Every match has the same groups: their columns are made once, before
  // the rows.
  for (int j = 1; j <= groups; ++j) {
    list->AddColumn("子匹配文本" + std::to_string(j), kMatchColumnWidth);
  }
  // The rows found since the window last answered are shown before it
  // answers again: the list grows as the run goes on.
  std::vector<forms::ListView::Row> found;
  for (int i = 1; i <= matches; ++i) {
    forms::ListView::Row row{std::to_string(i), regex.取匹配文本(i)};
    for (int j = 1; j <= groups; ++j) row.push_back(regex.取子匹配文本(i, j));
    found.push_back(std::move(row));
    // Answering after every row would cost more than the rows do.
    if (PumpDue()) {
      list->AppendRows(found);
      found.clear();
      if (!PumpAndCheck()) return false;
    }
  }
  list->AppendRows(found);
  return true;
}

void PallomirWindow::RunReplace() {
  if (running_) return;
  const RunGuard guard(*this);
  {
    正则表达式类 regex;
    regex.SetKeepGoing([this] { return PumpAndCheck(); });
    // The check boxes are for 匹配 only: a replace always searches without
    // letter case, in multi-line mode, for every match.
    // A pattern the object rejects is not told apart here: the replace
    // with it fails in turn, and the empty result is shown like any other.
    regex.创建(GetText("编辑框_正则文本"), GetText("编辑框_源文本"), false, true, true, false);
    if (closed_) return;
    // There is no box for a replacement: each match becomes the pattern text.
    SetText("编辑框_替换结果", regex.ReplaceMatches(GetText("编辑框_正则文本")));
    SelectTab(kReplaceTab);
    if (!PumpAndCheck()) return;
  }
}

void PallomirWindow::OnUrlClicked() { LoadSourceFromUrl(); }

void PallomirWindow::LoadSourceFromUrl() {
  const std::optional<Text> entry = forms::AskForText(Handle(), "访问网络源码", "请输入URL地址");
  if (closed_) return;
  const std::optional<Text> url = SourceUrlFromEntry(entry.has_value(), entry.value_or(Text()));
  if (!url) return;
  WebObjectRequest request;
  request.url = *url;
  // The request blocks this thread; the button stays off until it is over.
  forms::Control* button = Find("按钮_网络URL");
  if (button) button->SetEnabled(false);
  fetchedBody_ = WebAccessObject(request);
  if (closed_) return;
  if (button) button->SetEnabled(true);
  fromNetwork_ = true;
  ShowFetchedSource();
}

// Either radio reads the fetched body afresh in the reading it names rather
// than converting what the box shows, so switching back and forth gives the
// same text each time; text the user typed (or edited) after the fetch, or
// the failure text of a fetch without body, is left as it is.
void PallomirWindow::RedecodeFetchedSource() {
  if (fromNetwork_ && !fetchedBody_.empty() && GetText("编辑框_源文本") == shownSource_) {
    ShowFetchedSource();
  }
}

void PallomirWindow::ShowFetchedSource() {
  auto* utf8 = FindAs<forms::RadioButton>("单选框_UTF8编码");
  SetText("编辑框_源文本", SourceTextFromBody(fetchedBody_, utf8 && utf8->IsChecked()));
  // As the box holds it: bytes that are no GBK do not come back as they went.
  shownSource_ = GetText("编辑框_源文本");
}

void PallomirWindow::OnHelpTreeSelectionChanged() { ShowSyntaxHelp(); }

void PallomirWindow::ShowSyntaxHelp() {
  if (!PumpAndCheck()) return;
  const int32_t item = helpTree_.SelectedItemOrder();
  if (item < 0 || item >= helpTree_.Content().Count()) return;
  const TreeContentRecord record = helpTree_.Content().Record(item);
  if (const std::optional<Text> help = SyntaxHelpFor(record.image, record.caption)) {
    SelectTab(kHelpTab);
    SetText("编辑框_语法提示", *help);
    if (record.image == kHelpImageSample) SetFocus(helpTree_.Tree());
  }
  PumpAndCheck();
}

void PallomirWindow::OnGenerateCodeClicked() {
  if (GetText("编辑框_正则文本").empty()) {
    ShowInfoBox(kInfoBoxScheme, "抱歉,您输入源文本或正则语句");
    return;
  }
  GenerateMatchCode();
}

void PallomirWindow::GenerateMatchCode() {
  SetText("编辑框_生成代码", "");
  auto selection = [this](const char* name) {
    auto* combo = FindAs<forms::ComboBox>(name);
    return combo ? combo->CurrentIndex() : -1;
  };
  const Text code =
      GeneratedMatchCode(selection("组合框_生成类型"), selection("组合框_匹配方式"), GetText("编辑框_正则文本"));
  SetText("编辑框_生成代码", code);
}

}  // namespace corvala
