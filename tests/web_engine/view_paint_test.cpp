// The picture of a view: colours at known places, hover, scrolling, zoom,
// dirty tracking, and pages with Chinese text.
#include <atomic>
#include <thread>

#include "tests/web_engine/view_fixture.h"

namespace wke_test {
namespace {

// Pixels are 0xAARRGGBB words, so FF in the top byte means opaque. The text test pulls red, green
// and blue out with shifts of 16, 8 and 0.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;

using PaintTest = ViewTest;

TEST_F(PaintTest, BackgroundsLandWhereTheLayoutPutsThem) {
  LoadHtml(R"(<style>body { margin: 0; background-color: #393D49 }
      #box { margin: 20px 0 0 10px; width: 30px; height: 40px; background-color: #FF0000;
             border-bottom: 5px solid #0000FF }</style><div id=box></div>)");
  // The box starts at x 10, y 20 and is 30 by 40 red, so red covers x 10 to 39 and y 20 to 59. The
  // 5px blue border follows at y 60 to 64, which is why (20,62) is blue.
  Paint();
  EXPECT_EQ(Pixel(15, 25), kRed);
  EXPECT_EQ(Pixel(39, 59), kRed);
  EXPECT_EQ(Pixel(20, 62), kBlue);
  EXPECT_EQ(Pixel(5, 5), 0xFF393D49u);   // the canvas takes the body colour
  EXPECT_EQ(Pixel(150, 140), 0xFF393D49u);
  // Painting clears the dirty flag.
  EXPECT_FALSE(wkeIsDirty(view_));
}

TEST_F(PaintTest, TextIsDrawnInItsColour) {
  LoadHtml(U8(u8"<body style='margin:0'><div style='font-size:40px;line-height:40px;color:#FF0000'>"
              u8"\u7F16\u7A0B WWW</div>"));
  Paint();
  int red = 0, dark = 0;
  // Only the first 40 rows are scanned, matching the line height. "Red" allows anti-aliased edges:
  // red above 200, green and blue below 80. "Dark" counts any pixel that is not white.
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint32_t p = Pixel(x, y);
      if (p != kWhite) ++dark;
      if (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80) ++red;
    }
  }
  EXPECT_GT(red, 50);
  EXPECT_GT(dark, 100);
  // Chinese glyphs are drawn, not left out: ink in the first 80 pixels.
  int inkLeft = 0;
  // The Chinese characters come first in the div, so ink in x 0 to 79 comes from those glyphs.
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 80; ++x) inkLeft += Pixel(x, y) != kWhite;
  }
  EXPECT_GT(inkLeft, 40);
}

TEST_F(PaintTest, PixelsAreOpaqueAndPitchIsHonoured) {
  LoadHtml("<body style='margin:0;background:#0000FF'>");
  // Each row is kWidth+10 pixels, and the pitch is passed in bytes (times 4). Index
  // (kWidth+10)+kWidth-1 is the last drawn pixel of row 1. The next index is that row's first
  // padding pixel, which must keep its initial 0.
  std::vector<uint32_t> buffer(static_cast<size_t>(kWidth + 10) * kHeight, 0);
  wkePaint2(view_, buffer.data(), (kWidth + 10) * 4);
  EXPECT_EQ(buffer[0], kBlue);
  EXPECT_EQ(buffer[(kWidth + 10) + kWidth - 1], kBlue);
  EXPECT_EQ(buffer[(kWidth + 10) + kWidth], 0u);  // the padding of a row stays
}

TEST_F(PaintTest, HoverRuleRepaintsAfterAMouseMove) {
  LoadHtml(R"(<style>body{margin:0} #b{width:50px;height:50px;background-color:#0000FF}
      #b:hover{background-color:#00FF00} #b:hover span{color:#FF0000}</style><div id=b><span>x</span></div>)");
  Paint();
  EXPECT_EQ(Pixel(40, 40), kBlue);
  // Entering the 50x50 box flags a repaint; the repaint turns it green, and leaving to (100,100)
  // turns it blue again.
  wkeFireMouseEvent(view_, WKE_MSG_MOUSEMOVE, 10, 10, 0);
  EXPECT_TRUE(wkeIsDirty(view_));
  Paint();
  EXPECT_EQ(Pixel(40, 40), kGreen);
  wkeFireMouseEvent(view_, WKE_MSG_MOUSEMOVE, 100, 100, 0);
  Paint();
  EXPECT_EQ(Pixel(40, 40), kBlue);
  // Moving within the same element changes nothing.
  wkeFireMouseEvent(view_, WKE_MSG_MOUSEMOVE, 101, 100, 0);
  EXPECT_FALSE(wkeIsDirty(view_));
}

TEST_F(PaintTest, HoverThatChangesSizeLaysOutAgain) {
  LoadHtml(R"(<style>body{margin:0} div{height:20px;background-color:#0000FF}
      #a:hover{height:60px} #b{background-color:#FF0000}</style><div id=a></div><div id=b></div>)");
  Paint();
  // Before the hover, y 30 falls in #b (20 to 39), which is red. Once #a grows to 60px, y 30 is in
  // #a (blue) and #b moves down to 60 to 79, so y 70 is red.
  EXPECT_EQ(Pixel(5, 30), kRed);
  wkeFireMouseEvent(view_, WKE_MSG_MOUSEMOVE, 5, 5, 0);
  Paint();
  EXPECT_EQ(Pixel(5, 30), kBlue);
  EXPECT_EQ(Pixel(5, 70), kRed);
}

TEST_F(PaintTest, TallPagesScrollWithTheWheel) {
  LoadHtml(R"(<style>body{margin:0} #top{height:100px;background-color:#FF0000}
      #rest{height:2900px;background-color:#0000FF}</style><div id=top></div><div id=rest></div>)");
  // 100px for #top plus 2900px for #rest gives 3000.
  EXPECT_EQ(wkeGetContentHeight(view_), 3000);
  Paint();
  EXPECT_EQ(Pixel(10, 10), kRed);
  // A delta of -120 is one notch down and moves this page by 100px. Enough notches clamp scrollY
  // at 3000 - kHeight. A further notch returns false because nothing moved.
  EXPECT_TRUE(wkeFireMouseWheelEvent(view_, 10, 10, -120, 0));
  EXPECT_TRUE(wkeIsDirty(view_));
  EXPECT_EQ(RunInt("window.scrollY"), 100);
  Paint();
  EXPECT_EQ(Pixel(10, 10), kBlue);
  // Not past the end, and not above the top.
  for (int i = 0; i < 100; ++i) wkeFireMouseWheelEvent(view_, 10, 10, -120, 0);
  EXPECT_EQ(RunInt("window.scrollY"), 3000 - kHeight);
  EXPECT_FALSE(wkeFireMouseWheelEvent(view_, 10, 10, -120, 0));
  for (int i = 0; i < 100; ++i) wkeFireMouseWheelEvent(view_, 10, 10, 120, 0);
  EXPECT_EQ(RunInt("window.scrollY"), 0);
  // Page Down scrolls the page as well.
  wkeFireKeyDownEvent(view_, VK_NEXT, 0, false);
  EXPECT_GT(RunInt("window.scrollY"), 0);
}

TEST_F(PaintTest, SameSizeMarksNothingDirty) {
  LoadHtml("<p>x</p>");
  Paint();
  ASSERT_FALSE(wkeIsDirty(view_));
  // Resizing to the current size must not mark anything dirty. One pixel wider does, and the new
  // width is reported at once.
  wkeResize(view_, kWidth, kHeight);
  EXPECT_FALSE(wkeIsDirty(view_));
  wkeResize(view_, kWidth + 1, kHeight);
  EXPECT_TRUE(wkeIsDirty(view_));
  EXPECT_EQ(wkeGetWidth(view_), kWidth + 1);
  wkeSetDirty(view_, false);
  EXPECT_FALSE(wkeIsDirty(view_));
  wkeRunJS(view_, "document.body.innerHTML = '<b>y</b>'");
  EXPECT_TRUE(wkeIsDirty(view_));
}

TEST_F(PaintTest, ZoomScalesThePage) {
  LoadHtml("<body style='margin:0'><div style='width:20px;height:20px;background:#FF0000'></div>");
  wkeSetZoomFactor(view_, 2.0f);
  EXPECT_FLOAT_EQ(wkeGetZoomFactor(view_), 2.0f);
  Paint();
  // At zoom 2 the 20px box covers 40 device pixels, so (35,35) is inside it and (45,45) is
  // outside.
  EXPECT_EQ(Pixel(35, 35), kRed);
  EXPECT_EQ(Pixel(45, 45), kWhite);
  wkeSetZoomFactor(view_, -1.0f);  // ignored
  EXPECT_FLOAT_EQ(wkeGetZoomFactor(view_), 2.0f);
}

TEST_F(PaintTest, WholePageCanBePaintedAtContentSize) {
  // As a page snapshot does it: scroll bar hidden, view as large as the page.
  LoadHtml("<style>body{margin:0} div{height:400px;background:#00FF00}</style><div></div>");
  // Hiding overflow removes the scroll bar, so the content width is the full width of the page.
  // The last checks then restore the normal overflow and size.
  wkeRunJS(view_, "document.body.style.overflow='hidden'");
  int cw = wkeGetContentWidth(view_), ch = wkeGetContentHeight(view_);
  EXPECT_EQ(ch, 400);
  wkeResize(view_, cw, ch);
  Paint(cw, ch);
  EXPECT_EQ(Pixel(cw / 2, ch - 1), kGreen);
  // Green at two pixels from the right edge shows that no scroll bar strip was drawn there.
  EXPECT_EQ(Pixel(cw - 2, 10), kGreen);  // no scroll bar, and the body is not cut
  wkeRunJS(view_, "document.body.style.overflow='visible'");
  wkeResize(view_, kWidth, kHeight);
  EXPECT_EQ(wkeGetHeight(view_), kHeight);
}

// Records the last paint notification: how many have arrived, the device context and the painted
// size.
struct PaintNote {
  int calls = 0;
  HDC dc = nullptr;
  int w = 0, h = 0;
};

void WKE_CALL OnPaintUpdated(wkeWebView, void* param, HDC dc, int, int, int w, int h) {
  auto* note = static_cast<PaintNote*>(param);
  ++note->calls;
  note->dc = dc;
  note->w = w;
  note->h = h;
}

TEST_F(PaintTest, TransparentViewLeavesTheCanvasClearAndReportsItsPicture) {
  PaintNote note;
  wkeSetTransparent(view_, true);
  wkeOnPaintUpdated(view_, OnPaintUpdated, &note);
  LoadHtml("<body style='margin:0'><div style='width:20px;height:20px;background:#FF0000'></div>");
  Paint();
  EXPECT_EQ(Pixel(10, 10), kRed);
  // Where nothing was drawn, the transparent view leaves alpha at 0. The single notification must
  // report the whole view size with a non-null DC.
  EXPECT_EQ(Pixel(100, 100) >> 24, 0u);  // nothing drawn there: fully transparent
  EXPECT_EQ(note.calls, 1);
  EXPECT_NE(note.dc, nullptr);
  EXPECT_EQ(note.w, kWidth);
  EXPECT_EQ(note.h, kHeight);
}

TEST_F(PaintTest, KeyboardContextMenuGoesToThePage) {
  LoadHtml("<script>document.addEventListener('contextmenu', function (e) { window.menu = e.clientX;"
           " e.preventDefault(); });</script>");
  // Coordinates of -1 mean a menu opened from the keyboard, and the page sees clientX -1. The
  // handler's preventDefault makes the call return true; without any handler it returns false.
  EXPECT_TRUE(wkeFireContextMenuEvent(view_, -1, -1, 0));
  EXPECT_EQ(RunInt("window.menu"), -1);
  LoadHtml("<p>no handler</p>");
  EXPECT_FALSE(wkeFireContextMenuEvent(view_, 5, 5, 0));
}

TEST_F(PaintTest, RenderThreadCanPollWhileTheViewGoes) {
  LoadHtml("<p>x</p>");
  std::atomic<bool> stop{false};
  std::atomic<int> polls{0};
  // polled keeps the old handle value after view_ is replaced, so the poller goes on asking about
  // a handle that has been destroyed.
  wkeWebView polled = view_;
  std::thread poller([&] {
    while (!stop) {
      wkeIsDirty(polled);
      wkeGetWidth(polled);
      ++polls;
    }
  });
  for (int i = 0; i < 50; ++i) {
    Paint();
    wkeRunJS(view_, "document.body.innerHTML = '<p>' + Math.random() + '</p>'");
  }
  wkeDestroyWebView(view_);
  view_ = wkeCreateWebView();
  // The sleep lets the poller run against the destroyed handle before it is stopped.
  Sleep(20);
  stop = true;
  poller.join();
  EXPECT_GT(polls.load(), 0);
  // If the new view came back with the same handle value, polled would be live again. In that case
  // null is passed, so the check still uses an unusable handle.
  EXPECT_FALSE(wkeIsDirty(polled == view_ ? nullptr : polled));
}

}  // namespace
}  // namespace wke_test
