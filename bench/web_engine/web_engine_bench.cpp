// Load-and-paint times of the web engine: the launcher's own navigation
// page as the built archive holds it (its style sheets, jQuery and layui
// included), a synthetic navigation page like it (three groups of entries,
// hover rules, a click script, no libraries) and a page of 10,000 list
// entries, each loaded, laid out and painted; then hover moves and wheel
// scrolls. Prints the best and the median of several runs in milliseconds,
// and every script error the real page reports.
//
//   web_engine_bench [repetitions]   all measures
//   web_engine_bench --once          one load + first paint of the real page
//                                    in this fresh process, in milliseconds
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/web_engine/wke.h"

namespace {

// Milliseconds on the performance counter. The frequency is queried once, on the first call,
// through the static's initializer; later calls only read the counter.
double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  return double(c.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// UTF-8 to UTF-16 in two passes: the first call, with no buffer, returns the unit count, the
// string is sized to it, and the second call fills it.
std::wstring Wide(const std::string& utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

// Style sheet shared by both synthetic pages. Its 184px list width matches the view width set in
// main, and the dd:hover rule is what the hover measures make the engine restyle and repaint.
const char kStyle[] =
    "<style>body{margin:0;background:#393D49;font:14px \"Helvetica Neue\",Helvetica,Tahoma,Arial,sans-serif}"
    ".nav{padding:0;margin:0;width:184px}.item{list-style:none;line-height:45px}"
    ".item>a{display:block;padding:0 20px;color:rgba(255,255,255,.7);text-decoration:none}"
    ".child{margin:0;padding:0;background:rgba(0,0,0,.3)}.child dd{margin:0}"
    ".child a{display:block;height:40px;line-height:40px;padding:0 30px;color:rgba(255,255,255,.7)}"
    ".child dd:hover a{background:#4E5465;color:#fff}</style>";

// Each row is a group: its first text becomes the header link and the rest become clickable
// entries. A null ends a shorter row, so the first group gets five entries and the others six.
std::string NavigationPage() {
  const char* groups[3][7] = {
      {"\xE5\x85\xB3\xE4\xBA\x8E\xE6\x88\x91\xE4\xBB\xAC", "Contact", "Group", "Sources", "Forum", "Feedback", nullptr},
      {"\xE7\xBC\x96\xE7\xA8\x8B\xE5\xB7\xA5\xE5\x85\xB7", "Quenmoor", "Dravesh", "Pallomir", "Vintrell", "Tessivar",
       "Olmbrick"},
      {"Soon", "Soon", "Soon", "Soon", "Soon", "Soon", "Soon"}};
  std::string html = std::string("<!DOCTYPE html><html><head><meta charset=utf-8><title>nav</title>") + kStyle +
                     "</head><body><ul class=nav>";
  for (auto& g : groups) {
    html += std::string("<li class=item><a href='javascript:;'>") + g[0] + "</a><dl class=child>";
    for (int i = 1; i < 7 && g[i]; ++i) html += std::string("<dd class=entry><a href='javascript:;'>") + g[i] + "</a></dd>";
    html += "</dl></li>";
  }
  html += "</ul><script>var e = document.getElementsByClassName('entry');"
          "for (var i = 0; i < e.length; i++) e[i].addEventListener('click', function () {"
          " window.last = this.getElementsByTagName('a')[0].innerHTML; });</script></body></html>";
  return html;
}

// One dl of `entries` links using the same style sheet. At 40px per link, 10,000 entries stand far
// taller than the 520px view, which gives the wheel measure room to scroll.
std::string LongListPage(int entries) {
  std::string html = std::string("<html><head>") + kStyle + "</head><body><dl class=child>";
  for (int i = 0; i < entries; ++i) html += "<dd><a href='javascript:;'>Entry number " + std::to_string(i) + "</a></dd>";
  html += "</dl></body></html>";
  return html;
}

// The page folder beside the executable. The path is cut just after its last separator, so
// dir\bench.exe gives dir\page\index.html. With no separator, npos + 1 wraps to zero and the path
// stays relative.
std::wstring RealPagePath() {
  wchar_t buffer[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  std::wstring path(buffer, n);
  path.resize(path.find_last_of(L"\\/") + 1);
  return path + L"page\\index.html";
}

// Counts error-level console messages for the whole process, across every load. The figure printed
// after the real-page measure is therefore the total over all of its runs.
int g_scriptErrors = 0;

void WKE_CALL CountConsoleError(wkeWebView, void*, const wkeConsoleMessage* message) {
  if (!message || message->level != WKE_MESSAGE_LEVEL_ERROR) return;
  // Counted past five but printed only for the first five, so repeated failures do not flood
  // stderr.
  if (++g_scriptErrors > 5) return;
  std::fwprintf(stderr, L"script error: %ls (%ls:%u)\n", wkeGetStringW(message->message), wkeGetStringW(message->url),
                message->lineNumber);
}

// Sorts its own copy. The median is the element at size / 2: index 2 of 5 runs, and the upper
// middle for an even count. It needs at least one time.
void Report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-44s best %8.2f ms   median %8.2f ms\n", what, ms.front(), ms[ms.size() / 2]);
}

// Setup runs untimed before each timed body, so a hover measure can first move the pointer
// elsewhere and the body's move always changes what is hovered.
void Measure(const char* what, int runs, const std::function<void()>& setup, const std::function<void()>& body) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    setup();
    double t = Now();
    body();
    times.push_back(Now() - t);
  }
  Report(what, times);
}

}  // namespace

int main(int argc, char** argv) {
  const int width = 184, height = 520;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  const std::wstring realPage = RealPagePath();
  // Engine start is timed here too, since the process is fresh. The exit code is 1 when the real
  // page reported any script error.
  if (argc > 1 && std::string(argv[1]) == "--once") {
    double start = Now();
    wkeInitialize();
    wkeWebView view = wkeCreateWebView();
    wkeOnConsoleMessage(view, CountConsoleError, nullptr);
    wkeResize(view, width, height);
    double loadStart = Now();
    wkeLoadFileW(view, realPage.c_str());
    double paintStart = Now();
    wkePaint2(view, pixels.data(), 0);
    double end = Now();
    std::printf("real page in a fresh process: load + first paint %.2f ms (engine start %.2f, load %.2f, paint %.2f), "
                "%d script errors\n", end - start, loadStart - start, paintStart - loadStart, end - paintStart,
                g_scriptErrors);
    wkeDestroyWebView(view);
    return g_scriptErrors == 0 ? 0 : 1;
  }
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  wkeInitialize();
  wkeWebView view = wkeCreateWebView();
  wkeOnConsoleMessage(view, CountConsoleError, nullptr);
  wkeResize(view, width, height);

  Measure("real page (jQuery, layui): load + paint", runs, [] {}, [&] {
    wkeLoadFileW(view, realPage.c_str());
    wkePaint2(view, pixels.data(), 0);
  });
  std::printf("real page: %d script errors\n", g_scriptErrors);
  // A group header (top row) and an entry below it, in turn.
  Measure("real page: header hover move + paint", runs, [&] {
    // The untimed move to y 45 leaves the pointer off the top row, so every timed move back to y
    // 15 is a real hover change.
    wkeFireMouseEvent(view, WKE_MSG_MOUSEMOVE, 50, 45, 0);
    wkePaint2(view, pixels.data(), 0);
  }, [&] {
    wkeFireMouseEvent(view, WKE_MSG_MOUSEMOVE, 50, 15, 0);
    wkePaint2(view, pixels.data(), 0);
  });

  std::wstring nav = Wide(NavigationPage());
  std::wstring list = Wide(LongListPage(10000));
  Measure("navigation page: load + paint", runs, [] {}, [&] {
    wkeLoadHTMLW(view, nav.c_str());
    wkePaint2(view, pixels.data(), 0);
  });
  Measure("navigation page: hover move + paint", runs, [&] {
    wkeFireMouseEvent(view, WKE_MSG_MOUSEMOVE, 50, 400, 0);
    wkePaint2(view, pixels.data(), 0);
  }, [&] {
    wkeFireMouseEvent(view, WKE_MSG_MOUSEMOVE, 50, 100, 0);
    wkePaint2(view, pixels.data(), 0);
  });
  Measure("10,000 entries: load + paint", runs, [] {}, [&] {
    wkeLoadHTMLW(view, list.c_str());
    wkePaint2(view, pixels.data(), 0);
  });
  // Shows how far below the 520px view the loaded list reaches.
  std::printf("10,000 entries: content height %d px\n", wkeGetContentHeight(view));
  Measure("10,000 entries: hover move + paint", runs, [&] {
    wkeFireMouseEvent(view, WKE_MSG_MOUSEMOVE, 50, 300, 0);
    wkePaint2(view, pixels.data(), 0);
  }, [&] {
    wkeFireMouseEvent(view, WKE_MSG_MOUSEMOVE, 50, 100, 0);
    wkePaint2(view, pixels.data(), 0);
  });
  // No setup, so each run scrolls one more notch (delta -120) from where the previous run stopped.
  Measure("10,000 entries: wheel scroll + paint", runs, [] {}, [&] {
    wkeFireMouseWheelEvent(view, 50, 100, -120, 0);
    wkePaint2(view, pixels.data(), 0);
  });
  Measure("10,000 entries: script changes a class + paint", runs, [] {}, [&] {
    // Math.random makes each class name new, so every run really changes the element's style.
    wkeRunJS(view, "document.getElementsByTagName('dd')[5].className = 'x' + Math.random()");
    wkePaint2(view, pixels.data(), 0);
  });
  wkeDestroyWebView(view);
  return 0;
}
