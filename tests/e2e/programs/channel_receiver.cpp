// A receiver on the message channel for senders that misbehave: a window
// titled "HostilePeer" that receives on that channel and answers through the
// result of the message itself, so that a sender can check every one of a
// long run of messages without a file written per message.
//   channel_receiver.exe
// Channels: HostilePeer, whose message result is the number of payloads
// delivered so far (messages the channel decoded and read whole; undecodable
// ones count not), and HostilePeer-report, whose payload names a number the
// message returns: "delivered", "calls" (callbacks run on HostilePeer, one
// per message that reached it), "digest" (FNV-1a of the last payload
// delivered) or "length" (its size).
#include <windows.h>

#include <cstdint>

#include "framework/channel.h"
#include "framework/codepage.h"
#include "framework/forms/form.h"

namespace {

using corvala::Bytes;
using corvala::Text;

const Text kChannel = "HostilePeer";
const Text kReport = kChannel + "-report";

struct ReceiverState {
  UINT dataMessage = 0;
  UINT reportMessage = 0;
  LRESULT delivered = 0;
  LRESULT calls = 0;
  Bytes last;
};

ReceiverState& Receiver() {
  static ReceiverState state;
  return state;
}

std::uint32_t Fnv1a(const Bytes& bytes) {
  std::uint32_t hash = 2166136261u;
  for (std::uint8_t b : bytes) hash = (hash ^ b) * 16777619u;
  return hash;
}

// An undecodable message also runs the callback, with empty data and no
// sender: only a known sender makes a delivery.
void OnData() {
  ReceiverState& receiver = Receiver();
  ++receiver.calls;
  if (corvala::FetchChannelSender(kChannel) == 0) return;
  ++receiver.delivered;
  receiver.last = corvala::FetchChannelData(kChannel);
}

LRESULT Report() {
  const ReceiverState& receiver = Receiver();
  const Text what = corvala::BytesToText(corvala::FetchChannelData(kReport));
  if (what == "delivered") return receiver.delivered;
  if (what == "calls") return receiver.calls;
  if (what == "digest") return static_cast<LRESULT>(Fnv1a(receiver.last));
  if (what == "length") return static_cast<LRESULT>(receiver.last.size());
  return -1;
}

LRESULT CALLBACK ReceiverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ReceiverState& receiver = Receiver();
  // Channel messages arrive here after the channel has handled them.
  if (message != 0 && message == receiver.dataMessage) return receiver.delivered;
  if (message != 0 && message == receiver.reportMessage) return Report();
  switch (message) {
    case WM_CREATE:
      receiver.dataMessage = RegisterWindowMessageA(kChannel.c_str());
      receiver.reportMessage = RegisterWindowMessageA(kReport.c_str());
      corvala::SubclassChannelWindow(window);
      corvala::RegisterChannel(kChannel, &OnData);
      corvala::RegisterChannel(kReport, nullptr);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = ReceiverWindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"CorvalaChannelReceiver";
  RegisterClassW(&windowClass);
  if (!CreateWindowExW(0, windowClass.lpszClassName, L"HostilePeer", WS_POPUP | WS_VISIBLE, 10, 80, 120, 60, nullptr,
                       nullptr, instance, nullptr)) {
    return 1;
  }
  return corvala::forms::RunMessageLoop();
}
