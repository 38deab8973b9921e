#include "regex_tool/stepped_matches.h"

#include <windows.h>
#include <oleauto.h>

#include "framework/com_object.h"
#include "regex_tool/empty_match.h"

namespace corvala {
namespace {

// How often a long search asks whether to go on, in milliseconds. (The
// sources are compiled to GBK, which <chrono>'s own texts do not survive.)
constexpr ULONGLONG kAskEveryMs = 30;

ComValue WideValue(const wchar_t* text, size_t length) {
  ComValue value;
  value.Raw()->vt = VT_BSTR;
  value.Raw()->bstrVal = SysAllocStringLen(text, static_cast<UINT>(length));
  return value;
}

std::wstring WideOf(const ComValue& value) {
  const VARIANT* raw = value.Raw();
  if (raw->vt != VT_BSTR || raw->bstrVal == nullptr) return {};
  return std::wstring(raw->bstrVal, SysStringLen(raw->bstrVal));
}

ComObject MakeRegex(const std::wstring& pattern, const SteppedSearch& search) {
  ComObject regex = ComObject::Create("VBScript.RegExp");
  regex.Put("IgnoreCase", search.ignoreCase);
  regex.Put("Multiline", search.multiline);
  regex.Put("Global", false);
  ComValue text = WideValue(pattern.data(), pattern.size());
  regex.Put("Pattern", text);
  return regex;
}

// The first match of `regex` in the source from `from` on; empty when none.
ComObject FirstMatchFrom(const ComObject& regex, const std::wstring& source, size_t from) {
  ComValue rest = WideValue(source.data() + from, source.size() - from);
  ComObject matches = regex.Call("Execute", {rest}).ToObject();
  if (matches.Get("Count").ToInt() < 1) return {};
  return matches.Get("Item", {ComValue(0)}).ToObject();
}

std::vector<std::wstring> GroupsOf(const ComObject& match, size_t count) {
  std::vector<std::wstring> groups;
  ComObject subMatches = match.Get("SubMatches").ToObject();
  for (size_t j = 0; j < count; ++j) groups.push_back(WideOf(subMatches.Get("Item", {ComValue(static_cast<int>(j))})));
  return groups;
}

size_t GroupCountOf(const ComObject& match) {
  const long count = match.Get("SubMatches").ToObject().Get("Count").ToInt();
  return count > 0 ? static_cast<size_t>(count) : 0;
}

}  // namespace

std::optional<std::vector<MatchSpan>> FindMatchesStepwise(const SteppedSearch& search) {
  const std::wstring& source = search.source;
  // The pattern as it stands, over the whole source: the object's verdict
  // on it and the first match.
  ComObject plain = MakeRegex(search.pattern, search);
  ComValue whole = WideValue(source.data(), source.size());
  ComObject firstMatches = plain.Call("Execute", {whole}).ToObject();
  if (!firstMatches) return std::nullopt;
  std::vector<MatchSpan> found;
  if (firstMatches.Get("Count").ToInt() < 1) return found;
  ComObject first = firstMatches.Get("Item", {ComValue(0)}).ToObject();
  const size_t groups = GroupCountOf(first);
  MatchSpan span;
  span.start = static_cast<size_t>(first.Get("FirstIndex").ToInt());
  span.length = static_cast<size_t>(first.Get("Length").ToInt());
  span.groups = GroupsOf(first, groups);
  found.push_back(span);

  const ComObject finder = MakeRegex(NextMatchStartPattern(search.pattern), search);
  const ComObject taker = MakeRegex(MatchAfterContextPattern(search.pattern), search);
  ULONGLONG lastAsked = GetTickCount64();
  // Each step starts past the last match, or one character past an empty
  // one, so the position grows and the search ends.
  for (;;) {
    const MatchSpan& last = found.back();
    const size_t from = last.start + last.length + (last.length == 0 ? 1 : 0);
    if (from > source.size()) break;
    if (search.keepGoing && GetTickCount64() - lastAsked >= kAskEveryMs) {
      if (!search.keepGoing()) break;
      lastAsked = GetTickCount64();
    }
    // Where the next match starts: the finder's text runs from the
    // character before `from` up to it.
    ComObject lead = FirstMatchFrom(finder, source, from - 1);
    if (!lead || lead.Get("FirstIndex").ToInt() != 0) break;
    ComObject fallback = lead.Get("SubMatches").ToObject();
    if (!WideOf(fallback.Get("Item", {ComValue(static_cast<int>(groups))})).empty()) break;
    const size_t start = from - 1 + static_cast<size_t>(lead.Get("Length").ToInt());
    // The match itself, behind the character before it.
    ComObject match = FirstMatchFrom(taker, source, start - 1);
    if (!match || match.Get("FirstIndex").ToInt() != 0) break;
    const long length = match.Get("Length").ToInt() - 1;
    if (length < 0 || start + static_cast<size_t>(length) > source.size()) break;
    span.start = start;
    span.length = static_cast<size_t>(length);
    span.groups = GroupsOf(match, groups);
    found.push_back(span);
  }
  return found;
}

}  // namespace corvala
