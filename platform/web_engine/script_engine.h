#pragma once
// The page's scripts on Duktape: one heap per page, the page's global
// object is `window`, with a small DOM over the engine's Document. Every
// entry into script (a script element, an event, a timer, a RunJS call)
// runs under a time limit, so an endless loop ends with an error instead
// of hanging the view; memory is capped the same way. Failures are
// reported to the host as console messages and never stop other scripts.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web_engine/dom.h"
#include "platform/web_engine/layout.h"
#include "platform/web_engine/wke.h"

struct duk_hthread;
typedef struct duk_hthread duk_context;

namespace wke {

class ScriptCache;

// What scripts need from the view around them.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  virtual void ConsoleMessage(int level, const std::string& message, const std::string& url, unsigned line) = 0;
  virtual void Alert(const std::string& message) = 0;
  virtual bool Confirm(const std::string& message) = 0;
  virtual bool Prompt(const std::string& message, const std::string& defaultText, std::string& answer) = 0;
  virtual void Navigate(const std::string& url) = 0;  // location changes
  virtual void Reload() = 0;
  virtual void History(int delta) = 0;
  virtual std::string Url() = 0;
  virtual std::string Cookie() = 0;
  virtual void SetCookie(const std::string& cookie) = 0;
  virtual std::string UserAgent() = 0;
  virtual void TitleChanged() = 0;
  virtual void StartTimer(int id, unsigned delayMs) = 0;
  virtual void StopTimer(int id) = 0;
  // Layout for scripts that ask for sizes; document coordinates.
  virtual RectF ElementBounds(Node* element) = 0;
  virtual float ViewportWidth() = 0;
  virtual float ViewportHeight() = 0;
  virtual float ScrollX() = 0;
  virtual float ScrollY() = 0;
  virtual void ScrollTo(float x, float y) = 0;
  virtual float ContentHeight() = 0;
  virtual float ContentWidth() = 0;
  // The default action of a click (a link), and a script element added
  // by a script, to run later.
  virtual void ActivateElement(Node* element) = 0;
  virtual void RunInsertedScript(Node* script) = 0;
  virtual std::string ResolveUrl(const std::string& relative) = 0;
  virtual bool ReadFileUtf8(const std::string& url, std::string& content) = 0;
  virtual std::string ComputedStyleValue(Node* element, const std::string& property) = 0;
};

struct NativeBinding {
  std::string name;
  jsNativeFunction function = nullptr;
  unsigned argCount = 0;
};

struct EventInit {
  std::string type;
  bool bubbles = true;
  bool cancelable = true;
  float clientX = 0, clientY = 0, pageX = 0, pageY = 0;
  int button = 0;
  unsigned buttons = 0;
  int keyCode = 0;
  int charCode = 0;
  bool ctrlKey = false, shiftKey = false, altKey = false;
  int detail = 0;
  Node* relatedTarget = nullptr;
};

class ScriptContext {
 public:
  // Script time limit per entry, and the heap's memory cap.
  static constexpr unsigned kDefaultTimeoutMs = 5000;
  static constexpr size_t kMemoryLimit = 384u << 20;

  ScriptContext(ScriptHost& host, Document& document, jsExecState state);
  ~ScriptContext();
  ScriptContext(const ScriptContext&) = delete;
  ScriptContext& operator=(const ScriptContext&) = delete;

  bool ok() const { return ctx_ != nullptr; }
  void SetTimeoutMs(unsigned ms) { timeoutMs_ = ms; }
  // A page load's scripts share one time limit: from BeginLoad to EndLoad
  // every entry ends at the latest when the load's limit is spent (or
  // after a short slice, when it is spent already), so endless scripts
  // cost the load the limit once, not once each.
  void BeginLoad();
  void EndLoad() { loadDeadline_ = 0; }
  void AddBinding(const NativeBinding& binding);

  // Runs code as the page's global code and gives its completion value.
  jsValue Evaluate(std::string_view utf8, const std::string& sourceName);
  // Runs a script element's code; failures are reported. The element is
  // document.currentScript meanwhile (none for code that has no element).
  // With a cache, the compiled form is taken from it when it holds one
  // for this address and source, and put into it otherwise.
  void RunScript(std::string_view utf8, const std::string& url, Node* element = nullptr,
                 ScriptCache* cache = nullptr);
  Node* CurrentScript() const { return currentScript_ ? document_.NodeById(currentScript_) : nullptr; }

  // Dispatches a DOM event at an element (or the document); true when a
  // handler called preventDefault.
  bool Dispatch(Node* target, const EventInit& init);
  bool DispatchToWindow(const EventInit& init);
  bool HasListeners(std::string_view type) const;
  void FireTimer(int id);
  void SetReadyState(const char* state);

  // The value API of the exports.
  int ParamCount() const;
  jsValue Param(int index);
  int TypeOf(jsValue value);
  double ToDouble(jsValue value);
  bool ToBool(jsValue value);
  std::string ToUtf8(jsValue value);
  jsValue MakeString(std::string_view utf8);
  jsValue MakeDouble(double value);

  // Used by the binding code.
  duk_context* duk() const { return ctx_; }
  ScriptHost& host() { return host_; }
  Document& document() { return document_; }
  jsExecState state() const { return state_; }
  void ReportError(int stackIndex, const std::string& fallbackUrl);
  void PushValue(jsValue value);
  jsValue StoreTop();  // pops the top of the stack into the value store
  bool TimedOut() const;
  void NoteListener(const std::string& type, int delta);

  // RAII: one entry into script (a fresh deadline unless one is running).
  class Entry {
   public:
    explicit Entry(ScriptContext& context);
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

   private:
    ScriptContext& c_;
    uint64_t savedDeadline_;
    bool savedSuspended_;
  };
  // RAII: a native call pauses the clock (it may show a modal box).
  class Pause {
   public:
    explicit Pause(ScriptContext& context);
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

   private:
    ScriptContext& c_;
    uint64_t remaining_;
    uint64_t started_ = 0;
    bool savedSuspended_;
  };

  std::vector<int> nativeArgs;  // argument counts of the native calls under way

 private:
  static void* Alloc(void* udata, size_t size);
  static void* Realloc(void* udata, void* ptr, size_t size);
  static void Free(void* udata, void* ptr);
  static void Fatal(void* udata, const char* message);
  void SetUpGlobals();

  ScriptHost& host_;
  Document& document_;
  jsExecState state_;
  duk_context* ctx_ = nullptr;
  size_t allocated_ = 0;
  unsigned timeoutMs_ = kDefaultTimeoutMs;
  uint64_t deadline_ = 0;
  uint64_t loadDeadline_ = 0;  // 0: no load under way
  bool suspended_ = false;
  int running_ = 0;
  uint32_t currentScript_ = 0;  // node id of the script element running
  std::vector<uint32_t> slotGeneration_;
  uint32_t nextSlot_ = 0;
  uint32_t generation_ = 0;
  std::vector<std::pair<std::string, int>> listenerCounts_;
  std::string tempUtf8_[8];
  int tempIndex_ = 0;

 public:
  // Temporary strings handed to the exports (wkeJSToTempString*).
  std::wstring tempWide[16];
  int tempWideIndex = 0;
  const char* KeepTemp(std::string text);
};

}  // namespace wke
