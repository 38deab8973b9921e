/*
 * Keeps the engine's process-wide state in a lazily created singleton: bound native functions,
 * settings, and registries of live views and strings. Each registry has its own mutex, and callers
 * check liveness through the registry before using a handle. ScopedEngineString registers a string
 * for exactly its own lifetime.
 */
#include "platform/web_engine/engine_state.h"

#include <algorithm>
#include <cstring>

#include "platform/web_engine/utf8.h"
#include "platform/web_engine/view.h"

namespace wke {

EngineState& EngineState::Get() {
  // A function-local static is built once, on first call, and the language makes that construction
  // thread-safe.
  static EngineState state;
  return state;
}

void EngineState::Initialize(const wkeSettings* settings) {
  if (!settings) return;
  if (settings->mask & WKE_SETTING_COOKIE_FILE_PATH) {
    // strnlen keeps the read within the fixed array even when it has no terminator.
    size_t n = strnlen(settings->cookieFilePath, sizeof(settings->cookieFilePath));
    cookieFilePath_.assign(settings->cookieFilePath, n);
  }
  // The proxy is accepted and has no use: the engine loads local files only.
}

void EngineState::Bind(const NativeBinding& binding) {
  {
    std::lock_guard<std::mutex> lock(bindingLock_);
    bool replaced = false;
    for (NativeBinding& b : bindings_) {
      if (b.name == binding.name) {
        // Every binding with the same name is overwritten, not just the first.
        b = binding;
        replaced = true;
      }
    }
    if (!replaced) bindings_.push_back(binding);
  }
  // Views that exist already get it at once.
  std::vector<View*> views;
  {
    std::lock_guard<std::mutex> lock(viewLock_);
    // The views are copied under the lock and AddBinding is called after it is released, so no
    // registry lock is held during those calls.
    views = views_;
  }
  for (View* v : views) v->AddBinding(binding);
}

std::vector<NativeBinding> EngineState::Bindings() const {
  std::lock_guard<std::mutex> lock(bindingLock_);
  return bindings_;
}

void EngineState::AddView(View* view) {
  std::lock_guard<std::mutex> lock(viewLock_);
  views_.push_back(view);
}

void EngineState::RemoveView(View* view) {
  std::lock_guard<std::mutex> lock(viewLock_);
  views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

std::vector<View*> EngineState::Views() const {
  std::lock_guard<std::mutex> lock(viewLock_);
  return views_;
}

bool EngineState::IsLive(const View* view) const {
  std::lock_guard<std::mutex> lock(viewLock_);
  return IsLiveLocked(view);
}

bool EngineState::IsLiveLocked(const View* view) const {
  return view && std::find(views_.begin(), views_.end(), view) != views_.end();
}

View* EngineState::ViewOfState(jsExecState state) const {
  std::lock_guard<std::mutex> lock(viewLock_);
  for (View* v : views_) {
    if (v->execState() == state) return v;
  }
  return nullptr;
}

void EngineState::AddString(EngineString* s) {
  std::lock_guard<std::mutex> lock(stringLock_);
  strings_.push_back(s);
}

void EngineState::RemoveString(EngineString* s) {
  std::lock_guard<std::mutex> lock(stringLock_);
  strings_.erase(std::remove(strings_.begin(), strings_.end(), s), strings_.end());
}

bool EngineState::IsLiveString(const EngineString* s) const {
  std::lock_guard<std::mutex> lock(stringLock_);
  return s && std::find(strings_.begin(), strings_.end(), s) != strings_.end();
}

ScopedEngineString::ScopedEngineString(std::wstring text) {
  s_.text = std::move(text);
  // The address of the member is registered, so IsLiveString is true only between this constructor
  // and the destructor.
  EngineState::Get().AddString(&s_);
}

ScopedEngineString::ScopedEngineString(const std::string& utf8) : ScopedEngineString(Utf8ToWide(utf8)) {}

ScopedEngineString::~ScopedEngineString() { EngineState::Get().RemoveString(&s_); }

}  // namespace wke
