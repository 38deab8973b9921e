#pragma once
// The source tab's page fetch: the address fetched for what the user typed
// into the URL dialog, and the text shown for the fetched body.
#include <optional>

#include "framework/codepage.h"

namespace corvala {

// Shown in place of a page that gave no text.
inline constexpr char kSourceFetchFailed[] = "获取网络源码失败，请检查网络是否通畅";

// Nothing to fetch when the dialog was cancelled or the entry is empty. An
// entry that begins with "http://" or "https://" in any letter case is used
// as it stands; any other gets "http://" in front.
std::optional<Text> SourceUrlFromEntry(bool accepted, const Text& entry);

// The body read as UTF-8 or as GBK (up to its first zero byte either way);
// kSourceFetchFailed when that gives no text. Always decoded from the bytes
// as they came, so switching between the two readings loses nothing.
Text SourceTextFromBody(const Bytes& body, bool utf8);

}  // namespace corvala
