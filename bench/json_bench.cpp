// Parse speed and memory of the JSON document against RapidJSON's DOM and
// nlohmann::json, on generated documents of four shapes.
//
//   json_bench time <shape> <megabytes>          throughput of every parser
//   json_bench mem <parser> <shape> <megabytes>  peak memory of one parser
//
// Shapes: deep, wide, strings, numbers. Parsers: ours, ours4k, rapidjson,
// nlohmann. Memory is measured one parser per process, so that what one
// parser leaves in the heap does not hide the next one's peak.
#include <windows.h>
#include <psapi.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>

#include "json_tool/json_document.h"

// ---- counted heap -------------------------------------------------------------
// While counting is on, every allocation's block size (as the C runtime
// reports it) is added to the current total and every free subtracts it.

namespace {

bool g_counting = false;
long long g_current = 0;
long long g_peak = 0;

void* CountedMalloc(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (p && g_counting) {
    g_current += static_cast<long long>(_msize(p));
    g_peak = std::max(g_peak, g_current);
  }
  return p;
}

void CountedFree(void* p) {
  if (!p) return;
  if (g_counting) g_current -= static_cast<long long>(_msize(p));
  std::free(p);
}

void* CountedRealloc(void* p, size_t n) {
  if (!p) return CountedMalloc(n);
  if (n == 0) {
    CountedFree(p);
    return nullptr;
  }
  long long before = g_counting ? static_cast<long long>(_msize(p)) : 0;
  void* q = std::realloc(p, n);
  if (q && g_counting) {
    g_current += static_cast<long long>(_msize(q)) - before;
    g_peak = std::max(g_peak, g_current);
  }
  return q;
}

}  // namespace

void* operator new(size_t n) {
  if (void* p = CountedMalloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return CountedMalloc(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return CountedMalloc(n); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, size_t) noexcept { CountedFree(p); }

namespace {

// RapidJSON's base allocator, counted like the rest.
struct CountedCrtAllocator {
  static const bool kNeedFree = true;
  void* Malloc(size_t size) { return size ? CountedMalloc(size) : nullptr; }
  void* Realloc(void* p, size_t, size_t newSize) { return CountedRealloc(p, newSize); }
  static void Free(void* p) { CountedFree(p); }
};

using RapidDocument =
    rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<CountedCrtAllocator>,
                               CountedCrtAllocator>;

// ---- generated documents ------------------------------------------------------

struct Random {
  uint64_t s = 0x9E3779B97F4A7C15ull;
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<uint32_t>(s);
  }
  uint32_t Below(uint32_t n) { return Next() % n; }
};

void ShortString(Random& r, std::string& out) {
  out += '"';
  for (uint32_t n = 1 + r.Below(12); n > 0; --n) {
    uint32_t k = r.Below(40);
    if (k == 0) out += "\\\"";
    else if (k == 1) out += "\\n";
    else out += static_cast<char>('a' + r.Below(26));
  }
  out += '"';
}

void Number(Random& r, std::string& out) {
  char buf[40];
  switch (r.Below(4)) {
    case 0: std::snprintf(buf, sizeof buf, "%u", r.Below(100000)); break;
    case 1: std::snprintf(buf, sizeof buf, "-%u", r.Below(1000000)); break;
    case 2: std::snprintf(buf, sizeof buf, "%u.%03u", r.Below(10000), r.Below(1000)); break;
    default: std::snprintf(buf, sizeof buf, "%u.%ue%d", r.Below(10), r.Below(1000), static_cast<int>(r.Below(40)) - 20); break;
  }
  out += buf;
}

void Scalar(Random& r, std::string& out) {
  switch (r.Below(5)) {
    case 0:
    case 1: Number(r, out); break;
    case 2:
    case 3: ShortString(r, out); break;
    default: out += r.Below(2) ? "true" : "null"; break;
  }
}

// Documents of about `size` bytes; the buffer is reserved once so that
// making it leaves no larger peak behind than the text itself.
std::string Generate(const std::string& shape, size_t size) {
  Random r;
  std::string out;
  out.reserve(size + 64 * 1024);
  if (shape == "wide") {
    // One object with many members.
    out += '{';
    for (unsigned k = 0; out.size() < size; ++k) {
      if (k) out += ',';
      out += "\"key";
      out += std::to_string(k);
      out += "\":";
      Scalar(r, out);
    }
    out += '}';
  } else if (shape == "deep") {
    // Chains 64 levels deep, objects and arrays by turns, a few members at
    // every level.
    out += '[';
    for (unsigned k = 0; out.size() < size; ++k) {
      if (k) out += ',';
      std::string closers;
      for (int d = 0; d < 64; ++d) {
        if (d % 2 == 0) {
          out += "{\"id\":";
          Number(r, out);
          out += ",\"name\":";
          ShortString(r, out);
          out += ",\"next\":";
          closers += '}';
        } else {
          out += '[';
          Scalar(r, out);
          out += ',';
          closers += ']';
        }
      }
      out += "null";
      out.append(closers.rbegin(), closers.rend());
    }
    out += ']';
  } else if (shape == "strings") {
    out += '[';
    for (unsigned k = 0; out.size() < size; ++k) {
      if (k) out += ',';
      ShortString(r, out);
    }
    out += ']';
  } else {
    out += '[';
    for (unsigned k = 0; out.size() < size; ++k) {
      if (k) out += ',';
      Number(r, out);
    }
    out += ']';
  }
  return out;
}

// ---- the parsers --------------------------------------------------------------

// Each parses the text into a fresh document that stays alive until the
// returned keeper is destroyed; the time taken to free it is not counted.
struct Parsed {
  std::function<void()> release;
  bool ok = false;
};

Parsed ParseOurs(const std::string& text, size_t piece) {
  auto* doc = new corvala::JsonDocument;
  bool ok;
  if (piece == 0) {
    ok = doc->ParseText(text, true) == 0;
  } else {
    doc->ResetDocument();
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    for (size_t at = 0; at < text.size(); at += piece)
      doc->加入json字节集({p + at, std::min(piece, text.size() - at)}, true);
    doc->CloseOpenStructures();
    ok = doc->GetErrorInfo() == 0;
  }
  ok = ok && doc->IsComplete();
  return {[doc] { delete doc; }, ok};
}

Parsed ParseRapid(const std::string& text) {
  auto* doc = new RapidDocument;
  doc->Parse(text.data(), text.size());
  bool ok = !doc->HasParseError();
  return {[doc] { delete doc; }, ok};
}

Parsed ParseNlohmann(const std::string& text) {
  auto* doc = new nlohmann::json(nlohmann::json::parse(text.begin(), text.end(), nullptr, false));
  bool ok = !doc->is_discarded();
  return {[doc] { delete doc; }, ok};
}

Parsed Parse(const std::string& parser, const std::string& text) {
  if (parser == "ours") return ParseOurs(text, 0);
  if (parser == "ours4k") return ParseOurs(text, 4096);
  if (parser == "rapidjson") return ParseRapid(text);
  return ParseNlohmann(text);
}

const char* const kParsers[] = {"ours", "ours4k", "rapidjson", "nlohmann"};

// <chrono> cannot be compiled with GBK narrow literals (its "µs"), so time
// comes from the performance counter.
double Seconds(const std::function<void()>& work) {
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  work();
  QueryPerformanceCounter(&end);
  return static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Best of several runs, in seconds.
double BestTime(const std::string& parser, const std::string& text, int runs) {
  double best = 1e30;
  for (int k = 0; k < runs; ++k) {
    Parsed p;
    double s = Seconds([&] { p = Parse(parser, text); });
    if (!p.ok) {
      std::fprintf(stderr, "%s failed to parse\n", parser.c_str());
      std::exit(2);
    }
    p.release();
    best = std::min(best, s);
  }
  return best;
}

int RunTime(const std::string& shape, size_t megabytes) {
  std::string text = Generate(shape, megabytes << 20);
  int runs = megabytes >= 16 ? 3 : 15;
  double mb = static_cast<double>(text.size()) / (1 << 20);
  double rate[4];
  for (int k = 0; k < 4; ++k) rate[k] = mb / BestTime(kParsers[k], text, runs);
  std::printf("%-8s %3zu MB  ours %7.1f MB/s  ours4k %7.1f MB/s  rapidjson %7.1f MB/s  "
              "nlohmann %7.1f MB/s  | ours/rapidjson %.2f  ours/nlohmann %.2f  4k pieces %+.1f%%\n",
              shape.c_str(), megabytes, rate[0], rate[1], rate[2], rate[3], rate[0] / rate[2],
              rate[0] / rate[3], (rate[0] / rate[1] - 1) * 100);
  return 0;
}

size_t WorkingSet(bool peak) {
  PROCESS_MEMORY_COUNTERS c{};
  c.cb = sizeof c;
  GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c);
  return peak ? c.PeakWorkingSetSize : c.WorkingSetSize;
}

int RunMem(const std::string& parser, const std::string& shape, size_t megabytes) {
  std::string text = Generate(shape, megabytes << 20);
  size_t before = WorkingSet(false);
  g_counting = true;
  g_current = g_peak = 0;
  Parsed p = Parse(parser, text);
  g_counting = false;
  size_t peakSet = WorkingSet(true);
  if (!p.ok) return 2;
  double size = static_cast<double>(text.size());
  std::printf("%-8s %3zu MB  %-9s heap peak %6.2fx  kept %6.2fx  working set peak %+6.2fx\n",
              shape.c_str(), megabytes, parser.c_str(), g_peak / size, g_current / size,
              (static_cast<double>(peakSet) - static_cast<double>(before)) / size);
  p.release();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() == 3 && a[0] == "time") return RunTime(a[1], std::stoul(a[2]));
  if (a.size() == 4 && a[0] == "mem") return RunMem(a[1], a[2], std::stoul(a[3]));
  std::fprintf(stderr,
               "usage: json_bench time <deep|wide|strings|numbers> <MB>\n"
               "       json_bench mem <ours|ours4k|rapidjson|nlohmann> <shape> <MB>\n");
  return 1;
}
