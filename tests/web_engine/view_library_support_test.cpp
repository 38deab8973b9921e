// What the launcher page's libraries (jQuery, layui) need of the engine:
// the running script element, attribute maps by name, offset parents and
// client edges, arrows drawn with borders, one time limit for a whole
// load, and compiled script forms kept between loads.
#include <string>
#include <vector>

#include "platform/web_engine/script_cache.h"
#include "platform/web_engine/view.h"
#include "tests/web_engine/view_fixture.h"

namespace wke_test {
namespace {

using LibrarySupportTest = ViewTest;

TEST_F(LibrarySupportTest, CurrentScriptIsTheRunningScriptElement) {
  std::wstring page = WriteFiles(
      {{L"index.html",
        "<script id=first>window.inline = document.currentScript.id + ':' + document.scripts.length;</script>"
        "<script src=\"lib/where.js\"></script>"
        "<script>window.after = String(document.currentScript.id === '');</script>"},
       {L"lib\\where.js", "var s = document.currentScript.src; window.folder = s.substring(s.lastIndexOf('/') - 3);"}});
  wkeLoadFileW(view_, page.c_str());
  EXPECT_EQ(RunString("inline"), L"first:3");  // every script element of the page, run or not
  EXPECT_EQ(RunString("folder"), L"lib/where.js");
  EXPECT_EQ(RunString("after"), L"true");
  EXPECT_EQ(RunString("String(document.currentScript)"), L"null");  // outside any script element
}

TEST_F(LibrarySupportTest, AttributeMapAnswersByName) {
  LoadHtml("<div id=d onclick=\"go()\" data-x=1></div>");
  EXPECT_EQ(RunString("var a = document.getElementById('d').attributes;"
                      "[a.length, a.onclick.value, a['data-x'].name, a.getNamedItem('ID').value,"
                      " a.getNamedItem('none'), a[0].nodeName, a.item(2).specified].join()"),
            L"3,go(),data-x,d,,id,true");
}

TEST_F(LibrarySupportTest, OffsetsCountFromThePositionedParent) {
  LoadHtml("<style>body{margin:0} #box{position:relative;margin-top:40px;border:3px solid red;border-left-width:5px}"
           " #inner{margin-top:10px;height:20px}</style>"
           "<div id=box><p style='margin:0'><span id=s>x</span></p><div id=inner></div></div><div id=free></div>");
  EXPECT_EQ(RunString("var i = document.getElementById('inner'), b = document.getElementById('box');"
                      "[i.offsetParent.id, i.offsetTop, b.clientTop, b.clientLeft, b.offsetTop,"
                      " document.getElementById('free').offsetParent.tagName, String(document.body.offsetParent)].join()"),
            L"box," + std::to_wstring(RunInt("document.getElementById('s').parentNode.offsetHeight") + 10) +
                L",3,5,40,BODY,null");
}

TEST_F(LibrarySupportTest, BorderOfOneColourOnAZeroBoxIsATriangle) {
  // layui's menu arrow: a box of no size whose top border alone is drawn.
  LoadHtml("<style>body{margin:0;background:#000} i{position:absolute;left:10px;top:10px;width:0;height:0;"
           "border-width:6px;border-style:solid dashed dashed;border-color:#fff transparent transparent}</style><i></i>");
  Paint();
  const uint32_t white = 0xFFFFFFFF;
  EXPECT_EQ(Pixel(16, 10), white);  // the middle of the top edge
  EXPECT_EQ(Pixel(16, 14), white);  // the tip, toward the middle of the box
  EXPECT_NE(Pixel(10, 14), white);  // a corner below the edge stays clear
  EXPECT_NE(Pixel(21, 14), white);
  EXPECT_NE(Pixel(16, 19), white);  // the lower half of the box
}

TEST_F(LibrarySupportTest, EndlessScriptsShareOneLimitPerLoad) {
  wke::View view;
  view.SetScriptTimeout(300);
  view.Resize(100, 100);
  DWORD start = GetTickCount();
  view.LoadHtml(L"<script>while (true) {}</script><script>while (true) {}</script>"
                L"<script>while (true) {}</script>");
  DWORD spent = GetTickCount() - start;
  // Three limits would be 900 ms; the load's own limit ends all three.
  EXPECT_LT(spent, 750u);
  // After the load, script entries get their own limit again.
  EXPECT_EQ(view.script()->ToDouble(view.RunScript("for (var i = 0; i < 1000; i++) {} 6*7")), 42);
}

std::wstring FreshFolder() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  static int counter = 0;
  return std::wstring(temp) + L"wke_cache_test_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
         std::to_wstring(counter++) + L"\\";
}

TEST(ScriptCacheTest, KeepsCompiledFormsForTheSameSourceOnly) {
  std::wstring folder = FreshFolder();
  {
    wke::ScriptCache cache(folder);
    EXPECT_EQ(cache.Find("file:///a.js", "var a;"), nullptr);
    cache.Store("file:///a.js", "var a;", "compiled-a");
    auto found = cache.Find("file:///a.js", "var a;");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, "compiled-a");
    EXPECT_EQ(cache.Find("file:///a.js", "var b;"), nullptr);  // the file changed
    cache.Store("file:///a.js", "var a;", "compiled-a");
  }
  // A later process finds the form in the folder.
  wke::ScriptCache next(folder);
  auto found = next.Find("file:///a.js", "var a;");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(*found, "compiled-a");
  EXPECT_EQ(next.Find("file:///other.js", "var a;"), nullptr);
  // A damaged file is ignored.
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileW((folder + L"*.bin").c_str(), &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  FindClose(h);
  std::wstring file = folder + data.cFileName;
  HANDLE f = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  SetFilePointer(f, -2, nullptr, FILE_END);
  DWORD written = 0;
  WriteFile(f, "zz", 2, &written, nullptr);
  CloseHandle(f);
  wke::ScriptCache damaged(folder);
  EXPECT_EQ(damaged.Find("file:///a.js", "var a;"), nullptr);
  // Memory only: nothing written anywhere.
  wke::ScriptCache memory;
  memory.Store("file:///m.js", "1", "x");
  ASSERT_NE(memory.Find("file:///m.js", "1"), nullptr);
  DeleteFileW(file.c_str());
  RemoveDirectoryW(folder.c_str());
}

TEST_F(LibrarySupportTest, ScriptFileRunsAlikeFromItsCompiledForm) {
  std::wstring page = WriteFiles(
      {{L"index.html", "<script src=\"lib.js\"></script><script>window.r = lib(4);</script>"},
       {L"lib.js", "var k = 10;\nfunction lib(x) { return k * x + (function () { return arguments.length; })(1, 2); }\n"
                   "window.fail = function () { null.x; };"}});
  std::vector<std::wstring> lines;
  for (int load = 0; load < 2; ++load) {  // the second load takes the kept form
    wkeLoadFileW(view_, page.c_str());
    EXPECT_EQ(RunInt("r"), 42);
    EXPECT_EQ(RunString("try { fail(); } catch (e) { e.lineNumber }"), L"3");
  }
}

std::vector<std::wstring> g_errors;
std::vector<std::wstring> g_entryCalls;

void WKE_CALL RecordErrors(wkeWebView, void*, const wkeConsoleMessage* m) {
  if (m->level == WKE_MESSAGE_LEVEL_ERROR) g_errors.push_back(wkeGetStringW(m->message));
}

jsValue WKE_CALL RecordEntry(jsExecState es) {
  g_entryCalls.push_back(wkeJSToTempStringW(es, wkeJSParam(es, 0)));
  return wkeJSUndefined(es);
}

std::wstring LauncherPage() {
  wchar_t buffer[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  std::wstring path(buffer, n);
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"launcher_page\\index.html";
}

TEST_F(LibrarySupportTest, LauncherPageRunsJqueryAndLayuiWithoutErrors) {
  g_errors.clear();
  g_entryCalls.clear();
  wkeOnConsoleMessage(view_, RecordErrors, nullptr);
  wkeJSBindFunction("onclick_navigation_child", RecordEntry, 1);
  wkeResize(view_, 184, 520);
  wkeLoadFileW(view_, LauncherPage().c_str());
  ASSERT_TRUE(wkeIsLoadingSucceeded(view_));
  for (const std::wstring& e : g_errors) ADD_FAILURE() << Gbk(e.c_str());
  EXPECT_EQ(RunString("jQuery.fn.jquery + ' ' + layui.v"), L"2.1.1 2.6.5");
  // layui's navigation module: an arrow in each group header, one bar.
  EXPECT_EQ(RunInt("document.querySelectorAll('.navigation-item > .layui-nav-more').length"), 3);
  EXPECT_EQ(RunInt("document.querySelectorAll('#navigation > .layui-nav-bar').length"), 1);
  // Each entry reaches the bound function once, with its text; layui
  // takes the click and the page's own list listener stays quiet.
  int entries = RunInt("var e = document.querySelectorAll('.navigation-item-child > a');"
                       "for (var i = 0; i < e.length; i++) e[i].click(); e.length");
  EXPECT_EQ(entries, 17);
  ASSERT_EQ(g_entryCalls.size(), 17u);
  EXPECT_EQ(g_entryCalls[0], L"\x8054\x7CFB\x4F5C\x8005");  // 联系作者
  EXPECT_EQ(g_entryCalls[5], L"Quenmoor");
  EXPECT_EQ(g_entryCalls[10], L"Olmbrick");
  EXPECT_TRUE(g_errors.empty());
}

// Clicks that arrive while the launcher's call for an earlier click still
// runs (a modal notice, a tool start) are handled inside that call.
struct NestedClicks {
  wkeWebView view = nullptr;
  std::wstring during;    // the entry whose call takes the clicks below
  std::vector<int> rows;  // the rows clicked meanwhile, once
};
NestedClicks g_nested;

void ClickRow(wkeWebView view, int y) {
  wkeFireMouseEvent(view, WKE_MSG_LBUTTONDOWN, 92, y, WKE_LBUTTON);
  wkeFireMouseEvent(view, WKE_MSG_LBUTTONUP, 92, y, 0);
}

jsValue WKE_CALL RecordEntryTakingClicks(jsExecState es) {
  std::wstring entry = wkeJSToTempStringW(es, wkeJSParam(es, 0));
  g_entryCalls.push_back(entry);
  if (entry == g_nested.during) {
    g_nested.during.clear();
    std::vector<int> rows;
    rows.swap(g_nested.rows);
    for (int y : rows) ClickRow(g_nested.view, y);
  }
  return wkeJSUndefined(es);
}

TEST_F(LibrarySupportTest, LauncherPageCallsOncePerClickAlsoForClicksDuringACall) {
  // Row centres of the page at 184x520: 30-pixel headers, 26-pixel entries.
  constexpr int kQuenmoor = 203, kPallomir = 255, kOlmbrick = 333, kComingSoon = 389;
  wkeJSBindFunction("onclick_navigation_child", RecordEntryTakingClicks, 1);
  wkeResize(view_, 184, 520);
  wkeLoadFileW(view_, LauncherPage().c_str());
  ASSERT_TRUE(wkeIsLoadingSucceeded(view_));
  struct Case {
    const char* what;
    int first;
    const wchar_t* during;
    std::vector<int> rows;
    std::vector<std::wstring> calls;
  };
  const std::wstring soon = L"\x656C\x8BF7\x671F\x5F85";  // 敬请期待
  const Case cases[] = {
      {"a tool during a notice", kComingSoon, L"\x656C\x8BF7\x671F\x5F85", {kOlmbrick}, {soon, L"Olmbrick"}},
      {"two tools during a tool start", kQuenmoor, L"Quenmoor", {kPallomir, kOlmbrick},
       {L"Quenmoor", L"Pallomir", L"Olmbrick"}},
      {"the same entry during its own call", kPallomir, L"Pallomir", {kPallomir}, {L"Pallomir", L"Pallomir"}},
      {"a notice during a notice", kComingSoon, L"\x656C\x8BF7\x671F\x5F85", {kComingSoon}, {soon, soon}},
  };
  for (const Case& c : cases) {
    g_entryCalls.clear();
    g_nested = {view_, c.during, c.rows};
    ClickRow(view_, c.first);
    EXPECT_EQ(g_entryCalls, c.calls) << c.what;
    // A later click is not taken for one of those.
    g_entryCalls.clear();
    ClickRow(view_, kOlmbrick);
    EXPECT_EQ(g_entryCalls, std::vector<std::wstring>{L"Olmbrick"}) << c.what;
  }
}

}  // namespace
}  // namespace wke_test
