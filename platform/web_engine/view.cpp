/*
 * View joins one Document, the style resolver, layout, painting and a ScriptContext to a hidden
 * Win32 message-only window that carries deferred tasks and script timers. Document edits and
 * setters only mark state: InvalidateLayout clears layoutValid_, and MarkDirty sets the atomic
 * dirty flag. EnsureLayout rebuilds styles and layout lazily, when a size getter, a scroll or
 * Paint needs it. Resize and scroll events are queued with Defer and run later from
 * TaskWindowProc. There, callDepth and destroyPending make a view that a script destroys mid-call
 * be deleted only after the outermost call returns.
 */
#include "platform/web_engine/view.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/web_engine/engine_state.h"
#include "platform/web_engine/html_parser.h"
#include "platform/web_engine/paint.h"
#include "platform/web_engine/utf8.h"

namespace wke {
namespace {

// Private message posted to the task window; at most one is outstanding per batch of tasks.
constexpr UINT kRunTasks = WM_APP + 1;
constexpr wchar_t kTaskWindowClass[] = L"wkeViewTasks";
// Each side is clamped to 16384 pixels, which bounds the pixel count Paint has to handle.
constexpr int kMaxViewSide = 16384;
constexpr int kScrollBarWidth = 8;

// Returns the module that contains this function, so the window class and windows belong to that
// module. With UNCHANGED_REFCOUNT, no reference is taken, so none has to be released.
HMODULE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

LRESULT CALLBACK TaskWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* view = reinterpret_cast<View*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // The user data may still point to a view that EngineState no longer lists. Such a view, and any
  // other message, falls through to DefWindowProc.
  if (view && EngineState::Get().IsLive(view) && (message == kRunTasks || message == WM_TIMER)) {
    // Like an export call: a script may destroy the view meanwhile.
    ++view->callDepth;
    if (message == kRunTasks) view->RunTasks();
    else view->OnTimer(wParam);
    if (--view->callDepth == 0 && view->destroyPending) delete view;
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeTaskWindow(View* view) {
  // The class is registered once per process. A class that already exists counts as registered.
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = TaskWindowProc;
    wc.hInstance = ThisModule();
    wc.lpszClassName = kTaskWindowClass;
    registered = RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }
  // HWND_MESSAGE makes a window that is never shown but still receives posted messages and
  // WM_TIMER. If creation fails, taskWindow_ is null: Defer then queues tasks without posting, and
  // StartTimer does nothing.
  HWND w = CreateWindowExW(0, kTaskWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ThisModule(), nullptr);
  if (w) SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
  return w;
}

}  // namespace

// The view starts with an empty parsed document. Its onChange hook turns every document change
// into InvalidateLayout. The view is registered with EngineState before its first script context
// is made.
View::View() : doc_(std::make_unique<Document>()) {
  taskWindow_ = MakeTaskWindow(this);
  ParseDocument(*doc_, "");
  doc_->onChange = [this] { InvalidateLayout(); };
  EngineState::Get().AddView(this);
  NewScriptContext();
}

// RemoveView runs first, so messages arriving during teardown fail the IsLive test. Timers are
// killed and the window's user data is cleared before the window is destroyed, so no later message
// reaches this object.
View::~View() {
  EngineState::Get().RemoveView(this);
  KillTimers();
  script_.reset();
  if (taskWindow_) {
    SetWindowLongPtrW(taskWindow_, GWLP_USERDATA, 0);
    DestroyWindow(taskWindow_);
  }
}

// The old context is destroyed before the new one is built, so the two never exist together. The
// timeout and every binding held by EngineState are applied again. Bindings given to this view's
// AddBinding go only to the current context and are not replayed here.
void View::NewScriptContext() {
  script_.reset();
  script_ = std::make_unique<ScriptContext>(*this, *doc_, execState());
  script_->SetTimeoutMs(scriptTimeoutMs_);
  for (const NativeBinding& b : EngineState::Get().Bindings()) script_->AddBinding(b);
}

void View::AddBinding(const NativeBinding& binding) {
  if (script_) script_->AddBinding(binding);
}

// The timeout is stored as well, so that NewScriptContext can pass it to the next context.
void View::SetScriptTimeout(unsigned ms) {
  scriptTimeoutMs_ = ms;
  if (script_) script_->SetTimeoutMs(ms);
}

void View::SetTransparent(bool transparent) {
  if (transparent_ == transparent) return;
  transparent_ = transparent;
  MarkDirty();
}

void View::MarkDirty() { dirty_.store(true); }

void View::SetDirty(bool dirty) { dirty_.store(dirty); }

void View::InvalidateLayout() {
  layoutValid_ = false;
  MarkDirty();
}

// Negative sizes become 0. The resize event is queued only if a listener exists at the time of the
// call. The task checks script_ again because the context may have been reset or replaced before
// it runs.
void View::Resize(int width, int height) {
  width = std::clamp(width, 0, kMaxViewSide);
  height = std::clamp(height, 0, kMaxViewSide);
  // The same size again changes nothing, and marks nothing dirty.
  if (width == width_.load() && height == height_.load()) return;
  width_.store(width);
  height_.store(height);
  InvalidateLayout();
  if (script_ && script_->HasListeners("resize")) {
    Defer([this] {
      EventInit e;
      e.type = "resize";
      e.bubbles = false;
      if (script_) script_->DispatchToWindow(e);
    });
  }
}

void View::EnsureLayout() {
  // A rebuild happens either after an invalidation or when the document version has moved since
  // the last layout.
  if (layoutValid_ && doc_->version() == layoutVersion_) return;
  std::vector<std::shared_ptr<const StyleSheet>> sheets = CollectStyleSheets();
  // The resolver gets new author sheets only when the list of sheet pointers differs, because
  // shared_ptr equality compares pointers.
  if (sheets != activeSheets_) {
    activeSheets_ = sheets;
    resolver_.SetAuthorSheets(sheets);
  }
  StyleEnvironment env;
  env.viewportWidth = static_cast<float>(Width());
  env.viewportHeight = static_cast<float>(Height());
  env.zoom = zoom_;
  // The environment is set on every rebuild, so viewport and zoom changes take effect. ClampScroll
  // runs after layout because the content may have shrunk.
  resolver_.SetEnvironment(env);
  resolver_.StyleDocument(*doc_);
  layout_ = LayOut(*doc_, env.viewportWidth, env.viewportHeight, fonts_);
  layoutVersion_ = doc_->version();
  layoutValid_ = true;
  ClampScroll();
}

float View::ContentHeight() {
  EnsureLayout();
  // Never less than the view height, so a short page reports the viewport height.
  return std::max(layout_.contentHeight, static_cast<float>(Height()));
}

float View::ContentWidth() {
  EnsureLayout();
  return std::max(layout_.contentWidth, static_cast<float>(Width()));
}

// Rounds up to whole pixels, so 600.2 gives 601.
int View::ContentWidthPx() { return static_cast<int>(std::ceil(ContentWidth())); }
int View::ContentHeightPx() { return static_cast<int>(std::ceil(ContentHeight())); }

void View::ClampScroll() {
  // The raw content size is used, not the viewport-padded one. For example, content 1500 tall in a
  // 600-pixel view gives maxY 900, and content that fits gives 0.
  float maxX = std::max(0.0f, layout_.contentWidth - Width());
  float maxY = std::max(0.0f, layout_.contentHeight - Height());
  float x = std::clamp(scrollX_, 0.0f, maxX);
  float y = std::clamp(scrollY_, 0.0f, maxY);
  if (x != scrollX_ || y != scrollY_) {
    scrollX_ = x;
    scrollY_ = y;
    MarkDirty();
  }
}

bool View::ScrollBy(float dx, float dy) {
  EnsureLayout();
  float oldX = scrollX_, oldY = scrollY_;
  // The new offset is rounded to whole pixels, then clamped. The call returns true only if the
  // clamped position actually changed, and the scroll event is queued only then.
  scrollX_ = std::round(scrollX_ + dx);
  scrollY_ = std::round(scrollY_ + dy);
  ClampScroll();
  bool moved = oldX != scrollX_ || oldY != scrollY_;
  if (moved) {
    MarkDirty();
    if (script_ && script_->HasListeners("scroll")) {
      Defer([this] {
        EventInit e;
        e.type = "scroll";
        e.bubbles = false;
        if (script_) script_->DispatchToWindow(e);
      });
    }
  }
  return moved;
}

void View::ScrollTo(float x, float y) {
  // NaN is ignored. An infinite target is clamped to the nearer edge by ScrollBy.
  if (std::isnan(x) || std::isnan(y)) return;
  EnsureLayout();
  ScrollBy(x - scrollX_, y - scrollY_);
}

// Row 0 of `pixels` is view row bandTop, and stride is counted in pixels. The thumb length is
// height²/content, at least 20. For example, height 600 and content 1800 give a 200-pixel thumb.
// At scrollY 600 of a possible 1200, the thumb top is (600-200)×0.5 = 200.
void View::PaintScrollBar(uint32_t* pixels, int width, int bandTop, int bandHeight, int stride) {
  float content = layout_.contentHeight;
  int height = Height();
  if (content <= height + 0.5f || height <= 0) return;
  // The page hides its scroll bar with overflow hidden on html or body.
  if (layout_.root) {
    auto hidden = [](const ComputedStyle& s) { return s.overflowY == Overflow::Hidden; };
    if (hidden(*layout_.root->style)) return;
    for (const auto& c : layout_.root->children) {
      if (c->node && c->node->Is("body") && hidden(*c->style)) return;
    }
  }
  int x0 = std::max(0, width - kScrollBarWidth);
  int thumb = std::max(20, static_cast<int>(height * height / content));
  int thumbTop = static_cast<int>((height - thumb) * (scrollY_ / std::max(1.0f, content - height)));
  for (int y = std::max(0, bandTop); y < std::min(height, bandTop + bandHeight); ++y) {
    // The thumb is inset one pixel at its top and bottom and at the right edge. The leftmost
    // column uses the edge colour.
    bool inThumb = y >= thumbTop + 1 && y < thumbTop + thumb - 1;
    uint32_t* row = pixels + static_cast<size_t>(y - bandTop) * stride;
    for (int x = x0; x < width; ++x) {
      bool edge = x == x0;
      row[x] = inThumb && !edge && x < width - 1 ? 0xFFA0A0A0 : (edge ? 0xFFE0E0E0 : 0xFFF0F0F0);
    }
  }
}

void View::Paint(void* bits, int pitch) {
  int width = Width(), height = Height();
  if (!bits || width <= 0 || height <= 0) return;
  // A pitch of 0 means tightly packed rows; a pitch narrower than one row is rejected.
  if (pitch == 0) pitch = width * 4;
  if (pitch < width * 4) return;
  EnsureLayout();
  // The flag is cleared after EnsureLayout, so a MarkDirty coming from its ClampScroll does not
  // stay set.
  dirty_.store(false);
  // Small views in one piece (the paint-updated callback gets the whole
  // picture); huge ones (a page snapshot) in bands.
  const int band = static_cast<long long>(width) * height <= 16LL * 1024 * 1024 ? height : 256;
  if (!surface_.Ensure(width, band)) return;
  for (int top = 0; top < height; top += band) {
    int rows = std::min(band, height - top);
    uint32_t fill = transparent_ ? 0 : 0xFFFFFFFF;
    // Clearing to 0 leaves transparent pixels, and 0xFFFFFFFF fills the band with white. The whole
    // band buffer is cleared, even when the last band uses fewer rows.
    std::fill(surface_.pixels(), surface_.pixels() + static_cast<size_t>(width) * band, fill);
    {
      // The canvas is scoped so it finishes and is destroyed before the scroll bar is drawn and
      // the rows are copied out.
      GdiCanvas canvas(surface_, fonts_, top, transparent_);
      PaintOptions options;
      options.scrollX = scrollX_;
      options.scrollY = scrollY_;
      options.visible = {0, static_cast<float>(top), static_cast<float>(width), static_cast<float>(rows)};
      options.paintCanvas = !transparent_;
      PaintLayout(layout_, fonts_, canvas, options);
      canvas.Finish();
    }
    PaintScrollBar(surface_.pixels(), width, top, rows, width);
    for (int y = 0; y < rows; ++y) {
      std::memcpy(static_cast<uint8_t*>(bits) + static_cast<size_t>(top + y) * pitch,
                  surface_.pixels() + static_cast<size_t>(y) * width, static_cast<size_t>(width) * 4);
    }
  }
  auto& cb = callbacks_.paint;
  // The paint callback gets the surface DC only when the whole picture fit in one band.
  if (cb.fn && band == height) cb.fn(handle(), cb.param, surface_.dc(), 0, 0, width, height);
}

void View::SetMediaVolume(float volume) {
  if (std::isnan(volume)) return;
  mediaVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void View::SetZoom(float zoom) {
  // Zero, negative and NaN zoom are ignored. Other values are clamped to 0.1–10, so 20 becomes 10.
  if (std::isnan(zoom) || zoom <= 0) return;
  zoom = std::clamp(zoom, 0.1f, 10.0f);
  if (zoom == zoom_) return;
  zoom_ = zoom;
  InvalidateLayout();
}

jsValue View::RunScript(const std::string& utf8) {
  // Returns 0 when there is no script context.
  if (!script_) return 0;
  jsValue v = script_->Evaluate(utf8, url_);
  return v;
}

// The returned pointer stays valid until the next call of the same getter, which overwrites the
// buffer.
const wchar_t* View::TitleW() {
  titleBuffer_ = Utf8ToWide(doc_->Title());
  return titleBuffer_.c_str();
}

const wchar_t* View::UrlW() {
  urlBuffer_ = Utf8ToWide(url_);
  return urlBuffer_.c_str();
}

const wchar_t* View::CookieW() {
  cookieBuffer_ = Utf8ToWide(Cookie());
  return cookieBuffer_.c_str();
}

// Returns name=value pairs in the order they were first set, joined by "; ". It returns empty when
// cookies are disabled.
std::string View::Cookie() {
  if (!cookieEnabled_) return {};
  std::string out;
  for (const auto& c : cookies_) {
    if (!out.empty()) out += "; ";
    out += c.first + "=" + c.second;
  }
  return out;
}

// Only the first pair before ';' is read. Without '=', the name is empty and the whole pair is the
// value. A name or value longer than 4096 bytes is ignored.
void View::SetCookie(const std::string& cookie) {
  if (!cookieEnabled_) return;
  std::string_view text = cookie;
  size_t semi = text.find(';');
  std::string_view pair = TrimAsciiSpace(text.substr(0, semi));
  size_t eq = pair.find('=');
  std::string name(TrimAsciiSpace(eq == std::string_view::npos ? std::string_view() : pair.substr(0, eq)));
  std::string value(TrimAsciiSpace(eq == std::string_view::npos ? pair : pair.substr(eq + 1)));
  if (name.size() > 4096 || value.size() > 4096) return;
  // An expiry in the past or a max-age of 0 deletes.
  bool remove = false;
  if (semi != std::string_view::npos) {
    std::string attrs = AsciiLowerCopy(text.substr(semi));
    size_t maxAge = attrs.find("max-age=");
    // atoi of text that is not a number gives 0, so "max-age=" followed by anything but a positive
    // number deletes. An "expires=" attribute deletes whenever "1970" appears anywhere in the
    // attributes. No other attribute is used.
    if (maxAge != std::string::npos && std::atoi(attrs.c_str() + maxAge + 8) <= 0) remove = true;
    if (attrs.find("expires=") != std::string::npos && attrs.find("1970") != std::string::npos) remove = true;
  }
  auto it = std::find_if(cookies_.begin(), cookies_.end(), [&](const auto& c) { return c.first == name; });
  if (remove) {
    if (it != cookies_.end()) cookies_.erase(it);
    return;
  }
  // An existing name keeps its place and takes the new value. A new name is dropped once 500
  // cookies are stored.
  if (it != cookies_.end()) it->second = value;
  else if (cookies_.size() < 500) cookies_.emplace_back(name, value);
}

void View::Defer(std::function<void()> task) {
  tasks_.push_back(std::move(task));
  // taskPosted_ stays true until RunTasks runs, so a burst of Defer calls posts one message. If
  // posting fails, the flag stays false, and the next Defer tries again.
  if (!taskPosted_ && taskWindow_) taskPosted_ = PostMessageW(taskWindow_, kRunTasks, 0, 0) != 0;
}

void View::RunTasks() {
  // The flag is reset first, so a task that defers another posts a fresh message. The final check
  // then posts only if none is outstanding. The loop stops as soon as destroyPending is set, and
  // the remaining tasks stay queued.
  taskPosted_ = false;
  // Only what was queued before: tasks that queue tasks wait for the next round.
  size_t n = tasks_.size();
  for (size_t i = 0; i < n && !tasks_.empty() && !destroyPending; ++i) {
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    task();
  }
  if (!tasks_.empty() && taskWindow_ && !taskPosted_) taskPosted_ = PostMessageW(taskWindow_, kRunTasks, 0, 0) != 0;
}

void View::StartTimer(int id, unsigned delayMs) {
  if (!taskWindow_) return;
  // The id doubles as the Win32 timer id, and the delay is at least 1 ms. The id is recorded only
  // if SetTimer succeeds. Starting the same id twice replaces the Win32 timer but records the id
  // twice, and StopTimer removes every copy.
  if (SetTimer(taskWindow_, static_cast<UINT_PTR>(id), std::max(1u, delayMs), nullptr)) timers_.push_back(id);
}

void View::StopTimer(int id) {
  if (taskWindow_) KillTimer(taskWindow_, static_cast<UINT_PTR>(id));
  timers_.erase(std::remove(timers_.begin(), timers_.end(), id), timers_.end());
}

void View::KillTimers() {
  for (int id : timers_) {
    if (taskWindow_) KillTimer(taskWindow_, static_cast<UINT_PTR>(id));
  }
  timers_.clear();
}

void View::OnTimer(UINT_PTR id) {
  // WM_TIMER's wParam is the id given to StartTimer. Without a context, the tick is ignored.
  if (!script_) return;
  script_->FireTimer(static_cast<int>(id));
}

}  // namespace wke
