#include "encoding_tool/encoding_settings.h"

#include <cstdio>
#include <sstream>

namespace corvala {

namespace {

Text TrimBlanks(const Text& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == Text::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

EncodingSettings ParseEncodingSettings(const Text& content) {
  EncodingSettings settings;
  std::istringstream in(content);
  Text line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto equals = line.find('=');
    if (equals == Text::npos) continue;
    const Text name = TrimBlanks(line.substr(0, equals));
    const Text value = line.substr(equals + 1);
    if (value.empty()) continue;
    if (name == "menu_key") settings.menuKey = value;
    else if (name == "report_key") settings.reportKey = value;
  }
  return settings;
}

Text FormatEncodingSettings(const EncodingSettings& settings) {
  return "menu_key=" + settings.menuKey + "\r\nreport_key=" + settings.reportKey + "\r\n";
}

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
