// The host's thin wrappers over the engine's calls on its view, and the page
// snapshot.
#include <cstring>

#include "launcher/web_view/bmp_image.h"
#include "launcher/web_view/text_conversions.h"
#include "launcher/web_view/web_view_host.h"

namespace corvala::web_view {
namespace {

// The engine reads a text argument as a zero-terminated UTF-16 string.
class WideArgument {
 public:
  // Converts the text once into bytes_ and leaves wide_ empty; get() hands those bytes to the
  // engine read as wide characters, so the engine reads up to the first zero character in what
  // TextToUtf16 produced.
  explicit WideArgument(const Text& text) : bytes_(TextToUtf16(text)) {}
  // Bytes the caller made: copied up to their first zero character, so that
  // bytes without a terminator (or none at all) cannot make the engine read
  // past their end.
  explicit WideArgument(const Bytes& utf16) : wide_(TerminatedUtf16(utf16)) {}
  // A non-empty bytes_ marks the Text constructor; otherwise wide_ is used, whose c_str() is
  // zero-terminated even when wide_ is empty. The pointer is valid only while this object lives.
  const wchar_t* get() const {
    return bytes_.empty() ? wide_.c_str() : reinterpret_cast<const wchar_t*>(bytes_.data());
  }

 private:
  // Each constructor fills only one of these two members; the other stays empty.
  Bytes bytes_;
  std::wstring wide_;
};

// Empty data reaches the engine as a null pointer next to a length of 0, so no pointer into an
// empty vector is passed.
const char* DataOf(const Bytes& bytes) {
  return bytes.empty() ? nullptr : reinterpret_cast<const char*>(bytes.data());
}

// Characters x 2 + 2 bytes with the terminator; two zero bytes for none.
Bytes EngineWideBytes(const wchar_t* string) {
  // A null string from the engine is treated as empty, which yields just the terminator.
  size_t length = string ? std::wcslen(string) : 0;
  // The vector is zero-filled, so its last wchar_t is the terminator: for L"ab" length is 2 and
  // the vector holds (2 + 1) * sizeof(wchar_t) bytes, 6 on Windows, of which only the first 4 are
  // copied.
  Bytes bytes((length + 1) * sizeof(wchar_t), 0);
  if (length) std::memcpy(bytes.data(), string, length * sizeof(wchar_t));
  return bytes;
}

}  // namespace

// Each wrapper calls the entry of the same name in the table from Wke() with this host's view_.
// The WideArgument temporary lives until the end of the full expression, so the pointer from get()
// stays valid for the whole engine call.
void WebViewHost::LoadUrl(const Text& url) { Wke().wkeLoadURLW(view_, WideArgument(url).get()); }
// The Utf16 forms take bytes the caller already encoded and go through the copying constructor,
// which stops at their first zero character.
void WebViewHost::LoadUrlUtf16(const Bytes& url) { Wke().wkeLoadURLW(view_, WideArgument(url).get()); }

// Sends the body with its byte count; an empty body goes as a null pointer and 0 through DataOf.
void WebViewHost::PostUrl(const Text& url, const Bytes& data) {
  Wke().wkePostURLW(view_, WideArgument(url).get(), DataOf(data), static_cast<int>(data.size()));
}

void WebViewHost::PostUrlUtf16(const Bytes& url, const Bytes& data) {
  Wke().wkePostURLW(view_, WideArgument(url).get(), DataOf(data), static_cast<int>(data.size()));
}

void WebViewHost::LoadHtml(const Text& html) { Wke().wkeLoadHTMLW(view_, WideArgument(html).get()); }
void WebViewHost::LoadHtmlUtf16(const Bytes& html) { Wke().wkeLoadHTMLW(view_, WideArgument(html).get()); }
void WebViewHost::LoadFile(const Text& path) { Wke().wkeLoadFileW(view_, WideArgument(path).get()); }
void WebViewHost::LoadFileUtf16(const Bytes& path) { Wke().wkeLoadFileW(view_, WideArgument(path).get()); }
void WebViewHost::LoadPage(const Text& address) { Wke().wkeLoadW(view_, WideArgument(address).get()); }
void WebViewHost::LoadPageUtf16(const Bytes& address) { Wke().wkeLoadW(view_, WideArgument(address).get()); }
void WebViewHost::SetUserAgent(const Text& agent) { Wke().wkeSetUserAgentW(view_, WideArgument(agent).get()); }
void WebViewHost::SetUserAgentUtf16(const Bytes& agent) {
  Wke().wkeSetUserAgentW(view_, WideArgument(agent).get());
}

bool WebViewHost::IsLoading() { return Wke().wkeIsLoading(view_); }
bool WebViewHost::IsLoadingSucceeded() { return Wke().wkeIsLoadingSucceeded(view_); }
bool WebViewHost::IsLoadingFailed() { return Wke().wkeIsLoadingFailed(view_); }
bool WebViewHost::IsLoadingCompleted() { return Wke().wkeIsLoadingCompleted(view_); }
bool WebViewHost::IsDocumentReady() { return Wke().wkeIsDocumentReady(view_); }
void WebViewHost::StopLoading() { Wke().wkeStopLoading(view_); }
void WebViewHost::Reload() { Wke().wkeReload(view_); }

// The Text form converts the engine's wide string; the Utf16 form returns its raw UTF-16 bytes
// with the terminator, as built by EngineWideBytes.
Text WebViewHost::GetTitle() { return WideCStringToText(Wke().wkeGetTitleW(view_)); }
Bytes WebViewHost::GetTitleUtf16() { return EngineWideBytes(Wke().wkeGetTitleW(view_)); }

int WebViewHost::GetWidth() { return Wke().wkeGetWidth(view_); }
int WebViewHost::GetHeight() { return Wke().wkeGetHeight(view_); }
int WebViewHost::GetContentWidth() { return Wke().wkeGetContentWidth(view_); }
int WebViewHost::GetContentHeight() { return Wke().wkeGetContentHeight(view_); }

bool WebViewHost::CanGoBack() { return Wke().wkeCanGoBack(view_); }
bool WebViewHost::GoBack() { return Wke().wkeGoBack(view_); }
bool WebViewHost::CanGoForward() { return Wke().wkeCanGoForward(view_); }
bool WebViewHost::GoForward() { return Wke().wkeGoForward(view_); }

void WebViewHost::EditorSelectAll() { Wke().wkeEditorSelectAll(view_); }
void WebViewHost::EditorCopy() { Wke().wkeEditorCopy(view_); }
void WebViewHost::EditorCut() { Wke().wkeEditorCut(view_); }
void WebViewHost::EditorPaste() { Wke().wkeEditorPaste(view_); }
void WebViewHost::EditorDelete() { Wke().wkeEditorDelete(view_); }

Text WebViewHost::GetCookie() { return WideCStringToText(Wke().wkeGetCookieW(view_)); }
Bytes WebViewHost::GetCookieUtf16() { return EngineWideBytes(Wke().wkeGetCookieW(view_)); }
void WebViewHost::SetCookieEnabled(bool enable) { Wke().wkeSetCookieEnabled(view_, enable); }
bool WebViewHost::IsCookieEnabled() { return Wke().wkeIsCookieEnabled(view_); }

void WebViewHost::SetMediaVolume(float volume) { Wke().wkeSetMediaVolume(view_, volume); }
float WebViewHost::GetMediaVolume() { return Wke().wkeMediaVolume(view_); }
void WebViewHost::SetZoomFactor(float factor) { Wke().wkeSetZoomFactor(view_, factor); }
float WebViewHost::GetZoomFactor() { return Wke().wkeGetZoomFactor(view_); }
void WebViewHost::SetEditable(bool editable) { Wke().wkeSetEditable(view_, editable); }

// The script's result is returned as the engine's jsValue, with no conversion here.
jsValue WebViewHost::RunJs(const Text& script) { return Wke().wkeRunJSW(view_, WideArgument(script).get()); }
jsValue WebViewHost::RunJsUtf16(const Bytes& script) {
  return Wke().wkeRunJSW(view_, WideArgument(script).get());
}
jsExecState WebViewHost::GlobalExec() { return Wke().wkeGlobalExec(view_); }

Bytes WebViewHost::SnapshotAsBmp() {
  // Without a view there is nothing to paint: an empty Bytes is returned and no script runs.
  if (!view_) return {};
  const WkeApi& wke = Wke();
  // Scroll bars would show in the picture.
  wke.wkeRunJS(view_, "document.body.style.overflow='hidden'");
  // The content size sets the picture's size; the view's own size is read now so it can be put
  // back after painting.
  int contentWidth = wke.wkeGetContentWidth(view_);
  int contentHeight = wke.wkeGetContentHeight(view_);
  int width = wke.wkeGetWidth(view_);
  int height = wke.wkeGetHeight(view_);
  // A zero size skips the resize and the paint and leaves file empty; the overflow is still set
  // back below.
  size_t imageSize = SnapshotImageSize(contentWidth, contentHeight);
  Bytes file;
  if (imageSize) {
    // The view is grown to the whole content so a single paint covers the full page rather than
    // only the visible part.
    wke.wkeResize(view_, contentWidth, contentHeight);
    Bytes pixels(imageSize, 0);
    // Paints into the zero-filled buffer of imageSize bytes, which MakeBmpFile then wraps with the
    // content width and height.
    wke.wkePaint2(view_, pixels.data(), 0);
    file = MakeBmpFile(contentWidth, contentHeight, pixels);
    // Restores the size read before painting, so the view keeps its layout after the snapshot.
    wke.wkeResize(view_, width, height);
  }
  // Runs on every path past the guard, setting overflow to visible after it was hidden above.
  wke.wkeRunJS(view_, "document.body.style.overflow='visible'");
  return file;
}

}  // namespace corvala::web_view
