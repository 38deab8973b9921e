#include "regex_tool/code_generator.h"

#include <string_view>

#include "framework/gbk_text.h"

// The template files, embedded at build time.
extern const unsigned char corvala_code_template_module_batch[];
extern const unsigned long long corvala_code_template_module_batch_size;
extern const unsigned char corvala_code_template_module_single[];
extern const unsigned long long corvala_code_template_module_single_size;
extern const unsigned char corvala_code_template_library_batch[];
extern const unsigned long long corvala_code_template_library_batch_size;
extern const unsigned char corvala_code_template_library_single[];
extern const unsigned long long corvala_code_template_library_single_size;

namespace corvala {

namespace {

std::string_view Embedded(const unsigned char* data, unsigned long long size) {
  return {reinterpret_cast<const char*>(data), static_cast<size_t>(size)};
}

// The template files are kept as UTF-8 with LF line ends so they stay
// readable in the repository; the program's texts are GBK with CR LF.
Text ToProgramText(std::string_view utf8File) {
  Text text = Utf8ToText(std::string(utf8File));
  Text result;
  result.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') result.push_back('\r');
    result.push_back(c);
  }
  return result;
}

// Replaces every whole character `from` (one or two GBK bytes) by `to`.
Text ReplaceCharacter(const Text& text, const Text& from, const Text& to) {
  Text result;
  for (size_t at = 0; at < text.size();) {
    const size_t length = CharacterLength(text, at);
    if (text.compare(at, length, from) == 0) {
      result += to;
    } else {
      result.append(text, at, length);
    }
    at += length;
  }
  return result;
}

// A text constant cannot run over a line end: each line break of the
// pattern closes the literal, joins the line break as a constant (#换行符
// for CR LF, 字符 (13) or 字符 (10) for a lone CR or LF) and opens the
// literal again.
Text JoinLineBreaks(const Text& text, const Text& close, const Text& open) {
  Text result;
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c != '\r' && c != '\n') {
      result.push_back(c);
      continue;
    }
    Text constant = c == '\n' ? "字符 (10)" : "字符 (13)";
    if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
      constant = "#换行符";
      ++at;
    }
    result += close + " ＋ " + constant + " ＋ " + open;
  }
  return result;
}

// The pattern as it must stand inside the literal whose opening quote ends
// `before`.
Text PatternForLiteral(const Text& before, const Text& pattern) {
  static const Text fullWidthOpen = "“";
  static const Text fullWidthClose = "”";
  if (!before.empty() && before.back() == '"') {
    return JoinLineBreaks(ReplaceCharacter(pattern, "\"", "#引号"), "\"", "\"");
  }
  if (before.size() >= fullWidthOpen.size() &&
      before.compare(before.size() - fullWidthOpen.size(), fullWidthOpen.size(), fullWidthOpen) == 0) {
    return JoinLineBreaks(
        ReplaceCharacter(pattern, fullWidthClose, fullWidthClose + " ＋ #右引号 ＋ " + fullWidthOpen),
        fullWidthClose, fullWidthOpen);
  }
  return pattern;
}

}  // namespace

Text CodeTemplate(int generationType, int matchMode) {
  if (generationType == 0 && matchMode == 0)
    return ToProgramText(Embedded(corvala_code_template_module_batch, corvala_code_template_module_batch_size));
  if (generationType == 0 && matchMode == 1)
    return ToProgramText(Embedded(corvala_code_template_module_single, corvala_code_template_module_single_size));
  if (generationType == 1 && matchMode == 0)
    return ToProgramText(Embedded(corvala_code_template_library_batch, corvala_code_template_library_batch_size));
  if (generationType == 1 && matchMode == 1)
    return ToProgramText(
        Embedded(corvala_code_template_library_single, corvala_code_template_library_single_size));
  return {};
}

Text GeneratedMatchCode(int generationType, int matchMode, const Text& pattern) {
  const Text code = CodeTemplate(generationType, matchMode);
  const Text placeholder = kCodePlaceholder;
  Text result;
  size_t from = 0;
  for (size_t at = code.find(placeholder); at != Text::npos; at = code.find(placeholder, from)) {
    result.append(code, from, at - from);
    result += PatternForLiteral(code.substr(0, at), pattern);
    from = at + placeholder.size();
  }
  result.append(code, from, Text::npos);
  return result;
}

}  // namespace corvala
