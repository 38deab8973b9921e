// Loading pages: addresses, files, style sheets, the page's scripts and the
// loading notifications; history and reload.
#include <algorithm>

#include "platform/web_engine/engine_state.h"
#include "platform/web_engine/html_parser.h"
#include "platform/web_engine/url.h"
#include "platform/web_engine/utf8.h"
#include "platform/web_engine/view.h"

namespace wke {
namespace {

// The cap on a file read whole is 64 MiB (64 shifted left by 20 bits). A larger file counts as
// unreadable, and because the cap is below 4 GiB, the later cast of the size to DWORD cannot
// truncate.
constexpr DWORD kMaxFileBytes = 64u << 20;

// Reads the whole file in one ReadFile call. It returns false for an empty path, a file that will
// not open, a size over the cap, or a short read, and `out` may already be resized when it does.
// Write sharing lets a file that another process holds open for writing still be read.
bool ReadWholeFile(const std::wstring& path, std::string& out) {
  if (path.empty()) return false;
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(f, &size) && size.QuadPart <= kMaxFileBytes;
  if (ok) {
    out.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    // An empty file succeeds without calling ReadFile; otherwise every byte must arrive.
    ok = out.empty() || (ReadFile(f, out.data(), static_cast<DWORD>(out.size()), &read, nullptr) && read == out.size());
  }
  CloseHandle(f);
  return ok;
}

// Gives the current directory as a file URL ending in a backslash, so relative addresses resolve
// inside that directory rather than beside it. A zero result, or one at least as large as the
// buffer (the size GetCurrentDirectoryW needs), falls back to C:\.
std::string CurrentDirectoryUrl() {
  wchar_t buffer[MAX_PATH * 2];
  DWORD n = GetCurrentDirectoryW(MAX_PATH * 2, buffer);
  std::wstring dir = n > 0 && n < MAX_PATH * 2 ? std::wstring(buffer, n) : std::wstring(L"C:\\");
  if (dir.back() != L'\\') dir.push_back(L'\\');
  return PathToFileUrl(dir);
}

// Matching is by substring after trimming and lowercasing, so "Text/JavaScript " and
// "application/x-javascript" both run, while "text/template" and "module" do not.
bool IsRunnableScriptType(const Node* script) {
  std::string type = AsciiLowerCopy(TrimAsciiSpace(script->GetAttribute("type")));
  if (type.empty()) return true;
  return type.find("javascript") != std::string::npos || type.find("ecmascript") != std::string::npos ||
         type == "text/jscript";
}

}  // namespace

// Only a file page serves as the base; for about: pages and others, relative addresses resolve
// against the current directory.
std::string View::ResolveUrl(const std::string& relative) {
  std::string base = SchemeOf(url_) == "file" ? url_ : CurrentDirectoryUrl();
  return ResolveRelativeUrl(base, relative);
}

bool View::ReadFileUtf8(const std::string& url, std::string& content) {
  return ReadWholeFile(FileUrlToPath(url), content);
}

// With no navigation callback registered, every navigation goes ahead. The engine string holding
// the URL lives only for the call.
bool View::NavigationAllowed(int type, const std::string& url) {
  auto& cb = callbacks_.navigation;
  if (!cb.fn) return true;
  ScopedEngineString s(url);
  return cb.fn(handle(), cb.param, type, s.handle());
}

void View::LoadAddress(const std::wstring& address, int navigationType) {
  std::string a(TrimAsciiSpace(WideToUtf8(address)));
  // A request made from script or during a load is replayed later with the same arguments, so the
  // running document is not replaced under its caller.
  if (callDepth > 1 || inLoad_) {
    // Called from inside a script or a notification: the page under way
    // must not go away under it.
    Defer([this, address, navigationType] { LoadAddress(address, navigationType); });
    return;
  }
  std::string url;
  // An empty address shows about:blank, and one with a scheme is used as it stands. Anything else,
  // for example "pages\index.html", resolves against the current directory, not against the
  // current page.
  if (a.empty()) url = "about:blank";
  else if (!SchemeOf(a).empty()) url = a;
  else url = ResolveRelativeUrl(CurrentDirectoryUrl(), a);
  LoadUrlNow(url, navigationType, true);
}

void View::LoadHtml(const std::wstring& html) {
  if (callDepth > 1 || inLoad_) {
    Defer([this, html] { LoadHtml(html); });
    return;
  }
  // The markup is kept so ReloadPage can parse it again; such pages get no history entry.
  lastHtml_ = WideToUtf8(html);
  lastWasHtml_ = true;
  StartDocument(lastHtml_, "about:blank", false);
}

void View::LoadUrlNow(const std::string& url, int navigationType, bool addToHistory) {
  std::string scheme = SchemeOf(url);
  if (scheme == "javascript") {
    // substr(11) drops the 11 characters of "javascript:". The rest runs in the current page
    // without the navigation callback or a history entry.
    RunScript(PercentDecode(url.substr(11)));
    return;
  }
  if (!NavigationAllowed(navigationType, url)) return;
  // A jump within the same document (only the fragment differs and no load is under way) updates
  // url_ and scrolls; it does not reparse, add history, or notify the URL callback.
  if (!FragmentOf(url).empty() && WithoutFragment(url) == WithoutFragment(url_) && !inLoad_) {
    url_ = url;
    ScrollToFragment(FragmentOf(url));
    return;
  }
  if (addToHistory) {
    // Entries after the current one are dropped before appending, and the list keeps at most 100
    // entries. Example: [a,b,c] at index 0 after going back twice, then loading d, gives [a,d] at
    // index 1.
    if (historyIndex_ + 1 < static_cast<int>(history_.size())) history_.resize(historyIndex_ + 1);
    history_.push_back(url);
    if (history_.size() > 100) history_.erase(history_.begin());
    historyIndex_ = static_cast<int>(history_.size()) - 1;
  }
  // Cleared so a reload goes through url_ rather than reparsing the last HTML string.
  lastWasHtml_ = false;
  // about: addresses show an empty document; of these, only about:blank gets a loading-finish
  // notification from StartDocument.
  if (scheme == "about") {
    StartDocument("", url, false);
    return;
  }
  if (scheme != "file") {
    FailLoad(url, "This engine shows local files only; " + scheme + " addresses are not loaded.");
    return;
  }
  std::string html;
  if (!ReadWholeFile(FileUrlToPath(url), html)) {
    FailLoad(url, "The file could not be read.");
    return;
  }
  StartDocument(html, url, true);
}

// An empty document at the failed URL replaces the page, and the flags StartDocument set are then
// overridden. Since the callers here pass a file or non-about URL, StartDocument sends no success
// notice, so the host hears only the failure.
void View::FailLoad(const std::string& url, const std::string& reason) {
  StartDocument("", url, false);
  succeeded_ = false;
  failed_ = true;
  auto& cb = callbacks_.loadingFinish;
  if (cb.fn) {
    ScopedEngineString u(url), r(reason);
    cb.fn(handle(), cb.param, u.handle(), WKE_LOADING_FAILED, r.handle());
  }
}

// The whole load runs synchronously in this order: reset, parse, URL and title notices, page
// scripts, DOMContentLoaded, the document-ready callback, the load event, final flags, and the
// loading-finish notice. inLoad_ stays true throughout, so nested load requests defer.
void View::StartDocument(const std::string& html, const std::string& url, bool fromFile) {
  inLoad_ = true;
  loading_ = true;
  succeeded_ = failed_ = completed_ = documentReady_ = false;
  // Clearing tasks_ also drops loads that were waiting to start, which is what StopLoading relies
  // on.
  KillTimers();
  tasks_.clear();
  // Scripts and layout refer to the old document: they go first.
  script_.reset();
  layout_ = LayoutResult();
  hoverChain_.clear();
  pressTarget_ = 0;
  pressed_ = false;
  caretElement_ = 0;
  selectAll_ = false;
  scrollX_ = scrollY_ = 0;
  // Style caches are per page, so sheets are read from disk again on each load.
  sheetCache_.clear();
  activeSheets_.clear();
  resolver_.SetAuthorSheets({});
  doc_ = std::make_unique<Document>();
  ParseDocument(*doc_, html);
  // The change hook is attached after parsing, so parsing triggers no invalidations; later DOM
  // changes made by scripts do.
  doc_->onChange = [this] { InvalidateLayout(); };
  url_ = url;
  InvalidateLayout();

  if (callbacks_.url.fn) {
    ScopedEngineString s(url_);
    callbacks_.url.fn(handle(), callbacks_.url.param, s.handle());
  }
  notifiedTitle_.clear();
  TitleChanged();

  NewScriptContext();
  // script_ is rechecked before each phase because running script can leave it null.
  if (script_) {
    script_->BeginLoad();
    script_->SetReadyState("loading");
    RunPageScripts();
  }
  if (script_) {
    script_->SetReadyState("interactive");
    EventInit ready;
    ready.type = "DOMContentLoaded";
    ready.cancelable = false;
    script_->Dispatch(doc_->root(), ready);
  }
  documentReady_ = true;
  if (callbacks_.documentReady.fn) {
    ScopedEngineString s(url_);
    // There is one frame, so the same state is passed as both the frame's and the main frame's.
    wkeDocumentReadyInfo info{s.handle(), execState(), execState()};
    callbacks_.documentReady.fn(handle(), callbacks_.documentReady.param, &info);
  }
  if (script_) {
    script_->SetReadyState("complete");
    EventInit load;
    load.type = "load";
    load.bubbles = false;
    load.cancelable = false;
    script_->DispatchToWindow(load);
  }
  if (script_) script_->EndLoad();
  loading_ = false;
  completed_ = true;
  succeeded_ = true;
  inLoad_ = false;
  MarkDirty();
  // Other about: pages and FailLoad's empty documents get no success notice here.
  if (fromFile || url == "about:blank") {
    auto& cb = callbacks_.loadingFinish;
    if (cb.fn) {
      ScopedEngineString u(url_), r{std::string()};
      cb.fn(handle(), cb.param, u.handle(), WKE_LOADING_SUCCEEDED, r.handle());
    }
  }
}

// Script ids are gathered first and each is looked up again before it runs, since scripts can
// change the tree. Removed or already started scripts are skipped, and scripts added by earlier
// ones are not in the list.
void View::RunPageScripts() {
  std::vector<uint32_t> scripts;
  ForEachDescendant(doc_->root(), [&](Node* n) {
    if (n->Is("script")) scripts.push_back(n->id());
    return true;
  });
  for (uint32_t id : scripts) {
    if (!script_) return;
    Node* n = doc_->NodeById(id);
    if (n && !n->scriptStarted && n->IsConnected()) RunScriptElement(n);
  }
}

void View::RunScriptElement(Node* element) {
  // The flag is set first, even for types that do not run, so each element is tried once;
  // RunInsertedScript resets it on purpose.
  element->scriptStarted = true;
  if (!IsRunnableScriptType(element) || !script_) return;
  uint32_t id = element->id();
  std::string src(TrimAsciiSpace(element->GetAttribute("src")));
  // The presence of src decides, not its value: src="" counts as external, fails to load and fires
  // error, and the inline text is ignored.
  bool external = element->HasAttribute("src");
  std::string code;
  std::string source = url_;
  bool loaded = true;
  if (external) {
    source = ResolveUrl(src);
    loaded = !src.empty() && ReadFileUtf8(source, code);
    if (!loaded) ConsoleMessage(WKE_MESSAGE_LEVEL_ERROR, "Failed to load script " + source, source, 0);
  } else {
    code = element->TextContent();
  }
  // Script files keep their compiled form between loads; inline code is
  // small and compiles afresh.
  if (loaded) script_->RunScript(code, source, element, external ? &EngineState::Get().scriptCache() : nullptr);
  // The element is looked up by id after running because the script may have removed it; load or
  // error fires, without bubbling, only for external scripts.
  if (external && script_) {
    if (Node* n = doc_->NodeById(id)) {
      EventInit e;
      e.type = loaded ? "load" : "error";
      e.bubbles = false;
      script_->Dispatch(n, e);
    }
  }
}

void View::RunInsertedScript(Node* element) {
  element->scriptStarted = true;
  uint32_t id = element->id();
  // The id is captured rather than the pointer, since the node may be gone before the task runs.
  Defer([this, id] {
    Node* n = doc_->NodeById(id);
    if (!n || !n->IsConnected()) return;
    n->scriptStarted = false;
    RunScriptElement(n);
  });
}

// Failed reads are cached as empty sheets, so a missing file is tried once per page. Only depth 0
// (a link's own sheet) warns; failed imports stay silent.
std::shared_ptr<const StyleSheet> View::SheetFromUrl(const std::string& url, int depth) {
  auto found = sheetCache_.find("url:" + url);
  if (found != sheetCache_.end()) return found->second;
  std::string css;
  std::shared_ptr<StyleSheet> sheet;
  if (ReadFileUtf8(url, css)) {
    sheet = std::make_shared<StyleSheet>(ParseStyleSheet(SanitizeUtf8(css)));
  } else {
    sheet = std::make_shared<StyleSheet>();
    if (depth == 0) ConsoleMessage(WKE_MESSAGE_LEVEL_WARNING, "Failed to load style sheet " + url, url, 0);
  }
  sheetCache_["url:" + url] = sheet;
  return sheet;
}

void View::AddImports(const StyleSheet& sheet, const std::string& baseUrl, int depth,
                      std::vector<std::shared_ptr<const StyleSheet>>& out) {
  // Imports are appended before the sheet that imports them. A top sheet at depth 0 can pull in
  // five nested levels (depths 1 to 5), which also bounds import cycles.
  if (depth > 4) return;
  for (const std::string& address : sheet.imports) {
    std::string url = ResolveRelativeUrl(baseUrl, address);
    std::shared_ptr<const StyleSheet> imported = SheetFromUrl(url, depth + 1);
    AddImports(*imported, url, depth + 1, out);
    out.push_back(imported);
  }
}

std::vector<std::shared_ptr<const StyleSheet>> View::CollectStyleSheets() {
  std::vector<std::shared_ptr<const StyleSheet>> out;
  std::string base = SchemeOf(url_) == "file" ? url_ : ResolveUrl("");
  ForEachDescendant(doc_->root(), [&](Node* n) {
    if (!n->IsElement()) return true;
    std::string media = AsciiLowerCopy(n->GetAttribute("media"));
    // Any element with a non-matching media attribute is skipped. The test uses CSS pixels: 1200
    // wide at zoom 1.5 tests 800.
    if (!media.empty() && !ParseMediaCondition(media).Matches(Width() / zoom_, Height() / zoom_)) return true;
    if (n->Is("style")) {
      std::string type = AsciiLowerCopy(TrimAsciiSpace(n->GetAttribute("type")));
      if (!type.empty() && type != "text/css") return true;
      std::string text = n->TextContent();
      // Inline sheets are cached by their full text, so identical style blocks share one parse,
      // and collecting again does not reparse them.
      std::string key = "style:" + text;
      auto found = sheetCache_.find(key);
      std::shared_ptr<const StyleSheet> sheet;
      if (found != sheetCache_.end()) {
        sheet = found->second;
      } else {
        sheet = std::make_shared<StyleSheet>(ParseStyleSheet(text));
        sheetCache_[key] = sheet;
      }
      AddImports(*sheet, base, 0, out);
      out.push_back(sheet);
    } else if (n->Is("link")) {
      std::string rel = AsciiLowerCopy(n->GetAttribute("rel"));
      // Substring checks: rel must contain "stylesheet" and not "alternate", so "alternate
      // stylesheet" is skipped.
      if (rel.find("stylesheet") == std::string::npos || rel.find("alternate") != std::string::npos) return true;
      std::string href(TrimAsciiSpace(n->GetAttribute("href")));
      if (href.empty()) return true;
      std::string url = ResolveUrl(href);
      std::shared_ptr<const StyleSheet> sheet = SheetFromUrl(url, 0);
      // A linked sheet's imports resolve against that sheet's own URL.
      AddImports(*sheet, url, 0, out);
      out.push_back(sheet);
    }
    return true;
  });
  return out;
}

void View::StopLoading() {
  // Loads finish inside the call that starts them; what can still be
  // stopped is a load waiting to start.
  tasks_.clear();
}

void View::ReloadPage() {
  // Deferred like LoadAddress. A page from LoadHtml is parsed again from the saved markup; others
  // reload url_ with no new history entry.
  if (callDepth > 1 || inLoad_) {
    Defer([this] { ReloadPage(); });
    return;
  }
  if (lastWasHtml_) {
    StartDocument(lastHtml_, "about:blank", false);
    return;
  }
  LoadUrlNow(url_, WKE_NAVIGATION_TYPE_RELOAD, false);
}

bool View::GoBack() {
  // A deferred call still returns true, judged by CanGoBack when called. The index moves before
  // loading, and the history list itself stays unchanged.
  if (!CanGoBack()) return false;
  if (callDepth > 1 || inLoad_) {
    Defer([this] { GoBack(); });
    return true;
  }
  --historyIndex_;
  LoadUrlNow(history_[historyIndex_], WKE_NAVIGATION_TYPE_BACKFORWARD, false);
  return true;
}

bool View::GoForward() {
  if (!CanGoForward()) return false;
  if (callDepth > 1 || inLoad_) {
    Defer([this] { GoForward(); });
    return true;
  }
  ++historyIndex_;
  LoadUrlNow(history_[historyIndex_], WKE_NAVIGATION_TYPE_BACKFORWARD, false);
  return true;
}

// Meant for page-triggered navigation: the address resolves against the page. javascript: and
// same-document fragments act at once, without the navigation callback; any other load is always
// deferred so the calling script finishes first.
void View::Navigate(const std::string& relative) {
  std::string url = ResolveUrl(relative);
  if (SchemeOf(url) == "javascript") {
    RunScript(PercentDecode(url.substr(11)));
    return;
  }
  if (!FragmentOf(url).empty() && WithoutFragment(url) == WithoutFragment(url_)) {
    url_ = url;
    ScrollToFragment(FragmentOf(url));
    return;
  }
  Defer([this, url] { LoadUrlNow(url, WKE_NAVIGATION_TYPE_OTHER, true); });
}

void View::Reload() {
  Defer([this] { ReloadPage(); });
}

// Only the sign of delta counts, and 0 counts as forward: -3 goes back a single step.
void View::History(int delta) {
  Defer([this, delta] {
    if (delta < 0) GoBack();
    else GoForward();
  });
}

}  // namespace wke
