#include "encoding_tool/chinese_script.h"

#include <windows.h>

#include "encoding_tool/chinese_script_table.h"
#include "encoding_tool/code_page_text.h"

namespace corvala {

namespace {

constexpr LCID kLocalePrc = 2052;

// The mapping of the system, or nothing when it refuses.
bool SystemMap(const Text& text, DWORD flag, Text& out) {
  out.assign(text.size(), ' ');
  const int written = LCMapStringA(kLocalePrc, flag, text.data(), static_cast<int>(text.size()), &out[0],
                                   static_cast<int>(out.size()));
  if (written <= 0) return false;
  out.resize(static_cast<size_t>(written));
  return true;
}

// Whether the system maps at all: Wine's LCMapStringA accepts the flags and
// leaves the characters as they are. 國 and 国 differ in every mapping that
// works.
bool SystemMapsScripts(DWORD flag) {
  const Text probe = flag == LCMAP_SIMPLIFIED_CHINESE ? "國" : "国";
  Text out;
  return SystemMap(probe, flag, out) && out != probe;
}

Text MapScript(const Text& text, bool toTraditional) {
  if (text.empty()) return {};
  const DWORD flag = toTraditional ? LCMAP_TRADITIONAL_CHINESE : LCMAP_SIMPLIFIED_CHINESE;
  static const bool systemSimplifies = SystemMapsScripts(LCMAP_SIMPLIFIED_CHINESE);
  static const bool systemTraditionalises = SystemMapsScripts(LCMAP_TRADITIONAL_CHINESE);
  if (toTraditional ? systemTraditionalises : systemSimplifies) {
    Text out;
    return SystemMap(text, flag, out) ? out : Text();
  }
  return MapChineseScriptByTable(text, toTraditional);
}

}  // namespace

Text ToSimplifiedChinese(const Text& text) { return MapScript(text, false); }
Text ToTraditionalChinese(const Text& text) { return MapScript(text, true); }
Text Big5ToSimplified(const Text& big5) { return ToSimplifiedChinese(Big5ToGbk(big5)); }
Text SimplifiedToBig5(const Text& text) { return GbkToBig5(ToTraditionalChinese(text)); }

}  // namespace corvala
