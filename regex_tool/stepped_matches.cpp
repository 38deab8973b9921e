#include "regex_tool/stepped_matches.h"

#include <windows.h>
#include <oleauto.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "framework/com_object.h"
#include "regex_tool/empty_match.h"

namespace corvala {
namespace regexp_calls {

// The members a step calls, in their places in the object's interfaces (its
// type library, "VBScript_RegExp_55"). A step calls them directly: through
// IDispatch every call looks its member up by name and copies its text
// argument on the way, and a run makes a dozen calls per match.
// They are declared outside the file's anonymous namespace: g++ takes a
// class of the file's own that nothing in the file implements for one
// whose calls are never reached, and drops the calls.
struct RegExpCalls : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE GetPattern(BSTR* pattern) = 0;
  virtual HRESULT STDMETHODCALLTYPE PutPattern(BSTR pattern) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetIgnoreCase(VARIANT_BOOL* ignoreCase) = 0;
  virtual HRESULT STDMETHODCALLTYPE PutIgnoreCase(VARIANT_BOOL ignoreCase) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetGlobal(VARIANT_BOOL* global) = 0;
  virtual HRESULT STDMETHODCALLTYPE PutGlobal(VARIANT_BOOL global) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetMultiline(VARIANT_BOOL* multiline) = 0;
  virtual HRESULT STDMETHODCALLTYPE PutMultiline(VARIANT_BOOL multiline) = 0;
  virtual HRESULT STDMETHODCALLTYPE Execute(BSTR source, IDispatch** matches) = 0;
};

struct MatchCollectionCalls : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE GetItem(LONG index, IDispatch** match) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCount(LONG* count) = 0;
};

struct MatchCalls : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE GetValue(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFirstIndex(LONG* firstIndex) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetLength(LONG* length) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSubMatches(IDispatch** subMatches) = 0;
};

struct SubMatchesCalls : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE GetItem(LONG index, VARIANT* subMatch) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCount(LONG* count) = 0;
};

}  // namespace regexp_calls

namespace {

using regexp_calls::MatchCalls;
using regexp_calls::MatchCollectionCalls;
using regexp_calls::RegExpCalls;
using regexp_calls::SubMatchesCalls;

// How often a long search asks whether to go on, in milliseconds. (The
// sources are compiled to GBK, which <chrono>'s own texts do not survive.)
constexpr ULONGLONG kAskEveryMs = 30;

// IRegExp2, IMatchCollection2, IMatch2 and ISubMatches.
constexpr IID kRegExpId = {0x3f4dacb0, 0x160d, 0x11d2, {0xa8, 0xe9, 0x00, 0x10, 0x4b, 0x36, 0x5c, 0x9f}};
constexpr IID kMatchCollectionId = {0x3f4dacb2, 0x160d, 0x11d2, {0xa8, 0xe9, 0x00, 0x10, 0x4b, 0x36, 0x5c, 0x9f}};
constexpr IID kMatchId = {0x3f4dacb1, 0x160d, 0x11d2, {0xa8, 0xe9, 0x00, 0x10, 0x4b, 0x36, 0x5c, 0x9f}};
constexpr IID kSubMatchesId = {0x3f4dacb3, 0x160d, 0x11d2, {0xa8, 0xe9, 0x00, 0x10, 0x4b, 0x36, 0x5c, 0x9f}};

struct Releaser {
  void operator()(IUnknown* object) const {
    if (object) object->Release();
  }
};
template <class T>
using Ref = std::unique_ptr<T, Releaser>;

// The interface `id` of `object` (which keeps its own reference); empty
// when the object has none such.
template <class T>
Ref<T> Query(IUnknown* object, const IID& id) {
  void* found = nullptr;
  if (!object || FAILED(object->QueryInterface(id, &found))) return Ref<T>();
  return Ref<T>(static_cast<T*>(found));
}

// The rest of the source from a position, handed to the object in place.
// The object takes a text and no start position, so each step gives it the
// rest of the source; a copy of the rest at every step would make a run over
// n characters copy n * n / 2 of them (over 100,000 characters, minutes).
// A BSTR is its characters behind their length in bytes, four bytes long:
// the source is kept twice, once at each alignment of that length, and the
// length of the rest is written over the two characters before it, which
// are put back when the lease ends. The object only reads the text during
// the call; it keeps a copy of what it keeps.
class SourceInPlace {
 public:
  explicit SourceInPlace(const std::wstring& source) : length_(source.size()) {
    for (size_t copy = 0; copy < 2; ++copy) {
      // Characters at an even index start on four bytes, so position p
      // lives in the copy where its index p + lead is even.
      std::vector<wchar_t>& text = copies_[copy];
      text.assign(Lead(copy) + source.size() + 1, L'\0');
      std::memcpy(text.data() + Lead(copy), source.data(), source.size() * sizeof(wchar_t));
    }
  }
  SourceInPlace(const SourceInPlace&) = delete;
  SourceInPlace& operator=(const SourceInPlace&) = delete;

  class Lease {
   public:
    Lease(wchar_t* text, size_t length) : text_(text) {
      std::memcpy(saved_, text_ - 2, sizeof(saved_));
      const auto bytes = static_cast<uint32_t>(length * sizeof(wchar_t));
      std::memcpy(text_ - 2, &bytes, sizeof(bytes));
    }
    ~Lease() { std::memcpy(text_ - 2, saved_, sizeof(saved_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    BSTR Text() const { return text_; }

   private:
    wchar_t* text_;
    wchar_t saved_[2];
  };

  // The source from `from` (at most its length) to its end, until the
  // lease ends; one lease at a time.
  Lease RestFrom(size_t from) {
    const size_t copy = from % 2;
    return Lease(copies_[copy].data() + Lead(copy) + from, length_ - from);
  }

 private:
  // Room for the length field before position 0, at an even index in copy
  // 0 and an odd one in copy 1.
  static size_t Lead(size_t copy) { return 2 + copy; }

  size_t length_;
  std::vector<wchar_t> copies_[2];
};

std::wstring WideOf(const VARIANT& value) {
  if (value.vt != VT_BSTR || value.bstrVal == nullptr) return {};
  return std::wstring(value.bstrVal, SysStringLen(value.bstrVal));
}

struct FoundMatch {
  long firstIndex = 0;
  long length = 0;
  Ref<SubMatchesCalls> subMatches;

  std::wstring Group(size_t index) const {
    VARIANT value;
    VariantInit(&value);
    std::wstring text;
    if (subMatches && SUCCEEDED(subMatches->GetItem(static_cast<LONG>(index), &value))) text = WideOf(value);
    VariantClear(&value);
    return text;
  }

  size_t GroupCount() const {
    LONG count = 0;
    if (!subMatches || FAILED(subMatches->GetCount(&count)) || count < 0) return 0;
    return static_cast<size_t>(count);
  }

  std::vector<std::wstring> Groups(size_t count) const {
    std::vector<std::wstring> groups;
    for (size_t j = 0; j < count; ++j) groups.push_back(Group(j));
    return groups;
  }
};

enum class Outcome { kFound, kNone, kFailed };

// The first match of `regex` in `text`: kFailed when the object refuses
// (a pattern it rejects), kNone when there is no match.
Outcome FirstMatch(RegExpCalls& regex, BSTR text, FoundMatch& found) {
  IDispatch* raw = nullptr;
  const HRESULT executed = regex.Execute(text, &raw);
  if (FAILED(executed) || !raw) return Outcome::kFailed;
  Ref<IDispatch> collection(raw);
  Ref<MatchCollectionCalls> matches = Query<MatchCollectionCalls>(raw, kMatchCollectionId);
  LONG count = 0;
  if (!matches || FAILED(matches->GetCount(&count))) return Outcome::kFailed;
  if (count < 1) return Outcome::kNone;
  IDispatch* item = nullptr;
  if (FAILED(matches->GetItem(0, &item)) || !item) return Outcome::kFailed;
  Ref<IDispatch> itemRef(item);
  Ref<MatchCalls> match = Query<MatchCalls>(item, kMatchId);
  LONG firstIndex = 0;
  LONG length = 0;
  IDispatch* subMatches = nullptr;
  if (!match || FAILED(match->GetFirstIndex(&firstIndex)) || FAILED(match->GetLength(&length)) ||
      FAILED(match->GetSubMatches(&subMatches)) || !subMatches) {
    return Outcome::kFailed;
  }
  Ref<IDispatch> subMatchesRef(subMatches);
  found.firstIndex = firstIndex;
  found.length = length;
  found.subMatches = Query<SubMatchesCalls>(subMatches, kSubMatchesId);
  return found.subMatches ? Outcome::kFound : Outcome::kFailed;
}

// A regex object with the search's options (Global off) and `pattern`, and
// its interface for the steps; `object` keeps it alive.
Ref<RegExpCalls> MakeRegex(const std::wstring& pattern, const SteppedSearch& search, ComObject& object) {
  object = ComObject::Create("VBScript.RegExp");
  object.Put("IgnoreCase", search.ignoreCase);
  object.Put("Multiline", search.multiline);
  object.Put("Global", false);
  ComValue text;
  text.Raw()->vt = VT_BSTR;
  text.Raw()->bstrVal = SysAllocStringLen(pattern.data(), static_cast<UINT>(pattern.size()));
  object.Put("Pattern", text);
  return Query<RegExpCalls>(object.Raw(), kRegExpId);
}

}  // namespace

std::optional<std::vector<MatchSpan>> FindMatchesStepwise(const SteppedSearch& search) {
  const std::wstring& source = search.source;
  SourceInPlace place(source);
  // The pattern as it stands, over the whole source: the object's verdict
  // on it and the first match.
  ComObject plainObject;
  Ref<RegExpCalls> plain = MakeRegex(search.pattern, search, plainObject);
  if (!plain) return std::nullopt;
  FoundMatch first;
  Outcome outcome;
  {
    const SourceInPlace::Lease whole = place.RestFrom(0);
    outcome = FirstMatch(*plain, whole.Text(), first);
  }
  if (outcome == Outcome::kFailed) return std::nullopt;
  std::vector<MatchSpan> found;
  if (outcome == Outcome::kNone) return found;
  const size_t groups = first.GroupCount();
  MatchSpan span;
  span.start = static_cast<size_t>(first.firstIndex);
  span.length = static_cast<size_t>(first.length);
  span.groups = first.Groups(groups);
  found.push_back(span);

  ComObject finderObject;
  ComObject takerObject;
  const Ref<RegExpCalls> finder = MakeRegex(NextMatchStartPattern(search.pattern), search, finderObject);
  const Ref<RegExpCalls> taker = MakeRegex(MatchAfterContextPattern(search.pattern), search, takerObject);
  if (!finder || !taker) return found;
  ULONGLONG lastAsked = GetTickCount64();
  // Each step starts past the last match, or one character past an empty
  // one, so the position grows and the search ends. A source of n
  // characters has n + 1 places for a match to start: more matches than
  // that would be the object's fault, and the search stops with those
  // found rather than grow.
  for (;;) {
    if (found.size() > source.size()) break;
    const MatchSpan& last = found.back();
    const size_t from = last.start + last.length + (last.length == 0 ? 1 : 0);
    if (from > source.size()) break;
    if (search.keepGoing && GetTickCount64() - lastAsked >= kAskEveryMs) {
      if (!search.keepGoing()) break;
      lastAsked = GetTickCount64();
    }
    // Where the next match starts: the finder's text runs from the
    // character before `from` up to it.
    FoundMatch lead;
    {
      const SourceInPlace::Lease rest = place.RestFrom(from - 1);
      if (FirstMatch(*finder, rest.Text(), lead) != Outcome::kFound || lead.firstIndex != 0) break;
    }
    if (lead.length < 1) break;
    const size_t start = from - 1 + static_cast<size_t>(lead.length);
    // The match itself, behind the character before it. A lead that runs
    // to the end found either nothing or an empty match at the end: only
    // in the second case does the match take hold there.
    FoundMatch match;
    {
      const SourceInPlace::Lease rest = place.RestFrom(start - 1);
      if (FirstMatch(*taker, rest.Text(), match) != Outcome::kFound || match.firstIndex != 0) break;
    }
    const long length = match.length - 1;
    if (length < 0 || start + static_cast<size_t>(length) > source.size()) break;
    span.start = start;
    span.length = static_cast<size_t>(length);
    span.groups = match.Groups(groups);
    found.push_back(span);
  }
  return found;
}

}  // namespace corvala
