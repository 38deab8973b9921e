#pragma once
// One request sent from a thread of its own while the window's thread goes
// on answering its messages. The back-ends block for as long as a server
// keeps them waiting (Wine's WinHttp object even past its receive time-out),
// and the WinHttp object's own wait inside Send swallows the quit message
// that closing the window posts; on a thread of their own neither can hold
// the window or outlive the program.
#include <functional>
#include <optional>

#include "framework/codepage.h"

namespace corvala {

struct RequestOutcome {
  Bytes body;
  Text replyCookies;
  Text replyHeaders;
};

// Runs `send` on a new thread and dispatches the calling thread's messages
// until it has returned. Nothing when the program's quit message came first:
// the quit is posted again for the program's own loop, and the thread, left
// alone, ends with the process.
std::optional<RequestOutcome> SendAside(std::function<RequestOutcome()> send);

}  // namespace corvala
