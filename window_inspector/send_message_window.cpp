/*
 * Sends or posts one message to a window handle that is either typed or followed from the
 * inspector. A one-second timer copies the inspector's current handle into the handle box, and the
 * common-message list fills the fields from kPresets. The send button reads every field and builds
 * a MessageTextBuffer when lParam is typed as text. It then either posts, or sends with a timeout.
 * The result box shows the return value, any text the receiver wrote back, or a timeout note, and
 * it shows a grey placeholder whenever it is empty.
 */
#include "window_inspector/send_message_window.h"

#include <cstdlib>
#include <string>

#include "window_inspector/inspector_controls.h"

namespace corvala {

using forms::ControlRow;
using forms::Event;

const char kSendTimedOutText[] = "发送超时：目标窗口无响应";

namespace {

// SendMessageTimeoutA gives up on the target after 3 seconds.
constexpr UINT kSendTimeoutMs = 3000;
// The most of a reply text the result box shows: it is a small box, and a
// word-wrapping edit takes long for a long text.
constexpr size_t kShownReplyLimit = 4096;
// The placeholder's colour; real text is set back to colour 0.
constexpr forms::Colour kPlaceholderGrey = 0x808080;
const char kPlaceholder[] = "返回数据";

// One row of kPresets: the message, wParam and lParam text to put in the fields, and the lParam
// type item to select (1 is 文本型, text).
struct Preset {
  int message;
  long long wParam;
  const char* lParamText;
  int typeTwo;
};

// By item index of 组合框_常用消息; index 0 changes nothing.
const Preset kPresets[] = {
    {0, 0, "", 0},
    {WM_CLOSE, 0, "0", 0},
    {WM_SYSCOMMAND, SC_RESTORE, "0", 0},
    {WM_SETTEXT, 0, "Corvala", 1},
    {WM_SYSCOMMAND, SC_MINIMIZE, "0", 0},
    {WM_SYSCOMMAND, SC_MAXIMIZE, "0", 0},
};

forms::FormSpec SendSpec() {
  forms::FormSpec spec;
  spec.caption = "#32769";
  spec.x = 50;
  spec.y = 50;
  spec.width = 330;
  spec.height = 349;
  return spec;
}

ControlRow Edit(const char* name, int x, int y, int width, int height) {
  ControlRow row = forms::MakeRow(NotifyingEditKind, name, x, y, width, height);
  row.exStyle = WS_EX_CLIENTEDGE;
  return row;
}

std::vector<ControlRow> SendRows() {
  std::vector<ControlRow> rows;
  rows.push_back(forms::MakeRow(forms::TransparentLabelKind, "标签1", 8, 16, 104, 20, "常用消息"));
  rows.push_back(forms::MakeRow(DropListKind, "组合框_常用消息", 120, 16, 199, 20));
  rows.push_back(forms::MakeRow(forms::TransparentLabelKind, "标签2", 8, 48, 104, 20, "发送方式(Manner)"));
  rows.push_back(forms::MakeRow(DropListKind, "组合框_发送方式", 120, 48, 199, 20));
  rows.push_back(forms::MakeRow(forms::TransparentLabelKind, "标签3", 8, 80, 104, 20, "窗口句柄"));
  rows.push_back(Edit("编辑框_窗口句柄", 120, 80, 199, 20));
  rows.push_back(forms::MakeRow(forms::TransparentLabelKind, "标签4", 8, 112, 104, 20, "消息值  (Message)"));
  rows.push_back(Edit("编辑框_消息值", 120, 112, 199, 20));
  rows.push_back(forms::MakeRow(forms::TransparentLabelKind, "标签5", 8, 136, 104, 20, "参数一  (wParam)"));
  rows.push_back(Edit("编辑框_参数一", 120, 144, 135, 20));
  rows.push_back(forms::MakeRow(DropListKind, "组合框_参数一", 256, 144, 63, 20));
  rows.push_back(forms::MakeRow(forms::TransparentLabelKind, "标签6", 8, 168, 104, 20, "参数二  (lParam)"));
  rows.push_back(Edit("编辑框_参数二", 120, 176, 135, 20));
  rows.push_back(forms::MakeRow(DropListKind, "组合框_参数二", 256, 176, 63, 20));
  ControlRow result = Edit("编辑框_返回数据", 8, 200, 312, 64);
  // Multi-line with a vertical scroll bar, so a reply text of several lines fits the 64-pixel-high
  // box.
  result.style = ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
  rows.push_back(result);
  rows.push_back(forms::MakeRow(forms::ButtonKind, "按钮_发送", 40, 272, 104, 40, "发送"));
  rows.push_back(forms::MakeRow(forms::ButtonKind, "按钮_查询更多消息", 184, 272, 104, 40, "查询更多消息值"));
  ControlRow timer = forms::MakeRow(forms::TimerKind, "时钟1", 0, 0, 0, 0);
  // Ticks every 1000 ms; each tick runs FollowCurrentHandle.
  timer.props.period = 1000;
  rows.push_back(timer);
  return rows;
}

// Reads base 10 only, so text that is not a number gives 0; a value out of range saturates, as
// strtoll does.
long long NumberOf(const Text& text) { return std::strtoll(text.c_str(), nullptr, 10); }

}  // namespace

SendMessageWindow::SendMessageWindow(std::function<HWND()> currentHandle)
    : Form(SendSpec(), SendRows()), currentHandle_(std::move(currentHandle)) {
  Bind(Event::Created, &SendMessageWindow::OnSendWindowCreated);
  Bind("组合框_常用消息", Event::SelectionChanged, &SendMessageWindow::PresetCommonMessage);
  Bind("按钮_发送", Event::Clicked, &SendMessageWindow::SendUserMessage);
  Bind("编辑框_返回数据", Event::TextChanged, &SendMessageWindow::ShowResultPlaceholder);
  Bind("时钟1", Event::TimerTick, &SendMessageWindow::FollowCurrentHandle);
}

void SendMessageWindow::OnSendWindowCreated() {
  auto fill = [this](const char* name, std::initializer_list<const char*> items) {
    if (auto* list = FindAs<DropList>(name)) {
      for (const char* item : items) list->AddItem(item);
      // Every list starts on item 0, which means SendMessage and integer parameters until the user
      // chooses otherwise.
      list->Select(0);
    }
  };
  fill("组合框_常用消息", {"常用消息类", "关闭窗口", "还原窗口", "置控件内容", "窗口最小化", "窗口最大化"});
  fill("组合框_发送方式", {"发送消息(SendMessageA)", "投递消息(PostMessageA)"});
  fill("组合框_参数一", {"整数型"});
  fill("组合框_参数二", {"整数型", "文本型"});
  ShowResultPlaceholder();
  // Fills the handle box at once instead of waiting for the first timer tick.
  FollowCurrentHandle();
}

int SendMessageWindow::Selection(const char* name) const {
  auto* list = FindAs<DropList>(name);
  return list ? list->Selected() : -1;
}

void SendMessageWindow::Select(const char* name, int index) {
  if (auto* list = FindAs<DropList>(name)) list->Select(index);
}

void SendMessageWindow::PresetCommonMessage() {
  const int index = Selection("组合框_常用消息");
  // Index 0, the title item, and -1, when the list is missing, leave the fields alone.
  if (index < 1 || index >= static_cast<int>(std::size(kPresets))) return;
  const Preset& preset = kPresets[index];
  // A preset always selects SendMessage (mode 0) and an integer wParam.
  FillSendFields(preset.message, preset.wParam, preset.lParamText, 0, 0, preset.typeTwo);
}

void SendMessageWindow::FillSendFields(int message, long long wParam, const Text& lParamText,
                                       int mode, int typeOne, int typeTwo) {
  Select("组合框_发送方式", mode);
  SetText("编辑框_消息值", std::to_string(message));
  SetText("编辑框_参数一", std::to_string(wParam));
  // An empty text is written as 0, so the lParam box is never left blank.
  SetText("编辑框_参数二", lParamText.empty() ? Text("0") : lParamText);
  Select("组合框_参数一", typeOne);
  Select("组合框_参数二", typeTwo);
}

void SendMessageWindow::SendUserMessage() {
  const int mode = Selection("组合框_发送方式");
  // Any other selection, such as -1 when the list is missing, sends nothing.
  if (mode != 0 && mode != 1) return;
  // The handle is read as a decimal number, the form in which FollowCurrentHandle writes it.
  HWND target = reinterpret_cast<HWND>(static_cast<intptr_t>(NumberOf(GetText("编辑框_窗口句柄"))));
  const UINT message = static_cast<UINT>(NumberOf(GetText("编辑框_消息值")));
  WPARAM wParam = static_cast<WPARAM>(NumberOf(GetText("编辑框_参数一")));
  // Any selection other than item 0 (整数型) passes the typed text by address.
  const bool asText = Selection("组合框_参数二") != 0;
  const Text typed = GetText("编辑框_参数二");
  // The previous text argument is no longer needed once another send
  // begins (a send still waiting holds its own).
  lastText_.reset();
  // This value is used only for an integer lParam; for text it is replaced by the buffer's address
  // below.
  LPARAM lParam = static_cast<LPARAM>(NumberOf(typed));
  std::shared_ptr<MessageTextBuffer> text;
  if (asText) {
    text = std::make_shared<MessageTextBuffer>(typed, wParam);
    wParam = static_cast<WPARAM>(text->wParam());
    lParam = reinterpret_cast<LPARAM>(text->data());
    lastText_ = text;
  }
  if (mode == 1) {
    // A post gets no reply, so the result box keeps what it showed before.
    PostMessageA(target, message, wParam, lParam);
    return;
  }
  DWORD_PTR result = 0;
  // Cleared first, so a failure that sets no error code is not mistaken for an earlier
  // ERROR_TIMEOUT.
  SetLastError(0);
  // Messages sent to this window meanwhile are handled: the fields may
  // change, so the result goes in by name afterwards.
  sending_ = true;
  // SMTO_ABORTIFHUNG returns at once for a target the system already counts as hung, instead of
  // waiting the full timeout.
  const bool answered = SendMessageTimeoutA(target, message, wParam, lParam, SMTO_ABORTIFHUNG,
                                            kSendTimeoutMs, &result) != 0;
  // Read at once, before any other call can overwrite the thread's last error.
  const DWORD error = GetLastError();
  sending_ = false;
  if (answered) {
    // The LRESULT is shown signed, so a result of -1 reads as -1 and not as a huge unsigned
    // number.
    Text shown = std::to_string(static_cast<long long>(static_cast<LRESULT>(result)));
    // A receiver that wrote a text into the argument (WM_GETTEXT and the
    // like) has it shown below the result.
    if (text) {
      const Text reply = text->Contents();
      // An unchanged buffer adds nothing; a changed one is cut to 4096 bytes on a character
      // boundary.
      if (reply != typed) shown += "\r\n" + ShortenGbk(reply, kShownReplyLimit);
    }
    ShowResult(shown);
    return;
  }
  // A timeout, or a target that is still a window but now hung, shows the timeout text; any other
  // failure, such as an invalid handle, shows 0.
  if (error == ERROR_TIMEOUT || (IsWindow(target) && IsHungAppWindow(target))) {
    ShowResult(kSendTimedOutText);
  } else {
    ShowResult("0");
  }
}

void SendMessageWindow::ShowResult(const Text& text) {
  SetText("编辑框_返回数据", text);
  ShowResultPlaceholder();
}

void SendMessageWindow::FollowCurrentHandle() {
  // With no callback, the handle box is left to the user.
  if (!currentHandle_) return;
  SetText("编辑框_窗口句柄",
          std::to_string(static_cast<long long>(reinterpret_cast<intptr_t>(currentHandle_()))));
}

void SendMessageWindow::ShowResultPlaceholder() {
  // Returns during the placeholder write below, because the TextChanged that write raises would
  // otherwise find the box non-empty and turn it black.
  if (writingPlaceholder_) return;
  auto* box = FindAs<NotifyingEdit>("编辑框_返回数据");
  if (!box) return;
  const Text text = box->GetText();
  // Any non-empty text is drawn in black (colour 0).
  if (!text.empty()) {
    box->SetTextColour(0);
    return;
  }
  // Writing the placeholder changes the text again; it stays grey.
  writingPlaceholder_ = true;
  box->SetTextColour(kPlaceholderGrey);
  box->SetText(kPlaceholder);
  writingPlaceholder_ = false;
}

}  // namespace corvala
