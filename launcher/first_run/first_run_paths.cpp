#include "launcher/first_run/first_run_paths.h"

namespace corvala::first_run {
namespace {

// GBK trail bytes can be 0x5C ('\'), so a backslash is only a separator
// when it does not finish a double-byte character.
size_t LastSeparator(const Text& path) {
  size_t last = Text::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (c >= 0x81 && c <= 0xFE && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (c == '\\' || c == '/') last = i;
  }
  return last;
}

}  // namespace

FirstRunPaths FirstRunPathsFor(const Text& runDirectory) {
  Text base = runDirectory;
  while (!base.empty() && LastSeparator(base) == base.size() - 1) base.pop_back();
  FirstRunPaths paths;
  paths.engine = base + "\\wke.dll";
  paths.engineTemporary = base + "\\wke.dll.part";
  paths.pluginFolder = base + "\\插件";
  paths.dataFolder = paths.pluginFolder + "\\Data";
  paths.cssFolder = paths.dataFolder + "\\css";
  paths.archive = paths.dataFolder + "\\Data.zip";
  paths.page = paths.dataFolder + "\\index.html";
  return paths;
}

}  // namespace corvala::first_run
