#pragma once
// The message channel: carries a byte payload from a window of one program
// of the suite to a window of another. The message carries two numbers (the
// sender's process id packed with a descriptor length, and the descriptor's
// address); the receiver reads descriptor and payload out of the sender's
// memory and acknowledges by writing one byte back.
#include <windows.h>

#include "framework/codepage.h"

namespace corvala {

// Runs after each message received on its channel; it fetches the data with
// FetchChannelData under the name it knows.
using ChannelCallback = void (*)();

// Makes `window` the channel window: its procedure is replaced by
// ChannelWindowProc. Called once per program, before any RegisterChannel.
void SubclassChannelWindow(HWND window);
// Adds a channel received on the channel window; false (table unchanged) for
// an empty or known name, a message number already in use, or a callback
// already registered for another channel.
bool RegisterChannel(const Text& name, ChannelCallback callback);
// The last payload received on the channel of exactly this name; empty when
// none is registered or nothing arrived yet.
Bytes FetchChannelData(const Text& name);
// The process id that sent that payload, as the message carried it (the
// receiver read the payload out of that process, so it is the real sender);
// 0 when none arrived or the last message was undecodable.
DWORD FetchChannelSender(const Text& name);
// Sends `payload` to `target` over the named channel; true only when the
// receiver acknowledged it. Waits a few seconds at most for a receiver that
// does not answer; the buffers of such a send are left allocated, since the
// receiver may still get to the message later. A window of the sending
// process itself refuses the message: a receiver never takes its own memory
// for a sender's.
bool SendChannelData(HWND target, const Text& name, const Bytes& payload);
// The procedure installed by SubclassChannelWindow.
LRESULT CALLBACK ChannelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace corvala
