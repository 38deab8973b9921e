#pragma once
// The encoding tool's settings: the two RC4 keys. They live in a small text
// file beside the program ("name=value" lines); a missing file or line
// keeps the default, an empty value is the empty key.
#include <string>

#include "framework/codepage.h"

namespace corvala {

struct EncodingSettings {
  Text menuKey = "tandrol";     // "RC4加密" and "RC4解密"
  Text reportKey = "583946270"; // the RC4 line of both one-key reports
};

// Lines "menu_key=..." and "report_key=..." (CR LF or LF); blanks around the
// name are ignored, the value is taken as it stands, an empty one too.
// Unknown lines and lines without "=" are skipped.
EncodingSettings ParseEncodingSettings(const Text& content);
Text FormatEncodingSettings(const EncodingSettings& settings);

// The file part, by wide path so that a folder such as "插件" opens under
// any ANSI code page. Loading a file that cannot be read gives the defaults
// (and `found` false); saving reports whether the whole file was written.
EncodingSettings LoadEncodingSettings(const std::wstring& path, bool* found = nullptr);
bool SaveEncodingSettings(const std::wstring& path, const EncodingSettings& settings);

}  // namespace corvala
