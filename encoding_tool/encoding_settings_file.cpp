#include "encoding_tool/encoding_settings.h"

#include <cstdio>

// The settings file itself; apart from the parsing so that the parsing
// builds without the C runtime's wide-path calls.
namespace corvala {

EncodingSettings LoadEncodingSettings(const std::wstring& path, bool* found) {
  if (found) *found = false;
  std::FILE* in = _wfopen(path.c_str(), L"rb");
  if (!in) return {};
  Text content;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof(buffer), in)) > 0;) content.append(buffer, got);
  const bool complete = !std::ferror(in);
  std::fclose(in);
  if (!complete) return {};
  if (found) *found = true;
  return ParseEncodingSettings(content);
}

bool SaveEncodingSettings(const std::wstring& path, const EncodingSettings& settings) {
  std::FILE* out = _wfopen(path.c_str(), L"wb");
  if (!out) return false;
  const Text content = FormatEncodingSettings(settings);
  const bool written = std::fwrite(content.data(), 1, content.size(), out) == content.size();
  return std::fclose(out) == 0 && written;
}

}  // namespace corvala
