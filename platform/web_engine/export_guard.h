#pragma once
// The edge between the C exports and the engine: a handle is checked
// against the live views before use, nested calls are counted so that a
// view destroyed from inside one of its own callbacks goes only when the
// outermost call returns, and no C++ exception leaves the DLL.
#include "platform/web_engine/engine_state.h"
#include "platform/web_engine/view.h"

namespace wke {

class ViewCall {
 public:
  explicit ViewCall(wkeWebView handle) {
    View* v = reinterpret_cast<View*>(handle);
    if (v && EngineState::Get().IsLive(v) && !v->destroyPending) {
      view_ = v;
      ++view_->callDepth;
    }
  }
  explicit ViewCall(View* v) : ViewCall(v ? v->handle() : nullptr) {}
  ~ViewCall() {
    if (view_ && --view_->callDepth == 0 && view_->destroyPending) delete view_;
  }
  ViewCall(const ViewCall&) = delete;
  ViewCall& operator=(const ViewCall&) = delete;
  explicit operator bool() const { return view_ != nullptr; }
  View* operator->() const { return view_; }
  View& operator*() const { return *view_; }

 private:
  View* view_ = nullptr;
};

template <typename R, typename F>
R OnView(wkeWebView handle, R fallback, F&& f) {
  try {
    ViewCall call(handle);
    if (!call) return fallback;
    return f(*call);
  } catch (...) {
    return fallback;
  }
}

template <typename F>
void OnView(wkeWebView handle, F&& f) {
  try {
    ViewCall call(handle);
    if (call) f(*call);
  } catch (...) {
  }
}

inline std::wstring WideArg(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

}  // namespace wke
