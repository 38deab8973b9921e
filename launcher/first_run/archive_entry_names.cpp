/*
 * Checks archive entry names by splitting them into parts at either separator, and rebuilds the
 * relative path from those same parts, so the parts that were checked and the path that is written
 * agree.
 */
#include "launcher/first_run/archive_entry_names.h"

#include <vector>

namespace corvala::first_run {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Empty parts from doubled or trailing separators are dropped: "a//b/" gives {"a", "b"}.
std::vector<std::string> PartsOf(const std::string& name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (IsSeparator(c)) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// Windows drops trailing dots from a path part, so "..." would name the
// parent folder as surely as "..".
bool IsAllDots(const std::string& part) { return part.find_first_not_of('.') == std::string::npos; }

}  // namespace

bool IsSafeArchiveEntryName(const std::string& name) {
  if (name.empty() || IsSeparator(name.front())) return false;
  // A colon could name a drive or a stream, and a NUL would end the name early once it becomes a
  // path.
  if (name.find('\0') != std::string::npos || name.find(':') != std::string::npos) return false;
  std::vector<std::string> parts = PartsOf(name);
  if (parts.empty()) return false;
  for (const std::string& part : parts) {
    if (IsAllDots(part)) return false;
  }
  return true;
}

bool IsArchiveFolderEntry(const std::string& name) { return !name.empty() && IsSeparator(name.back()); }

std::string ArchiveEntryRelativePath(const std::string& name) {
  std::string path;
  // Parts are joined with a single '\', so a folder entry "css/" gives "css".
  for (const std::string& part : PartsOf(name)) {
    if (!path.empty()) path.push_back('\\');
    path += part;
  }
  return path;
}

}  // namespace corvala::first_run
