/*
 * Keeps compiled script bytes per URL in a mutex-guarded map and, when a folder is set, in one
 * file per URL named from the URL's hash. Find tries the memory entry first. Only when the URL has
 * none does it read the file, accepting it if the header checks pass and the stored source length
 * and hash equal the given source's; an accepted file is then kept in memory. Store replaces the
 * memory entry, then rewrites the file through a temporary name.
 */
#include "platform/web_engine/script_cache.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <duktape.h>

namespace wke {
namespace {

// File layout: magic, build stamp (the compiled form is valid only for the
// engine build that wrote it), source length and hash, compiled length and
// its checksum, then the compiled bytes.
constexpr char kMagic[8] = {'W', 'K', 'E', 'S', 'C', 'R', '1', '\0'};
constexpr size_t kStampSize = 64;
// 64 MiB. Larger compiled forms are neither stored nor read back, which also bounds the allocation
// made from a file's header.
constexpr uint64_t kMaxCompiled = 64u << 20;

// Written and read as raw bytes, so writer and reader must agree on its layout; the build stamp
// ties both to one build.
struct FileHeader {
  char magic[8];
  char stamp[kStampSize];
  uint64_t sourceLength;
  uint64_t sourceHash;
  uint64_t compiledLength;
  uint64_t compiledHash;
};

// Zero-filling first means the full 64-byte memcmp in ReadFile compares only the stamp text, which
// is cut to 63 characters. Because the stamp includes the compile date and time, each rebuild
// invalidates earlier files.
void BuildStamp(char (&out)[kStampSize]) {
  std::memset(out, 0, kStampSize);
  std::string stamp = "duktape " + std::to_string(DUK_VERSION) + " " + __DATE__ + " " + __TIME__ +
                      (sizeof(void*) == 8 ? " x64" : " x86");
  std::memcpy(out, stamp.data(), std::min(stamp.size(), kStampSize - 1));
}

}  // namespace

ScriptCache::ScriptCache(std::wstring folder) : folder_(std::move(folder)) {
  // Guarantees a trailing backslash so FileFor can append a file name directly.
  if (!folder_.empty() && folder_.back() != L'\\') folder_.push_back(L'\\');
}

uint64_t ScriptCache::Hash(std::string_view bytes, uint64_t seed) {
  // FNV-1a over 8-byte words (the sources and compiled forms run to a
  // megabyte, hashed at every load): a check against changed or damaged
  // files, not a secret.
  constexpr uint64_t kPrime = 0x100000001b3ull;
  // The input length is folded into the starting value before any bytes are mixed.
  uint64_t h = seed ^ (static_cast<uint64_t>(bytes.size()) * 0x9E3779B97F4A7C15ull);
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    // memcpy avoids unaligned reads. Words are read in native byte order, so hashes depend on the
    // platform, which the build stamp pins for files.
    std::memcpy(&word, bytes.data() + i, 8);
    h = (h ^ word) * kPrime;
    h ^= h >> 29;
  }
  // The remaining bytes, fewer than 8, are mixed one at a time as in plain FNV-1a.
  for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * kPrime;
  return h;
}

std::wstring ScriptCache::DefaultFolder() {
  wchar_t buffer[MAX_PATH];
  // GetEnvironmentVariableW returns the needed size when the buffer is too small, hence the >=
  // MAX_PATH test. The temporary folder is the fallback, and an empty result makes the cache
  // memory-only.
  DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) {
    n = GetTempPathW(MAX_PATH, buffer);
    if (n == 0 || n >= MAX_PATH) return {};
  }
  std::wstring folder(buffer, n);
  if (folder.back() != L'\\') folder.push_back(L'\\');
  return folder + L"wke-script-cache\\";
}

std::shared_ptr<const std::string> ScriptCache::Find(const std::string& url, std::string_view source) {
  // The hash is computed before locking, keeping the locked section short.
  uint64_t hash = Hash(source);
  std::lock_guard<std::mutex> guard(lock_);
  auto found = entries_.find(url);
  if (found != entries_.end()) {
    if (found->second.sourceLength == source.size() && found->second.sourceHash == hash) return found->second.compiled;
    // A memory entry for a changed source is dropped without reading the file, so the lookup
    // misses and a later Store replaces both copies.
    entries_.erase(found);
    return nullptr;
  }
  Entry entry;
  // The file is read under the lock. A file whose source fields do not match is not kept in
  // memory.
  if (folder_.empty() || !ReadFile(url, entry) || entry.sourceLength != source.size() || entry.sourceHash != hash)
    return nullptr;
  entries_[url] = entry;
  return entry.compiled;
}

void ScriptCache::Store(const std::string& url, std::string_view source, std::string compiled) {
  if (compiled.empty() || compiled.size() > kMaxCompiled) return;
  Entry entry;
  entry.sourceLength = source.size();
  entry.sourceHash = Hash(source);
  entry.compiled = std::make_shared<const std::string>(std::move(compiled));
  {
    std::lock_guard<std::mutex> guard(lock_);
    entries_[url] = entry;
  }
  // The file is written after the lock is released, so other threads can use the map during the
  // disk write.
  if (!folder_.empty()) WriteFile(url, entry);
}

std::wstring ScriptCache::FileFor(const std::string& url) const {
  wchar_t name[40];
  // The name is sixteen hex digits of the URL hash plus .bin. URLs with equal hashes share a file,
  // and Find's source check rejects the other URL's content.
  swprintf(name, 40, L"%016llx.bin", static_cast<unsigned long long>(Hash(url)));
  return folder_ + name;
}

bool ScriptCache::ReadFile(const std::string& url, Entry& entry) const {
  HANDLE f = CreateFileW(FileFor(url).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  FileHeader h{};
  DWORD read = 0;
  bool ok = ::ReadFile(f, &h, sizeof h, &read, nullptr) && read == sizeof h;
  char stamp[kStampSize];
  BuildStamp(stamp);
  // All header checks run before any allocation: the magic, the full stamp, and a compiled length
  // from 1 to kMaxCompiled.
  ok = ok && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && std::memcmp(h.stamp, stamp, kStampSize) == 0 &&
       h.compiledLength > 0 && h.compiledLength <= kMaxCompiled;
  std::string compiled;
  if (ok) {
    compiled.resize(static_cast<size_t>(h.compiledLength));
    ok = ::ReadFile(f, compiled.data(), static_cast<DWORD>(compiled.size()), &read, nullptr) &&
         read == compiled.size() && Hash(compiled) == h.compiledHash;
  }
  CloseHandle(f);
  if (!ok) return false;
  entry.sourceLength = h.sourceLength;
  entry.sourceHash = h.sourceHash;
  entry.compiled = std::make_shared<const std::string>(std::move(compiled));
  return true;
}

void ScriptCache::WriteFile(const std::string& url, const Entry& entry) const {
  CreateDirectoryW(folder_.c_str(), nullptr);
  FileHeader h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  BuildStamp(h.stamp);
  h.sourceLength = entry.sourceLength;
  h.sourceHash = entry.sourceHash;
  h.compiledLength = entry.compiled->size();
  h.compiledHash = Hash(*entry.compiled);
  // Written to a private name and moved over the old file, so that a
  // reader in another process never sees half a file.
  std::wstring target = FileFor(url);
  wchar_t suffix[32];
  swprintf(suffix, 32, L".%lu.tmp", static_cast<unsigned long>(GetCurrentProcessId()));
  std::wstring temporary = target + suffix;
  HANDLE f = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  bool ok = ::WriteFile(f, &h, sizeof h, &written, nullptr) && written == sizeof h &&
            ::WriteFile(f, entry.compiled->data(), static_cast<DWORD>(entry.compiled->size()), &written, nullptr) &&
            written == entry.compiled->size();
  CloseHandle(f);
  // After a failed write or rename the temporary file is deleted, leaving any previous file in
  // place.
  if (!ok || !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) DeleteFileW(temporary.c_str());
}

}  // namespace wke
