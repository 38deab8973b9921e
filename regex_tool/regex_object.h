#pragma once
// 正则表达式类: one instance of the system regular-expression object
// "VBScript.RegExp", the match collection of its last run and the source
// text it ran on. Match and sub-match indexes count from 1 here; the object
// counts from 0. No method shows a message: a failing call gives 0 or an
// empty text and the instance stays usable.
//
// Each instance enters a COM apartment on the thread that builds it (copies
// included) and leaves it when it goes, so every leave matches an enter.
//
// A global run of a pattern that may match empty text is made one match at
// a time (stepped_matches.h): under Wine the object's own global Execute
// and Replace never step past an empty match. Its matches and the replace
// result built from them are those the object gives on Windows.
#include <functional>
#include <optional>
#include <vector>

#include "framework/codepage.h"
#include "framework/com_object.h"
#include "framework/com_value.h"
#include "regex_tool/replacement_text.h"

namespace corvala {

class 正则表达式类 {
 public:
  正则表达式类();
  ~正则表达式类();
  // Shares the regex object and the match collection (the COM objects are
  // not duplicated) and copies the source.
  正则表达式类(const 正则表达式类& other);
  正则表达式类& operator=(const 正则表达式类&) = delete;

  // Builds a new regex object and runs it over `source`. Left out:
  // 区分大小写 false, 多行模式 true, 全局 true, quoteFlag false. With the
  // quote flag every "#引号" in the pattern stands for a double quote.
  // True when the run gave a match collection (possibly empty).
  bool 创建(const Text& pattern, const Text& source, std::optional<bool> 区分大小写 = std::nullopt,
          std::optional<bool> 多行模式 = std::nullopt, std::optional<bool> 全局 = std::nullopt,
          std::optional<bool> quoteFlag = std::nullopt);
  // Kept in its place among the methods; does nothing.
  void Reserved() const {}
  Text PatternText() const;
  // The source with the matches (all, or the first when not global) replaced.
  Text ReplaceMatches(const Text& replacement) const;
  int 取匹配数量() const;
  Text 取匹配文本(int matchIndex) const;
  Text 取子匹配文本(int matchIndex, int subMatchIndex) const;
  // The number of capture groups, read from the first match.
  int SubMatchCount() const;

  // Asked now and then while a long run goes on one match at a time; false
  // ends the run with the matches found so far. Not copied.
  void SetKeepGoing(std::function<bool()> keepGoing) { keepGoing_ = std::move(keepGoing); }

 private:
  bool Stepped() const { return stepped_.has_value(); }
  const MatchSpan* SteppedMatch(int matchIndex) const;
  // The match collection of the object's own run, as spans.
  std::vector<MatchSpan> CollectedMatches() const;

  ComObject regex_;
  ComObject matches_;
  ComValue source_;
  // Set instead of the match collection when the run went one match at a
  // time; then the source as the object reads it is kept as well.
  std::optional<std::vector<MatchSpan>> stepped_;
  std::wstring wideSource_;
  std::function<bool()> keepGoing_;
};

// "#引号" replaced by a double quote, letter case significant.
Text ResolveQuoteMarkers(const Text& pattern);

}  // namespace corvala
