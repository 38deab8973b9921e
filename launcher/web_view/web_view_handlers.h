#pragma once
// The launcher-side handlers of the engine's notifications: they get GBK
// texts where the engine has its strings. The engine's user data of a
// registration is the handler itself, so a handler is a plain function.
#include "framework/codepage.h"
#include "platform/web_engine/wke.h"

namespace corvala::web_view {

using TitleChangedHandler = void (*)(const Text& title);
using UrlChangedHandler = void (*)(const Text& url);
using AlertBoxHandler = void (*)(const Text& message);
using ConfirmBoxHandler = bool (*)(const Text& message);
// The answer goes back to the page.
using PromptBoxHandler = Text (*)(const Text& message, const Text& defaultAnswer);
using ConsoleMessageHandler = void (*)(int source, int type, int level, const Text& message,
                                       const Text& sourceUrl, int line);
// False stops the navigation.
using NavigationHandler = bool (*)(int navigationType, const Text& url);
// `flags` holds the seven window features of the request, the menu bar in
// bit 0 to full screen in bit 6 (see NewViewFlags). Returns the view that
// shows the new window, or 0.
using CreateViewHandler = wkeWebView (*)(int navigationType, const Text& url, const Text& target, int x, int y,
                                         int width, int height, int flags);
using DocumentReadyHandler = void (*)(const Text& url, jsExecState frameState, jsExecState mainFrameState);
using LoadingFinishHandler = void (*)(const Text& url, int result, const Text& failedReason);

enum NewViewFlags : int {
  kNewViewMenuBar = 1 << 0,
  kNewViewStatusBar = 1 << 1,
  kNewViewToolBar = 1 << 2,
  kNewViewLocationBar = 1 << 3,
  kNewViewScrollbars = 1 << 4,
  kNewViewResizable = 1 << 5,
  kNewViewFullscreen = 1 << 6,
};

}  // namespace corvala::web_view
