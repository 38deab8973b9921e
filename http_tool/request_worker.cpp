#include "http_tool/request_worker.h"

#include <windows.h>

#include <cwchar>
#include <memory>

#include "framework/com_apartment.h"
#include "framework/web/reply_decoders.h"

namespace corvala {
namespace {

// Shared by the waiting thread and the worker, so that whichever is last
// frees it: a window closed meanwhile leaves the worker its own copy.
struct Job {
  RequestSend send;
  RequestPulse pulse;
  RequestOutcome outcome;
  HANDLE done = nullptr;
  ~Job() {
    if (done) CloseHandle(done);
  }
};

DWORD WINAPI RunJob(void* context) {
  std::unique_ptr<std::shared_ptr<Job>> job(static_cast<std::shared_ptr<Job>*>(context));
  try {
    (*job)->outcome = (*job)->send((*job)->pulse);
  } catch (...) {
    (*job)->outcome = RequestOutcome{};  // a failed request shows as an empty reply
  }
  SetEvent((*job)->done);
  return 0;
}

}  // namespace

void PrepareReply(RequestOutcome& outcome, const ReplyPlan& plan) {
  outcome.asPicture = plan.asPicture;
  if (!plan.asPicture) {
    outcome.text = ReplyTextBox::Prepare(DecodeReplyText(outcome.body, plan.decoding));
    return;
  }
  // The raw bytes of a picture reply need no text.
  outcome.pictureBytes = plan.base64 ? Base64Decode(DecodeReplyText(outcome.body, plan.decoding), true) : outcome.body;
  if (outcome.pictureBytes.empty()) return;
  // The system's picture loader (GIF) is a COM object.
  ComInitialize();
  outcome.picture = forms::Bitmap::FromFile(outcome.pictureBytes.data(), outcome.pictureBytes.size());
  ComUninitialize();
}

std::optional<RequestOutcome> SendAside(RequestSend send, DWORD stallLimitMs) {
  auto job = std::make_shared<Job>();
  job->send = std::move(send);
  job->done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!job->done) return job->send(job->pulse);
  auto* handed = new std::shared_ptr<Job>(job);
  HANDLE thread = CreateThread(nullptr, 0, RunJob, handed, 0, nullptr);
  if (!thread) {
    delete handed;
    return job->send(job->pulse);
  }
  CloseHandle(thread);
  for (;;) {
    DWORD wait = INFINITE;
    if (stallLimitMs != kNoStallLimit) {
      const DWORD quiet = job->pulse.QuietMs();
      if (quiet >= stallLimitMs) {
        RequestOutcome given_up;
        given_up.abandoned = true;
        return given_up;
      }
      wait = stallLimitMs - quiet;
    }
    const DWORD woken = MsgWaitForMultipleObjectsEx(1, &job->done, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woken == WAIT_OBJECT_0) return std::move(job->outcome);
    if (woken == WAIT_TIMEOUT) continue;
    // The queue is looked at anew after every message: work that renews
    // itself on a timer (a text box laying out a long text in idle slices)
    // never leaves it empty, and would hold the reply until it is done.
    MSG msg;
    while (WaitForSingleObject(job->done, 0) != WAIT_OBJECT_0 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return std::nullopt;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

RequestTestSettings ReadRequestTestSettings() {
  RequestTestSettings settings;
  wchar_t value[32] = {};
  if (GetEnvironmentVariableW(L"CORVALA_DRAVESH_STUCK_REQUEST", value, 32) > 0) settings.stuckRequest = value[0] == L'1';
  const DWORD length = GetEnvironmentVariableW(L"CORVALA_DRAVESH_STALL_MS", value, 32);
  if (length > 0 && length < 32) {
    wchar_t* end = nullptr;
    const unsigned long ms = wcstoul(value, &end, 10);
    if (end != value && *end == 0 && ms > 0) settings.stallLimitMs = static_cast<DWORD>(ms);
  }
  return settings;
}

RequestOutcome StuckRequest(RequestPulse&) {
  ComInitialize();
  using LockLoader = LONG(NTAPI*)(ULONG flags, ULONG* state, ULONG_PTR* cookie);
  if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) {
    if (auto lock = reinterpret_cast<LockLoader>(reinterpret_cast<void*>(GetProcAddress(ntdll, "LdrLockLoaderLock")))) {
      ULONG state = 0;
      ULONG_PTR cookie = 0;
      lock(0, &state, &cookie);
    }
  }
  for (;;) Sleep(INFINITE);
}

}  // namespace corvala
