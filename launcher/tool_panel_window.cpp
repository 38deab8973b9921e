/*
 * Builds the launcher's panel form from a fixed spec and three control rows: a picture box and two
 * timers. On creation the panel first stores its handle in Embedding(), giving the embedding code
 * a parent for the tools' windows. It then starts the input watch's focus tracking and unpacks the
 * first-run files. One timer steps the picture through the waiting frames. The other settles
 * freshly embedded windows and ticks the input watch on every period.
 */
#include "launcher/tool_panel_window.h"

#include "framework/forms/kinds.h"
#include "launcher/first_run/first_run.h"
#include "launcher/launcher_pictures.h"
#include "launcher/tool_embedding.h"

namespace corvala {

using forms::ControlRow;
using forms::Event;

namespace {

constexpr char kPanelCaption[] = "Corvala";
constexpr unsigned kAnimationPeriodMs = 120;

forms::FormSpec PanelSpec() {
  forms::FormSpec spec;
  spec.caption = kPanelCaption;
  spec.width = ToolPanelWindow::kWidth;
  spec.height = ToolPanelWindow::kHeight;
  spec.background = forms::MakeColour(246, 246, 246);
  return spec;
}

std::vector<ControlRow> PanelRows() {
  ControlRow picture{.kind = &forms::PictureBoxKind, .name = "图片框1", .x = 240, .y = 171, .width = 239,
                     .height = 177};
  // Starts on frame 0, matching frame_'s initial value, so the first animation tick shows frame 1.
  picture.props.image = PanelWaitingFrames()[0];
  // The tools' windows are embedded over the picture; its animation must
  // not paint over them.
  picture.style = WS_CLIPSIBLINGS;
  ControlRow timer{.kind = &forms::TimerKind, .name = "时钟_动画"};
  timer.props.period = kAnimationPeriodMs;
  ControlRow settle{.kind = &forms::TimerKind, .name = "时钟_放置"};
  // The settle count relies on this period: kSettleTicks ticks of kSettlePeriodMs, 100 x 100 ms,
  // make the ten seconds the embedding header speaks of.
  settle.props.period = kSettlePeriodMs;
  return {picture, timer, settle};
}

}  // namespace

ToolPanelWindow::ToolPanelWindow() : Form(PanelSpec(), PanelRows()) {
  Bind(Event::Created, &ToolPanelWindow::OnToolPanelCreated);
  Bind("时钟_动画", Event::TimerTick, &ToolPanelWindow::OnAnimationTick);
  Bind("时钟_放置", Event::TimerTick, &ToolPanelWindow::OnPlacingTick);
}

void ToolPanelWindow::OnToolPanelCreated() {
  Embedding().panel = Handle();
  Embedding().inputWatch.WatchFocusChanges();
  first_run::UnpackFirstRunFiles();
}

void ToolPanelWindow::OnPlacingTick() {
  SettleEmbeddedWindows();
  Embedding().inputWatch.Tick(Handle());
}

void ToolPanelWindow::OnAnimationTick() {
  auto* picture = FindAs<forms::PictureBox>("图片框1");
  // Nothing to animate when no picture box by that name is found.
  if (!picture) return;
  // Wraps round: with n frames, frame_ runs 0, 1, ..., n-1, 0, so the index always stays inside
  // PanelWaitingFrames().
  frame_ = (frame_ + 1) % kPanelWaitingFrames;
  const forms::ImageData next = PanelWaitingFrames()[frame_];
  picture->SetImage(next.data, next.size);
}

}  // namespace corvala
