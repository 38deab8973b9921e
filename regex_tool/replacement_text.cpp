/*
 * Builds replace results from found matches, following the object's rules. ExpandReplacement scans
 * the template left to right: plain characters are copied, and each "$" sequence takes its text
 * from the source or the match's groups. ReplaceSpans joins the source around each match, and
 * NamesGroupZero finds the "$00" templates that are built here instead of by the object.
 */
#include "regex_tool/replacement_text.h"

namespace corvala {
namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

}  // namespace

std::wstring ExpandReplacement(const std::wstring& replacement, const std::wstring& source, const MatchSpan& match) {
  std::wstring out;
  const size_t groups = match.groups.size();
  const size_t end = match.start + match.length;
  size_t i = 0;
  while (i < replacement.size()) {
    const wchar_t c = replacement[i];
    const wchar_t next = i + 1 < replacement.size() ? replacement[i + 1] : L'\0';
    // A "$" as the last character is copied as text, like any non-dollar character.
    if (c != L'$' || i + 1 >= replacement.size()) {
      out.push_back(c);
      ++i;
      continue;
    }
    switch (next) {
      case L'$':
        out.push_back(L'$');
        i += 2;
        continue;
      case L'&':
        out.append(source, match.start, match.length);
        i += 2;
        continue;
      case L'`':
        out.append(source, 0, match.start);
        i += 2;
        continue;
      case L'\'':
        out.append(source, end, std::wstring::npos);
        i += 2;
        continue;
      default:
        break;
    }
    if (!IsDigit(next)) {
      out.push_back(L'$');
      ++i;
      continue;
    }
    // Two digits win only when they name an existing group: with 5 groups "$12" gives group 1 then
    // "2"; with 12 groups it gives group 12.
    size_t index = static_cast<size_t>(next - L'0');
    size_t taken = 2;
    const wchar_t second = i + 2 < replacement.size() ? replacement[i + 2] : L'\0';
    const size_t twoDigits = IsDigit(second) ? index * 10 + static_cast<size_t>(second - L'0') : 0;
    // "$00" names no group: it is text, as "$0" is. (Wine's object reads
    // before its first group there and faults.)
    if (twoDigits >= 1 && twoDigits <= groups) {
      index = twoDigits;
      taken = 3;
    } else if (index == 0 || index > groups) {
      out.push_back(L'$');
      ++i;
      continue;
    }
    out.append(match.groups[index - 1]);
    i += taken;
  }
  return out;
}

bool NamesGroupZero(const std::wstring& replacement) {
  // A "$$" pair is stepped over whole, so its second dollar never starts a "$00".
  for (size_t i = 0; i + 1 < replacement.size(); ++i) {
    if (replacement[i] != L'$') continue;
    if (replacement[i + 1] == L'$') {
      ++i;
    } else if (replacement.compare(i + 1, 2, L"00") == 0) {
      return true;
    }
  }
  return false;
}

std::wstring ReplaceSpans(const std::wstring& source, const std::vector<MatchSpan>& matches,
                          const std::wstring& replacement) {
  std::wstring out;
  size_t from = 0;
  for (const MatchSpan& match : matches) {
    // A match that overlaps the previous one or runs past the source is skipped, and its text
    // stays unchanged in the result.
    if (match.start < from || match.start + match.length > source.size()) continue;
    out.append(source, from, match.start - from);
    out.append(ExpandReplacement(replacement, source, match));
    from = match.start + match.length;
  }
  out.append(source, from, std::wstring::npos);
  return out;
}

}  // namespace corvala
