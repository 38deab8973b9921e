// Dravesh on a large reply, driven from outside as a user would, against a
// local server: the time a GBK text reply of some megabytes takes to arrive
// alone (picture mode, where nothing is put into the reply box), to arrive
// and be shown in the reply box (the submit button back), to be in the box
// whole, and how long the next submit of a small reply takes to replace it;
// with the longest time the window takes to answer WM_NULL while it comes
// in picture mode, while the text goes in and while it is replaced. Between
// the two, a screen of the long text at its end is painted and the find
// tool looks for its last line from the start. Then the same text as one
// line (no line break at all) goes in, and is searched for its end; and a
// PNG of 560 bytes whose header names 8192 x 8192 pixels comes as a picture
// reply: the time until it is refused (the submit button back), with the
// longest answer of each. Last, replies of GBK Chinese characters only (no
// ASCII byte at all): the same size as the text, shown in pieces, then
// searched for a mark in its last piece and brought to its end
// (SCI_DOCUMENTEND, as Ctrl+End, painted), as the one line is too; and one
// of 256 KB, shown whole, then typed into at its
// end, with the longest answer of each step. Then the one line and the
// Chinese characters each brought to their end the moment they show.
//   dravesh_large_bench <Dravesh.exe> [megabytes] [limit seconds]
// Or a request box (提交数据, 附加协议 or 提交Cookie) given one line of
// <bytes> bytes from outside with another of its tabs current, then its tab
// made current, each with its longest answer (the body then submitted as a
// POST, until the reply is shown):
//   dravesh_large_bench <Dravesh.exe> request-line body|headers|cookies <bytes> [limit seconds]
#include <windows.h>
#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/box_line_phase.h"
#include "bench/large_text_bench.h"
#include "tests/harness/answer_probe.h"
#include "tests/harness/harness.h"
#include "tests/harness/http_test_server.h"
#include "tests/harness/png_file.h"

using namespace corvala::harness;

namespace {

constexpr int kUrlId = 1004;
constexpr int kSubmitId = 1005;
constexpr int kGbkId = 1020;
constexpr int kPictureModeId = 1022;
constexpr int kFindTextId = 1035;
constexpr int kFindDownId = 1036;
constexpr int kReplyId = 1040;
constexpr int kPostId = 1008;
constexpr int kRequestTabsId = 1010;
constexpr int kBodyId = 1011;
// The reply box is a Scintilla editor: its selection's start in bytes.
constexpr UINT kSciGetSelectionStart = 2143;
constexpr UINT kSciDocumentEnd = 2318;
enum Phase {
  kTransfer, kShow, kTools, kReplace, kOneLine, kOneLineEnd, kForged,
  kChineseShow, kChineseEnd, kChineseFind, kChineseSmallShow, kChineseTyped, kOneLineEndAtOnce,
  kChineseEndAtOnce, kPhases
};

// Lines of about 70 GBK bytes, Chinese and ASCII mixed, as a page would have.
std::string GbkText(size_t bytes) {
  std::string text;
  text.reserve(bytes + 100);
  char number[16];
  for (int line = 0; text.size() < bytes; ++line) {
    std::snprintf(number, sizeof number, "%07d ", line);
    text += number;
    text += "中文的一行，用来量一量回复框 abcdefghijklmnopqrstuvwxyz 0123456789\r\n";
  }
  text.resize(bytes);
  return text;
}

// The text without its line breaks: one line of nearly the same size.
std::string OneLine(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  for (char c : text) {
    if (c != '\r' && c != '\n') line += c;
  }
  return line;
}

// `bytes` bytes of GBK Chinese characters with no ASCII byte among them,
// from the rows B0 to C7, with the mark 找我 (of later rows, so found
// nowhere else) 100 bytes before the end.
const std::string kMark = "找我";
std::string ChineseOnly(size_t bytes) {
  std::string text;
  text.reserve(bytes);
  for (int i = 0; text.size() < bytes; ++i) {
    text += static_cast<char>(0xB0 + (i / 94) % 24);
    text += static_cast<char>(0xA1 + i % 94);
  }
  text.replace(text.size() - 100, kMark.size(), kMark);
  return text;
}

// Submits and waits until the submit button is back; the time it took, or
// -1 past the limit.
double SubmitAndWait(HWND window, HttpTestServer& server, const std::string& path, double limitMs) {
  HWND submit = FindControl(window, kSubmitId);
  SetControlText(window, kUrlId, server.Url(path));
  server.ClearRequests();
  const double start = NowMs();
  ClickControl(window, kSubmitId);
  while (server.Requests().empty() || !IsWindowEnabled(submit)) {
    if (NowMs() - start > limitMs) return -1;
    Sleep(5);
  }
  return NowMs() - start;
}

long long ReplyLength(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(FindControl(window, kReplyId), WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 60000, &length)) {
    return -1;
  }
  return static_cast<long long>(length);
}

// A text reply submitted: the time until it was shown (the submit button
// back) and until it was in the box whole (-1 past the limit), and the
// characters the box then had of how many.
struct Arrival {
  double shownMs = -1;
  double wholeMs = -1;
  long long characters = -1;
  long long whole = 0;
};

Arrival SubmitUntilWhole(HWND window, HttpTestServer& server, const std::string& path, const std::string& body,
                         double limitMs) {
  Arrival arrival;
  arrival.shownMs = SubmitAndWait(window, server, path, limitMs);
  // The box counts what WM_GETTEXT would give: one character a UTF-16 unit.
  arrival.whole = MultiByteToWideChar(936, 0, body.data(), static_cast<int>(body.size()), nullptr, 0);
  const double start = NowMs();
  while (arrival.shownMs >= 0 && NowMs() - start < limitMs) {
    arrival.characters = ReplyLength(window);
    if (arrival.characters == arrival.whole) {
      arrival.wholeMs = arrival.shownMs + NowMs() - start;
      break;
    }
    Sleep(250);  // counting the characters costs the box some milliseconds
  }
  return arrival;
}

// One message sent to the reply box, then its screen painted at once; the
// time it took.
double SendAndPaint(HWND window, UINT message, WPARAM wParam) {
  HWND reply = FindControl(window, kReplyId);
  const double start = NowMs();
  DWORD_PTR result = 0;
  SendMessageTimeoutW(reply, message, wParam, 0, SMTO_NORMAL, 600000, &result);
  RedrawWindow(reply, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return NowMs() - start;
}
// Scrolled to its end.
double PaintEnd(HWND window) { return SendAndPaint(window, WM_VSCROLL, SB_BOTTOM); }
// SCI_DOCUMENTEND, as Ctrl+End.
double GoToEnd(HWND window) { return SendAndPaint(window, kSciDocumentEnd, 0); }
// One character typed where the caret is.
double TypeAtCaret(HWND window) { return SendAndPaint(window, WM_CHAR, 'x'); }

// 向下查找 from the start of the reply for `text`; the time until the
// handler returned.
double FindFromStart(HWND window, const std::string& text) {
  SetControlText(window, kFindTextId, text);
  DWORD_PTR result = 0;
  SendMessageTimeoutW(FindControl(window, kReplyId), EM_SETSEL, 0, 0, SMTO_NORMAL, 600000, &result);
  const double start = NowMs();
  SendMessageTimeoutW(FindControl(window, kFindDownId), BM_CLICK, 0, 0, SMTO_NORMAL, 600000, &result);
  return NowMs() - start;
}
// The number of its last whole line, which occurs nowhere before.
double FindLastLine(HWND window, const std::string& body) {
  const size_t lineStart = body.rfind("\r\n", body.size() - 3) + 2;
  return FindFromStart(window, body.substr(lineStart, 7));
}

// One request box given a long line; see the top of the file.
int MeasureRequestLine(const std::wstring& exe, const std::string& which, size_t bytes, double limitMs) {
  const int page = which == "headers" ? 1 : which == "cookies" ? 2 : 0;
  HttpTestServer server;
  if (!server.Start()) return 1;
  HWND window = nullptr;
  const auto run = corvala::bench::StartTool(exe, window);
  if (!window) return 1;
  PumpFor(500);
  const corvala::Text line = corvala::bench::SampleText(bytes);
  std::printf("one line of %zu bytes in the request box %s\n", line.size(), which.c_str());
  const corvala::bench::BoxLinePhases phases =
      corvala::bench::MeasureBoxLine(window, FindControl(window, kBodyId + page), FindControl(window, kRequestTabsId),
                                     page, (page + 1) % 3, line, limitMs);
  if (corvala::bench::PrintBoxLine(which + " box", phases) && page == 0) {
    ClickControl(window, kPostId);
    AnswerProbe probe(window, 1, static_cast<unsigned>(limitMs));
    const double sent = SubmitAndWait(window, server, "/text", limitMs);
    probe.Stop();
    const bool asTyped = !server.Requests().empty() && server.Requests().back().body == line;
    std::printf("  %-44s | replied  %8.0f ms | longest answer %7.0f ms%s%s\n", "submitted as a POST", sent,
                probe.LongestMs(0), sent < 0 ? "  [limit reached]" : "", asTyped ? "" : "  [the body sent differs]");
  }
  run->Kill();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: dravesh_large_bench <Dravesh.exe> [megabytes] [limit s]\n");
    return 2;
  }
  if (argc > 4 && std::string(argv[2]) == "request-line") {
    return MeasureRequestLine(corvala::ToWide(argv[1]), argv[3], static_cast<size_t>(std::atoll(argv[4])),
                              (argc > 5 ? std::atof(argv[5]) : 120) * 1000);
  }
  const double mb = argc > 2 ? std::atof(argv[2]) : 10;
  const double limitMs = (argc > 3 ? std::atof(argv[3]) : 120) * 1000;
  HttpTestServer server;
  CannedReply big;
  big.headerLines = {"Content-Type: text/plain"};
  big.body = GbkText(static_cast<size_t>(mb * 1024 * 1024));
  server.SetReply("/big", big);
  CannedReply oneLine;
  oneLine.headerLines = {"Content-Type: text/plain"};
  oneLine.body = OneLine(big.body);
  server.SetReply("/one-line", oneLine);
  CannedReply forged;
  forged.headerLines = {"Content-Type: image/png"};
  forged.body = PngWithShortData(8192, 8192, 560);
  server.SetReply("/forged", forged);
  CannedReply chinese;
  chinese.headerLines = {"Content-Type: text/plain"};
  chinese.body = ChineseOnly(big.body.size());
  server.SetReply("/chinese", chinese);
  CannedReply chineseSmall;
  chineseSmall.headerLines = {"Content-Type: text/plain"};
  chineseSmall.body = ChineseOnly(256 * 1024);
  server.SetReply("/chinese-256k", chineseSmall);
  if (!server.Start()) return 1;

  StartOptions options;
  options.exe = corvala::ToWide(argv[1]);
  auto run = ProgramRun::Start(options);
  if (!run) return 1;
  HWND window = run->WaitForMainWindow();
  if (!window) return 1;
  PumpFor(500);

  AnswerProbe probe(window, kPhases, static_cast<unsigned>(limitMs));
  ClickControl(window, kPictureModeId);
  PumpFor(200);
  const double transferMs = SubmitAndWait(window, server, "/big", limitMs);
  probe.SetPhase(kShow);
  ClickControl(window, kGbkId);
  PumpFor(200);
  const Arrival shown = SubmitUntilWhole(window, server, "/big", big.body, limitMs);
  const double showMs = shown.shownMs;
  const double wholeMs = shown.wholeMs;
  probe.SetPhase(kTools);
  const double paintMs = wholeMs < 0 ? -1 : PaintEnd(window);
  const double findMs = wholeMs < 0 ? -1 : FindLastLine(window, big.body);
  probe.SetPhase(kReplace);
  const double replaceMs = showMs < 0 ? -1 : SubmitAndWait(window, server, "/text", limitMs);

  // One line of the same text: shown, whole in the box, its end found.
  probe.SetPhase(kOneLine);
  const Arrival oneLineShown = SubmitUntilWhole(window, server, "/one-line", oneLine.body, limitMs);
  const double oneLinePaintMs = oneLineShown.wholeMs < 0 ? -1 : PaintEnd(window);
  // The number of the last line occurs once in the line too.
  const double oneLineFindMs = oneLineShown.wholeMs < 0 ? -1 : FindLastLine(window, big.body);
  const std::string number = big.body.substr(big.body.rfind("\r\n", big.body.size() - 3) + 2, 7);
  DWORD_PTR selected = 0;
  SendMessageTimeoutW(FindControl(window, kReplyId), kSciGetSelectionStart, 0, 0, SMTO_NORMAL, 60000, &selected);
  const bool oneLineFound = oneLine.body.rfind(number) == oneLine.body.find(number) && selected == oneLine.body.find(number);
  // Back at the start, then at its end as Ctrl+End takes the caret there.
  SendMessageTimeoutW(FindControl(window, kReplyId), EM_SETSEL, 0, 0, SMTO_NORMAL, 60000, &selected);
  probe.SetPhase(kOneLineEnd);
  const double oneLineEndMs = oneLineShown.wholeMs < 0 ? -1 : GoToEnd(window);
  PumpFor(500);

  // The forged picture header, in picture mode.
  probe.SetPhase(kForged);
  ClickControl(window, kPictureModeId);
  PumpFor(200);
  const double forgedMs = SubmitAndWait(window, server, "/forged", limitMs);

  // Chinese characters only, in pieces: shown, at its end, its mark found.
  probe.SetPhase(kChineseShow);
  ClickControl(window, kGbkId);
  PumpFor(200);
  const Arrival chineseShown = SubmitUntilWhole(window, server, "/chinese", chinese.body, limitMs);
  probe.SetPhase(kChineseFind);
  const double chineseFindMs = chineseShown.wholeMs < 0 ? -1 : FindFromStart(window, kMark);
  SendMessageTimeoutW(FindControl(window, kReplyId), kSciGetSelectionStart, 0, 0, SMTO_NORMAL, 60000, &selected);
  const bool chineseFound = selected == chinese.body.size() - 100;
  // Back at the start, then at its end, in the order of the one line.
  SendMessageTimeoutW(FindControl(window, kReplyId), EM_SETSEL, 0, 0, SMTO_NORMAL, 60000, &selected);
  probe.SetPhase(kChineseEnd);
  const double chineseEndMs = chineseShown.wholeMs < 0 ? -1 : GoToEnd(window);
  PumpFor(500);
  // 256 KB of them, whole: shown, then typed into at its end.
  probe.SetPhase(kChineseSmallShow);
  const Arrival smallShown = SubmitUntilWhole(window, server, "/chinese-256k", chineseSmall.body, limitMs);
  const double smallEndMs = smallShown.wholeMs < 0 ? -1 : GoToEnd(window);
  PumpFor(500);
  probe.SetPhase(kChineseTyped);
  const double typedMs = smallShown.wholeMs < 0 ? -1 : TypeAtCaret(window);
  PumpFor(500);
  // The one line and the Chinese characters again, each brought to its end
  // the moment it shows, before the box has wrapped any of it.
  probe.SetPhase(kOneLineEndAtOnce);
  const double oneLineAtOnceMs = SubmitAndWait(window, server, "/one-line", limitMs) < 0 ? -1 : GoToEnd(window);
  PumpFor(1500);
  probe.SetPhase(kChineseEndAtOnce);
  const double chineseAtOnceMs = SubmitAndWait(window, server, "/chinese", limitMs) < 0 ? -1 : GoToEnd(window);
  PumpFor(1500);
  probe.Stop();

  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof(memory);
  GetProcessMemoryInfo(run->process(), &memory, sizeof(memory));
  auto ms = [](double value) { return value < 0 ? std::string("over the limit") : std::to_string(static_cast<long>(value)) + " ms"; };
  auto ratio = [&](double value) { return transferMs > 0 && value > 0 ? value / transferMs : 0.0; };
  std::printf("%.1f MiB GBK reply | transfer alone %s | shown %s (%.2fx the transfer) | whole in the box %s "
              "(%.2fx; %lld of %lld characters) | its end scrolled to and painted in %s, its last line found in "
              "%s | next submit replaces it in %s | longest answer while it comes in picture mode %.0f ms, while "
              "it goes in %.0f ms, while scrolled and searched %.0f ms, while replaced %.0f ms | peak working set "
              "%.0f MB\n",
              mb, ms(transferMs).c_str(), ms(showMs).c_str(), ratio(showMs), ms(wholeMs).c_str(), ratio(wholeMs),
              shown.characters, shown.whole, ms(paintMs).c_str(), ms(findMs).c_str(), ms(replaceMs).c_str(),
              probe.LongestMs(kTransfer), probe.LongestMs(kShow), probe.LongestMs(kTools), probe.LongestMs(kReplace),
              static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0));
  std::printf("  the same as one line | shown %s | whole in the box %s (%.2fx the transfer; %lld of %lld "
              "characters) | its end scrolled to and painted in %s | its end found in %s (%s) | longest answer "
              "%.0f ms | at its end (SCI_DOCUMENTEND) in %s (longest answer %.0f ms)\n",
              ms(oneLineShown.shownMs).c_str(), ms(oneLineShown.wholeMs).c_str(), ratio(oneLineShown.wholeMs),
              oneLineShown.characters, oneLineShown.whole, ms(oneLinePaintMs).c_str(), ms(oneLineFindMs).c_str(),
              oneLineFound ? "selected" : "not selected", probe.LongestMs(kOneLine), ms(oneLineEndMs).c_str(),
              probe.LongestMs(kOneLineEnd));
  std::printf("  a 560-byte PNG naming 8192 x 8192 | refused in %s | longest answer %.0f ms\n",
              ms(forgedMs).c_str(), probe.LongestMs(kForged));
  std::printf("  the same size of Chinese characters only | shown %s | whole in the box %s (%.2fx the transfer) | "
              "longest answer while it goes in %.0f ms | its mark found in %s (%s; longest answer %.0f ms) | at its "
              "end (SCI_DOCUMENTEND) in %s (longest answer %.0f ms)\n",
              ms(chineseShown.shownMs).c_str(), ms(chineseShown.wholeMs).c_str(), ratio(chineseShown.wholeMs),
              probe.LongestMs(kChineseShow), ms(chineseFindMs).c_str(), chineseFound ? "selected" : "not selected",
              probe.LongestMs(kChineseFind), ms(chineseEndMs).c_str(), probe.LongestMs(kChineseEnd));
  std::printf("  256 KB of Chinese characters only | whole in the box %s | at its end in %s | longest answer "
              "meanwhile %.0f ms | a character typed at its end in %s (longest answer %.0f ms)\n",
              ms(smallShown.wholeMs).c_str(), ms(smallEndMs).c_str(), probe.LongestMs(kChineseSmallShow),
              ms(typedMs).c_str(), probe.LongestMs(kChineseTyped));
  std::printf("  at the end as soon as it shows (SCI_DOCUMENTEND) | the one line in %s, the Chinese characters in "
              "%s | longest answer from the submit on %.0f and %.0f ms\n",
              ms(oneLineAtOnceMs).c_str(), ms(chineseAtOnceMs).c_str(), probe.LongestMs(kOneLineEndAtOnce),
              probe.LongestMs(kChineseEndAtOnce));
  run->Kill();
  return 0;
}
