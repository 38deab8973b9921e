#pragma once
// Compiled forms of page scripts, kept between loads: compiling the
// launcher page's libraries costs several times what running them does.
// Entries are keyed by the script's address and checked against the whole
// source (length and hash), so a changed file compiles afresh. Kept in
// memory for the process and, when a folder is given, in files there for
// the next process; a file that does not match in every field (format,
// engine build, source, own checksum) is ignored and rewritten.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace wke {

class ScriptCache {
 public:
  // folder: where the files go (created when missing); empty: memory only.
  explicit ScriptCache(std::wstring folder = {});

  // The compiled form stored for this address and source, or none.
  std::shared_ptr<const std::string> Find(const std::string& url, std::string_view source);
  void Store(const std::string& url, std::string_view source, std::string compiled);

  // The per-user folder the engine uses: %LOCALAPPDATA%\wke-script-cache.
  static std::wstring DefaultFolder();
  static uint64_t Hash(std::string_view bytes, uint64_t seed = 0xcbf29ce484222325ull);

 private:
  struct Entry {
    uint64_t sourceLength = 0;
    uint64_t sourceHash = 0;
    std::shared_ptr<const std::string> compiled;
  };
  std::wstring FileFor(const std::string& url) const;
  bool ReadFile(const std::string& url, Entry& entry) const;
  void WriteFile(const std::string& url, const Entry& entry) const;

  std::wstring folder_;
  std::mutex lock_;
  std::map<std::string, Entry> entries_;
};

}  // namespace wke
