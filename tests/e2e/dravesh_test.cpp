// The HTTP request tool Dravesh driven as a user would, against a local HTTP
// server inside the test: the request form with both back-ends, byte mode,
// the decodings and picture replies, the find tools, Notepad, the clipboard
// and the wheel scrolling of the base panel, long and hostile replies. One
// Dravesh run serves every case, in order (a close during a request starts
// runs of its own).
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/answer_probe.h"
#include "tests/harness/editor_view.h"
#include "tests/harness/harness.h"
#include "tests/harness/http_test_server.h"

namespace corvala::harness {
namespace {

// Control ids of the window, in the order of its table.
constexpr int kScrollBarId = 1001;
constexpr int kBaseId = 1002;
constexpr int kUrlId = 1004;
constexpr int kSubmitId = 1005;
constexpr int kResetId = 1006;
constexpr int kGetId = 1007;
constexpr int kPostId = 1008;
constexpr int kHeadId = 1009;
constexpr int kBodyId = 1011;
constexpr int kHeadersId = 1012;
constexpr int kCookiesId = 1013;
constexpr int kWinInetId = 1016;
constexpr int kObjectId = 1017;
constexpr int kNoRedirectId = 1018;
constexpr int kByteModeId = 1019;
constexpr int kGbkId = 1020;
constexpr int kUtf8Id = 1021;
constexpr int kPictureModeId = 1022;
constexpr int kUnescapeId = 1023;
constexpr int kBase64Id = 1025;
constexpr int kProxyTickId = 1026;
constexpr int kProxyBoxId = 1028;
constexpr int kFilePathId = 1030;
constexpr int kChooseFileId = 1031;
constexpr int kPictureId = 1032;
constexpr int kFindTextId = 1035;
constexpr int kFindDownId = 1036;
constexpr int kFindUpId = 1037;
constexpr int kNotepadId = 1038;
constexpr int kClipboardId = 1039;
constexpr int kReplyId = 1040;
constexpr int kReplyHeadersId = 1041;
constexpr int kReplyCookiesId = 1042;
// The reply box is a Scintilla editor: its messages that count bytes.
constexpr UINT kSciGetSelectionStart = 2143;
constexpr UINT kSciGetSelectionEnd = 2145;
constexpr UINT kSciSelectAll = 2013;
constexpr UINT kSciGetSelText = 2161;
constexpr UINT kSciDocumentEnd = 2318;
constexpr UINT kSciPageUp = 2320;
constexpr UINT kSciGetCurrentPos = 2008;
// The rich edit message, which the box answers in bytes as Scintilla does.
constexpr UINT kEmGetSelText = WM_USER + 62;
// The info box's controls.
constexpr int kBoxTextId = 1001;
constexpr int kBoxButtonId = 1002;

const Text kAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
const Text kNotFound = "抱歉,请您输入需要寻找的关键字后重试！";
const Text kNoReply = "抱歉,没有任何返回内容,请获取数据文本后重试！";

bool IsWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

std::string Base64(const std::string& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? alphabet[v & 63] : '=';
  }
  return out;
}

// A PNG header naming 16384 x 16384 pixels (within the side limit, a
// gigabyte of pixels) followed by the first rows only (the chunks after the
// 33 bytes of signature and header chunk of a picture of one pixel).
std::string OversizedPng() {
  return PngStart(16384, 16384) + SolidPng(1, 1, 0).substr(33) + std::string(300 * 1024, '\0');
}

// Lines of GBK text, Chinese and ASCII mixed, of about `bytes` bytes.
std::string LongGbkText(size_t bytes) {
  std::string text;
  text.reserve(bytes + 80);
  for (int line = 0; text.size() < bytes; ++line) {
    text += std::to_string(line) + " 中文的一行 abcdefghijklmnopqrstuvwxyz 0123456789\r\n";
  }
  return text;
}

// The same without a line break: one line of about `bytes` bytes.
std::string OneLongLine(size_t bytes) {
  std::string line;
  for (char c : LongGbkText(bytes)) {
    if (c != '\r' && c != '\n') line += c;
  }
  return line;
}

// A GBK reply with each kind of line break and bytes that form no GBK
// character: 0x80, 0xFF, a lead byte before 0x7F (no trail byte) and a lead
// byte at the very end.
std::string RawReply() { return "中文\r\n第二行\n第三行\r\x80\xFF a\x81\x7F" "b\xD6"; }

// `bytes` bytes of GBK Chinese characters and nothing else (every byte a
// lead byte: no ASCII byte anywhere), with `marker` at the even offset `at`.
// The characters come from the rows B0 to C7, so that the marker, of
// characters from later rows (找 D5D2, 我 CED2), occurs nowhere else.
std::string ChineseOnly(size_t bytes, size_t at, const std::string& marker) {
  std::string text;
  text.reserve(bytes);
  for (int i = 0; text.size() < bytes; ++i) {
    text += static_cast<char>(0xB0 + (i / 94) % 24);
    text += static_cast<char>(0xA1 + i % 94);
  }
  text.replace(at, marker.size(), marker);
  return text;
}
const std::string kMarker = "找我";
// A 16-bit picture's samples and what any viewer shows for them.
constexpr uint16_t kSamples16[] = {32750, 257, 16550};
constexpr uint32_t kPng16Colour = Rgb(127, 1, 64);

constexpr uint32_t kPngColour = Rgb(0x20, 0x90, 0xD0);
constexpr uint32_t kBase64PngColour = Rgb(0xE0, 0x40, 0x30);

struct Suite {
  std::unique_ptr<FakeLauncher> launcher;
  HttpTestServer server;
  std::unique_ptr<ProgramRun> dravesh;
  std::unique_ptr<TempFolder> files;
  HWND main = nullptr;
};

Suite* suite = nullptr;

class DraveshTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    suite = new Suite;
    suite->launcher = std::make_unique<FakeLauncher>();
    suite->files = std::make_unique<TempFolder>();
    CannedReply picture;
    picture.headerLines = {"Content-Type: image/png"};
    picture.body = SolidPng(40, 20, kPngColour);
    suite->server.SetReply("/picture", picture);
    CannedReply encoded;
    encoded.body = Base64(SolidPng(40, 20, kBase64PngColour));
    suite->server.SetReply("/picture-base64", encoded);
    // Many lines of 600 bytes: Wine's request libraries cut a single line of
    // several kilobytes short, so the block is made long from lines they keep.
    CannedReply manyHeaders;
    for (int i = 0; i < 12; ++i) {
      manyHeaders.headerLines.push_back("X-Fill-" + std::to_string(i) + ": " + std::string(600, 'a' + i));
    }
    manyHeaders.body = "long headers";
    suite->server.SetReply("/many-headers", manyHeaders);
    CannedReply oversized;
    oversized.headerLines = {"Content-Type: image/png"};
    oversized.body = OversizedPng();
    suite->server.SetReply("/oversized-png", oversized);
    CannedReply forged;
    forged.headerLines = {"Content-Type: image/png"};
    // 560 bytes naming 8192 x 8192 pixels (within the limits): the data
    // could not hold a hundredth of their rows.
    forged.body = PngWithShortData(8192, 8192, 560);
    suite->server.SetReply("/forged-png", forged);
    CannedReply deep;
    deep.headerLines = {"Content-Type: image/png"};
    deep.body = SolidPng16(40, 20, kSamples16[0], kSamples16[1], kSamples16[2]);
    suite->server.SetReply("/picture16", deep);
    const std::string srgb = PngChunk("sRGB", std::string(1, '\0'));
    deep.body = SolidPng16(40, 20, kSamples16[0], kSamples16[1], kSamples16[2], srgb);
    suite->server.SetReply("/picture16-srgb", deep);
    CannedReply chinese;
    chinese.body = ChineseOnly(64 * 1024, 60000, kMarker);
    suite->server.SetReply("/chinese", chinese);
    // Over 256 KB: shown in pieces, the marker across the first piece start.
    chinese.body = ChineseOnly(300 * 1024, 16380, kMarker + kMarker);
    suite->server.SetReply("/chinese-pieced", chinese);
    CannedReply raw;
    raw.body = RawReply() + std::string("\0after the zero", 15);
    suite->server.SetReply("/raw", raw);
    CannedReply utf8Lines;
    utf8Lines.body = "\xE4\xB8\xAD\n\xE6\x96\x87\r\n\xE6\x9C\xAB\r";  // 中 LF 文 CR LF 末 CR in UTF-8
    suite->server.SetReply("/utf8-lines", utf8Lines);
    CannedReply findText;
    findText.body = "中\n中abc\r\nabc";
    suite->server.SetReply("/find-text", findText);
    CannedReply longText;
    longText.body = LongGbkText(10 * 1024 * 1024);
    suite->server.SetReply("/long-text", longText);
    CannedReply oneLine;
    oneLine.body = OneLongLine(10 * 1024 * 1024);
    suite->server.SetReply("/one-line", oneLine);
    // A proxied request names the whole URL; Wine's WinINet adds the port.
    CannedReply proxied;
    proxied.body = "via proxy";
    suite->server.SetReply("http://corvala.invalid/text", proxied);
    suite->server.SetReply("http://corvala.invalid:80/text", proxied);
    if (!suite->server.Start()) return;
    StartOptions options;
    options.exe = PluginDir() + L"\\Dravesh.exe";
    options.subfolder = L"插件";
    suite->dravesh = ProgramRun::Start(options);
    if (!suite->dravesh) return;
    suite->main = suite->dravesh->WaitForMainWindow();
    WaitUntil([] { return !suite->launcher->hellos().empty(); }, 5000);
  }
  static void TearDownTestSuite() {
    delete suite;
    suite = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(suite->dravesh, nullptr);
    ASSERT_NE(suite->main, nullptr);
    ASSERT_NE(suite->server.Port(), 0);
  }

  static HWND Main() { return suite->main; }
  // A run of its own, in its own folder, outside the plugin folder.
  static std::unique_ptr<ProgramRun> StartAnotherDravesh() {
    StartOptions options;
    options.exe = PluginDir() + L"\\Dravesh.exe";
    return ProgramRun::Start(options);
  }
  static HWND Ctl(int id) { return FindControl(Main(), id); }
  static HttpTestServer& Server() { return suite->server; }
  // The whole text of a control, however long (WM_GETTEXT across processes
  // into a buffer of the text's own length).
  static Text Field(int id) {
    HWND control = Ctl(id);
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 3000, &length)) return {};
    std::wstring buffer(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                             SMTO_ABORTIFHUNG, 3000, &copied)) {
      return {};
    }
    buffer.resize(std::min<size_t>(copied, length));
    return FromWide(buffer);
  }
  static void Type(int id, const Text& text) { ASSERT_TRUE(SetControlText(Main(), id, text)); }
  // A radio button chosen as a click chooses it.
  static void Choose(int id) {
    DWORD_PTR result = 0;
    ASSERT_TRUE(SendMessageTimeoutW(Ctl(id), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &result));
    ASSERT_EQ(SendMessageW(Ctl(id), BM_GETCHECK, 0, 0), BST_CHECKED);
  }
  static void Tick(int id, bool on) { SendMessageW(Ctl(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }

  // 提交数据, returning once the request has been made and shown.
  static void Submit() {
    DWORD_PTR result = 0;
    ASSERT_TRUE(SendMessageTimeoutW(Ctl(kSubmitId), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 30000, &result));
    ASSERT_TRUE(WaitUntil([] { return IsWindowEnabled(Ctl(kSubmitId)) != FALSE; }, 30000));
  }
  static void Get(const std::string& path) {
    Type(kUrlId, Server().Url(path));
    Server().ClearRequests();
    Submit();
  }

  // The info box the program shows: the top-level window of the program,
  // other than the form, that holds the box's button.
  static HWND WaitForInfoBox() {
    HWND box = nullptr;
    WaitUntil([&] {
      for (HWND w : TopWindowsOfProcess(suite->dravesh->pid())) {
        if (w != Main() && GetDlgItem(w, kBoxButtonId) && GetDlgItem(w, kBoxTextId)) box = w;
      }
      return box != nullptr;
    }, 8000);
    return box;
  }
  // Clicks a button whose handler shows a message, reads it and closes the box.
  static Text MessageOf(int buttonId) {
    EXPECT_TRUE(ClickControl(Main(), buttonId));
    HWND box = WaitForInfoBox();
    if (!box) return "<no message>";
    const Text text = GetControlText(box, kBoxTextId);
    ClickControl(box, kBoxButtonId);
    WaitUntil([&] { return !IsWindow(box); }, 5000);
    PumpFor(100);
    return text;
  }
  // The reply box's length once it reaches `length` (or what it has after
  // two minutes). Counting a long text costs the box time of its own, so
  // it is asked seldom.
  static size_t WaitForReplyLength(size_t length) {
    DWORD_PTR now = 0;
    for (int waited = 0; now != length && waited < 120000; waited += 500) {
      PumpFor(500);
      SendMessageTimeoutW(Ctl(kReplyId), WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &now);
    }
    return now;
  }
  // Submits the typed address; once the reply box holds `characters`,
  // `thenShow` brings a part of it into view. The longest answer of the
  // window from the click until half a second after that; every send is to
  // be answered.
  template <class Show>
  static double LongestAnswerWhileShown(size_t characters, Show thenShow) {
    AnswerProbe probe(Main(), 1, 20000);
    Submit();
    EXPECT_EQ(WaitForReplyLength(characters), characters);
    thenShow(Ctl(kReplyId));
    PumpFor(500);
    probe.Stop();
    EXPECT_EQ(probe.Misses(0), 0);
    return probe.LongestMs(0);
  }
  static std::pair<int, int> ReplySelection() {
    const LRESULT packed = SendMessageW(Ctl(kReplyId), EM_GETSEL, 0, 0);
    return {LOWORD(packed), HIWORD(packed) - LOWORD(packed)};
  }
  // The box's own selection, in bytes.
  static std::pair<int, int> ReplyByteSelection() {
    return {static_cast<int>(SendMessageW(Ctl(kReplyId), kSciGetSelectionStart, 0, 0)),
            static_cast<int>(SendMessageW(Ctl(kReplyId), kSciGetSelectionEnd, 0, 0))};
  }
  static int PanelTop() {
    RECT rect{};
    GetWindowRect(Ctl(kBaseId), &rect);
    POINT corner{rect.left, rect.top};
    ScreenToClient(Main(), &corner);
    return corner.y;
  }
  static HWND FocusOfDravesh() {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(Main(), nullptr), &info);
    return info.hwndFocus;
  }
};

TEST_F(DraveshTest, SaysHelloToTheLauncherWithItsCaption) {
  EXPECT_EQ(WindowTitle(Main()), "Dravesh");
  ASSERT_EQ(suite->launcher->hellos().size(), 1u);
  EXPECT_EQ(suite->launcher->hellos()[0],
            "功能初始化｜" + std::to_string(reinterpret_cast<intptr_t>(Main())) + "-Dravesh");
  RECT rect{};
  GetWindowRect(Main(), &rect);
  EXPECT_EQ(rect.right - rect.left, 720);
  EXPECT_EQ(rect.bottom - rect.top, 520);
  // The focus starts on the scroll bar outside the visible area.
  EXPECT_EQ(FocusOfDravesh(), Ctl(kScrollBarId));
}

TEST_F(DraveshTest, MethodsArriveWithCompletedHeadersAndBodyThroughBothBackEnds) {
  for (int backEnd : {kWinInetId, kObjectId}) {
    SCOPED_TRACE(backEnd == kWinInetId ? "WinINet" : "WinHttp object");
    Choose(backEnd);
    struct Case {
      int method;
      const char* verb;
      Text body;
    } cases[] = {{kGetId, "GET", ""}, {kPostId, "POST", "a=1&b=2"}, {kHeadId, "HEAD", "h=1"}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.verb);
      Choose(c.method);
      Type(kBodyId, c.body);
      Type(kHeadersId, "X-Probe: 1");
      Get("/text?q=1");
      const RecordedRequest got = Server().LastRequest();
      EXPECT_EQ(got.method, c.verb);
      EXPECT_EQ(got.target, "/text?q=1");
      EXPECT_EQ(got.body, c.body);
      EXPECT_EQ(got.Header("X-Probe"), "1");
      EXPECT_EQ(got.Header("Accept"), "*/*");
      EXPECT_EQ(got.Header("Referer"), Server().Url("/text?q=1"));
      EXPECT_EQ(got.Header("Accept-Language"), "zh-cn");
      EXPECT_EQ(got.Header("Content-Type"), "application/x-www-form-urlencoded");
      EXPECT_EQ(got.Header("User-Agent"), kAgent);
      EXPECT_EQ(Field(kReplyId), c.method == kHeadId ? "" : "hello");
      EXPECT_NE(Field(kReplyHeadersId).find("200 OK"), Text::npos) << Field(kReplyHeadersId);
    }
    Choose(kGetId);
    Type(kBodyId, "");
    Type(kHeadersId, "");

    // Cookies go as one header; reply cookies of every spelling come back
    // merged with the sent ones.
    Type(kCookiesId, "s=9; a=0");
    Get("/cookies");
    EXPECT_EQ(Server().LastRequest().HeaderCount("Cookie"), 1);
    EXPECT_EQ(Server().LastRequest().Header("Cookie"), "s=9; a=0");
    EXPECT_EQ(Field(kReplyCookiesId), "a=1; b=2; c=3; d=4; s=9");
    EXPECT_EQ(Field(kReplyHeadersId).find("set-cookie"), Text::npos);
    Type(kCookiesId, "");

    // 禁止重定向 shows the redirect itself.
    Tick(kNoRedirectId, true);
    Get("/redirect");
    EXPECT_EQ(Field(kReplyId), "moved");
    EXPECT_EQ(Server().Requests().size(), 1u);
    EXPECT_NE(Field(kReplyHeadersId).find("Location: /text"), Text::npos);
    Tick(kNoRedirectId, false);
    Get("/redirect");
    EXPECT_EQ(Field(kReplyId), "hello");

    Get("/large");
    EXPECT_EQ(Field(kReplyId), HttpTestServer::LargeBody());
    Get("/many-headers");
    EXPECT_EQ(Field(kReplyId), "long headers");
    const Text headers = Field(kReplyHeadersId);
    EXPECT_GT(headers.size(), 7000u);
    for (int i = 0; i < 12; ++i) {
      EXPECT_NE(headers.find("X-Fill-" + std::to_string(i) + ": " + std::string(600, 'a' + i) + "\r\n"), Text::npos);
    }
  }
  Choose(kWinInetId);
}

TEST_F(DraveshTest, RefusedSubmitsSendNothingAndKeepTheChosenFile) {
  // A 3-byte file with a zero byte, chosen with "...".
  const std::wstring file = suite->files->File(L"three.bin");
  {
    HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    const char bytes[3] = {'\x41', '\x00', '\xFF'};
    DWORD written = 0;
    WriteFile(out, bytes, 3, &written, nullptr);
    CloseHandle(out);
  }
  ASSERT_TRUE(ClickControl(Main(), kChooseFileId));
  HWND dialog = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    for (HWND w : TopWindowsOfProcess(suite->dravesh->pid())) {
      if (WindowClass(w) == "#32770") dialog = w;
    }
    return dialog != nullptr;
  }, 8000)) << "the open-file dialog";
  // The file name box: the edit of the system's id (inside its combo box in
  // the explorer-style dialog), else the first edit.
  HWND nameBox = nullptr;
  for (HWND w : Descendants(dialog)) {
    if (WindowClass(w) != "Edit") continue;
    if (!nameBox || GetDlgCtrlID(w) == 0x47C || GetDlgCtrlID(w) == 0x480) nameBox = w;
    if (GetDlgCtrlID(w) == 0x47C || GetDlgCtrlID(w) == 0x480) break;
  }
  if (!nameBox) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_NE(nameBox, nullptr);
  ASSERT_TRUE(SetText(nameBox, FromWide(file)));
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 8000));
  ASSERT_TRUE(WaitUntil([&] { return Field(kFilePathId) == FromWide(file); }, 5000)) << Field(kFilePathId);

  Server().ClearRequests();
  Choose(kPostId);
  Type(kUrlId, "");
  Type(kBodyId, "a{hex}b");
  EXPECT_EQ(MessageOf(kSubmitId), "抱歉,请您输入需要提交的地址！");
  Type(kUrlId, Server().Url("/text"));
  Type(kBodyId, "");
  EXPECT_EQ(MessageOf(kSubmitId), "抱歉,请您输入需要提交POST数据！");
  EXPECT_TRUE(Server().Requests().empty());

  // Byte mode: the file's three bytes stand for "{hex}", on every submit.
  Tick(kByteModeId, true);
  Type(kBodyId, "a{hex}b");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Server().ClearRequests();
    Submit();
    EXPECT_EQ(Server().LastRequest().body, std::string("a\x41\x00\xFF" "b", 5));
  }

  // "{time}" becomes a 13-digit stamp of the UTC clock, in the body and the URL.
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const long long serverMs =
      static_cast<long long>((ULARGE_INTEGER{{now.dwLowDateTime, now.dwHighDateTime}}.QuadPart - 116444736000000000ULL) /
                             10000);
  Type(kUrlId, Server().Url("/text?t={time}"));
  Type(kBodyId, "s={time}");
  Server().ClearRequests();
  Submit();
  const RecordedRequest stamped = Server().LastRequest();
  ASSERT_EQ(stamped.target.size(), std::string("/text?t=").size() + 13) << stamped.target;
  ASSERT_EQ(stamped.body.size(), 15u) << stamped.body;
  for (const std::string& stamp : {stamped.target.substr(8), stamped.body.substr(2)}) {
    EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << stamp;
    EXPECT_LE(std::llabs(std::stoll(stamp) - serverMs), 1000) << stamp;
  }
  Tick(kByteModeId, false);
  Type(kBodyId, "");
  Choose(kGetId);
}

TEST_F(DraveshTest, PortsNoSystemPortHoldsAreRefusedBeforeAnythingIsSentOrEmptied) {
  Get("/text");
  ASSERT_EQ(Field(kReplyId), "hello");
  const Text headers = Field(kReplyHeadersId);
  // 65536 above the server's own port: a 16-bit port would wrap to it.
  const Text wrapped = std::to_string(Server().Port() + 65536);
  for (int backEnd : {kWinInetId, kObjectId}) {
    SCOPED_TRACE(backEnd == kWinInetId ? "WinINet" : "WinHttp object");
    Choose(backEnd);
    for (const Text& port : {wrapped, Text("70000"), Text("x"), Text("0")}) {
      SCOPED_TRACE(port);
      Type(kUrlId, "http://127.0.0.1:" + port + "/?x");
      Server().ClearRequests();
      EXPECT_EQ(MessageOf(kSubmitId), "抱歉,请您输入1到65535之间的端口！");
      PumpFor(300);
      EXPECT_TRUE(Server().Requests().empty());
      EXPECT_EQ(Field(kReplyId), "hello");
      EXPECT_EQ(Field(kReplyHeadersId), headers);
    }
  }
  Choose(kWinInetId);
}

TEST_F(DraveshTest, TheFocusComesBackAfterASubmitAndTheRefererLeavesTheFragment) {
  for (int backEnd : {kWinInetId, kObjectId}) {
    SCOPED_TRACE(backEnd == kWinInetId ? "WinINet" : "WinHttp object");
    Choose(backEnd);
    // The click gives the button the focus; disabling it for the request
    // must not leave the window without one.
    Get("/text?q=1#part");
    EXPECT_EQ(Server().LastRequest().target, "/text?q=1");
    EXPECT_EQ(Server().LastRequest().Header("Referer"), Server().Url("/text?q=1"));
    EXPECT_EQ(FocusOfDravesh(), Ctl(kSubmitId));
  }
  Choose(kWinInetId);
}

TEST_F(DraveshTest, RepliesAreDecodedAsChosen) {
  Choose(kUtf8Id);
  Get("/utf8");
  EXPECT_EQ(Field(kReplyId), "中文");
  Choose(kGbkId);
  Get("/utf8");
  EXPECT_NE(Field(kReplyId), "中文") << "UTF-8 bytes read as GBK";
  Get("/gbk");
  EXPECT_EQ(Field(kReplyId), "中文");
  Tick(kUnescapeId, true);
  Get("/escapes");
  EXPECT_EQ(Field(kReplyId), "中文");
  Tick(kUnescapeId, false);
}

TEST_F(DraveshTest, TheReplyBoxHoldsTheReplyByteForByte) {
  // GBK解码 shows the body's bytes up to its first zero byte, as they came.
  Get("/raw");
  EXPECT_EQ(ReadEditorText(Ctl(kReplyId)), RawReply());
  // A picture reply leaves the text as it was.
  Choose(kPictureModeId);
  Get("/picture");
  EXPECT_EQ(ReadEditorText(Ctl(kReplyId)), RawReply());
  // URF8解码 gives the GBK text, its lone line breaks kept.
  Choose(kUtf8Id);
  Get("/utf8-lines");
  EXPECT_EQ(ReadEditorText(Ctl(kReplyId)), "中\n文\r\n末\r");
  Choose(kGbkId);
  // The clipboard takes the text as the box holds it.
  EmptyTheClipboard();
  ASSERT_TRUE(ClickAndWait(Ctl(kClipboardId)));
  EXPECT_EQ(ClipboardText(), "中\n文\r\n末\r");
}

TEST_F(DraveshTest, PictureRepliesShowInThePictureBoxAndLeaveTheTextBoxes) {
  Get("/text");
  ASSERT_EQ(Field(kReplyId), "hello");
  Choose(kPictureModeId);
  struct Case {
    const char* path;
    uint32_t colour;
    bool base64;
  } cases[] = {{"/picture", kPngColour, false}, {"/picture-base64", kBase64PngColour, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.base64) Choose(kBase64Id);
    Get(c.path);
    PumpFor(300);
    const Image shot = CaptureWindow(Ctl(kPictureId));
    ASSERT_FALSE(shot.empty());
    EXPECT_FALSE(shot.IsBlank());
    EXPECT_TRUE(SameColour(shot.At(10, 10), c.colour)) << std::hex << shot.At(10, 10);
    EXPECT_TRUE(SameColour(shot.At(39, 19), c.colour)) << std::hex << shot.At(39, 19);
    EXPECT_FALSE(SameColour(shot.At(60, 40), c.colour)) << "the picture keeps its size";
    EXPECT_EQ(Field(kReplyId), "hello");
    EXPECT_EQ(Field(kReplyHeadersId), "");
  }
  CaptureWindow(Main()).SaveBmp(ScreenshotDir() + L"\\dravesh_picture.bmp");

  // A small file naming a gigabyte of pixels is refused from its header:
  // nothing is set aside for it and nothing, not even grey, is shown.
  Tick(kBase64Id, false);  // the raw bytes are the picture here
  Get("/oversized-png");
  PumpFor(300);
  const Image shot = CaptureWindow(Ctl(kPictureId));
  EXPECT_FALSE(SameColour(shot.At(10, 10), Rgb(0x80, 0x80, 0x80))) << std::hex << shot.At(10, 10);
  EXPECT_FALSE(SameColour(shot.At(10, 10), kBase64PngColour)) << "the last picture is gone";
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof(memory);
  ASSERT_TRUE(GetProcessMemoryInfo(suite->dravesh->process(), &memory, sizeof(memory)));
  EXPECT_LT(memory.PeakWorkingSetSize, size_t{400} << 20);

  // Nor is a header whose data is far shorter than its rows need: refused
  // at once, as a bad picture, while the window answers.
  {
    AnswerProbe probe(Main(), 1, 20000);
    Get("/forged-png");
    PumpFor(300);
    probe.Stop();
    EXPECT_LT(probe.LongestMs(0), 3000) << "the window answers while the picture is refused";
  }
  const Image forgedShot = CaptureWindow(Ctl(kPictureId));
  EXPECT_FALSE(SameColour(forgedShot.At(10, 10), Rgb(0, 0, 0))) << std::hex << forgedShot.At(10, 10);
  PROCESS_MEMORY_COUNTERS afterForged{};
  afterForged.cb = sizeof(afterForged);
  ASSERT_TRUE(GetProcessMemoryInfo(suite->dravesh->process(), &afterForged, sizeof(afterForged)));
  EXPECT_LT(afterForged.PeakWorkingSetSize - memory.PeakWorkingSetSize, size_t{64} << 20)
      << "nothing is set aside for the pixels it names";
  EXPECT_EQ(Field(kReplyId), "hello");

  // 16-bit samples are read as any viewer reads them, the same without a
  // gAMA or sRGB chunk as with an sRGB chunk; not as linear light, which
  // showed (186, 20, 136).
  for (const char* path : {"/picture16", "/picture16-srgb"}) {
    SCOPED_TRACE(path);
    Get(path);
    PumpFor(300);
    const Image deep = CaptureWindow(Ctl(kPictureId));
    ASSERT_FALSE(deep.empty());
    EXPECT_TRUE(SameColour(deep.At(10, 10), kPng16Colour, 1)) << std::hex << deep.At(10, 10);
    EXPECT_TRUE(SameColour(deep.At(39, 19), kPng16Colour, 1)) << std::hex << deep.At(39, 19);
  }
  Choose(kGbkId);
}

TEST_F(DraveshTest, ALongReplyShowsWholeAndTheNextReplacesItWhileTheWindowAnswers) {
  Type(kUrlId, Server().Url("/long-text"));
  const std::wstring expected = ToWide(LongGbkText(10 * 1024 * 1024));
  {
    AnswerProbe probe(Main(), 1, 20000);
    Submit();
    // It goes in whole while the window answers.
    EXPECT_EQ(WaitForReplyLength(expected.size()), expected.size());
    probe.Stop();
    EXPECT_LT(probe.LongestMs(0), 3000) << "the window answers while the reply goes in";
    EXPECT_EQ(probe.Misses(0), 0);
  }
  // Nothing lost, doubled or split.
  EXPECT_TRUE(ToWide(Field(kReplyId)) == expected);
  {
    AnswerProbe probe(Main(), 1, 20000);
    Get("/text");
    EXPECT_TRUE(WaitUntil([] { return Field(kReplyId) == "hello"; }, 15000));
    probe.Stop();
    EXPECT_LT(probe.LongestMs(0), 3000) << "the window answers while the long reply goes";
  }
  // A picture reply right after a long text leaves the text box to it, and
  // the text stays whole.
  Get("/long-text");
  Choose(kPictureModeId);
  Get("/picture");
  Choose(kGbkId);
  EXPECT_EQ(WaitForReplyLength(expected.size()), expected.size());
  Get("/text");
  ASSERT_EQ(Field(kReplyId), "hello");

  // The find tools work on the short text that replaced the long one.
  Type(kFindTextId, "ll");
  SendMessageW(Ctl(kReplyId), EM_SETSEL, 0, 0);
  ASSERT_TRUE(ClickAndWait(Ctl(kFindDownId)));
  EXPECT_EQ(ReplySelection(), std::make_pair(2, 2));
}

TEST_F(DraveshTest, AReplyOfOneLineOfMegabytesShowsWholeAndIsFoundWhileTheWindowAnswers) {
  const std::string line = OneLongLine(10 * 1024 * 1024);
  const size_t characters = ToWide(line).size();
  Type(kUrlId, Server().Url("/one-line"));
  // Shown at its end, as the reader scrolls there. Laid out whole, such a
  // line held the window for seconds even at a light load; in pieces it
  // answers within a tenth of that.
  EXPECT_LT(LongestAnswerWhileShown(characters, [](HWND box) {
              SendMessageTimeoutW(box, WM_VSCROLL, SB_BOTTOM, 0, SMTO_ABORTIFHUNG, 20000, nullptr);
              SendMessageTimeoutW(box, WM_HSCROLL, SB_RIGHT, 0, SMTO_ABORTIFHUNG, 20000, nullptr);
            }),
            1500)
      << "the window answers while the line goes in and shows";
  EXPECT_TRUE(ReadEditorText(Ctl(kReplyId)) == line) << "every byte as it came";
  // The last line's number, which occurs once, found from the start and
  // selected where it is.
  const size_t lastStart = line.rfind("0123456789", line.size() - 11) + 10;
  const std::string last = line.substr(lastStart, line.find(' ', lastStart) + 1 - lastStart);
  const size_t at = line.find(last);
  ASSERT_EQ(at, line.rfind(last));
  Type(kFindTextId, last);
  SendMessageW(Ctl(kReplyId), EM_SETSEL, 0, 0);
  ASSERT_TRUE(ClickAndWait(Ctl(kFindDownId)));
  EXPECT_EQ(ReplyByteSelection(), std::make_pair(static_cast<int>(at), static_cast<int>(at + last.size())));

  // Ctrl+End and Page Up as soon as it shows, while the box still wraps its
  // pieces in its idle time: each lands where it would once every piece is
  // wrapped, the caret on the view's last row, and stays there while the
  // pieces before it are wrapped. (The view counts the editor's own lines:
  // a line break of its own before each piece.)
  Get("/one-line");
  const EditorView view(Ctl(kReplyId));
  view.Call(kSciDocumentEnd);
  EXPECT_EQ(view.Call(kSciGetCurrentPos), static_cast<LRESULT>(line.size()));
  EXPECT_EQ(view.CaretRow(), view.OnScreen() - 1) << "the end on the view's last row";
  view.Call(kSciPageUp);
  EXPECT_EQ(view.CaretRow(), view.OnScreen() - 1);
  EXPECT_EQ(view.EndRow() - view.CaretRow(), view.OnScreen() - 1) << "a screen less one line up from the end";
  const LRESULT caret = view.Call(kSciGetCurrentPos);
  const LRESULT total = view.WrappedTotal();
  ASSERT_TRUE(WaitUntil([&] { return view.AllWrapped(total); }, 30000)) << "every piece wrapped to its height";
  EXPECT_EQ(view.Call(kSciGetCurrentPos), caret);
  EXPECT_EQ(view.CaretRow(), view.OnScreen() - 1) << "the caret stayed where it showed";
  EXPECT_EQ(view.First(), total - 2 * view.OnScreen() + 1);
  view.Call(kSciDocumentEnd);
  EXPECT_EQ(view.First(), total - view.OnScreen());
  EXPECT_EQ(view.CaretRow(), view.OnScreen() - 1);
  Get("/text");
  EXPECT_EQ(Field(kReplyId), "hello");
}

// A minified JSON body, a long cookie or header: one line of a megabyte in
// each request box. Each takes it behind another tab and shows it while
// the window answers, and gives it back byte for byte; the body is sent as
// it is. (The system's edit box takes minutes to wrap such a line under
// Wine.)
TEST_F(DraveshTest, ARequestBoxTakesAndShowsOneLineOfAMegabyteAndTheBodyIsSentAsItIs) {
  constexpr int kRequestTabsId = 1010;
  const std::string line = OneLongLine(1024 * 1024);
  const struct {
    int box;
    int page;
  } boxes[] = {{kBodyId, 0}, {kHeadersId, 1}, {kCookiesId, 2}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.box);
    SendMessageW(Ctl(kRequestTabsId), TCM_SETCURSEL, static_cast<WPARAM>((b.page + 1) % 3), 0);
    AnswerProbe probe(Main(), 1, 20000);
    Type(b.box, line);
    SendMessageW(Ctl(kRequestTabsId), TCM_SETCURSEL, static_cast<WPARAM>(b.page), 0);
    PumpFor(500);
    probe.Stop();
    EXPECT_EQ(probe.Misses(0), 0);
    // Generous: the machine is shared; an unanswered window takes minutes.
    EXPECT_LT(probe.LongestMs(0), 2000.0);
    EXPECT_TRUE(Field(b.box) == line) << "the box gives back " << Field(b.box).size() << " bytes of " << line.size();
    if (b.box != kBodyId) Type(b.box, "");
  }
  SendMessageW(Ctl(kRequestTabsId), TCM_SETCURSEL, 0, 0);
  Choose(kPostId);
  Get("/text");
  EXPECT_TRUE(Server().LastRequest().body == line) << Server().LastRequest().body.size() << " bytes sent";
  EXPECT_EQ(Field(kReplyId), "hello");
  EXPECT_TRUE(Field(kBodyId) == line) << "the submit leaves the body as it was";
  Choose(kGetId);
  Type(kBodyId, "");
}

// The selected text of the reply box, as the box hands it out for `message`
// (SCI_GETSELTEXT or EM_GETSELTEXT): bytes.
std::string SelectedText(HWND box, UINT message) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(box, message, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) return "<no answer>";
  RemoteBuffer remote(box, length + 1);
  if (!remote.ok()) return "<no room>";
  SendMessageTimeoutW(box, message, 0, remote.lparam(), SMTO_ABORTIFHUNG, 5000, nullptr);
  std::string text(length, '\0');
  return remote.Read(text.data(), text.size()) ? text : "<unread>";
}

TEST_F(DraveshTest, AReplyOfChineseCharactersOnlyShowsWholeIsFoundAndTypedIntoWhileTheWindowAnswers) {
  // Without an ASCII byte, every byte may begin a character: laid out and
  // wrapped, such a reply of 64 KB held the window for seconds.
  const std::string text = ChineseOnly(64 * 1024, 60000, kMarker);
  Type(kUrlId, Server().Url("/chinese"));
  EXPECT_LT(LongestAnswerWhileShown(text.size() / 2, [](HWND box) {
              SendMessageTimeoutW(box, WM_VSCROLL, SB_BOTTOM, 0, SMTO_ABORTIFHUNG, 20000, nullptr);
            }),
            1500)
      << "the window answers while the reply goes in and shows";
  EXPECT_TRUE(ReadEditorText(Ctl(kReplyId)) == text) << "every byte as it came";
  Type(kFindTextId, kMarker);
  SendMessageW(Ctl(kReplyId), EM_SETSEL, 0, 0);
  ASSERT_TRUE(ClickAndWait(Ctl(kFindDownId)));
  EXPECT_EQ(ReplyByteSelection(), std::make_pair(60000, 60004));
  EXPECT_EQ(ReplySelection(), std::make_pair(30000, 2));
  {
    // A character typed at its end: the line is wrapped again at once.
    AnswerProbe probe(Main(), 1, 20000);
    SendMessageTimeoutW(Ctl(kReplyId), kSciDocumentEnd, 0, 0, SMTO_ABORTIFHUNG, 20000, nullptr);
    SendMessageTimeoutW(Ctl(kReplyId), WM_CHAR, 'x', 0, SMTO_ABORTIFHUNG, 20000, nullptr);
    PumpFor(500);
    probe.Stop();
    EXPECT_LT(probe.LongestMs(0), 1500) << "the window answers while a character is typed";
  }
  EXPECT_TRUE(ReadEditorText(Ctl(kReplyId)) == text + "x");

  // Over 256 KB it shows in pieces: what it hands out is still the reply as
  // it came, selected whole or found across a piece start.
  Type(kUrlId, Server().Url("/chinese-pieced"));
  const std::string pieced = ChineseOnly(300 * 1024, 16380, kMarker + kMarker);
  EXPECT_LT(LongestAnswerWhileShown(pieced.size() / 2, [](HWND box) {
              SendMessageTimeoutW(box, kSciDocumentEnd, 0, 0, SMTO_ABORTIFHUNG, 20000, nullptr);
            }),
            1500)
      << "the window answers while the pieces go in and show";
  SendMessageW(Ctl(kReplyId), kSciSelectAll, 0, 0);
  for (UINT message : {kSciGetSelText, kEmGetSelText}) {
    SCOPED_TRACE(message);
    EXPECT_TRUE(SelectedText(Ctl(kReplyId), message) == pieced);
  }
  Type(kFindTextId, kMarker + kMarker);
  SendMessageW(Ctl(kReplyId), EM_SETSEL, 0, 0);
  ASSERT_TRUE(ClickAndWait(Ctl(kFindDownId)));
  EXPECT_EQ(ReplyByteSelection(), std::make_pair(16380, 16388));
  EXPECT_EQ(SelectedText(Ctl(kReplyId), kSciGetSelText), kMarker + kMarker);
  Get("/text");
  EXPECT_EQ(Field(kReplyId), "hello");
}

TEST_F(DraveshTest, TheTickSendsTheRequestThroughTheTypedProxy) {
  const Text proxy = "127.0.0.1:" + std::to_string(Server().Port());
  Tick(kProxyTickId, true);
  Type(kProxyBoxId, proxy);
  for (int backEnd : {kWinInetId, kObjectId}) {
    SCOPED_TRACE(backEnd == kWinInetId ? "WinINet" : "WinHttp object");
    Choose(backEnd);
    Type(kUrlId, "http://corvala.invalid/text");
    Server().ClearRequests();
    Submit();
    EXPECT_EQ(Field(kProxyBoxId), proxy) << "the box is never overwritten";
    if (backEnd == kObjectId && IsWine()) {
      // Wine's request object takes the proxy but resolves the host itself.
      EXPECT_TRUE(Server().Requests().empty());
      continue;
    }
    const RecordedRequest got = Server().LastRequest();
    // Wine's WinINet writes the default port into the proxied target.
    EXPECT_TRUE(got.target == "http://corvala.invalid/text" || got.target == "http://corvala.invalid:80/text")
        << got.target;
    EXPECT_EQ(got.Header("Host"), "corvala.invalid");
    EXPECT_EQ(Field(kReplyId), "via proxy");
    for (const auto& header : got.headers) EXPECT_FALSE(header.first.empty());
  }
  Tick(kProxyTickId, false);
  Choose(kWinInetId);
}

TEST_F(DraveshTest, FindDownAndUpSelectCharacterRanges) {
  // a0 b1 c2 中3 CRLF4 中5 a6 b7 c8: a double-byte character and a line
  // break count one character each.
  Type(kReplyId, "abc中\r\n中abc");
  Type(kFindTextId, "abc");
  SendMessageW(Ctl(kReplyId), EM_SETSEL, 0, 0);
  ASSERT_TRUE(ClickAndWait(Ctl(kFindDownId)));
  EXPECT_EQ(ReplySelection(), std::make_pair(0, 3)) << "an occurrence at the very start";
  ASSERT_TRUE(ClickAndWait(Ctl(kFindDownId)));
  EXPECT_EQ(ReplySelection(), std::make_pair(6, 3));
  EXPECT_EQ(MessageOf(kFindDownId), kNotFound);
  EXPECT_EQ(ReplySelection(), std::make_pair(6, 3));
  ASSERT_TRUE(ClickAndWait(Ctl(kFindUpId)));
  EXPECT_EQ(ReplySelection(), std::make_pair(0, 3));
  EXPECT_EQ(MessageOf(kFindUpId), kNotFound);
  EXPECT_EQ(ReplySelection(), std::make_pair(0, 3)) << "a miss leaves the selection";
  Type(kFindTextId, "中a");
  ASSERT_TRUE(ClickAndWait(Ctl(kFindDownId)));
  EXPECT_EQ(ReplySelection(), std::make_pair(5, 2));
  Type(kFindTextId, "c中");
  ASSERT_TRUE(ClickAndWait(Ctl(kFindUpId)));
  EXPECT_EQ(ReplySelection(), std::make_pair(2, 2));

  // A reply as it came, with a lone LF: 中0 LF1 中2 a3 b4 c5 CRLF6 a7 b8
  // c9, in bytes 0 2 3 5 6 7 8 10 11 12. The box selects the very bytes.
  Get("/find-text");
  Type(kFindTextId, "abc");
  SendMessageW(Ctl(kReplyId), EM_SETSEL, 0, 0);
  struct Step {
    int button;
    std::pair<int, int> chars, bytes;
  } steps[] = {{kFindDownId, {3, 3}, {5, 8}}, {kFindDownId, {7, 3}, {10, 13}}, {kFindUpId, {3, 3}, {5, 8}}};
  for (const Step& step : steps) {
    ASSERT_TRUE(ClickAndWait(Ctl(step.button)));
    EXPECT_EQ(ReplySelection(), step.chars);
    EXPECT_EQ(ReplyByteSelection(), step.bytes);
  }
  Type(kFindTextId, "中abc");
  SendMessageW(Ctl(kReplyId), EM_SETSEL, 0, 0);
  ASSERT_TRUE(ClickAndWait(Ctl(kFindDownId)));
  EXPECT_EQ(ReplySelection(), std::make_pair(2, 4));
  EXPECT_EQ(ReplyByteSelection(), std::make_pair(3, 8));
}

// One notch delivered to a window, as the system delivers the wheel to the
// window under the pointer, then the panel top it should give.
void Notch(HWND target, int delta, int top) {
  PostMessageW(target, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(100, 100));
  DWORD_PTR result = 0;
  SendMessageTimeoutW(GetAncestor(target, GA_ROOT), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 3000, &result);
  WaitUntil([&] {
    RECT rect{};
    GetWindowRect(FindControl(GetAncestor(target, GA_ROOT), kBaseId), &rect);
    POINT corner{rect.left, rect.top};
    ScreenToClient(GetAncestor(target, GA_ROOT), &corner);
    return corner.y == top;
  }, 2000);
}

TEST_F(DraveshTest, TheWheelOverAnyBoxMovesTheBasePanelFortyFivePixelsANotch) {
  // The wheel over a box parks the focus on the scroll bar and moves the
  // panel at once, though the box, not the bar, received it.
  Notch(Ctl(kUrlId), -WHEEL_DELTA, -46);
  EXPECT_EQ(PanelTop(), -46);
  EXPECT_EQ(FocusOfDravesh(), Ctl(kScrollBarId));
  struct Step {
    int delta;
    int top;
  } steps[] = {{-WHEEL_DELTA, -91}, {-WHEEL_DELTA, -136}, {-WHEEL_DELTA, -181}, {-WHEEL_DELTA, -181},
               {WHEEL_DELTA, -145}, {WHEEL_DELTA, -100},  {WHEEL_DELTA, -55},   {WHEEL_DELTA, -10},
               {WHEEL_DELTA, 0},    {WHEEL_DELTA, 0}};
  for (const Step& step : steps) {
    Notch(Ctl(kScrollBarId), step.delta, step.top);
    EXPECT_EQ(PanelTop(), step.top);
  }
  // Every box that parks the focus, and the base itself: a notch down and up.
  for (int id : {kFindTextId, kProxyBoxId, kReplyId, kHeadersId, kBodyId, kReplyHeadersId, kReplyCookiesId, kBaseId,
                 kFilePathId, kCookiesId, kUrlId}) {
    SCOPED_TRACE(id);
    Notch(Ctl(id), -WHEEL_DELTA, -45);
    EXPECT_EQ(PanelTop(), -45);
    Notch(Ctl(id), WHEEL_DELTA, 0);
    EXPECT_EQ(PanelTop(), 0);
  }

  // The reply box with the focus scrolls its own text, as a wheel sent to
  // the focused window did, and parks the focus; the next notch moves the panel.
  Text lines;
  for (int i = 0; i < 200; ++i) lines += "line " + std::to_string(i) + "\r\n";
  Type(kReplyId, lines);
  ASSERT_TRUE(ClickAt(Ctl(kReplyId), 60, 40));
  ASSERT_TRUE(WaitUntil([] { return FocusOfDravesh() == Ctl(kReplyId); }, 3000));
  Notch(Ctl(kReplyId), -WHEEL_DELTA, 0);
  PumpFor(200);
  EXPECT_EQ(PanelTop(), 0);
  EXPECT_GT(SendMessageW(Ctl(kReplyId), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_EQ(FocusOfDravesh(), Ctl(kScrollBarId));
  const LRESULT firstLine = SendMessageW(Ctl(kReplyId), EM_GETFIRSTVISIBLELINE, 0, 0);
  Notch(Ctl(kReplyId), -WHEEL_DELTA, -45);
  EXPECT_EQ(PanelTop(), -45);
  EXPECT_EQ(SendMessageW(Ctl(kReplyId), EM_GETFIRSTVISIBLELINE, 0, 0), firstLine);

  // A real wheel turn with the pointer over the reply box.
  RECT box{};
  GetWindowRect(Ctl(kReplyId), &box);
  RECT window{};
  GetWindowRect(Main(), &window);
  SetCursorPos((box.left + box.right) / 2, (box.top + std::min(box.bottom, window.bottom)) / 2);
  PumpFor(100);
  INPUT wheel{};
  wheel.type = INPUT_MOUSE;
  wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
  wheel.mi.mouseData = static_cast<DWORD>(WHEEL_DELTA);
  ASSERT_EQ(SendInput(1, &wheel, sizeof(wheel)), 1u);
  EXPECT_TRUE(WaitUntil([] { return PanelTop() == 0; }, 3000)) << PanelTop();
  EXPECT_EQ(SendMessageW(Ctl(kReplyId), EM_GETFIRSTVISIBLELINE, 0, 0), firstLine);
  Type(kReplyId, "");
}

TEST_F(DraveshTest, ClipboardAndNotepadTakeTheReply) {
  Get("/text");
  ASSERT_EQ(Field(kReplyId), "hello");
  const Image shot = CaptureWindow(Ctl(kReplyId));
  EXPECT_FALSE(shot.IsBlank()) << "the reply shows";
  CaptureWindow(Main()).SaveBmp(ScreenshotDir() + L"\\dravesh_reply.bmp");

  EmptyTheClipboard();
  ASSERT_TRUE(ClickAndWait(Ctl(kClipboardId)));
  EXPECT_EQ(ClipboardText(), "hello");

  // A Notepad of the test's own lies in front; the reply must not go there.
  std::wstring command = L"notepad.exe";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION decoy{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &decoy));
  CloseHandle(decoy.hThread);
  HWND decoyEdit = nullptr;
  WaitUntil([&] {
    HWND window = FindTopWindowOfProcess(decoy.dwProcessId);
    decoyEdit = window ? FindWindowExW(window, nullptr, L"Edit", nullptr) : nullptr;
    return decoyEdit != nullptr;
  }, 10000);
  ASSERT_NE(decoyEdit, nullptr);
  SetForegroundWindow(GetAncestor(decoyEdit, GA_ROOT));

  ASSERT_TRUE(ClickControl(Main(), kNotepadId));
  HWND started = nullptr;
  WaitUntil([&] {
    for (HWND w = FindWindowW(L"Notepad", nullptr); w; w = FindWindowExW(nullptr, w, L"Notepad", nullptr)) {
      const DWORD pid = ProcessOfWindow(w);
      if (pid != decoy.dwProcessId) {
        HWND edit = FindWindowExW(w, nullptr, L"Edit", nullptr);
        if (edit && GetText(edit) == "hello") started = w;
      }
    }
    return started != nullptr;
  }, 15000);
  EXPECT_NE(started, nullptr) << "the reply in the started Notepad";
  EXPECT_EQ(GetText(decoyEdit), "");
  EXPECT_EQ(Field(kUrlId), Server().Url("/text"));
  if (started) {
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, ProcessOfWindow(started));
    if (process) {
      TerminateProcess(process, 0);
      CloseHandle(process);
    }
  }
  TerminateProcess(decoy.hProcess, 0);
  CloseHandle(decoy.hProcess);
  PumpFor(300);
}

TEST_F(DraveshTest, ResetEmptiesTheBoxesAndTheToolsThenHaveNothing) {
  Type(kHeadersId, "X: 1");
  Type(kCookiesId, "c=1");
  Type(kBodyId, "b");
  Type(kProxyBoxId, "keep");
  Type(kFindTextId, "hel");
  ASSERT_TRUE(ClickAndWait(Ctl(kResetId)));
  for (int id : {kUrlId, kHeadersId, kCookiesId, kBodyId, kReplyId, kReplyHeadersId, kReplyCookiesId}) {
    EXPECT_EQ(Field(id), "") << id;
  }
  EXPECT_EQ(Field(kProxyBoxId), "keep");
  EXPECT_EQ(Field(kFindTextId), "hel");
  EXPECT_FALSE(Field(kFilePathId).empty()) << "the file path stays";
  EXPECT_EQ(MessageOf(kClipboardId), kNoReply);
  EXPECT_EQ(MessageOf(kNotepadId), kNoReply);

  // After the reset "{hex}" stands for no bytes.
  Tick(kByteModeId, true);
  Choose(kPostId);
  Type(kBodyId, "a{hex}b");
  Get("/text");
  EXPECT_EQ(Server().LastRequest().body, "ab");
  Tick(kByteModeId, false);
  Choose(kGetId);
}

TEST_F(DraveshTest, NothingElseRunsWhileASubmitWaitsForItsReply) {
  HttpTestServer silent;
  ASSERT_TRUE(silent.Start());
  const Text url = silent.Url("/never");
  Type(kUrlId, url);
  ASSERT_TRUE(ClickControl(Main(), kSubmitId));
  ASSERT_TRUE(WaitUntil([&] { return !silent.Requests().empty(); }, 10000));
  EXPECT_FALSE(IsWindowEnabled(Ctl(kSubmitId)));
  EXPECT_FALSE(IsWindowEnabled(Ctl(kResetId)));
  // Clicks that reach the form all the same wait in its queue; the submit
  // pumps them once its reply is in, and they find it still running.
  SendCommand(Main(), kSubmitId, BN_CLICKED);
  SendCommand(Main(), kResetId, BN_CLICKED);
  PumpFor(300);
  silent.Stop();  // the request ends without a reply
  ASSERT_TRUE(WaitUntil([] { return IsWindowEnabled(Ctl(kSubmitId)) != FALSE; }, 15000));
  PumpFor(300);
  EXPECT_EQ(silent.Requests().size(), 1u);
  EXPECT_EQ(Field(kUrlId), url) << "no reset ran inside the submit";
  EXPECT_EQ(Field(kReplyId), "");
}

// Closes the window of a run and gives how long the process took to end,
// in milliseconds, and its exit code (no code when it is still running
// eight seconds later).
std::pair<DWORD, std::optional<DWORD>> CloseAndTimeTheEnd(ProgramRun& run, HWND window) {
  const DWORD start = GetTickCount();
  PostMessageW(window, WM_CLOSE, 0, 0);
  DWORD code = 1;
  if (!run.WaitForExit(8000, &code)) return {GetTickCount() - start, std::nullopt};
  return {GetTickCount() - start, code};
}

TEST_F(DraveshTest, ClosingTheWindowEndsTheProgramWhileARequestWaits) {
  // A server that takes the request and keeps silent, through either
  // back-end; then a stand-in request whose thread never returns at all,
  // holding a COM apartment and the loader lock, as a request stuck inside
  // a system library may hold them. The close waits for none of them.
  HttpTestServer silent;
  ASSERT_TRUE(silent.Start());
  for (int backEnd : {kObjectId, kWinInetId, 0}) {
    SCOPED_TRACE(backEnd == kWinInetId ? "WinINet" : backEnd == kObjectId ? "WinHttp object" : "stuck thread");
    if (!backEnd) {
      SetEnvironmentVariableW(L"CORVALA_DRAVESH_STUCK_REQUEST", L"1");
      SetEnvironmentVariableW(L"CORVALA_DRAVESH_STALL_MS", L"1500");
    }
    auto run = StartAnotherDravesh();
    SetEnvironmentVariableW(L"CORVALA_DRAVESH_STUCK_REQUEST", nullptr);
    SetEnvironmentVariableW(L"CORVALA_DRAVESH_STALL_MS", nullptr);
    ASSERT_NE(run, nullptr);
    HWND window = run->WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    DWORD_PTR result = 0;
    if (backEnd) {
      ASSERT_TRUE(SendMessageTimeoutW(FindControl(window, backEnd), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &result));
    }
    ASSERT_TRUE(SetControlText(window, kUrlId, silent.Url("/never")));
    silent.ClearRequests();
    ASSERT_TRUE(ClickControl(window, kSubmitId));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowEnabled(FindControl(window, kSubmitId)); }, 5000));
    if (backEnd) {
      ASSERT_TRUE(WaitUntil([&] { return !silent.Requests().empty(); }, 10000));
      PumpFor(500);
    } else {
      // A request that stops moving is given up after the stall limit (a
      // minute, here cut short): 提交数据 takes clicks again and the reply
      // box says why there is no reply. Its thread stays stuck.
      ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(FindControl(window, kSubmitId)) != FALSE; }, 10000));
      EXPECT_EQ(GetControlText(window, kReplyId), "抱歉,请求2秒没有任何进展,已放弃,请重试！");
      EXPECT_TRUE(IsWindowEnabled(FindControl(window, kResetId)));
    }
    const auto [took, code] = CloseAndTimeTheEnd(*run, window);
    ASSERT_TRUE(code.has_value()) << "the program ends whatever its request does";
    EXPECT_EQ(*code, 0u);
    EXPECT_LT(took, 3000u);
  }
}

TEST_F(DraveshTest, RunsOnWithoutTheLauncher) {
  suite->launcher->Close();
  PumpFor(2000);
  EXPECT_TRUE(suite->dravesh->IsRunning());
  PostMessageW(Main(), WM_CLOSE, 0, 0);
  DWORD code = 1;
  EXPECT_TRUE(suite->dravesh->WaitForExit(8000, &code));
  EXPECT_EQ(code, 0u);

  // Started with no launcher at all, it runs on by itself.
  auto alone = StartAnotherDravesh();
  ASSERT_NE(alone, nullptr);
  HWND window = alone->WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  PumpFor(1500);
  EXPECT_TRUE(alone->IsRunning());
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(alone->WaitForExit(8000, &code));
}

}  // namespace
}  // namespace corvala::harness
