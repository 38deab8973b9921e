// Scripts in a view, through the exports: values, the DOM, bound native
// functions called from event handlers, failures and time limits.
#include <string>
#include <vector>

#include "platform/web_engine/view.h"
#include "tests/web_engine/view_fixture.h"

namespace wke_test {
namespace {

// Holds the fields of one console notification in strings it owns.
struct ConsoleLine {
  int level;
  std::wstring message;
  std::wstring url;
  unsigned line;
};

// A global because RecordConsole is registered with null user data. The test that uses it clears
// it before loading.
std::vector<ConsoleLine> g_console;

void WKE_CALL RecordConsole(wkeWebView, void*, const wkeConsoleMessage* m) {
  g_console.push_back({m->level, wkeGetStringW(m->message), wkeGetStringW(m->url), m->lineNumber});
}

std::vector<std::string> g_navigationCalls;

// Results go to g_navigationCalls, which the click test clears before it loads its page.
jsValue WKE_CALL OnNavigationChild(jsExecState es) {
  // As the launcher reads it: the first argument as UTF-16, then GBK.
  g_navigationCalls.push_back(Gbk(wkeJSToTempStringW(es, wkeJSParam(es, 0))));
  return wkeJSUndefined(es);
}

// Converts the first argument to an int and returns it doubled, so 21 gives 42.
jsValue WKE_CALL Twice(jsExecState es) {
  return wkeJSInt(es, 2 * wkeJSToInt(es, wkeJSParam(es, 0)));
}

using ScriptTest = ViewTest;

TEST_F(ScriptTest, RunJsGivesTheValueOfTheScript) {
  LoadHtml("<p>x</p>");
  EXPECT_EQ(RunInt("1+2"), 3);
  // Every value returned by wkeRunJS is read through the view's global exec state.
  jsExecState es = wkeGlobalExec(view_);
  EXPECT_EQ(wkeJSTypeOf(es, wkeRunJS(view_, "'a' + 'b'")), JSTYPE_STRING);
  EXPECT_STREQ(wkeJSToTempStringW(es, wkeRunJSW(view_, L"'\x7F16' + '\x7A0B'")), L"\x7F16\x7A0B");
  EXPECT_DOUBLE_EQ(wkeJSToDouble(es, wkeRunJS(view_, "1/4")), 0.25);
  EXPECT_TRUE(wkeJSToBool(es, wkeRunJS(view_, "[] instanceof Array")));
  EXPECT_EQ(wkeJSTypeOf(es, wkeRunJS(view_, "undefined")), JSTYPE_UNDEFINED);
  EXPECT_EQ(wkeJSTypeOf(es, wkeRunJS(view_, "(function(){})")), JSTYPE_FUNCTION);
}

TEST_F(ScriptTest, TitleComesFromThePageAndFromScript) {
  LoadHtml(U8(u8"<title>\u7F16\u7A0B\u5DE5\u5177</title><p>x</p>"));
  // Gbk turns the wide title into a narrow string that is compared byte by byte with the literal.
  // The check holds only if the literal is compiled to that same encoding.
  EXPECT_EQ(Gbk(wkeGetTitleW(view_)), "编程工具");
  EXPECT_STREQ(RunString("document.title").c_str(), L"\x7F16\x7A0B\x5DE5\x5177");
  wkeRunJS(view_, "document.title = 'Corvala'");
  EXPECT_STREQ(wkeGetTitleW(view_), L"Corvala");
}

TEST_F(ScriptTest, DomQueriesSeeThePage) {
  LoadHtml(R"(<div id=nav class="layui-nav"><ul><li class=item>a</li><li class="item x">b</li></ul></div>
              <p id=p title=t>text <b>bold</b></p>)");
  EXPECT_EQ(RunInt("document.getElementsByClassName('item').length"), 2);
  EXPECT_EQ(RunInt("document.getElementsByTagName('li').length"), 2);
  EXPECT_EQ(RunInt("document.querySelectorAll('#nav li.x').length"), 1);
  EXPECT_STREQ(RunString("document.querySelector('.layui-nav ul li').innerHTML").c_str(), L"a");
  EXPECT_STREQ(RunString("document.getElementById('p').getAttribute('title')").c_str(), L"t");
  EXPECT_STREQ(RunString("document.getElementById('p').children[0].parentNode.id").c_str(), L"p");
  EXPECT_STREQ(RunString("document.body.children[0].className").c_str(), L"layui-nav");
  EXPECT_STREQ(RunString("var b = document.getElementById('p'); b.innerHTML = '<i>new</i>'; b.innerHTML").c_str(),
               L"<i>new</i>");
  EXPECT_STREQ(RunString("var d = document.createElement('div'); d.id = 'made'; document.body.appendChild(d);"
                         "document.getElementById('made').tagName")
                   .c_str(),
               L"DIV");
  // Setting style.color is written back into the style attribute as "color: red;".
  EXPECT_STREQ(RunString("document.getElementById('p').style.color = 'red'; document.getElementById('p')"
                         ".getAttribute('style')")
                   .c_str(),
               L"color: red;");
  EXPECT_EQ(RunInt("document.querySelector('nothing') === null ? 1 : 0"), 1);
  EXPECT_EQ(RunInt("(document.body instanceof HTMLElement) && (document.body.firstChild instanceof Node) ? 1 : 0"), 1);
  // An invalid selector throws, and the caught error's name is SyntaxError.
  EXPECT_STREQ(RunString("try { document.querySelector('li:bogus'); 'no' } catch (e) { e.name }").c_str(),
               L"SyntaxError");
}

TEST_F(ScriptTest, ClickHandlerCallsTheBoundFunctionWithTheLinkText) {
  // Bound once, before the page loads; the page's handlers then call it with the anchor's
  // innerHTML.
  wkeJSBindFunction("onclick_navigation_child", OnNavigationChild, 1);
  g_navigationCalls.clear();
  LoadHtml(U8(u8R"(<style>body{margin:0} a{display:block;height:30px}</style>
    <ul style="margin:0;padding:0;list-style:none">
      <li class="navigation-item-child"><a href="javascript:;">Dravesh</a></li>
      <li class="navigation-item-child"><a href="javascript:;">联系作者</a></li>
    </ul>
    <script>
      var items = document.getElementsByClassName('navigation-item-child');
      for (var i = 0; i < items.length; i++) {
        items[i].addEventListener('click', function () {
          onclick_navigation_child(this.getElementsByTagName('a')[0].innerHTML);
        });
      }
    </script>)"));
  // The second entry: y 30 to 60.
  EXPECT_TRUE(wkeFireMouseEvent(view_, WKE_MSG_MOUSEMOVE, 20, 45, 0));
  // The list has no margin or padding and each link is 30px high. The first entry spans y 0 to 29
  // and the second y 30 to 59, so y 45 hits the second.
  EXPECT_TRUE(wkeFireMouseEvent(view_, WKE_MSG_LBUTTONDOWN, 20, 45, WKE_LBUTTON));
  EXPECT_TRUE(wkeFireMouseEvent(view_, WKE_MSG_LBUTTONUP, 20, 45, 0));
  ASSERT_EQ(g_navigationCalls.size(), 1u);
  EXPECT_EQ(g_navigationCalls[0], "联系作者");
  // A press on one entry and a release on the other is no click.
  wkeFireMouseEvent(view_, WKE_MSG_LBUTTONDOWN, 20, 15, WKE_LBUTTON);
  wkeFireMouseEvent(view_, WKE_MSG_LBUTTONUP, 20, 45, 0);
  EXPECT_EQ(g_navigationCalls.size(), 1u);
  // Press and release both at y 15 land on the first entry, which makes a click.
  wkeFireMouseEvent(view_, WKE_MSG_LBUTTONDOWN, 20, 15, WKE_LBUTTON);
  wkeFireMouseEvent(view_, WKE_MSG_LBUTTONUP, 20, 15, 0);
  ASSERT_EQ(g_navigationCalls.size(), 2u);
  EXPECT_EQ(g_navigationCalls[1], "Dravesh");
}

TEST_F(ScriptTest, EveryPressAndReleaseOfADoubleClickIsAClick) {
  LoadHtml(R"(<style>body{margin:0} div{height:30px}</style><div id=a>a</div><div id=b>b</div>
    <script>
      var seen = [];
      ['mousedown', 'mouseup', 'click', 'dblclick'].forEach(function (type) {
        document.addEventListener(type, function (e) { seen.push(e.type + e.detail + e.target.id); });
      });
    </script>)");
  // The system turns the second press of a quick pair at one place into a
  // double-click message, with no press message.
  struct Case {
    const char* what;
    std::vector<unsigned> messages;  // alternating presses and releases
    int secondY;                     // where the second pair happens
    const wchar_t* seen;
  };
  const Case cases[] = {
      {"one click", {WKE_MSG_LBUTTONDOWN, WKE_MSG_LBUTTONUP}, 15, L"mousedown1a,mouseup0a,click1a"},
      {"double click",
       {WKE_MSG_LBUTTONDOWN, WKE_MSG_LBUTTONUP, WKE_MSG_LBUTTONDBLCLK, WKE_MSG_LBUTTONUP},
       15,
       L"mousedown1a,mouseup0a,click1a,mousedown2a,mouseup0a,click2a,dblclick2a"},
      {"two clicks on two elements",
       {WKE_MSG_LBUTTONDOWN, WKE_MSG_LBUTTONUP, WKE_MSG_LBUTTONDOWN, WKE_MSG_LBUTTONUP},
       45,
       L"mousedown1a,mouseup0a,click1a,mousedown1b,mouseup0b,click1b"},
      {"right double click",
       {WKE_MSG_RBUTTONDOWN, WKE_MSG_RBUTTONUP, WKE_MSG_RBUTTONDBLCLK, WKE_MSG_RBUTTONUP},
       15,
       L"mousedown1a,mouseup0a,mousedown2a,mouseup0a"},
  };
  // In each case the first pair happens at y 15 and later messages at secondY. Even positions are
  // presses and carry the button mask; releases carry 0. The button is chosen by comparing against
  // WKE_MSG_RBUTTONDOWN, so right-button messages must be numbered above the left ones.
  for (const Case& c : cases) {
    // Clears seen, and the trailing 0 gives RunInt a number to return.
    RunInt("seen = []; 0");
    for (size_t i = 0; i < c.messages.size(); ++i) {
      const int y = i < 2 ? 15 : c.secondY;
      const bool press = i % 2 == 0;
      const unsigned button = c.messages[i] >= WKE_MSG_RBUTTONDOWN ? WKE_RBUTTON : WKE_LBUTTON;
      EXPECT_TRUE(wkeFireMouseEvent(view_, c.messages[i], 20, y, press ? button : 0)) << c.what;
    }
    // Each entry is type, detail and target id. mousedown and click carry the click count (2 for
    // the double-click message), while mouseup carries 0. The right-button case produces no click
    // or dblclick entries.
    EXPECT_STREQ(RunString("seen.join(',')").c_str(), c.seen) << c.what;
  }
}

TEST_F(ScriptTest, BoundFunctionsReturnValuesAndBindLaterToo) {
  LoadHtml("<p>x</p>");
  // Bound after the page has loaded, yet it is still visible to scripts. Its length reports the
  // declared argument count, 1.
  wkeJSBindFunction("twice", Twice, 1);
  EXPECT_EQ(RunInt("twice(21)"), 42);
  EXPECT_EQ(RunInt("twice.length"), 1);
}

TEST_F(ScriptTest, FailingScriptIsReportedAndLaterScriptsStillRun) {
  g_console.clear();
  wkeOnConsoleMessage(view_, RecordConsole, nullptr);
  std::wstring page = WriteFiles({{L"index.html",
                                   "<script src=\"missing.js\"></script>\n"
                                   "<script>\n var a = 1;\n layui.use('element', function () {});\n</script>\n"
                                   "<script>this is not javascript</script>\n"
                                   "<script src=\"big.js\"></script>\n"
                                   "<script>document.title = 'after'; console.log('still', 'here');</script>"},
                                  {L"big.js", "(function(){ var $ = window.jQuery; $.fn.x = 1; })();"}});
  wkeLoadFileW(view_, page.c_str());
  // "after" comes from the last block, so it ran despite every earlier failure.
  EXPECT_STREQ(wkeGetTitleW(view_), L"after");
  int errors = 0;
  bool lineReported = false, logSeen = false, fileNamed = false;
  for (const ConsoleLine& c : g_console) {
    if (c.level == WKE_MESSAGE_LEVEL_ERROR) ++errors;
    if (c.message.find(L"layui") != std::wstring::npos && c.line == 3) lineReported = true;
    if (c.level == WKE_MESSAGE_LEVEL_LOG && c.message == L"still here") logSeen = true;
    if (c.url.find(L"big.js") != std::wstring::npos) fileNamed = true;
  }
  EXPECT_EQ(errors, 4);  // missing file, ReferenceError, SyntaxError, TypeError
  EXPECT_TRUE(lineReported);
  EXPECT_TRUE(logSeen);
  EXPECT_TRUE(fileNamed);
  // Script errors and a missing script file do not turn the load into a failure.
  EXPECT_TRUE(wkeIsLoadingSucceeded(view_));
}

TEST_F(ScriptTest, LoadAndReadyEventsRunInOrder) {
  LoadHtml(R"(<script>
      var order = [];
      document.addEventListener('DOMContentLoaded', function () { order.push('ready:' + document.readyState); });
      window.onload = function () { order.push('load:' + document.readyState); };
      order.push('script:' + document.readyState);
    </script>)");
  // The inline script runs while loading, DOMContentLoaded fires at interactive, and onload fires
  // at complete.
  EXPECT_STREQ(RunString("order.join(',')").c_str(), L"script:loading,ready:interactive,load:complete");
  EXPECT_TRUE(wkeIsDocumentReady(view_));
}

TEST_F(ScriptTest, TimersRunFromTheMessageLoop) {
  LoadHtml("<script>var n = 0; setTimeout(function () { n = 5; }, 10); var t = setInterval(function () {"
           " if (++n > 7) clearInterval(t); }, 10);</script>");
  // Timers do not fire until the message loop is pumped.
  EXPECT_EQ(RunInt("n"), 0);
  Pump(400);
  // The timeout sets n to 5, then the interval raises it to 6, 7 and 8. At 8 the test n > 7 holds
  // and the interval is cleared.
  EXPECT_EQ(RunInt("n"), 8);
}

TEST_F(ScriptTest, InlineHandlersAndPreventDefault) {
  LoadHtml("<a id=l href=\"other.html\" onclick=\"window.clicked = (window.clicked || 0) + 1; return false\" "
           "style=\"display:block;height:20px\">go</a>");
  wkeRunJS(view_, "document.getElementById('l').click()");
  EXPECT_EQ(RunInt("clicked"), 1);
  Pump(50);
  // Returning false from onclick cancels the link. After pumping, the page is still the one
  // LoadHtml put at about:blank.
  EXPECT_STREQ(wkeGetURLW(view_), L"about:blank");  // the click was cancelled
}

TEST_F(ScriptTest, HostileScriptsEndAndTheViewGoesOn) {
  // A view of the engine's core, to shorten the time limit.
  wke::View view;
  // The engine's core view takes the limit directly, here 300. The first script runs forever and
  // must be ended, yet the second still sets the title.
  view.SetScriptTimeout(300);
  view.Resize(100, 100);
  view.LoadHtml(L"<script>while (true) {}</script><script>document.title = 'next'</script>");
  EXPECT_STREQ(view.TitleW(), L"next");
  view.RunScript("var s = 'x'; while (true) s += s;");  // memory runs out, not the process
  view.RunScript("function f() { return f(); } f();");
  view.RunScript("document.body.innerHTML = new Array(100000).join('<div>');");
  // After a runaway string, endless recursion and a huge DOM, the view still evaluates 6*7 as 42.
  EXPECT_EQ(view.script()->ToDouble(view.RunScript("6*7")), 42);
}

TEST_F(ScriptTest, CookiesFollowTheSwitch) {
  LoadHtml("<script>document.cookie = 'a=1; path=/'; document.cookie = 'b=two';</script>");
  EXPECT_STREQ(wkeGetCookieW(view_), L"a=1; b=two");
  // max-age=0 deletes a. Switching cookies off then hides them both from the export and from
  // document.cookie.
  wkeRunJS(view_, "document.cookie = 'a=; max-age=0'");
  EXPECT_STREQ(wkeGetCookieW(view_), L"b=two");
  wkeSetCookieEnabled(view_, false);
  EXPECT_FALSE(wkeIsCookieEnabled(view_));
  EXPECT_STREQ(wkeGetCookieW(view_), L"");
  EXPECT_STREQ(RunString("document.cookie").c_str(), L"");
}

TEST_F(ScriptTest, UserAgentReachesTheScript) {
  wkeSetUserAgentW(view_, L"Corvala/1.0");
  LoadHtml("<p>x</p>");
  EXPECT_STREQ(RunString("navigator.userAgent").c_str(), L"Corvala/1.0");
}

}  // namespace
}  // namespace wke_test
