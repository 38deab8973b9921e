#pragma once
// The engine's exports as the launcher calls them: one table of entry
// points for the whole program. wke.dll is written beside the launcher on
// its first run, after the program has started, so it cannot be an import
// of the executable; LoadWkeLibrary loads it by name and fills the table.
// Until then (or when the library or one of its exports is missing) every
// entry is a stand-in that does nothing and answers 0, false or none, so a
// launcher without its engine shows an empty view instead of crashing.
// Tests put a recording engine of their own into the table.
#include "platform/web_engine/wke.h"

namespace corvala::web_view {

#define CORVALA_WKE_EXPORTS(X)                                                \
  X(wkeInitialize) X(wkeInitializeEx) X(wkeFinalize) X(wkeVersion)            \
  X(wkeCreateWebView) X(wkeDestroyWebView) X(wkeSetHostWindow)                \
  X(wkeSetTransparent) X(wkeLoadURLW) X(wkePostURLW) X(wkeLoadHTMLW)          \
  X(wkeLoadFileW) X(wkeLoadW) X(wkeSetUserAgentW) X(wkeIsLoading)             \
  X(wkeIsLoadingSucceeded) X(wkeIsLoadingFailed) X(wkeIsLoadingCompleted)     \
  X(wkeIsDocumentReady) X(wkeStopLoading) X(wkeReload) X(wkeGetTitleW)        \
  X(wkeGetURLW) X(wkeResize) X(wkeGetWidth) X(wkeGetHeight)                   \
  X(wkeGetContentWidth) X(wkeGetContentHeight) X(wkeIsDirty) X(wkeSetDirty)   \
  X(wkePaint2) X(wkeOnPaintUpdated) X(wkeFireMouseEvent)                      \
  X(wkeFireContextMenuEvent) X(wkeFireMouseWheelEvent) X(wkeFireKeyUpEvent)   \
  X(wkeFireKeyDownEvent) X(wkeFireKeyPressEvent) X(wkeSetFocus)               \
  X(wkeKillFocus) X(wkeGetCaretRect) X(wkeCanGoBack) X(wkeGoBack)             \
  X(wkeCanGoForward) X(wkeGoForward) X(wkeEditorSelectAll) X(wkeEditorCopy)   \
  X(wkeEditorCut) X(wkeEditorPaste) X(wkeEditorDelete) X(wkeSetEditable)      \
  X(wkeGetCookieW) X(wkeSetCookieEnabled) X(wkeIsCookieEnabled)               \
  X(wkeSetMediaVolume) X(wkeMediaVolume) X(wkeSetZoomFactor)                  \
  X(wkeGetZoomFactor) X(wkeOnTitleChanged) X(wkeOnURLChanged)                 \
  X(wkeOnAlertBox) X(wkeOnConfirmBox) X(wkeOnPromptBox)                       \
  X(wkeOnConsoleMessage) X(wkeOnNavigation) X(wkeOnCreateView)                \
  X(wkeOnDocumentReady) X(wkeOnLoadingFinish) X(wkeGetStringW)                \
  X(wkeGetString) X(wkeSetStringW) X(wkeCreateStringW) X(wkeDeleteString)     \
  X(wkeJSBindFunction) X(wkeRunJS) X(wkeRunJSW) X(wkeGlobalExec)              \
  X(wkeJSParamCount) X(wkeJSParam) X(wkeJSTypeOf) X(wkeJSToInt)               \
  X(wkeJSToDouble) X(wkeJSToBool) X(wkeJSToTempStringW) X(wkeJSToTempString)  \
  X(wkeJSUndefined) X(wkeJSNull) X(wkeJSInt) X(wkeJSDouble) X(wkeJSBool)      \
  X(wkeJSStringW) X(wkeJSString)

namespace detail {
// The stand-in of an export that is not there: does nothing, answers the
// zero value of its result type.
template <typename Function>
struct AbsentExport;
template <typename Result, typename... Args>
struct AbsentExport<Result(WKE_CALL*)(Args...)> {
  static Result WKE_CALL Call(Args...) { return Result(); }
};
}  // namespace detail

struct WkeApi {
#define CORVALA_WKE_ENTRY(name) \
  decltype(&::name) name = &detail::AbsentExport<decltype(&::name)>::Call;
  CORVALA_WKE_EXPORTS(CORVALA_WKE_ENTRY)
#undef CORVALA_WKE_ENTRY
};

// The program's engine. Written only before the first view exists (engine
// start, or a test putting its stand-in in place); read from every thread.
WkeApi& Wke();

// Loads "wke.dll" by name (the launcher's own folder comes first in the
// search) once per run and points the table at its exports. True when the
// library is there with every export; a missing export keeps its stand-in.
bool LoadWkeLibrary();

}  // namespace corvala::web_view
