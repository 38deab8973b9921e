/*
 * Tests the forms framework against real Win32 windows on the test thread. SampleForm builds its
 * controls from a table of rows and binds its own member functions as handlers. Each test creates
 * the form, drives it with window messages, cursor moves or its own message pumping, and then
 * checks counters, handles, texts or screen pixels. Tests that read the screen must show the form
 * and pump its paint messages before they sample. Picture decoding and pixel allocation are tested
 * directly on byte buffers, including truncated, forged and oversized input.
 */
#include "framework/forms/form.h"

#include <gtest/gtest.h>

#include <vector>

#include <windows.h>
#include <psapi.h>

#include "framework/forms/image.h"
#include "framework/forms/kinds.h"
#include "framework/forms/skin_frame_window.h"
#include "tests/framework/pump_for.h"

namespace corvala::forms {
namespace {

// Pumps this thread's messages until `done` or about five seconds.
template <class Done>
bool PumpUntil(Done done) {
  // The bound is 500 rounds of at most 10 ms each, about five seconds. `done` is checked again
  // after pumping, so a condition met during the pump ends the loop without waiting.
  for (int i = 0; i < 500 && !done(); ++i) {
    PumpPendingMessages();
    if (done()) break;
    // With no handles this only sleeps until input is queued or 10 ms pass, so the loop does not
    // spin.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  // The final state is returned so callers can EXPECT_TRUE on it and fail on timeout instead of
  // hanging.
  return done();
}

// Reads from the whole screen's DC, so the result is whatever is on top at that point, and not
// necessarily this process's window. That is why the pixel tests show the form and pump before
// they call this.
Colour ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  COLORREF colour = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return colour;
}

// 2x2 RGBA: red, green / blue, (200,100,50) at alpha 128.
const unsigned char kTinyPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xB6, 0x0D,
    0x24, 0x00, 0x00, 0x00, 0x15, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
    0x1F, 0x0C, 0x81, 0xF4, 0xFF, 0x13, 0x29, 0x46, 0x0D, 0x00, 0x45, 0x02, 0x07, 0xD9, 0xBD, 0x2D,
    0x37, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// With the defaults this is a 320x200 form at (40,40). The pixel and skin frame tests pass their
// own place so that their expected coordinates are known.
FormSpec PlainSpec(int x = 40, int y = 40, int width = 320, int height = 200) {
  FormSpec spec;
  spec.x = x;
  spec.y = y;
  spec.width = width;
  spec.height = height;
  return spec;
}

// A small window of the shape every window of the suite has: a table, and
// handlers that are its own member functions.
class SampleForm : public Form {
 public:
  // This is static so that tests can compare the live form against the same table it was built
  // from. Controls get ids from kFirstControlId in row order, so reordering rows changes every id
  // after the change.
  static std::vector<ControlRow> Rows() {
    ControlRow hot{.kind = &ColourButtonKind, .name = "按钮_颜色", .x = 10, .y = 10, .width = 80,
                   .height = 24, .text = "确定"};
    // The pixel test waits for exactly these backgrounds at the button's corner, (230,230,230)
    // normally and (60,150,255) under the mouse.
    hot.props.normal = StateColours{MakeColour(100, 100, 100), MakeColour(230, 230, 230)};
    hot.props.hot = StateColours{MakeColour(255, 255, 255), MakeColour(60, 150, 255)};
    // Only this timer gets a period. The "时钟_停" row sets none, and the timer test expects it never
    // to tick until SetPeriod gives it one.
    ControlRow fast{.kind = &TimerKind, .name = "时钟_快"};
    fast.props.period = 10;
    ControlRow label{.kind = &TransparentLabelKind, .name = "标签_说明", .x = 10, .y = 40,
                     .width = 200, .height = 20, .text = "透明标签"};
    label.props.textColour = MakeColour(200, 0, 0);
    return {
        hot,
        {.kind = &PictureBoxKind, .name = "图片框_顶部栏", .x = 0, .y = 70, .width = 320, .height = 40},
        {.kind = &HyperlinkKind, .name = "超级链接框1", .x = 8, .y = 8, .width = 100, .height = 24,
         .text = "Corvala", .parent = "图片框_顶部栏"},
        {.kind = &PictureButtonKind, .name = "关闭", .x = 290, .y = 10, .width = 20, .height = 20,
         .parent = "图片框_顶部栏"},
        fast,
        {.kind = &TimerKind, .name = "时钟_停"},
        label,
    };
  }

  // Handlers are bound before Create, so Created is delivered to OnCreated. Member handlers are
  // bound both with and without an EventArgs parameter, and the last binding is a lambda.
  explicit SampleForm(FormSpec spec = PlainSpec()) : Form(std::move(spec), Rows()) {
    Bind(Event::Created, &SampleForm::OnCreated);
    Bind(Event::Closed, &SampleForm::OnClosed);
    Bind("按钮_颜色", Event::Clicked, &SampleForm::OnColourClicked);
    Bind("超级链接框1", Event::Clicked, &SampleForm::OnLinkClicked);
    Bind("关闭", Event::Clicked, &SampleForm::OnCloseClicked);
    Bind("时钟_快", Event::TimerTick, &SampleForm::OnFastTick);
    Bind("时钟_停", Event::TimerTick, &SampleForm::OnStoppedTick);
    Bind("按钮_颜色", Event::MouseEnter, [this](const EventArgs&) { ++entered; });
  }

  // These counters are public so that tests can read what each handler saw.
  int created = 0;
  bool controlsAtCreation = false;
  int closed = 0;
  int colourClicks = 0;
  int linkClicks = 0;
  int closeClicks = 0;
  int fastTicks = 0;
  int stoppedTicks = 0;
  int entered = 0;

 private:
  void OnCreated() {
    ++created;
    // Records whether the label's window already exists when Created fires. The first test expects
    // it to exist.
    controlsAtCreation = ControlHandle("标签_说明") != nullptr;
  }
  void OnClosed() { ++closed; }
  void OnColourClicked(const EventArgs& args) {
    // Counts the click only if the event names this button as its control.
    if (args.control == Find("按钮_颜色")) ++colourClicks;
  }
  void OnLinkClicked() { ++linkClicks; }
  void OnCloseClicked() { ++closeClicks; }
  void OnFastTick() { ++fastTicks; }
  void OnStoppedTick() { ++stoppedTicks; }
};

// Each row's id is kFirstControlId plus its index. For example, "关闭", the fourth row, gets
// kFirstControlId + 3.
TEST(FormControls, GetIdsInTableOrderAndAreFoundByName) {
  SampleForm form;
  ASSERT_TRUE(form.Create());
  EXPECT_EQ(form.created, 1);
  EXPECT_TRUE(form.controlsAtCreation);
  const auto rows = SampleForm::Rows();
  ASSERT_EQ(form.Controls().size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    const int id = kFirstControlId + static_cast<int>(i);
    Control* control = form.Find(rows[i].name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Id(), id);
    EXPECT_EQ(form.IdOf(rows[i].name), id);
    EXPECT_EQ(form.FindById(id), control);
    // Timer rows have no window, so the dialog-id check only applies to controls that have a
    // handle.
    if (control->Handle()) {
      EXPECT_EQ(GetDlgCtrlID(control->Handle()), id);
    }
  }
  // An unknown name gives null and id 0. An id of 0, or one past the table, maps to no control.
  EXPECT_EQ(form.Find("没有这个"), nullptr);
  EXPECT_EQ(form.IdOf("没有这个"), 0);
  EXPECT_EQ(form.FindById(kFirstControlId + 100), nullptr);
  EXPECT_EQ(form.FindById(0), nullptr);
  // Timers have no window; a row named as parent holds its children.
  EXPECT_EQ(form.ControlHandle("时钟_快"), nullptr);
  // A row that names a parent gets that control's window as its parent. The other rows are
  // parented to the form.
  EXPECT_EQ(GetParent(form.ControlHandle("超级链接框1")), form.ControlHandle("图片框_顶部栏"));
  EXPECT_EQ(GetParent(form.ControlHandle("按钮_颜色")), form.Handle());
  EXPECT_NE(form.FindAs<ColourButton>("按钮_颜色"), nullptr);
  // FindAs gives null when the named control is of another type.
  EXPECT_EQ(form.FindAs<ColourButton>("标签_说明"), nullptr);
}

// Text is a GBK byte string and windows hold UTF-16. Each SetText is therefore checked twice:
// through GetText, and against the window's own wide text converted by ToWide.
TEST(FormControls, TextsRoundTripGbkThroughTheWindow) {
  SampleForm form;
  ASSERT_TRUE(form.Create());
  // The row's text is what the window shows from the start.
  EXPECT_EQ(form.GetText("按钮_颜色"), Text("确定"));
  wchar_t shown[16] = {};
  GetWindowTextW(form.ControlHandle("按钮_颜色"), shown, 16);
  // This is the UTF-16 form of 确定, the row's text.
  EXPECT_EQ(std::wstring(shown), L"\u786e\u5b9a");

  // The cases cover empty text, ASCII, full-width punctuation, mixed text and a CRLF inside the
  // text.
  const Text texts[] = {"", "plain ASCII", "敬请期待", "抱歉，请求失败！", "混合 text 123 ｜",
                        "第一行\r\n第二行"};
  for (const char* name : {"按钮_颜色", "标签_说明", "超级链接框1", "关闭"}) {
    for (const Text& text : texts) {
      SCOPED_TRACE(Text(name) + " <- " + text);
      ASSERT_TRUE(form.SetText(name, text));
      EXPECT_EQ(form.GetText(name), text);
      wchar_t wide[64] = {};
      int length = GetWindowTextW(form.ControlHandle(name), wide, 64);
      EXPECT_EQ(std::wstring(wide, length), ToWide(text));
    }
  }
  // Without a control name, SetText and GetText act on the form's own caption. An unknown control
  // name makes SetText return false.
  form.SetText("信息框标题");
  EXPECT_EQ(form.GetText(), Text("信息框标题"));
  EXPECT_FALSE(form.SetText("没有这个", "x"));
}

TEST(FormEvents, ClicksReachTheBoundMemberHandlers) {
  SampleForm form;
  ASSERT_TRUE(form.Create());
  // BM_CLICK makes the button send its parent a WM_COMMAND notification. The next send builds that
  // same notification by hand, and both must count.
  SendMessageW(form.ControlHandle("按钮_颜色"), BM_CLICK, 0, 0);
  EXPECT_EQ(form.colourClicks, 1);
  // The notification a button sends its parent, as another program would send it.
  SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(form.IdOf("按钮_颜色"), BN_CLICKED),
               reinterpret_cast<LPARAM>(form.ControlHandle("按钮_颜色")));
  EXPECT_EQ(form.colourClicks, 2);
  // Inside a picture box: its notifications still reach the form.
  SendMessageW(form.ControlHandle("超级链接框1"), BM_CLICK, 0, 0);
  // The link's parent is the picture box, not the form, yet its click reaches the form's handler.
  // The final check shows that no click leaked into the colour button's count.
  EXPECT_EQ(form.linkClicks, 1);
  SendMessageW(form.ControlHandle("关闭"), BM_CLICK, 0, 0);
  EXPECT_EQ(form.closeClicks, 1);
  EXPECT_EQ(form.colourClicks, 2);
}

// A click counts only when the button is released inside the link. (500,5) lies outside the
// 100-pixel-wide link, so the second press adds nothing.
TEST(FormEvents, HyperlinkClicksOnlyWhenReleasedOverIt) {
  SampleForm form;
  ASSERT_TRUE(form.Create());
  HWND link = form.ControlHandle("超级链接框1");
  SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(form.linkClicks, 1);
  SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
  EXPECT_EQ(form.linkClicks, 1);
}

TEST(FormEvents, TimerTicksAtItsPeriodAndPeriodZeroNeverFires) {
  SampleForm form;
  ASSERT_TRUE(form.Create());
  // The 10 ms period should give three ticks well within the five-second limit.
  EXPECT_TRUE(PumpUntil([&] { return form.fastTicks >= 3; }));
  EXPECT_EQ(form.stoppedTicks, 0);

  auto* fast = form.FindAs<TimerControl>("时钟_快");
  ASSERT_NE(fast, nullptr);
  EXPECT_EQ(fast->Period(), 10u);
  // Period 0 stops the timer. The 50 ms pump drains any tick already queued, and the next 200 ms
  // must add no ticks.
  fast->SetPeriod(0);
  PumpFor(50);  // a tick already queued may still arrive
  int ticks = form.fastTicks;
  PumpFor(200);
  EXPECT_EQ(form.fastTicks, ticks);

  auto* stopped = form.FindAs<TimerControl>("时钟_停");
  ASSERT_NE(stopped, nullptr);
  // Giving the stopped timer a period starts it.
  stopped->SetPeriod(10);
  EXPECT_TRUE(PumpUntil([&] { return form.stoppedTicks >= 2; }));
}

TEST(FormLifetime, ClosedRunsWhenTheWindowGoesButNotWhenTheObjectGoes) {
  {
    SampleForm form;
    ASSERT_TRUE(form.Create());
    // Destroy runs Closed once and leaves the object alive, with controls whose handles are null.
    form.Destroy();
    EXPECT_EQ(form.closed, 1);
    EXPECT_FALSE(form.IsAlive());
    EXPECT_EQ(form.Find("按钮_颜色")->Handle(), nullptr);
  }
  HWND window = nullptr;
  int closedAfterObject = 0;
  {
    SampleForm form;
    form.Bind(Event::Closed, [&](const EventArgs&) { ++closedAfterObject; });
    ASSERT_TRUE(form.Create());
    window = form.Handle();
  }
  // When the object goes out of scope its window is destroyed, but the Closed handlers do not run.
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(closedAfterObject, 0);
}

TEST(FormModal, ReturnsWhenDestroyedAndGivesTheOwnerBack) {
  SampleForm owner;
  ASSERT_TRUE(owner.Create());
  SampleForm modal;
  bool ownerDisabledMeanwhile = false;
  // This lambda is bound alongside OnFastTick for the same timer. On the first tick it records
  // whether the owner is disabled, and then it ends the modal loop by destroying the form.
  modal.Bind("时钟_快", Event::TimerTick, [&](const EventArgs&) {
    ownerDisabledMeanwhile = !IsWindowEnabled(owner.Handle());
    modal.Destroy();
  });
  // ShowModal blocks in its own message loop until the form is destroyed, and afterwards the owner
  // must be enabled again.
  modal.ShowModal(owner.Handle());
  EXPECT_FALSE(modal.IsAlive());
  EXPECT_TRUE(ownerDisabledMeanwhile);
  EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
  EXPECT_FALSE(modal.IsModal());
}

TEST(FormModal, WithoutOwnerEndsWhenItsButtonDestroysIt) {
  SampleForm modal;
  modal.Bind("按钮_颜色", Event::Clicked, [&](const EventArgs&) { modal.Destroy(); });
  modal.Bind("时钟_快", Event::TimerTick, [&](const EventArgs&) {
    // The click is posted rather than sent, so the modal loop handles it after the tick handler
    // has returned.
    PostMessageW(modal.ControlHandle("按钮_颜色"), BM_CLICK, 0, 0);
  });
  modal.ShowModal();
  EXPECT_FALSE(modal.IsAlive());
  EXPECT_EQ(modal.closed, 1);
}

// The frame sits 9 pixels outside each edge of the form. For example, a form at (100,100) sized
// 400x120 gives a frame at (91,91) sized 418x138. Follow runs from PositionChanged, so the frame
// has moved by the time Move returns.
TEST(SkinFrame, FollowsItsWindowNinePixelsLargerAndBehindIt) {
  SampleForm form(PlainSpec(200, 150, 400, 120));
  SkinFrameWindow frame;
  form.Bind(Event::PositionChanged, [&](const EventArgs&) { frame.Follow(); });
  ASSERT_TRUE(form.Create());
  ASSERT_TRUE(frame.Create(form.Handle()));
  form.Show(SW_SHOWNOACTIVATE);
  frame.SetVisible(true);
  EXPECT_TRUE(frame.IsVisible());

  struct Place {
    int x, y, width, height;
  };
  for (Place place : {Place{100, 100, 400, 120}, Place{300, 220, 400, 120}, Place{50, 60, 880, 590}}) {
    SCOPED_TRACE(testing::Message() << place.x << "," << place.y);
    ASSERT_TRUE(form.Move(place.x, place.y, place.width, place.height));
    RECT rect{};
    GetWindowRect(frame.Handle(), &rect);
    EXPECT_EQ(rect.left, place.x - 9);
    EXPECT_EQ(rect.top, place.y - 9);
    EXPECT_EQ(rect.right - rect.left, place.width + 18);
    EXPECT_EQ(rect.bottom - rect.top, place.height + 18);
  }
  // Behind: the first window below the form in the z-order is its frame.
  EXPECT_EQ(GetWindow(form.Handle(), GW_HWNDNEXT), frame.Handle());
  // Raising the window (as a click on it does) keeps the frame behind it.
  SetWindowPos(frame.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The frame was put on top first, and raising the form must leave the frame directly below it.
  SetWindowPos(form.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetWindow(form.Handle(), GW_HWNDNEXT), frame.Handle());
  frame.SetVisible(false);
  EXPECT_FALSE(frame.IsVisible());
  // The frame goes with the window it surrounds.
  HWND frameWindow = frame.Handle();
  // Destroying the form takes the frame window with it, although the SkinFrameWindow object still
  // exists.
  form.Destroy();
  EXPECT_FALSE(IsWindow(frameWindow));
  EXPECT_FALSE(frame.IsAlive());
}

TEST(DrawnControls, ColourButtonTurnsHotUnderTheMouseAndLabelIsTransparent) {
  FormSpec spec = PlainSpec(60, 60, 320, 200);
  spec.background = MakeColour(255, 255, 255);
  SampleForm form(spec);
  ASSERT_TRUE(form.Create());
  form.Show(SW_SHOWNOACTIVATE);
  PumpFor(100);
  auto* button = form.FindAs<ColourButton>("按钮_颜色");
  ASSERT_NE(button, nullptr);
  // A corner of the button is its background, away from the caption.
  auto buttonCorner = [&] {
    POINT at{2, 2};
    ClientToScreen(button->Handle(), &at);
    return ScreenPixel(at.x, at.y);
  };
  // Parking the cursor at (0,0) makes the button start from its normal colours.
  SetCursorPos(0, 0);
  EXPECT_TRUE(PumpUntil([&] { return buttonCorner() == MakeColour(230, 230, 230); }));
  // This is the centre of the 80x24 button, and moving there must raise MouseEnter exactly once.
  POINT centre{40, 12};
  ClientToScreen(button->Handle(), &centre);
  SetCursorPos(centre.x, centre.y);
  EXPECT_TRUE(PumpUntil([&] { return buttonCorner() == MakeColour(60, 150, 255); }));
  EXPECT_EQ(form.entered, 1);
  SetCursorPos(0, 0);
  EXPECT_TRUE(PumpUntil([&] { return buttonCorner() == MakeColour(230, 230, 230); }));

  // The label's empty right end shows the form's white background.
  POINT labelEnd{195, 10};
  ClientToScreen(form.ControlHandle("标签_说明"), &labelEnd);
  EXPECT_EQ(ScreenPixel(labelEnd.x, labelEnd.y), MakeColour(255, 255, 255));
  form.SetBackground(MakeColour(30, 30, 30));
  // The forced repaint and the short pump let the label show the new background before the pixel
  // is read.
  UpdateWindow(form.Handle());
  PumpFor(50);
  EXPECT_EQ(ScreenPixel(labelEnd.x, labelEnd.y), MakeColour(30, 30, 30));
}

TEST(Pictures, PngDecodesToPremultipliedPixels) {
  Image image;
  ASSERT_TRUE(DecodePicture(kTinyPng, sizeof(kTinyPng), image));
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 2);
  // 0xAARRGGBB, colour multiplied by alpha.
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80643219u}));

  const unsigned char notPicture[] = "GIF89a, or anything else";
  struct Case {
    const char* what;
    const unsigned char* data;
    size_t size;
  };
  const Case bad[] = {{"truncated", kTinyPng, 45},
                      {"header only", kTinyPng, 8},
                      {"not a picture", notPicture, sizeof(notPicture)},
                      {"nothing", nullptr, 0}};
  for (const Case& c : bad) {
    SCOPED_TRACE(c.what);
    Image out;
    // Width is set to 7 first, so the check proves that a failed decode resets the output rather
    // than leaving it as it was.
    out.width = 7;
    EXPECT_FALSE(DecodePicture(c.data, c.size, out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(out.width, 0);
  }
}

TEST(Pictures, PngChunkClaimingMoreThanTheDataIsRefusedWithoutReservingIt) {
  // A text chunk whose length field says nearly 2 GiB, in a 62-byte reply:
  // the decoder must refuse it without the library reserving and clearing
  // that much first (it only warns about a text chunk over its limit).
  const unsigned char forged[] = {
      0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 4, 0, 0, 0, 2, 1, 0,
      0, 0, 0, 0x57, 0xD3, 0x40, 0xCE, 't', 'E', 'X', 't', 'i', 'T', 'X', 't', 'x', 0x9C, 0x63, 0x2D, 0xC0, 0,
      0x09, 0x33, 0, 0xF1, 0x48, 0xB9, 0xAE, 0x42, 0x60, 0x82};
  // Peak working set is compared before and after the decode. Growth of 64 MiB or more means the
  // claimed length was allocated.
  PROCESS_MEMORY_COUNTERS before{};
  ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof(before)));
  Image out;
  EXPECT_FALSE(DecodePicture(forged, sizeof(forged), out));
  EXPECT_TRUE(out.empty());
  PROCESS_MEMORY_COUNTERS after{};
  ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof(after)));
  EXPECT_LT(after.PeakWorkingSetSize - before.PeakWorkingSetSize, size_t{64} << 20);

  // The picture itself, with a chunk after its end that is cut short,
  // still decodes.
  std::vector<unsigned char> trailing(kTinyPng, kTinyPng + sizeof(kTinyPng));
  const unsigned char cut[] = {0, 0, 0x10, 0, 't', 'E', 'X', 't', 'a'};
  trailing.insert(trailing.end(), cut, cut + sizeof(cut));
  // The good picture decodes even with the cut-short chunk after its end, and this reuses `out`
  // from the failed decode.
  EXPECT_TRUE(DecodePicture(trailing.data(), trailing.size(), out));
}

TEST(Pictures, PixelRoomThatCannotBeHadIsRefusedNotThrown) {
  // A 32-bit tool cannot find the gigabyte a forged header may ask for; the
  // decoders must then refuse the picture instead of ending the process.
  std::vector<uint32_t> pixels(3, 7);
  // Asking for SIZE_MAX pixels fails and empties the vector instead of throwing.
  EXPECT_FALSE(AllocatePixels(pixels, static_cast<size_t>(-1)));
  EXPECT_TRUE(pixels.empty());
  ASSERT_TRUE(AllocatePixels(pixels, 4));
  // A successful call leaves exactly the requested count, all zero, replacing the 7s that were
  // there.
  EXPECT_EQ(pixels, std::vector<uint32_t>(4, 0));
}

// The 2x2 picture is stretched over the 40x40 box, so each source pixel covers a 20x20 quarter.
// (5,5) is red, (35,5) is green and (5,35) is blue. The half-transparent quarter is not sampled.
TEST(DrawnControls, PictureBoxShowsItsPicture) {
  ControlRow box{.kind = &PictureBoxKind, .name = "图片框1", .x = 0, .y = 0, .width = 40, .height = 40};
  box.props.image = ImageData{kTinyPng, sizeof(kTinyPng)};
  box.props.backColour = MakeColour(255, 255, 255);
  box.props.stretch = true;
  Form form(PlainSpec(500, 300, 60, 60), {box});
  ASSERT_TRUE(form.Create());
  auto* picture = form.FindAs<PictureBox>("图片框1");
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->HasImage());
  form.Show(SW_SHOWNOACTIVATE);
  PumpFor(100);
  POINT origin{0, 0};
  ClientToScreen(picture->Handle(), &origin);
  EXPECT_EQ(ScreenPixel(origin.x + 5, origin.y + 5), MakeColour(255, 0, 0));
  EXPECT_EQ(ScreenPixel(origin.x + 35, origin.y + 5), MakeColour(0, 255, 0));
  EXPECT_EQ(ScreenPixel(origin.x + 5, origin.y + 35), MakeColour(0, 0, 255));
  // A file that is no picture leaves the box empty, showing its colour.
  const unsigned char junk[] = {1, 2, 3};
  // SetImage fails on bytes that are no picture and also drops the image the box had, so the box
  // then paints its white backColour.
  EXPECT_FALSE(picture->SetImage(junk, sizeof(junk)));
  EXPECT_FALSE(picture->HasImage());
  UpdateWindow(picture->Handle());
  PumpFor(50);
  EXPECT_EQ(ScreenPixel(origin.x + 5, origin.y + 5), MakeColour(255, 255, 255));
}

}  // namespace
}  // namespace corvala::forms
