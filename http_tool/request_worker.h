#pragma once
// One request sent from a thread of its own while the window's thread goes
// on answering its messages. The back-ends block for as long as a server
// keeps them waiting (Wine's WinHttp object even past its receive time-out),
// and the WinHttp object's own wait inside Send swallows the quit message
// that closing the window posts; on a thread of their own neither can hold
// the window or outlive the program. The same thread also makes the reply
// ready to show: decoding megabytes to text, or a picture of millions of
// pixels, holds a window for seconds under Wine.
#include <windows.h>

#include <atomic>
#include <functional>
#include <optional>

#include "framework/codepage.h"
#include "framework/forms/bitmap.h"
#include "http_tool/reply_text_box.h"
#include "http_tool/request_form_logic.h"

namespace corvala {

// What the form does with a reply, as its options stood at the submit.
struct ReplyPlan {
  ReplyDecoding decoding;
  // 返回图片: the reply goes to the picture box, Base64-decoded first when
  // `base64` (Base64解码(针对图片)) is chosen.
  bool asPicture = false;
  bool base64 = false;
};

struct RequestOutcome {
  Bytes body;
  Text replyCookies;
  Text replyHeaders;
  // Worked out by PrepareReply.
  bool asPicture = false;
  // In text mode: the text as the reply box is to show it.
  ReplyTextBox::ShownText text;
  // In picture mode: the bytes the picture box is to hold, and the picture
  // decoded from them (empty when they are none).
  Bytes pictureBytes;
  forms::Bitmap picture;
  // The request made no sign of life for the stall limit and was given up:
  // its thread is left to itself, and nothing else of the outcome is set.
  bool abandoned = false;
};

// Signs of life of a request: its thread beats at every step it makes (the
// send, every read), the waiting thread reads how long it has been quiet.
class RequestPulse {
 public:
  RequestPulse() : last_(GetTickCount()) {}
  void Beat() { last_ = GetTickCount(); }
  DWORD QuietMs() const { return GetTickCount() - last_; }

 private:
  std::atomic<DWORD> last_;
};

// One request to send, given the pulse it is to beat.
using RequestSend = std::function<RequestOutcome(RequestPulse&)>;

// No stall limit: the request is waited for as long as it takes.
inline constexpr DWORD kNoStallLimit = INFINITE;

// Fills in the text, or the picture, of the outcome as the plan says.
void PrepareReply(RequestOutcome& outcome, const ReplyPlan& plan);

// Runs `send` on a new thread and dispatches the calling thread's messages
// until it has returned. Nothing when the program's quit message came first:
// the quit is posted again for the program's own loop, and the thread, left
// alone, ends with the process. An outcome marked abandoned when the request
// gave no sign of life for `stallLimitMs`: the thread is left alone as well.
std::optional<RequestOutcome> SendAside(RequestSend send, DWORD stallLimitMs = kNoStallLimit);

// Settings that only the end-to-end tests give, in the environment (a user
// has no reason to set them): CORVALA_DRAVESH_STUCK_REQUEST=1 puts
// StuckRequest in place of every request, CORVALA_DRAVESH_STALL_MS the
// stall limit in place of the back-end's own.
struct RequestTestSettings {
  bool stuckRequest = false;
  std::optional<DWORD> stallLimitMs;
};
RequestTestSettings ReadRequestTestSettings();

// A request that never returns, as one stuck inside a system library does:
// it enters a COM apartment, takes the loader lock and waits for good.
// Closing the window must end the program all the same.
RequestOutcome StuckRequest(RequestPulse& pulse);

}  // namespace corvala
