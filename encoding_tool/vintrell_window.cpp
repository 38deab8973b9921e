/*
 * Builds the Vintrell window from rows: two large text boxes, a toolbar, two timers and one menu
 * control per menu. Creation fills the toolbar and the menus. A toolbar click either pops up a
 * menu, whose chosen command runs a conversion from the input box to the output box, or swaps,
 * copies or clears the boxes. The running_ flag makes these actions return early while a
 * conversion runs.
 */
#include "encoding_tool/vintrell_window.h"

#include <array>

#include "encoding_tool/vintrell_menus.h"
#include "framework/clipboard_text.h"
#include "framework/launcher_link.h"

namespace corvala {

using forms::ControlRow;
using forms::Event;
using forms::EventArgs;

namespace {

constexpr char kInputBox[] = "编辑框_输入";
constexpr char kOutputBox[] = "编辑框_输出";
constexpr char kToolbar[] = "工具条_中间";

// The caption both labels a button and, for the first five, selects the menu whose caption
// matches.
struct ToolbarButton {
  const char* caption;
  const char* tooltip;
};

// Left to right; the first five pop up the menu of the same caption.
constexpr std::array<ToolbarButton, 9> kToolbarButtons{{
    {"加密解密", "加密解密文本"},
    {"Vintrell1", "简繁互转 时间格式转换"},
    {"Vintrell2", "常见Vintrell"},
    {"取哈希值", "取MD2 MD4 MD5 等"},
    {"一键解码", "一键编码和一键解码"},
    {"上下交换", "原文和结果相互交换"},
    {"复制", ""},
    {"粘贴", ""},
    {"清空", ""},
}};

forms::FormSpec WindowSpec() {
  forms::FormSpec spec = forms::ToolFormSpec("Vintrell");
  spec.fontName = "微软雅黑";
  return spec;
}

// Both boxes hold results such as a Base64 or URL form of a whole file on
// one line of millions of characters: a box that wraps such a line at once
// (the system's edit box takes hours over it under Wine).
ControlRow TextBox(const char* name, int x, int y, int width, int height) {
  ControlRow box = forms::MakeRow(forms::LargeTextBoxKind, name, x, y, width, height);
  box.exStyle = WS_EX_CLIENTEDGE;
  return box;
}

std::vector<ControlRow> WindowRows() {
  std::vector<ControlRow> rows;
  rows.push_back(TextBox(kInputBox, 6, 7, 706, 200));
  rows.push_back(forms::MakeRow(forms::ToolbarKind, kToolbar, 34, 212, 651, 32));
  rows.push_back(TextBox(kOutputBox, 6, 256, 706, 256));
  ControlRow heartbeat = forms::MakeRow(forms::TimerKind, "时钟2", 0, 0, 0, 0);
  // The one-second period drives the launcher heartbeat bound in the constructor.
  heartbeat.props.period = 1000;
  rows.push_back(heartbeat);
  rows.push_back(forms::MakeRow(forms::TimerKind, "时钟1", 0, 0, 0, 0));  // never fires
  // Each menu row is named by menu.name, which Bind and FindAs later use to find it.
  for (const VintrellMenu& menu : VintrellMenus()) rows.push_back(forms::MakeRow(forms::MenuKind, menu.name, 0, 0, 0, 0));
  return rows;
}

}  // namespace

VintrellWindow::VintrellWindow(EncodingSettings settings)
    : Form(WindowSpec(), WindowRows()), settings_(std::move(settings)) {
  Bind(Event::Created, &VintrellWindow::OnVintrellCreated);
  Bind(Event::Closed, &VintrellWindow::OnVintrellClosed);
  Bind(kToolbar, Event::Clicked, &VintrellWindow::OnToolbarButton);
  Bind("时钟2", Event::TimerTick, [](const EventArgs&) { LauncherHeartbeat(); });
  // For these menu rows, args.item carries the chosen command id.
  for (const VintrellMenu& menu : VintrellMenus()) Bind(menu.name, Event::Clicked, &VintrellWindow::OnMenuItemSent);
}

void VintrellWindow::OnVintrellCreated() {
  LauncherLink(Handle());
  if (auto* toolbar = FindAs<forms::Toolbar>(kToolbar)) {
    for (const ToolbarButton& button : kToolbarButtons) toolbar->AddButton(button.caption, false, button.tooltip);
  }
  for (const VintrellMenu& menu : VintrellMenus()) {
    std::vector<forms::MenuItem> items;
    for (const VintrellMenuItem& item : menu.items) items.push_back({item.command, item.text});
    // Only the id and text go to the control; the conversion stays in the table and is found by id
    // when the item runs.
    if (auto* control = FindAs<forms::MenuControl>(menu.name)) control->SetItems(items);
  }
}

void VintrellWindow::OnVintrellClosed() { PostQuitMessage(0); }

void VintrellWindow::OnToolbarButton(const EventArgs& args) {
  // An index outside the nine buttons is ignored before kToolbarButtons is read.
  if (args.item < 0 || static_cast<size_t>(args.item) >= kToolbarButtons.size()) return;
  // Matching by caption ties the first five buttons to VintrellMenus by text, so renaming either
  // side loses that menu.
  const Text caption = kToolbarButtons[static_cast<size_t>(args.item)].caption;
  for (const VintrellMenu& menu : VintrellMenus()) {
    if (caption != menu.caption) continue;
    // The choice is answered by the pop-up, so its conversion runs before
    // this handler returns.
    if (auto* control = FindAs<forms::MenuControl>(menu.name)) RunMenuCommand(control->PopUpAtCursor());
    return;
  }
  if (caption == "上下交换") {
    SwapBoxes();
  } else if (caption == "清空") {
    ClearBoxes();
  } else if (caption == "复制") {
    CopyOutput();
  }
  // "粘贴" and any other caption do nothing.
}

void VintrellWindow::OnMenuItemSent(const EventArgs& args) { RunMenuCommand(static_cast<int>(args.item)); }

void VintrellWindow::RunMenuCommand(int command) {
  const VintrellMenuItem* item = FindVintrellMenuItem(command);
  // running_ drops a command that arrives while another conversion is still under way.
  if (!item || running_) return;
  running_ = true;
  // The whole input is read, converted and written to the output box in one step; the input box
  // keeps its text.
  SetBoxText(kOutputBox, item->convert(BoxText(kInputBox), settings_));
  running_ = false;
}

void VintrellWindow::SwapBoxes() {
  if (running_) return;
  const Text input = BoxText(kInputBox);
  const Text output = BoxText(kOutputBox);
  // Both texts are read before either is written, so neither is lost.
  SetBoxText(kInputBox, output);
  SetBoxText(kOutputBox, input);
}

void VintrellWindow::CopyOutput() {
  if (!running_) PutClipboardText(Handle(), BoxText(kOutputBox));
}

void VintrellWindow::ClearBoxes() {
  if (running_) return;
  SetBoxText(kOutputBox, "");
  SetBoxText(kInputBox, "");
}

Text VintrellWindow::BoxText(const char* box) const {
  const auto* control = FindAs<forms::LargeTextBox>(box);
  // A box that is not found reads as empty.
  return control ? control->BoxText() : Text();
}

void VintrellWindow::SetBoxText(const char* box, const Text& text) {
  if (auto* control = FindAs<forms::LargeTextBox>(box)) control->SetBoxText(text);
}

}  // namespace corvala
