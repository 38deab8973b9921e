#pragma once
// The special folders a save dialog can start in, by the kind numbers of the
// inspector: 0 or 3 the desktop, 1 documents, 2 favourites, 4 fonts, 5 start
// menu, 6 programs, 7 start-up, 8 application data, 9 Windows, 10 system,
// 11 temporary files, 12 internet cache.
#include "framework/codepage.h"

namespace corvala {

// The folder's path ending in "\", or the empty text for an unknown kind or
// a folder the system does not give. The folder is never created.
Text SpecialFolderPath(int kind);

}  // namespace corvala
