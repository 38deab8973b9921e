#include "http_tool/request_worker.h"

#include <windows.h>

#include <memory>

#include "framework/com_apartment.h"
#include "framework/web/reply_decoders.h"

namespace corvala {
namespace {

// Shared by the waiting thread and the worker, so that whichever is last
// frees it: a window closed meanwhile leaves the worker its own copy.
struct Job {
  std::function<RequestOutcome()> send;
  RequestOutcome outcome;
  HANDLE done = nullptr;
  ~Job() {
    if (done) CloseHandle(done);
  }
};

DWORD WINAPI RunJob(void* context) {
  std::unique_ptr<std::shared_ptr<Job>> job(static_cast<std::shared_ptr<Job>*>(context));
  try {
    (*job)->outcome = (*job)->send();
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

std::optional<RequestOutcome> SendAside(std::function<RequestOutcome()> send) {
  auto job = std::make_shared<Job>();
  job->send = std::move(send);
  job->done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!job->done) return job->send();
  auto* handed = new std::shared_ptr<Job>(job);
  HANDLE thread = CreateThread(nullptr, 0, RunJob, handed, 0, nullptr);
  if (!thread) {
    delete handed;
    return job->send();
  }
  CloseHandle(thread);
  for (;;) {
    const DWORD woken = MsgWaitForMultipleObjectsEx(1, &job->done, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woken == WAIT_OBJECT_0) return std::move(job->outcome);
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

}  // namespace corvala
