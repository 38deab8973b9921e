#pragma once
// The launcher's first run: writes the web engine and the navigation page
// it carries beside itself, unless they are there already.
#include "framework/codepage.h"
#include "launcher/first_run/first_run_images.h"

namespace corvala::first_run {

// What a run did; the launcher itself goes on whatever it says, since a
// missing engine or page shows as an empty web view.
struct FirstRunReport {
  bool engineWritten = false;  // wke.dll was missing and is there now
  bool pageUnpacked = false;   // the page was missing and every entry is there now
  int refusedEntries = 0;      // archive entries that would have left the page folder
};

// The run directory is the folder of the launcher's executable.
void UnpackFirstRunFiles();

// The same for any folder and any images.
FirstRunReport UnpackFirstRunFilesInto(const Text& runDirectory, const FirstRunImages& images);

}  // namespace corvala::first_run
