#pragma once
// The address that the source tab fetches for what the user typed into the
// URL dialog.
#include <optional>

#include "framework/codepage.h"

namespace corvala {

// Nothing to fetch when the dialog was cancelled or the entry is empty. An
// entry that begins with "http://" or "https://" in any letter case is used
// as it stands; any other gets "http://" in front.
std::optional<Text> SourceUrlFromEntry(bool accepted, const Text& entry);

}  // namespace corvala
