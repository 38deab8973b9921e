#include "regex_tool/regex_object.h"

#include "framework/com_apartment.h"
#include "regex_tool/empty_match.h"
#include "regex_tool/stepped_matches.h"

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
    : regex_(other.regex_),
      matches_(other.matches_),
      source_(other.source_),
      stepped_(other.stepped_),
      wideSource_(other.wideSource_) {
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
  stepped_.reset();
  wideSource_.clear();
  regex_ = ComObject::Create("VBScript.RegExp");
  regex_.Put("IgnoreCase", ignoreCase);
  regex_.Put("Multiline", multiline);
  // The object has no such property: the write fails and changes nothing,
  // so "." never matches a line break. Kept because callers see that rule.
  regex_.Put("Singleline", true);
  regex_.Put("Global", global);
  const Text resolved = quoteFlag.value_or(false) ? ResolveQuoteMarkers(pattern) : pattern;
  regex_.Put("Pattern", resolved);
  source_ = ComValue(source);
  const std::wstring widePattern = ToWide(resolved);
  // The object's own global run is one call that under Wine never returns
  // once it meets an empty match, so nothing can bound it from outside: it
  // is kept for the patterns proven never to match empty text, and every
  // other pattern goes one match at a time.
  if (global && CanMatchEmpty(widePattern)) {
    if (!regex_) return false;
    SteppedSearch search;
    search.pattern = widePattern;
    search.source = ToWide(source);
    search.ignoreCase = ignoreCase;
    search.multiline = multiline;
    search.keepGoing = keepGoing_;
    stepped_ = FindMatchesStepwise(search);
    if (!stepped_) return false;
    wideSource_ = std::move(search.source);
    return true;
  }
  matches_ = regex_.Call("Execute", {source_}).ToObject();
  return static_cast<bool>(matches_);
}

const MatchSpan* 正则表达式类::SteppedMatch(int matchIndex) const {
  if (!stepped_ || matchIndex < 1 || static_cast<size_t>(matchIndex) > stepped_->size()) return nullptr;
  return &(*stepped_)[static_cast<size_t>(matchIndex) - 1];
}

Text 正则表达式类::PatternText() const { return regex_.Get("Pattern").ToText(); }

Text 正则表达式类::ReplaceMatches(const Text& replacement) const {
  if (Stepped()) return FromWide(ReplaceSpans(wideSource_, *stepped_, ToWide(replacement)));
  const std::wstring wideReplacement = ToWide(replacement);
  if (NamesGroupZero(wideReplacement)) {
    // The object's own Replace would fault; its matches give the same result.
    if (!matches_) return {};
    return FromWide(ReplaceSpans(ToWide(source_.ToText()), CollectedMatches(), wideReplacement));
  }
  return regex_.Call("Replace", {source_, ComValue(replacement)}).ToText();
}

std::vector<MatchSpan> 正则表达式类::CollectedMatches() const {
  std::vector<MatchSpan> spans;
  const long count = matches_.Get("Count").ToInt();
  for (long i = 0; i < count; ++i) {
    const ComObject match = matches_.Get("Item", {ComValue(static_cast<int>(i))}).ToObject();
    MatchSpan span;
    span.start = static_cast<size_t>(match.Get("FirstIndex").ToInt());
    span.length = static_cast<size_t>(match.Get("Length").ToInt());
    const ComObject groups = match.Get("SubMatches").ToObject();
    const long groupCount = groups.Get("Count").ToInt();
    for (long j = 0; j < groupCount; ++j)
      span.groups.push_back(ToWide(groups.Get("Item", {ComValue(static_cast<int>(j))}).ToText()));
    spans.push_back(std::move(span));
  }
  return spans;
}

int 正则表达式类::取匹配数量() const {
  if (Stepped()) return static_cast<int>(stepped_->size());
  return static_cast<int>(matches_.Get("Count").ToInt()); }

Text 正则表达式类::取匹配文本(int matchIndex) const {
  if (matchIndex < 1) return {};
  if (Stepped()) {
    const MatchSpan* match = SteppedMatch(matchIndex);
    return match ? FromWide(wideSource_.substr(match->start, match->length)) : Text();
  }
  return matches_.Get("Item", {ComValue(matchIndex - 1)}).ToObject().Get("Value").ToText();
}

Text 正则表达式类::取子匹配文本(int matchIndex, int subMatchIndex) const {
  if (matchIndex < 1 || subMatchIndex < 1) return {};
  if (Stepped()) {
    const MatchSpan* match = SteppedMatch(matchIndex);
    if (!match || static_cast<size_t>(subMatchIndex) > match->groups.size()) return {};
    return FromWide(match->groups[static_cast<size_t>(subMatchIndex) - 1]);
  }
  ComObject match = matches_.Get("Item", {ComValue(matchIndex - 1)}).ToObject();
  return match.Get("SubMatches").ToObject().Get("Item", {ComValue(subMatchIndex - 1)}).ToText();
}

int 正则表达式类::SubMatchCount() const {
  if (Stepped()) return stepped_->empty() ? 0 : static_cast<int>(stepped_->front().groups.size());
  ComObject first = matches_.Get("Item", {ComValue(0)}).ToObject();
  return static_cast<int>(first.Get("SubMatches").ToObject().Get("Count").ToInt());
}

}  // namespace corvala
