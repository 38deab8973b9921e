#pragma once
// What the engine keeps for the whole process: the bound native functions
// (they go into every view), the start-up settings, and the registries of
// live views and strings, so that an export handed a handle that is gone
// answers "nothing" instead of touching freed memory.
#include <mutex>
#include <string>
#include <vector>

#include "platform/web_engine/script_cache.h"
#include "platform/web_engine/script_engine.h"
#include "platform/web_engine/wke.h"

namespace wke {

class View;

// An engine string: UTF-16 text, with its UTF-8 form made on request.
struct EngineString {
  std::wstring text;
  std::string utf8;
  bool written = false;  // set by wkeSetStringW
  bool owned = false;    // made by wkeCreateStringW (and freed by wkeDeleteString)
};

class EngineState {
 public:
  static EngineState& Get();

  void Initialize(const wkeSettings* settings);
  const std::string& cookieFilePath() const { return cookieFilePath_; }

  void Bind(const NativeBinding& binding);
  std::vector<NativeBinding> Bindings() const;

  // Views. Lookups run under the registry lock, so a view found is not
  // freed while the lock is held.
  void AddView(View* view);
  void RemoveView(View* view);
  bool IsLive(const View* view) const;
  std::vector<View*> Views() const;
  std::mutex& viewLock() { return viewLock_; }
  bool IsLiveLocked(const View* view) const;
  // The view whose script state this is, or none.
  View* ViewOfState(jsExecState state) const;

  // Compiled forms of the pages' script files, for every view.
  ScriptCache& scriptCache() { return scriptCache_; }

  void AddString(EngineString* s);
  void RemoveString(EngineString* s);
  bool IsLiveString(const EngineString* s) const;

 private:
  mutable std::mutex viewLock_;
  std::vector<View*> views_;
  mutable std::mutex stringLock_;
  std::vector<EngineString*> strings_;
  mutable std::mutex bindingLock_;
  std::vector<NativeBinding> bindings_;
  std::string cookieFilePath_;
  ScriptCache scriptCache_{ScriptCache::DefaultFolder()};
};

// A string lent to a callback for the duration of the call.
class ScopedEngineString {
 public:
  explicit ScopedEngineString(std::wstring text);
  explicit ScopedEngineString(const std::string& utf8);
  ~ScopedEngineString();
  ScopedEngineString(const ScopedEngineString&) = delete;
  ScopedEngineString& operator=(const ScopedEngineString&) = delete;
  wkeString handle() { return reinterpret_cast<wkeString>(&s_); }
  EngineString& get() { return s_; }

 private:
  EngineString s_;
};

}  // namespace wke
