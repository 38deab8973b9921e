#include "regex_tool/regex_object.h"

#include "framework/com_apartment.h"

namespace corvala {

Text ResolveQuoteMarkers(const Text& pattern) {
  static const Text marker = "#引号";
  Text result;
  size_t from = 0;
  for (size_t at = pattern.find(marker); at != Text::npos; at = pattern.find(marker, from)) {
    result.append(pattern, from, at - from);
    result.push_back('"');
    from = at + marker.size();
  }
  result.append(pattern, from, Text::npos);
  return result;
}

正则表达式类::正则表达式类() { ComInitialize(); }

正则表达式类::正则表达式类(const 正则表达式类& other)
    : regex_(other.regex_), matches_(other.matches_), source_(other.source_) {
  // The copy leaves an apartment when it goes, so it enters one of its own.
  ComInitialize();
}

正则表达式类::~正则表达式类() {
  // The objects go before the apartment they live in.
  regex_.Release();
  matches_.Release();
  source_ = ComValue();
  ComUninitialize();
}

bool 正则表达式类::创建(const Text& pattern, const Text& source, std::optional<bool> 区分大小写,
                    std::optional<bool> 多行模式, std::optional<bool> 全局, std::optional<bool> quoteFlag) {
  const bool ignoreCase = !区分大小写.value_or(false);
  const bool multiline = 多行模式.value_or(true);
  const bool global = 全局.value_or(true);
  regex_.Release();
  matches_.Release();
  regex_ = ComObject::Create("VBScript.RegExp");
  regex_.Put("IgnoreCase", ignoreCase);
  regex_.Put("Multiline", multiline);
  // The object has no such property: the write fails and changes nothing,
  // so "." never matches a line break. Kept because callers see that rule.
  regex_.Put("Singleline", true);
  regex_.Put("Global", global);
  regex_.Put("Pattern", quoteFlag.value_or(false) ? ResolveQuoteMarkers(pattern) : pattern);
  source_ = ComValue(source);
  matches_ = regex_.Call("Execute", {source_}).ToObject();
  return static_cast<bool>(matches_);
}

Text 正则表达式类::PatternText() const { return regex_.Get("Pattern").ToText(); }

Text 正则表达式类::ReplaceMatches(const Text& replacement) const {
  return regex_.Call("Replace", {source_, ComValue(replacement)}).ToText();
}

int 正则表达式类::取匹配数量() const { return static_cast<int>(matches_.Get("Count").ToInt()); }

Text 正则表达式类::取匹配文本(int matchIndex) const {
  if (matchIndex < 1) return {};
  return matches_.Get("Item", {ComValue(matchIndex - 1)}).ToObject().Get("Value").ToText();
}

Text 正则表达式类::取子匹配文本(int matchIndex, int subMatchIndex) const {
  if (matchIndex < 1 || subMatchIndex < 1) return {};
  ComObject match = matches_.Get("Item", {ComValue(matchIndex - 1)}).ToObject();
  return match.Get("SubMatches").ToObject().Get("Item", {ComValue(subMatchIndex - 1)}).ToText();
}

int 正则表达式类::SubMatchCount() const {
  ComObject first = matches_.Get("Item", {ComValue(0)}).ToObject();
  return static_cast<int>(first.Get("SubMatches").ToObject().Get("Count").ToInt());
}

}  // namespace corvala
