// The first run's places beside the launcher, for any folder the launcher
// may be started from (GBK names whose second byte is a backslash included).
#include <cstdlib>
#include <cstring>

#include "launcher/first_run/first_run_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const corvala::Text folder(reinterpret_cast<const char*>(data), size);
  const auto paths = corvala::first_run::FirstRunPathsFor(folder);
  // Every place lies in the folder given: its name is the folder's own
  // beginning, never more than the folder.
  const size_t base = paths.engine.size() - std::strlen("\\wke.dll");
  if (base > folder.size() || folder.compare(0, base, paths.engine, 0, base) != 0) abort();
  for (const auto* p : {&paths.engineTemporary, &paths.pluginFolder, &paths.dataFolder, &paths.cssFolder,
                        &paths.archive, &paths.page}) {
    if (p->compare(0, base, paths.engine, 0, base) != 0) abort();
  }
  return 0;
}
