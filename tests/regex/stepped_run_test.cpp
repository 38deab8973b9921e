// The one-match-at-a-time run (stepped_matches.h) held against the system
// object itself: on every case where the object's own global Execute and
// Replace meet no empty match (and so end, under Wine too), the run gives
// the same matches, sub-matches and replace result. The cases come from
// stepped_run_cases.js; the ones that once differed stand in a table below.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleauto.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/com_apartment.h"
#include "framework/com_object.h"
#include "framework/com_value.h"
#include "regex_tool/replacement_text.h"
#include "regex_tool/stepped_matches.h"
#include "tests/regex/shown_text.h"

extern const unsigned char corvala_stepped_run_cases[];
extern const unsigned long long corvala_stepped_run_cases_size;

namespace corvala {
namespace {

using regex_tests::ShownText;

struct SteppedCase {
  std::wstring pattern;
  std::wstring source;
  std::wstring replacement;
  bool ignoreCase = false;
  bool multiline = false;
};

struct RunResult {
  bool refused = false;
  std::vector<MatchSpan> matches;
  std::wstring replaced;
};

ComValue WideValue(const std::wstring& text) {
  ComValue value;
  value.Raw()->vt = VT_BSTR;
  value.Raw()->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return value;
}

std::wstring WideOf(const ComValue& value) {
  const VARIANT* raw = value.Raw();
  if (raw->vt != VT_BSTR || raw->bstrVal == nullptr) return {};
  return std::wstring(raw->bstrVal, SysStringLen(raw->bstrVal));
}

// The object's own global run: its Execute and its Replace.
RunResult ObjectRun(const SteppedCase& c) {
  RunResult result;
  ComObject regex = ComObject::Create("VBScript.RegExp");
  regex.Put("IgnoreCase", c.ignoreCase);
  regex.Put("Multiline", c.multiline);
  regex.Put("Global", true);
  regex.Put("Pattern", WideValue(c.pattern));
  const ComValue source = WideValue(c.source);
  ComObject matches = regex.Call("Execute", {source}).ToObject();
  if (!matches) {
    result.refused = true;
    return result;
  }
  const long count = matches.Get("Count").ToInt();
  for (long i = 0; i < count; ++i) {
    ComObject match = matches.Get("Item", {ComValue(static_cast<int>(i))}).ToObject();
    MatchSpan span;
    span.start = static_cast<size_t>(match.Get("FirstIndex").ToInt());
    span.length = static_cast<size_t>(match.Get("Length").ToInt());
    ComObject groups = match.Get("SubMatches").ToObject();
    const long groupCount = groups.Get("Count").ToInt();
    for (long j = 0; j < groupCount; ++j)
      span.groups.push_back(WideOf(groups.Get("Item", {ComValue(static_cast<int>(j))})));
    result.matches.push_back(std::move(span));
  }
  result.replaced = WideOf(regex.Call("Replace", {source, WideValue(c.replacement)}));
  return result;
}

RunResult SteppedRun(const SteppedCase& c) {
  RunResult result;
  SteppedSearch search;
  search.pattern = c.pattern;
  search.source = c.source;
  search.ignoreCase = c.ignoreCase;
  search.multiline = c.multiline;
  std::optional<std::vector<MatchSpan>> found = FindMatchesStepwise(search);
  if (!found) {
    result.refused = true;
    return result;
  }
  result.matches = std::move(*found);
  result.replaced = ReplaceSpans(c.source, result.matches, c.replacement);
  return result;
}

std::string Shown(const SteppedCase& c) {
  return "pattern /" + ShownText(c.pattern) + "/" + (c.ignoreCase ? "i" : "") + (c.multiline ? "m" : "") +
         " over \"" + ShownText(c.source) + "\" replaced by \"" + ShownText(c.replacement) + "\"";
}

std::string Shown(const RunResult& r) {
  if (r.refused) return "refused";
  std::ostringstream out;
  out << r.matches.size() << " matches:";
  for (const MatchSpan& m : r.matches) {
    out << " " << m.start << "+" << m.length;
    for (const std::wstring& g : m.groups) out << "[" << ShownText(g) << "]";
  }
  out << "; replaced \"" << ShownText(r.replaced) << "\"";
  return out.str();
}

bool Same(const RunResult& a, const RunResult& b) {
  if (a.refused || b.refused) return a.refused == b.refused;
  if (a.matches.size() != b.matches.size() || a.replaced != b.replaced) return false;
  for (size_t i = 0; i < a.matches.size(); ++i) {
    const MatchSpan& x = a.matches[i];
    const MatchSpan& y = b.matches[i];
    if (x.start != y.start || x.length != y.length || x.groups != y.groups) return false;
  }
  return true;
}

// A field of the case file: printable ASCII, and "%" with four hex digits
// for any other UTF-16 unit.
std::optional<std::wstring> FromField(const std::string& field) {
  std::wstring text;
  for (size_t at = 0; at < field.size(); ++at) {
    if (field[at] != '%') {
      text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(field[at])));
      continue;
    }
    if (at + 4 >= field.size()) return std::nullopt;
    text.push_back(static_cast<wchar_t>(std::stoul(field.substr(at + 1, 4), nullptr, 16)));
    at += 4;
  }
  return text;
}

std::vector<SteppedCase> GeneratedCases() {
  const std::string file(reinterpret_cast<const char*>(corvala_stepped_run_cases),
                         static_cast<size_t>(corvala_stepped_run_cases_size));
  std::vector<SteppedCase> cases;
  std::istringstream lines(file);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    if (fields.size() != 4) continue;
    SteppedCase c;
    const auto pattern = FromField(fields[0]);
    const auto source = FromField(fields[1]);
    const auto replacement = FromField(fields[2]);
    if (!pattern || !source || !replacement) continue;
    c.pattern = *pattern;
    c.source = *source;
    c.replacement = *replacement;
    c.ignoreCase = fields[3].find('i') != std::string::npos;
    c.multiline = fields[3].find('m') != std::string::npos;
    cases.push_back(std::move(c));
  }
  return cases;
}

// Runs the cases on a worker thread of its own apartment. Should the
// object's global run meet an empty match after all (it would never
// return under Wine), the case is named and the test program ends: the
// worker cannot be stopped from outside.
class DifferentialRun {
 public:
  explicit DifferentialRun(const std::vector<SteppedCase>& cases) : cases_(cases) {}

  std::vector<std::string> Differences() {
    HANDLE worker = CreateThread(nullptr, 0, &DifferentialRun::Work, this, 0, nullptr);
    if (!worker) return {"no worker thread"};
    size_t seen = 0;
    ULONGLONG lastProgress = GetTickCount64();
    while (WaitForSingleObject(worker, 200) == WAIT_TIMEOUT) {
      const size_t now = done_.load();
      if (now != seen) {
        seen = now;
        lastProgress = GetTickCount64();
      } else if (GetTickCount64() - lastProgress > kLongestCaseMs) {
        std::fprintf(stderr, "the object's global run does not end on %s\n", Shown(cases_[now]).c_str());
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
      }
    }
    CloseHandle(worker);
    return differences_;
  }

 private:
  static constexpr ULONGLONG kLongestCaseMs = 3000;

  static DWORD WINAPI Work(void* self) {
    static_cast<DifferentialRun*>(self)->RunAll();
    return 0;
  }

  void RunAll() {
    ComInitialize();
    for (const SteppedCase& c : cases_) {
      const RunResult object = ObjectRun(c);
      const RunResult stepped = SteppedRun(c);
      if (!Same(object, stepped)) {
        differences_.push_back(Shown(c) + "\n  object:  " + Shown(object) + "\n  stepped: " + Shown(stepped));
      }
      ++done_;
    }
    ComUninitialize();
  }

  const std::vector<SteppedCase>& cases_;
  std::atomic<size_t> done_{0};
  std::vector<std::string> differences_;
};

void ExpectSameAsTheObject(const std::vector<SteppedCase>& cases) {
  const std::vector<std::string> differences = DifferentialRun(cases).Differences();
  for (size_t i = 0; i < differences.size() && i < 20; ++i) ADD_FAILURE() << differences[i];
  EXPECT_EQ(differences.size(), 0u) << "of " << cases.size() << " cases";
}

// Cases that once differed: back references and octal escapes that name a
// group past the last one, which a helper group of the run used to
// capture; a pattern whose zero character ends what the object reads.
TEST(SteppedRun, BackReferencesPastTheLastGroupAsTheObjectReadsThem) {
  const std::wstring ones = L"xa\x01" L"a\x01" L"b\x01";
  const std::vector<SteppedCase> cases = {
      {L"\\1", ones, L"\\1", true, false},
      {L"\\1", ones, L"[$&$1]", false, true},
      {L"(x)?\\2", L"x\x02" L"a\x02" L"x", L"<$1>", true, false},
      {L"(a)|\\2", L"ba\x02" L"c\x02", L"<$1$2>", true, false},
      {L"(a)\\2*", L"a\x02\x02" L"ba", L"$01", true, true},
      {L"\\12|(b)", L"b\nb\n", L"[$1]", true, false},
      {L"(b)?\\1\\2", L"\x02" L"bb\x02" L"a", L"$'", false, false},
      {L"x*\\1", L"x\x01" L"a\x01", L"$`", false, false},
      {std::wstring(L"a*b\0c", 5), L"aab b", L"-", false, false},
  };
  ExpectSameAsTheObject(cases);
}

TEST(SteppedRun, GeneratedCasesGiveTheObjectsOwnResults) {
  const std::vector<SteppedCase> cases = GeneratedCases();
  if (cases.empty()) GTEST_SKIP() << "no generated cases (node was not found at build time)";
  EXPECT_GT(cases.size(), 3000u);
  ExpectSameAsTheObject(cases);
}

}  // namespace
}  // namespace corvala
