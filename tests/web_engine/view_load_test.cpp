// Loading local pages through the exports: style sheets and scripts of
// the page's folder, notifications, link navigation, history, failures,
// and the remaining settings.
#include <string>
#include <vector>

#include "tests/web_engine/view_fixture.h"

namespace wke_test {
namespace {

// Collects what the view's notifications report, in the order they arrive. SetUp passes one
// instance as the user pointer to every handler, so all of them append to the same record.
// allowNavigation is the answer OnNavigation gives, which lets a test refuse link navigation by
// clearing it before the click.
struct Events {
  std::vector<std::wstring> titles, urls, finished, ready;
  std::vector<int> results;
  bool allowNavigation = true;
  std::vector<std::wstring> navigations;
};

// Each recorder casts the user pointer back to Events and copies the text into a std::wstring
// before returning. The test can then read it after the callback ends without holding on to the
// engine's string.
void WKE_CALL OnTitle(wkeWebView, void* p, wkeString s) { static_cast<Events*>(p)->titles.push_back(wkeGetStringW(s)); }
void WKE_CALL OnUrl(wkeWebView, void* p, wkeString s) { static_cast<Events*>(p)->urls.push_back(wkeGetStringW(s)); }
// url and result go into two parallel vectors, so results[i] belongs to finished[i]. The failure
// reason in the last argument is dropped.
void WKE_CALL OnFinish(wkeWebView, void* p, wkeString url, int result, wkeString) {
  static_cast<Events*>(p)->finished.push_back(wkeGetStringW(url));
  static_cast<Events*>(p)->results.push_back(result);
}
void WKE_CALL OnReady(wkeWebView, void* p, const wkeDocumentReadyInfo* info) {
  static_cast<Events*>(p)->ready.push_back(wkeGetStringW(info->url));
}
// Every request is recorded, including the ones that are refused. The answer is whatever
// allowNavigation holds at the time of the call.
bool WKE_CALL OnNavigation(wkeWebView, void* p, int, wkeString url) {
  auto* e = static_cast<Events*>(p);
  e->navigations.push_back(wkeGetStringW(url));
  return e->allowNavigation;
}
// Answers true only for the exact message "yes?". This lets a test tell a dialog that was answered
// apart from one that was declined.
bool WKE_CALL AnswerConfirm(wkeWebView, void*, wkeString msg) { return std::wstring(wkeGetStringW(msg)) == L"yes?"; }
// Fills the result with the default answer plus "!", so a default of "abc" gives "abc!". Returning
// true says a value was supplied, and answer.size() counts wide characters, not bytes.
bool WKE_CALL AnswerPrompt(wkeWebView, void*, wkeString, wkeString def, wkeString result) {
  std::wstring answer = std::wstring(wkeGetStringW(def)) + L"!";
  wkeSetStringW(result, answer.c_str(), answer.size());
  return true;
}

class LoadTest : public ViewTest {
 protected:
  // The base SetUp must run first because it creates view_. Only then can the five handlers be
  // registered on it, all sharing events_, which lives as long as the fixture.
  void SetUp() override {
    ViewTest::SetUp();
    wkeOnTitleChanged(view_, OnTitle, &events_);
    wkeOnURLChanged(view_, OnUrl, &events_);
    wkeOnLoadingFinish(view_, OnFinish, &events_);
    wkeOnDocumentReady(view_, OnReady, &events_);
    wkeOnNavigation(view_, OnNavigation, &events_);
  }
  Events events_;
};

TEST_F(LoadTest, PageUsesStyleSheetsAndScriptsOfItsFolder) {
  // site.css is referenced as "./css/site.css" and site.js as "css/site.js". more.css is imported
  // by a path relative to site.css, so both forms of relative lookup are exercised. The
  // backslashes are the platform's path separators.
  std::wstring page = WriteFiles(
      {{L"index.html", U8(u8"<!DOCTYPE html><html><head><meta charset=utf-8><title>\u5BFC\u822A</title>"
                       u8"<link rel=stylesheet href=\"./css/site.css\"><script src=\"css/site.js\"></script>"
                       u8"</head><body><div id=box></div></body></html>")},
       {L"css\\site.css", "@import 'more.css'; body { margin: 0 } #box { height: 30px; background: #FF0000 }"},
       {L"css\\more.css", "#box { width: 40px }"},
       {L"css\\site.js", "window.fromFile = 7;"}});
  wkeLoadW(view_, page.c_str());
  // The load is expected to be over by the time wkeLoadW returns: not loading, completed and
  // succeeded all hold at once.
  EXPECT_FALSE(wkeIsLoading(view_));
  EXPECT_TRUE(wkeIsLoadingCompleted(view_));
  EXPECT_TRUE(wkeIsLoadingSucceeded(view_));
  EXPECT_FALSE(wkeIsLoadingFailed(view_));
  // 7 is the value site.js assigns, so this proves the script from the subfolder ran.
  EXPECT_EQ(RunInt("fromFile"), 7);
  Paint();
  // The box is 30px high from site.css and 40px wide only through the imported more.css, with no
  // body margin. (10,10) is inside it; (50,10) lies past its 40px width and shows the white page.
  EXPECT_EQ(Pixel(10, 10), 0xFFFF0000u);
  EXPECT_EQ(Pixel(50, 10), 0xFFFFFFFFu);
  ASSERT_FALSE(events_.titles.empty());
  EXPECT_EQ(events_.titles.back(), L"\x5BFC\x822A");
  ASSERT_EQ(events_.finished.size(), 1u);
  EXPECT_EQ(events_.results[0], WKE_LOADING_SUCCEEDED);
  // rfind with position 0 is a starts-with test. The local path must have been turned into a file
  // URL.
  EXPECT_EQ(events_.finished[0].rfind(L"file:///", 0), 0u);
  EXPECT_EQ(events_.ready.size(), 1u);
  // The last URL-change report must name the same URL as the finished load.
  EXPECT_EQ(events_.urls.back(), events_.finished[0]);
}

// Each failure, whether a missing file or a network address, adds exactly one finish report: first
// 1 result, then 2.
TEST_F(LoadTest, MissingFilesAndNetworkAddressesFailToLoad) {
  wkeLoadW(view_, L"C:\\no\\such\\page.html");
  EXPECT_TRUE(wkeIsLoadingFailed(view_));
  ASSERT_EQ(events_.results.size(), 1u);
  EXPECT_EQ(events_.results[0], WKE_LOADING_FAILED);
  wkeLoadURLW(view_, L"http://example.com/");
  EXPECT_TRUE(wkeIsLoadingFailed(view_));
  EXPECT_EQ(events_.results.size(), 2u);
  EXPECT_EQ(RunInt("1+1"), 2);  // the view goes on
}

TEST_F(LoadTest, LinksNavigateThroughTheCallbackAndHistory) {
  // With margin 0 and a 40px-high block link, the point (10,10) used below lies on the link.
  std::wstring first = WriteFiles({{L"a.html", "<body style='margin:0'><a id=l href='b.html' style='display:block;"
                                               "height:40px'>next</a><title>A</title>"},
                                   {L"b.html", "<title>B</title><p>second</p>"}});
  wkeLoadFileW(view_, first.c_str());
  EXPECT_STREQ(wkeGetTitleW(view_), L"A");
  EXPECT_FALSE(wkeCanGoBack(view_));
  events_.allowNavigation = false;
  wkeFireMouseEvent(view_, WKE_MSG_LBUTTONDOWN, 10, 10, WKE_LBUTTON);
  wkeFireMouseEvent(view_, WKE_MSG_LBUTTONUP, 10, 10, 0);
  // Pump(50) runs the message loop before the check, so any navigation queued by the click would
  // have taken place.
  Pump(50);
  EXPECT_STREQ(wkeGetTitleW(view_), L"A");  // the host said no
  ASSERT_FALSE(events_.navigations.empty());
  // The refused request still reached the callback, carrying the link's target b.html.
  EXPECT_NE(events_.navigations.back().find(L"b.html"), std::wstring::npos);
  events_.allowNavigation = true;
  wkeFireMouseEvent(view_, WKE_MSG_LBUTTONDOWN, 10, 10, WKE_LBUTTON);
  wkeFireMouseEvent(view_, WKE_MSG_LBUTTONUP, 10, 10, 0);
  Pump(50);
  EXPECT_STREQ(wkeGetTitleW(view_), L"B");
  // After A then B, going back and forward each succeed and swap the title. At the newest entry
  // wkeGoForward returns false, and a reload keeps B.
  EXPECT_TRUE(wkeCanGoBack(view_));
  EXPECT_TRUE(wkeGoBack(view_));
  EXPECT_STREQ(wkeGetTitleW(view_), L"A");
  EXPECT_TRUE(wkeCanGoForward(view_));
  EXPECT_TRUE(wkeGoForward(view_));
  EXPECT_STREQ(wkeGetTitleW(view_), L"B");
  EXPECT_FALSE(wkeGoForward(view_));
  wkeReload(view_);
  EXPECT_STREQ(wkeGetTitleW(view_), L"B");
}

TEST_F(LoadTest, ScriptLocationChangesLoadAfterTheScript) {
  std::wstring first = WriteFiles({{L"a.html", "<title>A</title>"}, {L"b.html", "<title>B</title>"}});
  wkeLoadFileW(view_, first.c_str());
  // The assignment to location.href does not leave the page at once. The rest of the script still
  // runs and sets the title, and B loads only once the loop is pumped.
  wkeRunJS(view_, "location.href = 'b.html'; document.title = 'still A'");
  EXPECT_STREQ(wkeGetTitleW(view_), L"still A");
  Pump(50);
  EXPECT_STREQ(wkeGetTitleW(view_), L"B");
}

TEST_F(LoadTest, DialogsGoToTheHost) {
  wkeOnConfirmBox(view_, AnswerConfirm, nullptr);
  wkeOnPromptBox(view_, AnswerPrompt, nullptr);
  LoadHtml("<p>x</p>");
  EXPECT_EQ(RunInt("confirm('yes?') ? 1 : 0"), 1);
  EXPECT_EQ(RunInt("confirm('no?') ? 1 : 0"), 0);
  EXPECT_STREQ(RunString("prompt('name', 'abc')").c_str(), L"abc!");
  // With the confirm handler removed, confirm declines. alert has no handler at all, yet it
  // returns, and the comma expression yields 5.
  wkeOnConfirmBox(view_, nullptr, nullptr);
  EXPECT_EQ(RunInt("confirm('yes?') ? 1 : 0"), 0);  // no host: declined
  EXPECT_EQ(RunInt("alert('x'), 5"), 5);
}

TEST_F(LoadTest, EditableViewTakesTypedText) {
  LoadHtml("<body style='margin:0'><p id=p style='margin:0'>ab</p>");
  EXPECT_FALSE(wkeFireKeyPressEvent(view_, 'x', 0, false));  // not editable
  wkeSetEditable(view_, true);
  // The paragraph has no margin, so the click at (5,5) falls on it and places the caret. Typing
  // 'c' is then expected to give "abc", and Backspace takes it off again.
  wkeFireMouseEvent(view_, WKE_MSG_LBUTTONDOWN, 5, 5, WKE_LBUTTON);
  wkeFireMouseEvent(view_, WKE_MSG_LBUTTONUP, 5, 5, 0);
  EXPECT_TRUE(wkeFireKeyPressEvent(view_, 'c', 0, false));
  EXPECT_STREQ(RunString("document.getElementById('p').textContent").c_str(), L"abc");
  EXPECT_TRUE(wkeFireKeyDownEvent(view_, VK_BACK, 0, false));
  EXPECT_STREQ(RunString("document.getElementById('p').textContent").c_str(), L"ab");
  wkeRect caret = wkeGetCaretRect(view_);
  EXPECT_GT(caret.h, 0);
  wkeEditorSelectAll(view_);
  wkeEditorDelete(view_);
  // Select-all then delete removes the paragraph element itself, not only its text, so the body
  // ends with no children.
  EXPECT_EQ(RunInt("document.body.children.length"), 0);
}

TEST_F(LoadTest, SettingsAreKeptConsistently) {
  wkeSetMediaVolume(view_, 0.25f);
  EXPECT_FLOAT_EQ(wkeMediaVolume(view_), 0.25f);
  // Volume is clamped: 7.0 is stored as 1.0.
  wkeSetMediaVolume(view_, 7.0f);
  EXPECT_FLOAT_EQ(wkeMediaVolume(view_), 1.0f);
  EXPECT_TRUE(wkeIsCookieEnabled(view_));
  EXPECT_FLOAT_EQ(wkeGetZoomFactor(view_), 1.0f);
}

TEST(Exports, StaleAndBogusHandlesAreIgnored) {
  wkeWebView gone = wkeCreateWebView();
  wkeDestroyWebView(gone);
  std::vector<char> junk(256, '\x5A');
  // Three unusable handles are tried: null, a destroyed view, and a buffer of filler bytes. Every
  // export must return its neutral value (false, 0, an empty string or null) for each of them.
  // Destroying each one again must also be harmless.
  for (wkeWebView v : {static_cast<wkeWebView>(nullptr), gone, reinterpret_cast<wkeWebView>(junk.data())}) {
    wkeResize(v, 10, 10);
    wkeLoadW(v, L"x.html");
    wkeLoadW(v, nullptr);
    EXPECT_FALSE(wkeIsDirty(v));
    EXPECT_EQ(wkeGetWidth(v), 0);
    EXPECT_STREQ(wkeGetTitleW(v), L"");
    EXPECT_EQ(wkeRunJS(v, "1"), 0);
    EXPECT_FALSE(wkeFireMouseEvent(v, WKE_MSG_LBUTTONDOWN, 1, 1, 0));
    uint32_t px[4];
    wkePaint2(v, px, 0);
    EXPECT_EQ(wkeGlobalExec(v), nullptr);
    wkeDestroyWebView(v);
  }
  // The same neutral answers are expected from a bogus exec state and a bogus string handle.
  jsExecState bogus = reinterpret_cast<jsExecState>(junk.data());
  EXPECT_EQ(wkeJSParamCount(bogus), 0);
  EXPECT_STREQ(wkeJSToTempStringW(bogus, 12345), L"");
  EXPECT_STREQ(wkeGetStringW(reinterpret_cast<wkeString>(junk.data())), L"");
  // The length argument limits the copy, so only the first two characters, "ab", are kept.
  wkeString s = wkeCreateStringW(L"abc", 2);
  EXPECT_STREQ(wkeGetStringW(s), L"ab");
  wkeSetStringW(s, L"xyz", 100);
  EXPECT_STREQ(wkeGetStringW(s), L"xyz");
  EXPECT_STREQ(wkeGetString(s), "xyz");
  wkeDeleteString(s);
  // A deleted string handle then reads as empty, just like the stale view handles above.
  EXPECT_STREQ(wkeGetStringW(s), L"");
}

TEST(Exports, ViewDestroyedFromItsOwnCallbackGoesAfterTheCall) {
  static wkeWebView target;
  target = wkeCreateWebView();
  // The title callback destroys its own view. Destruction must wait until the callback has
  // returned, after which the handle answers like a stale one: width 0 and an empty title.
  wkeOnTitleChanged(target, [](wkeWebView v, void*, wkeString) { wkeDestroyWebView(v); }, nullptr);
  wkeLoadHTMLW(target, L"<title>bye</title>");
  EXPECT_EQ(wkeGetWidth(target), 0);
  EXPECT_STREQ(wkeGetTitleW(target), L"");
}

}  // namespace
}  // namespace wke_test
