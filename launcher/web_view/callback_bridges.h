#pragma once
// The routines the engine calls for each callback kind, in the order of a
// host's bridge table. They hold no per-view data: the handler, or for the
// paint notification the host window, comes back as the engine's user data.
#include <array>

#include "launcher/web_view/web_view_host.h"

namespace corvala::web_view {

const std::array<CallbackBridge, kCallbackKindCount>& CallbackBridges();

}  // namespace corvala::web_view
