#pragma once
// Patterns that may match empty text, and the patterns that search on from
// a position of a text without losing what lies before it.
//
// Under Wine the system's regular-expression object never steps past an
// empty match when Global is on: Execute and Replace loop for ever, their
// memory growing. A pattern that can match empty text is therefore run
// with Global off, one match at a time (regex_object.cpp); every other
// pattern keeps the object's own global run.
//
// The object takes no start position, only a text. A later search runs on
// the rest of the source from one character before the position, so that
// "^" (multi-line), "\b" and "\B" still see that character, and the
// patterns below keep the match from starting on it. "$" and look-aheads
// see the true end, as the rest runs to it. Pure logic, no windows.h.
#include <string>

namespace corvala {

// True when some match of `pattern` (as the object reads it) could be
// empty: an empty alternative, a part that can be left out ("*", "?",
// "{0,n}"), an assertion or look-ahead on its own, a back reference. Each
// escape counts as a whole ("\x20*" may be empty). When the pattern reads
// in a way this does not know, or that readers of the syntax differ on,
// also true: a false answer is a promise that every match takes at least
// one character.
bool CanMatchEmpty(const std::wstring& pattern);

// Run on the rest from one character before the position p: matches from
// the start, its text running from the character before p up to the start
// of the first match at p or later. When it runs to the end of the rest
// there is no further match or one that is empty at the very end (the
// fallback that takes the whole rest keeps the object from trying every
// later start once more); MatchAfterContextPattern tells them apart. It
// adds no capture group, so the pattern's groups, back references and
// octal escapes keep their meaning.
std::wstring NextMatchStartPattern(const std::wstring& pattern);

// Run on the rest from one character before a position where the pattern
// is known to match: that character, then the pattern's match there. The
// capture groups are the pattern's own.
std::wstring MatchAfterContextPattern(const std::wstring& pattern);

}  // namespace corvala
