#include "http_tool/dravesh_window.h"

#include <algorithm>
#include <string>

#include "framework/clipboard_text.h"
#include "framework/forms/file_dialog.h"
#include "framework/forms/large_text_box.h"
#include "framework/info_box.h"
#include "framework/launcher_link.h"
#include "framework/gbk_text.h"
#include "http_tool/notepad_text.h"
#include "http_tool/request_form_logic.h"
#include "http_tool/web_access.h"
#include "framework/web/web_access_object.h"

namespace corvala {

using forms::ControlRow;
using forms::Event;
using forms::EventArgs;

namespace {

constexpr int kMessageScheme = 1;
constexpr int kPanelWidth = 720;
constexpr int kPanelHeight = 712;
const Text kBase = "图片框_底图";
const Text kGroup = "分组框1";
const Text kRequestTabs = "选择夹1";
const Text kReplyTabs = "选择夹2";
const Text kNoReplyMessage = "抱歉,没有任何返回内容,请获取数据文本后重试！";
const Text kNotFoundMessage = "抱歉,请您输入需要寻找的关键字后重试！";
const Text kReplyBoxName = "编辑框_返回数据";
// A timer that never runs: the reply box takes a long reply in one step.
// Its row stays so that the table's ids stay as other programs know them.
const Text kFillTimer = "时钟_回复填充";
constexpr UINT_PTR kWheelSubclassId = 0x57484C;
// A WinINet request that has not moved for this long is given up: under Wine
// it can wait for good on a reply its server has sent whole, and would hold
// 提交数据 until the program is closed. A request that still moves (a slow
// server, a long transfer) beats at every read and is never given up. The
// WinHttp object reads the whole reply in one call with time-outs of its
// own, so it shows no steps to judge by.
constexpr DWORD kWinInetStallLimitMs = 60000;

// The boxes whose wheel parks the focus on the scroll bar.
const char* const kWheelParkers[] = {"编辑框_查找文本",   "编辑框_代理IP",     "编辑框_返回数据", "编辑框_提交协议头",
                                     "编辑框_提交数据",   "编辑框_返回协议头", "编辑框_返回Cookie", "图片框_底图",
                                     "编辑框_图片路径",   "编辑框_提交Cookies", "编辑框_提交网址"};

forms::FormSpec WindowSpec() { return forms::ToolFormSpec("Dravesh"); }

ControlRow In(ControlRow row, const Text& parent, int page = -1) {
  row.parent = parent;
  row.page = page;
  return row;
}

ControlRow Styled(ControlRow row, uint32_t style, uint32_t exStyle = 0) {
  row.style |= style;
  row.exStyle |= exStyle;
  return row;
}

ControlRow Label(const Text& name, int x, int y, int width, int height, const Text& text, const Text& parent,
                 int page = -1) {
  ControlRow row = In(forms::MakeRow(forms::TransparentLabelKind, name, x, y, width, height, text), parent, page);
  row.props.verticalCentre = true;
  return row;
}

ControlRow Edit(const Text& name, int x, int y, int width, int height, const Text& parent, int page = -1,
                bool multiline = false) {
  return Styled(In(forms::MakeRow(forms::EditKind, name, x, y, width, height), parent, page),
                multiline ? ES_MULTILINE : 0, WS_EX_CLIENTEDGE);
}

// A request box that lays out a long line at once: a minified JSON body
// or a long cookie is one line of up to megabytes, which the system's edit
// box takes minutes to wrap under Wine.
ControlRow RequestBox(const Text& name, int x, int y, int width, int height, int page) {
  return Styled(In(forms::MakeRow(forms::LargeTextBoxKind, name, x, y, width, height), kRequestTabs, page), 0,
                WS_EX_CLIENTEDGE);
}

ControlRow Tabs(const Text& name, int x, int y, int width, int height, std::vector<Text> captions) {
  ControlRow row = Styled(In(forms::MakeRow(forms::TabControlKind, name, x, y, width, height), kBase), WS_CLIPSIBLINGS);
  row.props.items = std::move(captions);
  return row;
}

// The rows in the order of the form's table; tests drive them by id.
std::vector<ControlRow> WindowRows() {
  using forms::MakeRow;
  std::vector<ControlRow> rows;
  rows.push_back(MakeRow(forms::ScrollBarKind, "滚动条", 952, 136, 16, 384));
  rows.push_back(MakeRow(forms::PictureBoxKind, kBase, 0, 0, kPanelWidth, kPanelHeight));
  rows.push_back(Label("透明标签1", 10, 8, 37, 32, "地址：", kBase));
  rows.push_back(Edit("编辑框_提交网址", 44, 8, 516, 32, kBase));
  rows.push_back(In(MakeRow(forms::ButtonKind, "按钮_POST发送", 573, 11, 80, 23, "提交数据"), kBase));
  rows.push_back(In(MakeRow(forms::ButtonKind, "按钮_POST清空", 664, 11, 48, 23, "重置"), kBase));
  rows.push_back(Styled(In(MakeRow(forms::RadioButtonKind, "单选框_GET", 399, 44, 48, 18, "GET"), kBase), WS_GROUP));
  rows.push_back(In(MakeRow(forms::RadioButtonKind, "单选框_POST", 449, 44, 56, 18, "POST"), kBase));
  rows.push_back(In(MakeRow(forms::RadioButtonKind, "单选框_HEAD", 507, 44, 56, 18, "HEAD"), kBase));
  rows.push_back(Tabs(kRequestTabs, 8, 53, 705, 140, {"提交数据", "附加协议", "提交Cookie"}));
  rows.push_back(RequestBox("编辑框_提交数据", 6, 24, 692, 110, 0));
  rows.push_back(RequestBox("编辑框_提交协议头", 6, 24, 692, 110, 1));
  rows.push_back(RequestBox("编辑框_提交Cookies", 6, 24, 692, 110, 2));
  rows.push_back(In(MakeRow(forms::GroupBoxKind, kGroup, 8, 200, 705, 112, "参数设置"), kBase));
  rows.push_back(In(MakeRow(forms::PictureBoxKind, "图片框1", 8, 44, 212, 30), kGroup));
  rows.push_back(Styled(In(MakeRow(forms::RadioButtonKind, "单选框_访问", 8, 8, 90, 18, "网页访问"), "图片框1"), WS_GROUP));
  rows.push_back(In(MakeRow(forms::RadioButtonKind, "单选框_访问对象", 102, 8, 106, 18, "网页访问_对象"), "图片框1"));
  rows.push_back(In(MakeRow(forms::CheckBoxKind, "选择框_重定向", 15, 18, 90, 18, "禁止重定向"), kGroup));
  rows.push_back(In(MakeRow(forms::CheckBoxKind, "选择框_字节集提交", 111, 18, 90, 18, "字节集提交"), kGroup));
  rows.push_back(Styled(In(MakeRow(forms::RadioButtonKind, "单选框_GBK解码", 226, 18, 80, 18, "GBK解码"), kGroup), WS_GROUP));
  rows.push_back(In(MakeRow(forms::RadioButtonKind, "单选框_UTF8解码", 310, 18, 76, 18, "URF8解码"), kGroup));
  rows.push_back(In(MakeRow(forms::RadioButtonKind, "选择框_返回图片", 226, 53, 68, 18, "返回图片"), kGroup));
  // WS_GROUP ends the decoding group before it.
  rows.push_back(Styled(In(MakeRow(forms::CheckBoxKind, "选择框_USC2解码", 387, 18, 84, 18, "USC2解码"), kGroup), WS_GROUP));
  rows.push_back(In(MakeRow(forms::PictureBoxKind, "图片框4", 296, 49, 172, 24), kGroup));
  rows.push_back(Styled(In(MakeRow(forms::RadioButtonKind, "单选框_Base64解码", 10, 3, 158, 18, "Base64解码(针对图片)"), "图片框4"), WS_GROUP));
  rows.push_back(In(MakeRow(forms::CheckBoxKind, "选择框_伪装ID", 15, 81, 112, 18, "勾选使用代理IP"), kGroup));
  rows.push_back(Label("透明标签4", 132, 78, 48, 24, "IP地址：", kGroup));
  rows.push_back(Edit("编辑框_代理IP", 179, 81, 240, 20, kGroup));
  rows.push_back(Label("透明标签2", 429, 80, 96, 24, "提交文件路径：", kGroup));
  rows.push_back(Edit("编辑框_图片路径", 524, 83, 128, 20, kGroup));
  rows.push_back(In(MakeRow(forms::ButtonKind, "打开路径", 656, 83, 40, 20, "..."), kGroup));
  rows.push_back(In(MakeRow(forms::PictureBoxKind, "图片框_图片", 571, 12, 128, 56), kGroup));
  rows.push_back(Tabs(kReplyTabs, 8, 313, 705, 391, {"返回文本", "返回协议", "返回Cookie"}));
  rows.push_back(Label("透明标签3", 9, 23, 66, 25, "查找文本：", kReplyTabs, 0));
  rows.push_back(In(MakeRow(forms::RichEditKind, "编辑框_查找文本", 76, 25, 196, 23), kReplyTabs, 0));
  rows.back().exStyle = WS_EX_CLIENTEDGE;
  rows.push_back(In(MakeRow(forms::ButtonKind, "按钮_向下查找", 278, 25, 80, 23, "向下查找"), kReplyTabs, 0));
  rows.push_back(In(MakeRow(forms::ButtonKind, "按钮_向上查询", 367, 25, 80, 23, "向上查找"), kReplyTabs, 0));
  rows.push_back(In(MakeRow(forms::ButtonKind, "按钮_记事本打开", 450, 25, 80, 23, "记事本打开"), kReplyTabs, 0));
  rows.push_back(In(MakeRow(forms::ButtonKind, "按钮_复制剪贴板", 533, 25, 80, 23, "复制剪贴板"), kReplyTabs, 0));
  rows.push_back(Styled(In(MakeRow(ReplyTextBoxKind, kReplyBoxName, 6, 52, 692, 331), kReplyTabs, 0), 0,
                        WS_EX_CLIENTEDGE));
  rows.push_back(Edit("编辑框_返回协议头", 6, 24, 692, 359, kReplyTabs, 1, true));
  rows.push_back(Edit("编辑框_返回Cookie", 6, 24, 692, 359, kReplyTabs, 2, true));
  ControlRow timer = MakeRow(forms::TimerKind, "时钟1", 0, 0, 0, 0);
  timer.props.period = 0;  // the tool runs on without a launcher
  rows.push_back(timer);
  rows.push_back(MakeRow(forms::TimerKind, kFillTimer, 0, 0, 0, 0));
  return rows;
}

// What the reply box says of a request given up after `limitMs` without a
// sign of life.
Text StalledRequestMessage(DWORD limitMs) {
  return "抱歉,请求" + std::to_string((limitMs + 999) / 1000) + "秒没有任何进展,已放弃,请重试！";
}

// The whole file; empty bytes when it cannot be read.
Bytes ReadWholeFile(const Text& path) {
  HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  Bytes bytes;
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file, &size) && size.QuadPart < 0x7FFFFFFF) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    if (!bytes.empty() && !ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) got = 0;
    bytes.resize(got);
  }
  CloseHandle(file);
  return bytes;
}

}  // namespace

DraveshWindow::DraveshWindow(EndDeadline& deadline) : Form(WindowSpec(), WindowRows()), deadline_(deadline) {
  Bind(Event::Created, &DraveshWindow::OnDraveshWindowCreated);
  BindMessage(WM_CLOSE, [this](WPARAM wParam, LPARAM lParam) { return OnCloseMessage(wParam, lParam); });
  Bind(Event::Closed, &DraveshWindow::OnWindowClosed);
  Bind("按钮_POST发送", Event::Clicked, &DraveshWindow::SubmitRequest);
  Bind("按钮_POST清空", Event::Clicked, &DraveshWindow::ResetRequestForm);
  Bind("打开路径", Event::Clicked, &DraveshWindow::OpenSubmitFile);
  Bind("按钮_向上查询", Event::Clicked, &DraveshWindow::FindUpInReply);
  Bind("按钮_向下查找", Event::Clicked, &DraveshWindow::FindDownInReply);
  Bind("按钮_记事本打开", Event::Clicked, &DraveshWindow::ShowReplyInNotepad);
  Bind("按钮_复制剪贴板", Event::Clicked, &DraveshWindow::CopyReplyToClipboard);
  Bind("滚动条", Event::Wheel, &DraveshWindow::PanelWheelScroll);
  Bind("滚动条", Event::PositionChanged, &DraveshWindow::ApplyPanelScroll);
  for (const char* name : kWheelParkers) Bind(name, Event::Wheel, &DraveshWindow::ParkFocus);
  Bind("时钟1", Event::TimerTick, [](const EventArgs&) { LauncherHeartbeat(); });
}

void DraveshWindow::OnDraveshWindowCreated() {
  LauncherLink(Handle());
  if (auto* bar = FindAs<forms::ScrollBar>("滚动条")) {
    bar->SetRange(kPanelStartPosition, kPanelMaxPosition);
    bar->SetSteps(1, 20);
    bar->SetPosition(kPanelStartPosition);
  }
  for (const char* name : {"单选框_GET", "单选框_访问", "单选框_GBK解码"}) {
    if (auto* radio = FindAs<forms::RadioButton>(name)) radio->Select();
  }
  for (const char* name : kWheelParkers) RouteWheelToPanel(ControlHandle(name));
  ParkFocus();
}

LRESULT DraveshWindow::OnCloseMessage(WPARAM, LPARAM) {
  // Counted from the close itself: destroying the active window alone takes
  // about two seconds under Wine.
  deadline_.Start();
  DestroyWindow(Handle());
  return 0;
}

void DraveshWindow::OnWindowClosed() {
  deadline_.Start();
  PostQuitMessage(0);
}

bool DraveshWindow::IsChecked(const Text& name) const {
  if (auto* radio = FindAs<forms::RadioButton>(name)) return radio->IsChecked();
  if (auto* check = FindAs<forms::CheckBox>(name)) return check->IsChecked();
  return false;
}

ReplyTextBox* DraveshWindow::ReplyBox() const { return FindAs<ReplyTextBox>(kReplyBoxName); }

forms::Control* DraveshWindow::FocusedControl() const {
  HWND focus = GetFocus();
  if (!focus || !IsChild(Handle(), focus)) return nullptr;
  forms::Control* control = FindById(GetDlgCtrlID(focus));
  return control && control->Handle() == focus ? control : nullptr;
}

bool DraveshWindow::PumpWhileAlive() {
  // Timer messages come only when nothing else waits: from the first one
  // on, what the queue holds is background work, such as the reply box
  // laying out the lines of a long text in slices on its idle timer for a
  // second or more. That runs from the program's own loop, not inside a
  // submit, which would otherwise hold its buttons until the last line.
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_TIMER) {
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) break;
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return IsAlive();
}

void DraveshWindow::SetSubmitting(bool submitting) {
  submitting_ = submitting;
  for (const char* name : {"按钮_POST发送", "按钮_POST清空"}) {
    if (forms::Control* button = Find(name)) button->SetEnabled(!submitting);
  }
}

void DraveshWindow::SubmitRequest() {
  if (submitting_) return;
  const int method = IsChecked("单选框_POST") ? 1 : IsChecked("单选框_HEAD") ? 2 : 0;
  // Checked before anything is taken or emptied: a refused submit loses nothing.
  if (auto refusal = SubmitRefusal(GetText("编辑框_提交网址"), method, GetText("编辑框_提交数据"))) {
    ShowInfoBox(kMessageScheme, *refusal);
    return;
  }
  // Disabling the clicked button takes the focus away; it comes back after.
  forms::Control* hadFocus = FocusedControl();
  SetSubmitting(true);
  // From here on the window may be closed in any pump: the program then
  // ends, and nothing of the form is touched again.
  if (!PumpWhileAlive()) return;
  if (auto* picture = FindAs<forms::PictureBox>("图片框_图片")) picture->SetBytes({});
  SetText("编辑框_返回协议头", "");

  PreparedRequest request = PrepareRequest(method);
  std::optional<RequestOutcome> reply = SendAside(std::move(request.send), request.stallLimitMs);
  if (!reply || !IsAlive()) return;
  if (reply->abandoned) {
    ReplaceReplyText(StalledRequestMessage(request.stallLimitMs));
    SetSubmitting(false);
    return;
  }
  if (!IsChecked("选择框_字节集提交") && !PumpWhileAlive()) return;
  if (!ShowReply(*reply)) return;
  if (!PumpWhileAlive()) return;
  SetSubmitting(false);
  if (hadFocus && hadFocus->Handle() && IsWindowEnabled(hadFocus->Handle())) SetFocus(hadFocus->Handle());
}

DraveshWindow::PreparedRequest DraveshWindow::PrepareRequest(int method) const {
  const bool byteMode = IsChecked("选择框_字节集提交");
  Text url = GetText("编辑框_提交网址");
  Text bodyText = GetText("编辑框_提交数据");
  Bytes bodyBytes;
  if (byteMode) {
    // The body's stamp is taken first, the address's just after it.
    const Text stampedBody = ReplaceTimeMarker(bodyText, MillisecondStamp());
    url = ReplaceTimeMarker(url, MillisecondStamp());
    bodyBytes = SubstituteFileBytes(stampedBody, fileBytes_);
    bodyText.clear();
  }
  // The tick sends the request through the proxy typed beside it.
  const Text proxy = IsChecked("选择框_伪装ID") ? TrimSpaces(GetText("编辑框_代理IP")) : Text();

  // Both back-ends take the same request; only their records differ.
  auto fill = [&](auto& request) {
    request.url = url;
    request.method = method;
    request.bodyText = bodyText;
    request.cookies = GetText("编辑框_提交Cookies");
    // No address line follows the typed headers, so no separator either.
    request.headers = GetText("编辑框_提交协议头");
    request.noRedirect = IsChecked("选择框_重定向");
    request.bodyBytes = bodyBytes;
    request.proxy = proxy;
  };
  // The reply is made ready to show on the request's thread too.
  ReplyPlan plan;
  plan.decoding.gbk = IsChecked("单选框_GBK解码");
  plan.decoding.unescape = IsChecked("选择框_USC2解码");
  plan.asPicture = IsChecked("选择框_返回图片");
  plan.base64 = IsChecked("单选框_Base64解码");
  auto outcome = [plan](auto& request, Bytes body) {
    RequestOutcome made;
    made.body = std::move(body);
    made.replyCookies = request.replyCookies;
    made.replyHeaders = request.replyHeaders;
    PrepareReply(made, plan);
    return made;
  };
  const DWORD stallLimit = testSettings_.stallLimitMs.value_or(kWinInetStallLimitMs);
  if (testSettings_.stuckRequest) return {&StuckRequest, stallLimit};
  if (IsChecked("单选框_访问对象")) {
    WebObjectRequest request;
    fill(request);
    return {[request, outcome](RequestPulse&) mutable { return outcome(request, WebAccessObject(request)); },
            kNoStallLimit};
  }
  WebAccessRequest request;
  fill(request);
  return {[request, outcome](RequestPulse& pulse) mutable {
            request.onProgress = [&pulse] { pulse.Beat(); };
            return outcome(request, WebAccess(request));
          },
          stallLimit};
}

bool DraveshWindow::ShowReply(RequestOutcome& reply) {
  if (reply.asPicture) {
    // The text boxes keep the last text reply.
    if (auto* picture = FindAs<forms::PictureBox>("图片框_图片")) {
      picture->SetDecodedBytes(std::move(reply.pictureBytes), std::move(reply.picture));
    }
    return IsAlive();
  }
  if (ReplyTextBox* box = ReplyBox()) box->ShowPrepared(std::move(reply.text));
  SetText("编辑框_返回Cookie", reply.replyCookies);
  SetText("编辑框_返回协议头", reply.replyHeaders);
  return true;
}

void DraveshWindow::ReplaceReplyText(const Text& text) {
  if (ReplyTextBox* reply = ReplyBox()) reply->ReplaceText(text);
}

void DraveshWindow::ResetRequestForm() {
  if (submitting_) return;
  for (const char* name : {"编辑框_提交网址", "编辑框_提交协议头", "编辑框_提交Cookies", "编辑框_提交数据",
                           "编辑框_返回协议头", "编辑框_返回Cookie"}) {
    SetText(name, "");
  }
  ReplaceReplyText("");
  if (auto* picture = FindAs<forms::PictureBox>("图片框_图片")) picture->SetBytes({});
  fileBytes_.clear();
}

void DraveshWindow::OpenSubmitFile() {
  forms::FileDialogOptions options;
  options.owner = Handle();
  const Text path = forms::AskOpenFileName(options);
  // A cancelled dialog keeps the earlier choice.
  if (path.empty()) return;
  SetText("编辑框_图片路径", path);
  fileBytes_ = ReadWholeFile(path);
  if (auto* picture = FindAs<forms::PictureBox>("图片框_图片")) picture->SetBytes(fileBytes_);
}

void DraveshWindow::FindDownInReply() {
  ReplyTextBox* reply = ReplyBox();
  auto* findBox = FindAs<forms::RichEdit>("编辑框_查找文本");
  if (!reply || !findBox) return;
  // From the caret, or past the selection, so that repeated clicks step
  // from one occurrence to the next and one at the very start is found.
  const std::optional<CharRange> found = FindDownRange(reply->BoxText(), findBox->GetText(), reply->Selection());
  if (!found) {
    ShowInfoBox(kMessageScheme, kNotFoundMessage);
    return;
  }
  findBox->SetSelection(findBox->CharCount(), 0);
  reply->SetSelection(*found);
  reply->ScrollToCaret();
  SetFocus(reply->Handle());
}

void DraveshWindow::FindUpInReply() {
  ReplyTextBox* reply = ReplyBox();
  if (!reply) return;
  const std::optional<CharRange> found =
      FindUpRange(reply->BoxText(), GetText("编辑框_查找文本"), reply->Selection());
  if (!found) {
    ShowInfoBox(kMessageScheme, kNotFoundMessage);
    return;
  }
  reply->SetSelection(*found);
  reply->ScrollToCaret();
  SetFocus(reply->Handle());
}

void DraveshWindow::ShowReplyInNotepad() {
  ReplyTextBox* reply = ReplyBox();
  if (openingNotepad_ || !reply) return;
  if (reply->IsEmpty()) {
    ShowInfoBox(kMessageScheme, kNoReplyMessage);
    return;
  }
  openingNotepad_ = true;
  ShowTextInNewNotepad(reply->BoxText());
  openingNotepad_ = false;
}

void DraveshWindow::CopyReplyToClipboard() {
  ReplyTextBox* reply = ReplyBox();
  if (!reply) return;
  if (reply->IsEmpty()) {
    ShowInfoBox(kMessageScheme, kNoReplyMessage);
    return;
  }
  PutClipboardText(Handle(), reply->BoxText());
}

void DraveshWindow::PanelWheelScroll(const EventArgs& args) {
  auto* bar = FindAs<forms::ScrollBar>("滚动条");
  if (!bar) return;
  const PanelStep step = PanelWheelStep(bar->Position(), args.wheelDelta);
  bar->SetPosition(step.position);
  if (step.top) ApplyPanelScroll();
}

void DraveshWindow::ApplyPanelScroll() {
  auto* bar = FindAs<forms::ScrollBar>("滚动条");
  forms::Control* base = Find(kBase);
  if (!bar || !base) return;
  base->Move(0, -bar->Position(), kPanelWidth, kPanelHeight);
}

void DraveshWindow::ParkFocus() {
  if (HWND bar = ControlHandle("滚动条")) SetFocus(bar);
}

void DraveshWindow::RouteWheelToPanel(HWND control) {
  if (control) SetWindowSubclass(control, WheelSubclass, kWheelSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK DraveshWindow::WheelSubclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                              DWORD_PTR self) {
  if (msg == WM_MOUSEWHEEL &&
      reinterpret_cast<DraveshWindow*>(self)->WheelOverControl(hwnd, GET_WHEEL_DELTA_WPARAM(wParam))) {
    return 0;
  }
  if (msg == WM_NCDESTROY) RemoveWindowSubclass(hwnd, WheelSubclass, kWheelSubclassId);
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

bool DraveshWindow::WheelOverControl(HWND control, int distance) {
  // A box that has the focus is where a focus-routed wheel would have gone:
  // it scrolls its own text and parks the focus, as its wheel event says.
  if (GetFocus() == control) return false;
  ParkFocus();
  EventArgs args;
  args.wheelDelta = distance;
  PanelWheelScroll(args);
  return true;
}

}  // namespace corvala
