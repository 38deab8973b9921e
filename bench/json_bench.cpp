// Parse speed and memory of the JSON document against RapidJSON's DOM and
// nlohmann::json, on generated documents.
//
//   json_bench time <shape> <megabytes>          throughput of every parser
//   json_bench mem <parser> <shape> <megabytes>  peak memory of one parser
//   json_bench ratio [rounds]                    time against RapidJSON on
//                                                documents shaped like the
//                                                usual parser test files
//   json_bench repeat <parser> <document> <n>    one parser on one of those
//                                                documents n times, for a
//                                                profiler to watch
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

// ---- documents shaped like the usual parser test files ----------------------
// Generated, so that nothing large is carried: a polygon set of long
// coordinates (canada.json), a catalogue of small objects and short strings
// laid out with indentation (citm_catalog.json), status records full of
// escapes and non-ASCII text (twitter.json), and chains 10,000 levels deep.

void Coordinate(Random& r, double& v, double low, double high, std::string& out) {
  v += (static_cast<double>(r.Below(2001)) - 1000.0) / 40000.0;
  if (v < low || v > high) v = (low + high) / 2;
  char buf[40];
  // Seventeen significant digits, as a converter writes doubles back.
  std::snprintf(buf, sizeof buf, "%.15f", v);
  out += buf;
}

std::string PolygonSet(size_t size) {
  Random r;
  std::string out;
  out.reserve(size + 4096);
  out += "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",\"properties\":"
         "{\"name\":\"Canada\"},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[";
  double x = -100, y = 60;
  for (unsigned ring = 0; out.size() < size; ++ring) {
    if (ring) out += ",\n";
    out += '[';
    for (unsigned n = 20 + r.Below(400), k = 0; k < n; ++k) {
      if (k) out += ',';
      out += '[';
      Coordinate(r, x, -141, -52, out);
      out += ',';
      Coordinate(r, y, 41, 83, out);
      out += ']';
    }
    out += ']';
  }
  out += "]}}]}";
  return out;
}

void Indent(std::string& out, int depth) {
  out += '\n';
  out.append(static_cast<size_t>(depth) * 4, ' ');
}

void IdList(Random& r, std::string& out, int depth, unsigned n) {
  out += '[';
  for (unsigned k = 0; k < n; ++k) {
    if (k) out += ',';
    Indent(out, depth + 1);
    out += std::to_string(100000000 + r.Below(300000000));
  }
  if (n) Indent(out, depth);
  out += ']';
}

std::string Catalogue(size_t size) {
  Random r;
  std::string out;
  out.reserve(size + 4096);
  out += "{";
  Indent(out, 1);
  out += "\"areaNames\": {";
  const char* const areas[] = {"Arri\xC3\xA8re-sc\xC3\xA8ne central", "1er balcon central",
                               "2\xC3\xA8me balcon bergerie cour", "Balcon", "Parterre"};
  for (unsigned k = 0; k < 17; ++k) {
    if (k) out += ',';
    Indent(out, 2);
    out += "\"" + std::to_string(205705993 + k * 7) + "\": \"" + areas[k % 5] + "\"";
  }
  Indent(out, 1);
  out += "},";
  Indent(out, 1);
  out += "\"performances\": [";
  const char* const venues[] = {"PLEYEL_PLEYEL", "SALLE_GAVEAU", "THEATRE_CHATELET"};
  for (unsigned p = 0; out.size() < size; ++p) {
    if (p) out += ',';
    Indent(out, 2);
    out += '{';
    Indent(out, 3);
    out += "\"eventId\": " + std::to_string(138586341 + r.Below(1000)) + ",";
    Indent(out, 3);
    out += "\"id\": " + std::to_string(339887544 + p) + ",";
    Indent(out, 3);
    out += "\"logo\": null,";
    Indent(out, 3);
    out += "\"name\": null,";
    Indent(out, 3);
    out += "\"prices\": [";
    for (unsigned k = 0, n = 1 + r.Below(4); k < n; ++k) {
      if (k) out += ',';
      Indent(out, 4);
      out += '{';
      Indent(out, 5);
      out += "\"amount\": " + std::to_string(9000 + r.Below(90000)) + ",";
      Indent(out, 5);
      out += "\"audienceSubCategoryId\": 337100890,";
      Indent(out, 5);
      out += "\"seatCategoryId\": " + std::to_string(338937295 + k) ;
      Indent(out, 4);
      out += '}';
    }
    Indent(out, 3);
    out += "],";
    Indent(out, 3);
    out += "\"seatCategories\": [";
    for (unsigned k = 0, n = 1 + r.Below(3); k < n; ++k) {
      if (k) out += ',';
      Indent(out, 4);
      out += '{';
      Indent(out, 5);
      out += "\"areas\": [";
      for (unsigned a = 0, m = 1 + r.Below(6); a < m; ++a) {
        if (a) out += ',';
        Indent(out, 6);
        out += '{';
        Indent(out, 7);
        out += "\"areaId\": " + std::to_string(205705993 + r.Below(17) * 7) + ",";
        Indent(out, 7);
        out += "\"blockIds\": ";
        IdList(r, out, 7, r.Below(2));
        Indent(out, 6);
        out += '}';
      }
      Indent(out, 5);
      out += "],";
      Indent(out, 5);
      out += "\"seatCategoryId\": " + std::to_string(338937295 + k);
      Indent(out, 4);
      out += '}';
    }
    Indent(out, 3);
    out += "],";
    Indent(out, 3);
    out += "\"seatMapImage\": null,";
    Indent(out, 3);
    out += "\"start\": " + std::to_string(1372701600000ull + p * 86400000ull) + ",";
    Indent(out, 3);
    out += "\"topicIds\": ";
    IdList(r, out, 3, r.Below(3));
    out += ',';
    Indent(out, 3);
    out += "\"venueCode\": \"";
    out += venues[r.Below(3)];
    out += '"';
    Indent(out, 2);
    out += '}';
  }
  Indent(out, 1);
  out += ']';
  out += "\n}";
  return out;
}

// A status text: Japanese in UTF-8 and as \u escapes, line breaks, escaped
// quotes and slashes. Each raw UTF-8 piece ends so that read as GBK, as the
// parser reads its bytes, no character takes the backslash that follows.
void StatusText(Random& r, std::string& out) {
  const char* const pieces[] = {"\xE5\x90\x8D\xE5\x89\x8D:", "\\u524d\\u7530\\u3042\\u3086\\u307f",
                                "\\n", " RT @aym0566x: ", "\xE3\x81\x82\xE3\x82\x86\xE3\x81\xBF ",
                                "http:\\/\\/t.co\\/abc", "\\\"", " \\ud83d\\ude0a ", "ok "};
  out += '"';
  for (unsigned n = 6 + r.Below(14); n > 0; --n) out += pieces[r.Below(9)];
  out += '"';
}

std::string Statuses(size_t size) {
  Random r;
  std::string out;
  out.reserve(size + 4096);
  out += "{\"statuses\":[";
  for (unsigned s = 0; out.size() < size; ++s) {
    if (s) out += ',';
    out += "{\"metadata\":{\"result_type\":\"recent\",\"iso_language_code\":\"ja\"},";
    out += "\"created_at\":\"Sun Aug 31 00:29:15 +0000 2014\",\"id\":" +
           std::to_string(505874924095815681ull + s) + ",\"id_str\":\"" +
           std::to_string(505874924095815681ull + s) + "\",\"text\":";
    StatusText(r, out);
    out += ",\"source\":\"\\u003ca href=\\\"http:\\/\\/twitter.com\\/download\\/iphone\\\" "
           "rel=\\\"nofollow\\\"\\u003eTwitter for iPhone\\u003c\\/a\\u003e\",\"truncated\":false,"
           "\"in_reply_to_status_id\":null,\"user\":{\"id\":" +
           std::to_string(1186275104 + r.Below(100000)) + ",\"name\":";
    StatusText(r, out);
    out += ",\"screen_name\":\"ayuu0123\",\"location\":\"\",\"description\":";
    StatusText(r, out);
    out += ",\"url\":null,\"entities\":{\"description\":{\"urls\":[]}},\"protected\":false,"
           "\"followers_count\":" + std::to_string(r.Below(5000)) +
           ",\"friends_count\":" + std::to_string(r.Below(5000)) +
           ",\"profile_background_color\":\"C0DEED\",\"profile_image_url\":"
           "\"http:\\/\\/pbs.twimg.com\\/profile_images\\/497760886795153410\\/LDjAwR_y_normal.jpeg\","
           "\"default_profile\":true},\"geo\":null,\"retweet_count\":0,\"favorite_count\":0,"
           "\"entities\":{\"hashtags\":[],\"symbols\":[],\"urls\":[],\"user_mentions\":[{"
           "\"screen_name\":\"aym0566x\",\"name\":";
    StatusText(r, out);
    out += ",\"indices\":[0,9]}]},\"favorited\":false,\"retweeted\":false,\"lang\":\"ja\"}";
  }
  out += "],\"search_metadata\":{\"completed_in\":0.087,\"max_id\":505874924095815681,"
         "\"next_results\":\"?max_id=505874847260352512&q=%E4%B8%80&count=100\",\"count\":100}}";
  return out;
}

// Chains of objects and arrays 10,000 levels deep, side by side in one
// array until the text has its size.
std::string DeepChains(size_t size) {
  std::string out = "[";
  for (unsigned chain = 0; out.size() < size; ++chain) {
    if (chain) out += ',';
    for (int d = 0; d < 10000; ++d) out += d % 2 == 0 ? "{\"n\":" : "[0,";
    out += "null";
    for (int d = 9999; d >= 0; --d) out += d % 2 == 0 ? '}' : ']';
  }
  out += ']';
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

// The time of every parser on each document, the median of `rounds` rounds;
// each round parses with all of them, in an order that moves on by one
// every round, so that what one parser leaves behind in the caches or the
// heap falls on each of the others alike.
struct RatioShape {
  const char* name;
  std::string text;
};

std::vector<RatioShape> RatioShapes() {
  std::vector<RatioShape> shapes;
  shapes.push_back({"numbers", PolygonSet(2250 * 1024)});
  shapes.push_back({"objects", Catalogue(1700 * 1024)});
  shapes.push_back({"escapes", Statuses(620 * 1024)});
  shapes.push_back({"deep", DeepChains(1 << 20)});
  return shapes;
}

int RunRatios(int rounds) {
  const std::vector<RatioShape> shapes = RatioShapes();
  std::printf("median of %d rounds, strict, one parse into a fresh document (freeing not timed);\n"
              "paired: the median of the rounds' own ratios, which a machine whose speed drifts\n"
              "between rounds moves less\n",
              rounds);
  std::printf("%-8s %8s %9s %9s %9s %9s | %13s %11s %13s | %13s %11s\n", "shape", "KB", "ours ms",
              "ours4k ms", "rapid ms", "nlohm ms", "ours/rapid", "ours4k/ours", "ours/nlohmann",
              "paired o/r", "paired 4k/o");
  for (const RatioShape& shape : shapes) {
    std::vector<double> times[4];
    for (int round = 0; round < rounds; ++round) {
      for (int j = 0; j < 4; ++j) {
        const int k = (round + j) % 4;
        Parsed p;
        double s = Seconds([&] { p = Parse(kParsers[k], shape.text); });
        if (!p.ok) {
          std::fprintf(stderr, "%s failed to parse %s\n", kParsers[k], shape.name);
          return 2;
        }
        p.release();
        times[k].push_back(s);
      }
    }
    std::vector<double> oursToRapid, piecesToWhole;
    for (int round = 0; round < rounds; ++round) {
      oursToRapid.push_back(times[0][round] / times[2][round]);
      piecesToWhole.push_back(times[1][round] / times[0][round]);
    }
    auto median = [](std::vector<double> v) {
      std::sort(v.begin(), v.end());
      return v[v.size() / 2];
    };
    double ms[4];
    for (int k = 0; k < 4; ++k) ms[k] = median(times[k]) * 1000;
    std::printf("%-8s %8zu %9.2f %9.2f %9.2f %9.2f | %13.2f %11.2f %13.2f | %13.2f %11.2f\n",
                shape.name, shape.text.size() / 1024, ms[0], ms[1], ms[2], ms[3], ms[0] / ms[2],
                ms[1] / ms[0], ms[0] / ms[3], median(oursToRapid), median(piecesToWhole));
  }
  return 0;
}

// One parser on one of the documents of the ratio table, again and again:
// what a profiler attached to the process sees is that parser's own work.
int RunRepeat(const std::string& parser, const std::string& document, int times) {
  for (const RatioShape& shape : RatioShapes()) {
    if (document != shape.name) continue;
    double total = 0;
    for (int k = 0; k < times; ++k) {
      Parsed p;
      total += Seconds([&] { p = Parse(parser, shape.text); });
      if (!p.ok) return 2;
      p.release();
    }
    std::printf("%s %s: %.2f ms a parse\n", parser.c_str(), shape.name, total * 1000 / times);
    return 0;
  }
  std::fprintf(stderr, "no document %s\n", document.c_str());
  return 1;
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
  if (!a.empty() && a.size() <= 2 && a[0] == "ratio") return RunRatios(a.size() == 2 ? std::stoi(a[1]) : 15);
  if (a.size() == 4 && a[0] == "repeat") return RunRepeat(a[1], a[2], std::stoi(a[3]));
  std::fprintf(stderr,
               "usage: json_bench time <deep|wide|strings|numbers> <MB>\n"
               "       json_bench mem <ours|ours4k|rapidjson|nlohmann> <shape> <MB>\n"
               "       json_bench ratio [rounds]\n"
               "       json_bench repeat <parser> <numbers|objects|escapes|deep> <n>\n");
  return 1;
}
