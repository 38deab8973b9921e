/*
 * Reads and writes two keys as name=value lines. Names are trimmed of blanks and tabs, while
 * values are kept exactly as they follow the first '=', with a trailing CR dropped. Lines without
 * '=' and lines with other names are skipped, and a repeated name keeps its last value.
 * FormatEncodingSettings writes both keys back with CRLF line ends.
 */
#include "encoding_tool/encoding_settings.h"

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
    // An empty value is the empty key, which RC4 takes as it does any key.
    const Text value = line.substr(equals + 1);
    if (name == "menu_key") settings.menuKey = value;
    else if (name == "report_key") settings.reportKey = value;
  }
  return settings;
}

Text FormatEncodingSettings(const EncodingSettings& settings) {
  return "menu_key=" + settings.menuKey + "\r\nreport_key=" + settings.reportKey + "\r\n";
}

}  // namespace corvala
