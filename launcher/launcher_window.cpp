/*
 * Builds the launcher's main window from a fixed form spec and control table and binds its events.
 * Creation runs in a set order: the skin frame, then the tool panel (which writes the engine and
 * the page), then placement, focus, the channel under the panel's caption, and finally the web
 * view loading the navigation page. Every move or show afterwards makes the frame and panel
 * follow. Closing starts the close deadline, destroys the window, and the Closed event posts the
 * quit that ends the message loop.
 */
#include "launcher/launcher_window.h"

#include "framework/channel.h"
#include "framework/forms/kinds.h"
#include "launcher/launcher_globals.h"
#include "launcher/launcher_pictures.h"
#include "launcher/page_navigation.h"
#include "framework/run_directory.h"
#include "launcher/tool_embedding.h"
#include "launcher/web_view/engine_start.h"

namespace corvala {

using forms::ControlRow;
using forms::Event;
using forms::MakeColour;

namespace {

// The global the page's script calls; it is bound below with one argument, the entry's text.
constexpr char kNavigationFunction[] = "onclick_navigation_child";
// Appended to RunDirectory(), which has no trailing backslash.
constexpr char kNavigationPage[] = "\\插件\\Data\\index.html";

constexpr forms::Colour kBarColour = MakeColour(0x23, 0x26, 0x2E);
constexpr forms::Colour kBarText = MakeColour(0xE6, 0xE6, 0xE6);
// The page's own background, shown until the page is painted.
constexpr forms::Colour kNavigationColour = MakeColour(0x39, 0x3D, 0x49);

forms::FormSpec LauncherSpec() {
  forms::FormSpec spec;
  spec.caption = "";
  spec.width = LauncherWindow::kWidth;
  spec.height = LauncherWindow::kHeight;
  spec.centred = true;
  spec.background = MakeColour(246, 246, 246);
  return spec;
}

// The bars tile the window's height: top bar 0 to 40, browser box 40 to 560, and bottom bar 560 to
// 590, which is kHeight.
std::vector<ControlRow> LauncherRows() {
  ControlRow topBar{.kind = &forms::PictureBoxKind, .name = "图片框_顶部栏", .x = 0, .y = 0, .width = 880,
                    .height = 40};
  topBar.props.backColour = kBarColour;
  ControlRow productLink{.kind = &forms::HyperlinkKind, .name = "超级链接框2", .x = 8, .y = 8, .width = 104,
                         .height = 24, .text = "Corvala", .parent = "图片框_顶部栏"};
  productLink.props.textColour = kBarText;
  ControlRow close{.kind = &forms::PictureButtonKind, .name = "关闭", .x = 850, .y = 10, .width = 20,
                   .height = 20, .parent = "图片框_顶部栏"};
  close.props.image = CloseButtonPicture();
  close.props.hotImage = CloseButtonHotPicture();
  ControlRow minimise{.kind = &forms::PictureButtonKind, .name = "最小化", .x = 818, .y = 10, .width = 20,
                      .height = 20, .parent = "图片框_顶部栏"};
  minimise.props.image = MinimiseButtonPicture();
  minimise.props.hotImage = MinimiseButtonHotPicture();
  // Placed on the top bar, whose corner is the window's, so that the bar
  // never paints over it.
  ControlRow settingsLink{.kind = &forms::HyperlinkKind, .name = "超级链接框1", .x = 778, .y = 13, .width = 25,
                          .height = 16, .text = "设置", .parent = "图片框_顶部栏"};
  settingsLink.props.textColour = kBarText;
  ControlRow browser{.kind = &forms::PictureBoxKind, .name = "图片框_浏览器", .x = 0, .y = 40, .width = 184,
                     .height = 520};
  browser.props.backColour = kNavigationColour;
  ControlRow bottomBar{.kind = &forms::PictureBoxKind, .name = "图片框_底部栏", .x = 0, .y = 560, .width = 880,
                       .height = 30};
  bottomBar.props.backColour = kBarColour;
  ControlRow welcome{.kind = &forms::TransparentLabelKind, .name = "透明标签1", .x = 0, .y = 8, .width = 880,
                     .height = 16, .text = "欢迎使用Corvala", .parent = "图片框_底部栏"};
  welcome.props.textColour = kBarText;
  welcome.props.align = forms::TextAlign::Centre;
  // This order sets the control ids 1001 to 1008, and each child's parent row comes before it.
  return {topBar, productLink, close, minimise, settingsLink, browser, bottomBar, welcome};
}

}  // namespace

LauncherWindow::LauncherWindow() : Form(LauncherSpec(), LauncherRows()) {
  Bind(Event::Created, &LauncherWindow::OnLauncherWindowCreated);
  // Bound as a raw message because the handler needs the WINDOWPOS flags.
  BindMessage(WM_WINDOWPOSCHANGED, [this](WPARAM, LPARAM lParam) { return OnWindowPositionChanged(lParam); });
  BindMessage(WM_CLOSE, [this](WPARAM, LPARAM) { return OnCloseAsked(); });
  Bind(Event::Closed, &LauncherWindow::OnLauncherWindowClosed);
  Bind("图片框_顶部栏", Event::LeftButtonDown, &LauncherWindow::DragLauncherWindow);
  Bind("关闭", Event::Clicked, &LauncherWindow::CloseLauncher);
  Bind("最小化", Event::Clicked, &LauncherWindow::MinimiseLauncher);
}

void LauncherWindow::OnLauncherWindowCreated() {
  // The frame is shown only if its creation with this window as owner succeeded.
  if (frame_.Create(Handle())) frame_.SetVisible(true);
  // The panel's creation writes the engine library and the page, which the
  // steps below load.
  panel_.Show(SW_SHOWNOACTIVATE, Handle());
  // Places the frame and panel once now; afterwards WM_WINDOWPOSCHANGED keeps them in place.
  OnLauncherWindowMoved();
  SetFocus(ControlHandle("图片框_浏览器"));
  RegisterLauncherChannel();
  StartNavigationPage();
}

void LauncherWindow::RegisterLauncherChannel() {
  SubclassChannelWindow(panel_.Handle());
  // OnChannelData reads the panel's caption to find this channel's data, so both must use the same
  // name.
  RegisterChannel(panel_.GetText(), &OnChannelData);
  forms::PumpPendingMessages();
}

void LauncherWindow::StartNavigationPage() {
  // The engine is started before any view is created on the browser box.
  web_view::StartWebEngine(web_view::EngineSettings{}, false);
  web_view::WebViewHost& view = LauncherWebView();
  view.CreateView(ControlHandle("图片框_浏览器"));
  web_view::BindJsFunction(kNavigationFunction, [](jsExecState state) { return OnNavigationChild(state); }, 1);
  view.LoadPage(RunDirectory() + kNavigationPage);
}

void LauncherWindow::OnLauncherWindowMoved() {
  // The panel is a separate window placed by screen position: with the launcher at (100, 50), the
  // panel goes to (260, 90).
  const RECT place = Bounds();
  frame_.Follow();
  if (panel_.IsAlive()) {
    panel_.Move(place.left + kPanelLeft, place.top + kPanelTop, ToolPanelWindow::kWidth, ToolPanelWindow::kHeight);
  }
}

LRESULT LauncherWindow::OnWindowPositionChanged(LPARAM lParam) {
  // Copied before the default handling runs, which still sends the usual move and size messages.
  const WINDOWPOS pos = *reinterpret_cast<const WINDOWPOS*>(lParam);
  const LRESULT result = DefWindowProcW(Handle(), WM_WINDOWPOSCHANGED, 0, lParam);
  if (pos.flags & SWP_SHOWWINDOW) ShowPanelAgain();
  // Only when both flags are set is nothing moved or resized. With SWP_NOSIZE alone, the window
  // moved, so the panel follows.
  constexpr UINT kNoChange = SWP_NOMOVE | SWP_NOSIZE;
  if ((pos.flags & kNoChange) != kNoChange) OnLauncherWindowMoved();
  return result;
}

void LauncherWindow::ShowPanelAgain() {
  // Wine without a window manager stacks its windows on the screen in the
  // order they were shown: the launcher, shown after its panel, would cover
  // it there though the panel is above it in the window order. Shown again,
  // the panel is on top on the screen too.
  if (!panel_.IsAlive() || !IsWindowVisible(panel_.Handle())) return;
  ShowWindow(panel_.Handle(), SW_HIDE);
  ShowWindow(panel_.Handle(), SW_SHOWNA);
}

void LauncherWindow::DragLauncherWindow() {
  // The bar holds the mouse since the press; the system's caption drag
  // needs it back.
  ReleaseCapture();
  // A caption press starts the system's own move loop, so the window is dragged as if by its title
  // bar.
  SendMessageW(Handle(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void LauncherWindow::CloseLauncher() {
  // Started before Destroy so that the deadline also covers the teardown.
  StartCloseDeadline();
  Destroy();
}

// Returning 0 skips the default close; CloseLauncher does the destroying.
LRESULT LauncherWindow::OnCloseAsked() {
  CloseLauncher();
  return 0;
}

void LauncherWindow::MinimiseLauncher() { ShowWindow(Handle(), SW_MINIMIZE); }

// The quit ends RunMessageLoop in LauncherEntry.
void LauncherWindow::OnLauncherWindowClosed() { PostQuitMessage(0); }

}  // namespace corvala
