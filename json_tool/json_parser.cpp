// The incremental parser: a stack of states inside the document, driven one
// byte at a time. Runs of bytes that no state looks at one by one (the
// inside of strings, names and literals, blanks between tokens) are taken in
// one step, which is what makes large texts fast; the handlers see exactly
// the bytes that change state.
#include <algorithm>
#include <array>
#include <climits>
#include <bit>
#include <charconv>
#include <cstring>

#include "json_tool/gbk_bytes.h"
#include "json_tool/json_document.h"
#include "json_tool/json_parser_messages.h"
#include "json_tool/json_quoted_runs.h"

namespace corvala {

namespace {

constexpr bool IsBlank(uint8_t b) { return b == ' ' || b == '\t' || b == '\n' || b == '\r'; }

using ByteTable = std::array<bool, 256>;

constexpr ByteTable MakeTable(std::string_view stops, bool gbkLeads, bool controls = false) {
  ByteTable t{};
  for (char c : stops) t[static_cast<uint8_t>(c)] = true;
  if (controls)
    for (int b = 0; b < 0x20; ++b) t[static_cast<size_t>(b)] = true;
  if (gbkLeads)
    for (int b = 0x81; b <= 0xFE; ++b) t[static_cast<size_t>(b)] = true;
  return t;
}

// Bytes that end a run inside a quoted name: the quote, the backslash
// (strict mode reads an escape), the control bytes (strict mode refuses
// them), and GBK lead bytes (their trail byte, which may be 0x5C, is taken
// with them). String values are scanned by SkipQuotedRun.
constexpr ByteTable kQuotedNameStops = MakeTable("\"\\", true, true);
constexpr ByteTable kUnquotedNameStops = MakeTable("\"\t\n\r,}]:", false);
constexpr ByteTable kLiteralStops = MakeTable(" \t\n\r,]}", false);

// The type of a literal that is no number: boolean, null, or unquoted text.
int32_t LiteralType(std::string_view s) {
  if (s == "true" || s == "false") return kJsonBoolean;
  if (s == "null") return kJsonNull;
  return kJsonUnquoted;
}

}  // namespace

namespace {

constexpr bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// The first byte from p on that is no digit, eight bytes at a time where
// the input allows: the long fractions of coordinates and measurements are
// most of a number-heavy text.
const uint8_t* SkipDigits(const uint8_t* p, const uint8_t* end) {
  constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ull;
  constexpr uint64_t kThrees = 0x3030303030303030ull;
  constexpr uint64_t kSixes = 0x0606060606060606ull;
  while (end - p >= 8) {
    uint64_t x;
    std::memcpy(&x, p, 8);
    // A digit 0x30-0x39 keeps its high nibble 3 when 6 is added; a carry
    // out of a byte comes only from a byte that is itself no digit, so the
    // lowest byte flagged is the first one that is no digit.
    const uint64_t flagged = ((x & kHigh) ^ kThrees) | (((x + kSixes) & kHigh) ^ kThrees);
    if (flagged != 0) return p + (std::countr_zero(flagged) >> 3);
    p += 8;
  }
  while (p < end && IsDigit(*p)) ++p;
  return p;
}

// Whether a JSON number may start with byte b.
bool IsNumberStart(uint8_t b) { return b == '-' || (b >= '0' && b <= '9'); }

// The end of the JSON number (RFC 8259's grammar) that starts at p, or
// nullptr when no number starts there or a fraction or exponent begun is
// left without its digits.
const uint8_t* JsonNumberEnd(const uint8_t* p, const uint8_t* end) {
  if (p < end && *p == '-') ++p;
  if (p == end || !IsDigit(*p)) return nullptr;
  p = *p == '0' ? p + 1 : SkipDigits(p, end);
  if (p < end && *p == '.') {
    if (++p == end || !IsDigit(*p)) return nullptr;
    p = SkipDigits(p, end);
  }
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    if (p == end || !IsDigit(*p)) return nullptr;
    p = SkipDigits(p, end);
  }
  return p;
}

}  // namespace

bool IsJsonNumber(std::string_view s) {
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  return JsonNumberEnd(p, p + s.size()) == p + s.size();
}

// ---- entry points -------------------------------------------------------

int32_t JsonDocument::ParseText(std::string_view text, bool strict, bool naming) {
  return ParseBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, strict, naming);
}

int32_t JsonDocument::ParseBytes(std::span<const uint8_t> bytes, bool strict, bool naming) {
  ResetDocument();
  // A node takes a dozen bytes of text or more, and the texts of the nodes
  // are about as long as the text itself.
  constexpr size_t kLeastBytesPerNode = 12;
  nodes_.Reserve(static_cast<int32_t>(std::min<size_t>(bytes.size() / kLeastBytesPerNode, INT32_MAX)),
                 bytes.size());
  strict_ = strict;
  加入json字节集(bytes, std::nullopt, naming);
  CloseOpenStructures();
  return errorCode_;
}

int32_t JsonDocument::AddJsonText(std::string_view text, std::optional<bool> strict, bool naming) {
  if (strict) strict_ = *strict;
  return 加入json字节集({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, std::nullopt,
                    naming);
}

int32_t JsonDocument::加入json字节集(std::span<const uint8_t> bytes, std::optional<bool> strict,
                                 bool naming) {
  if (nodes_.Empty()) naming_ = naming;
  if (strict) strict_ = *strict;
  return Feed(bytes.data(), bytes.data() + bytes.size());
}

bool JsonDocument::IsComplete() const {
  if (nodes_.Empty()) return false;
  if (states_.empty()) return true;
  return naming_ && states_.size() == 1 && nodes_.ParentKind(1) == kParentObject;
}

bool JsonDocument::CloseOpenStructures() {
  if (nodes_.Empty()) return false;
  bool implicit = naming_ && nodes_.ParentKind(1) == kParentObject;
  size_t keep = implicit ? 1 : 0;
  if (strict_ && errorCode_ == 0) {
    // The members of naming mode have no closing brace, so a literal that
    // is the text's last value ends with the text, judged as strictly as
    // one ended by a comma.
    if (implicit && states_.size() == 2 && states_.back() == kStateOtherLiteral)
      对象值_获取其他('\r');
    // Everything else still open is JSON cut short: strict mode says so
    // before closing makes a tree of what was read.
    if (errorCode_ == 0 && states_.size() > keep)
      SetError(91, JsonParserMessage(91, DescribeOpenStructures(keep)));
  }
  bool savedStrict = strict_;
  strict_ = false;
  size_t n = states_.size();
  size_t steps = implicit ? (n == 0 ? 0 : n - 1) : n;
  for (size_t k = 0; k < steps && states_.size() > keep; ++k) {
    switch (states_.back()) {
      case kStateObjectBody: 大括号('}'); break;
      case kStateArrayBody: 方括号(']'); break;
      case kStateMemberName:
        if (escape_) 对象名_获取('\\');
        对象名_获取('"');
        break;
      case kStateWaitColon: 对象值_等待冒号(':'); break;
      case kStateBeforeValue: 对象值_准备获取('\r'); break;
      case kStateStringValue:
        if (escape_) 对象值_获取文本('\\');
        对象值_获取文本('"');
        break;
      case kStateOtherLiteral: 对象值_获取其他('\r'); break;
      default: states_.pop_back(); break;
    }
  }
  strict_ = savedStrict;
  return steps > 0;
}

// Where the text stopped and which objects and arrays it left open, for the
// message of a text cut short: the innermost containers only, so that a
// text cut deep inside gives a message of a few lines.
Text JsonDocument::DescribeOpenStructures(size_t keep) const {
  Text where = "文本结束于";
  switch (states_.back()) {
    case kStateObjectBody:
      where += commaState_ == 2 ? "逗号之后（缺少下一个成员）" : "对象内";
      break;
    case kStateArrayBody:
      where += commaState_ == 2 ? "逗号之后（缺少下一个元素）" : "数组内";
      break;
    case kStateMemberName: where += "成员名中"; break;
    case kStateWaitColon: where += "成员名之后（缺少冒号与成员值）"; break;
    case kStateBeforeValue: where += "冒号之后（缺少成员值）"; break;
    case kStateStringValue: where += "字符串值中"; break;
    default: where += "成员值中"; break;
  }
  std::vector<const char*> open;
  for (size_t k = keep; k < states_.size(); ++k) {
    if (states_[k] == kStateObjectBody) open.push_back("对象“{”");
    if (states_[k] == kStateArrayBody) open.push_back("数组“[”");
  }
  if (open.empty()) return where;
  constexpr size_t kMostNamed = 6;
  where += "，尚未闭合 " + std::to_string(open.size()) + " 层：";
  size_t first = 0;
  if (open.size() > kMostNamed) {
    first = open.size() - kMostNamed;
    where += "……、";
  }
  for (size_t k = first; k < open.size(); ++k) {
    if (k != first) where += "、";
    where += open[k];
  }
  return where;
}

// ---- the byte loop ----------------------------------------------------------

int32_t JsonDocument::Feed(const uint8_t* p, const uint8_t* end) {
  while (p < end) {
    if (errorPosition_ != 0) {
      CloseOpenStructures();
      return errorCode_;
    }
    if (!states_.empty()) {
      const uint8_t* q = p;
      switch (states_.back()) {
        case kStateStringValue:
          if (!trailPending_) q = ScanString(p, end);
          break;
        case kStateOtherLiteral: q = ScanLiteral(p, end); break;
        case kStateMemberName: q = ScanName(p, end); break;
        default:
          // Closers, commas and colons between tokens go to their handlers
          // at once; an opening bracket may be taken with its element.
          switch (*p) {
            case ' ': case '\t': case '\n': case '\r': q = SkipBlanks(p, end); break;
            case '}': case ']':
              // A closer of the open container's own kind, no trailing
              // comma before it: the container ends here, and so do those
              // around it that the closers right after it end (as a text
              // that ends deep nesting writes them), and the comma after
              // the last is taken too.
              if (states_.back() == (*p == '}' ? kStateObjectBody : kStateArrayBody) &&
                  commaState_ != 2) {
                do {
                  Count(1);
                  CloseContainer(*q == '}');
                  ++q;
                } while (q < end && errorPosition_ == 0 && !states_.empty() &&
                         ((*q == '}' && states_.back() == kStateObjectBody) ||
                          (*q == ']' && states_.back() == kStateArrayBody)));
                q = CommaAfterValue(q, end);
              }
              break;
            case ',': case ':': break;
            default: q = TakeWholeToken(p, end); break;
          }
          break;
      }
      if (q != p) {
        p = q;
        continue;
      }
    }
    uint8_t b = *p++;
    CountByte(b);
    if (!states_.empty()) {
      Dispatch(b);
    } else if (nodes_.Empty()) {
      StartText(b);
      if (errorCode_ == 2) return 2;
    } else if (!IsBlank(b)) {
      SetError(1, JsonParserMessage(1));
      return 1;
    }
  }
  if (errorCode_ != 0) CloseOpenStructures();
  return errorCode_;
}

void JsonDocument::CountByte(uint8_t b) {
  ++position_;
  if (b == '\n') {
    ++line_;
    column_ = 0;
  } else if (b != '\r') {
    ++column_;
  }
}

// Blanks between tokens, counted as CountByte counts them one by one; runs
// of indentation are taken eight spaces at a time.
const uint8_t* JsonDocument::SkipBlanks(const uint8_t* p, const uint8_t* end) {
  constexpr uint64_t kSpaces = 0x2020202020202020ull;
  const uint8_t* const start = p;
  const uint8_t* lineStart = nullptr;  // after the last line feed of the run
  int32_t returns = 0;                 // CRs since then, which no column counts
  while (p < end) {
    if (end - p >= 8) {
      uint64_t x;
      std::memcpy(&x, p, 8);
      if (x == kSpaces) {
        p += 8;
        continue;
      }
    }
    const uint8_t b = *p;
    if (b == ' ' || b == '\t') {
      ++p;
    } else if (b == '\n') {
      ++line_;
      lineStart = ++p;
      returns = 0;
    } else if (b == '\r') {
      ++returns;
      ++p;
    } else {
      break;
    }
  }
  position_ += static_cast<int32_t>(p - start);
  if (lineStart) {
    column_ = static_cast<int32_t>(p - lineStart) - returns;
  } else {
    column_ += static_cast<int32_t>(p - start) - returns;
  }
  return p;
}

const uint8_t* JsonDocument::ScanName(const uint8_t* p, const uint8_t* end) {
  // Strict mode judges an escape's bytes one by one.
  if (trailPending_ || (strict_ && (nameEscape_ || unicodeDigits_ > 0))) return p;
  const ByteTable& stops = unquotedName_ ? kUnquotedNameStops : kQuotedNameStops;
  const uint8_t* q = p;
  bool pending = false;
  while (q < end) {
    while (q < end && !stops[*q]) ++q;
    if (q == end || !IsGbkLead(*q)) break;
    // Only the quoted name's table stops at lead bytes.
    if (q + 1 == end) {
      pending = true;
      ++q;
      break;
    }
    q += IsGbkTrail(q[1]) ? 2 : 1;
  }
  size_t n = static_cast<size_t>(q - p);
  if (n != 0) {
    token_.append(reinterpret_cast<const char*>(p), n);
    position_ += static_cast<int32_t>(n);
    column_ += static_cast<int32_t>(n);
    trailPending_ = pending;
  }
  return q;
}

const uint8_t* JsonDocument::ScanLiteral(const uint8_t* p, const uint8_t* end) {
  // After a blank inside a literal, strict mode judges the next byte itself.
  if (strict_ && literalBlank_) return p;
  const uint8_t* q = p;
  while (q < end && !kLiteralStops[*q]) ++q;
  size_t n = static_cast<size_t>(q - p);
  if (n != 0) {
    token_.append(reinterpret_cast<const char*>(p), n);
    position_ += static_cast<int32_t>(n);
    column_ += static_cast<int32_t>(n);
  }
  return q;
}

// ---- whole tokens ------------------------------------------------------------
// Most values and names begin and end inside one piece of input and hold
// nothing a handler has to judge: such a token is taken in one step, its
// text written into its node straight from the input, where the handlers
// would first gather it byte by byte. Anything else (an escape strict mode
// refuses, a control byte, a blank inside a literal, a token the piece
// cuts, a state left over from before) is left to the handlers, untouched.

namespace {

// The value that starts at p when it is a whole number, boolean or null
// that lies in this piece: its type, its text and the byte after it;
// nullptr otherwise.
const uint8_t* WholeLiteralEnd(const uint8_t* p, const uint8_t* end, int32_t& type,
                               std::string_view& text) {
  if (p == end) return nullptr;
  type = kJsonNumber;
  const uint8_t* stop = JsonNumberEnd(p, end);
  if (!stop || stop == end || !kLiteralStops[*stop]) {
    stop = p + 1;
    while (stop < end && !kLiteralStops[*stop]) ++stop;
    text = {reinterpret_cast<const char*>(p), static_cast<size_t>(stop - p)};
    type = LiteralType(text);
    if (type == kJsonUnquoted) return nullptr;
  }
  text = {reinterpret_cast<const char*>(p), static_cast<size_t>(stop - p)};
  return stop;
}

}  // namespace

// A member whose quoted name, colon and value lie in this piece, the value
// a whole scalar that its object's comma or closing brace follows: what
// opening the member, reading its name and value and ending it would leave,
// in one step, without a state of its own. A string value that does not
// end so is taken on from its scan, which is never made twice. nullptr
// leaves the member to the steps.
const uint8_t* JsonDocument::TakeWholeMember(const uint8_t* p, const uint8_t* nameEnd,
                                             const uint8_t* end) {
  const uint8_t* value = nameEnd + 2;
  if (value >= end || nameEnd[1] != ':') return nullptr;
  if (*value == ' ') ++value;
  if (value < end && (*value == '[' || *value == '{')) return nullptr;
  int32_t type = kJsonString;
  std::string_view text;
  const uint8_t* stop;
  if (value < end && *value == '"') {
    const uint8_t* plain = nullptr;
    const uint8_t* close = PlainTextEnd(value + 1, end, true, plain);
    if (!close || close + 1 == end || (close[1] != ',' && close[1] != '}')) {
      OpenNamedMember(p, nameEnd);
      Count(value - nameEnd - 1);
      states_.back() = kStateBeforeValue;
      return TakeStringValue(value, close, plain, end);
    }
    text = AsText(value + 1, close);
    stop = close + 1;
  } else {
    stop = WholeLiteralEnd(value, end, type, text);
    if (!stop || stop == end || (*stop != ',' && *stop != '}')) return nullptr;
  }
  ++CounterAt(objectCounters_, depth_);
  const int32_t m = nodes_.AppendNode(depth_, type, kParentObject, -1);
  nodes_.SetName(m, AsText(p + 1, nameEnd));
  nodes_.SetValue(m, text);
  unquotedName_ = false;
  nameEscape_ = false;
  unicodeDigits_ = 0;
  literalBlank_ = false;
  token_.clear();
  Count(stop + 1 - p);
  if (*stop == ',') {
    commaState_ = 2;
    return stop + 1;
  }
  commaState_ = 0;
  CloseContainer(true);
  commaState_ = 1;
  return CommaAfterValue(stop + 1, end);
}

// A member whose quoted name, from quote to close, lies whole in this
// piece: opened and named as the object body and the name's handler would,
// left waiting for its colon.
void JsonDocument::OpenNamedMember(const uint8_t* quote, const uint8_t* close) {
  // What OpenNode(3) leaves in an object body, and the name's end.
  ++CounterAt(objectCounters_, depth_);
  const int32_t k = nodes_.AppendNode(depth_, kJsonUnquoted, kParentObject, -1);
  nodes_.SetName(k, AsText(quote + 1, close));
  token_.clear();
  states_.push_back(kStateWaitColon);
  集_节点索引组.push_back(k);
  Count(close + 1 - quote);
  unquotedName_ = false;
  nameEscape_ = false;
  unicodeDigits_ = 0;
}

// The string value whose opening quote is at quote, its node open and
// before its value, scanned already by PlainTextEnd (close and plain are
// what it found). A whole string ends at once, with the comma after it; one
// the piece cuts, or that holds something its handler judges, goes into the
// string state with its plain start in the token buffer, as the handler
// would have gathered it, and the rest is read from plain on.
const uint8_t* JsonDocument::TakeStringValue(const uint8_t* quote, const uint8_t* close,
                                             const uint8_t* plain, const uint8_t* end) {
  commaState_ = 0;
  unicodeDigits_ = 0;
  nodes_.SetType(集_节点索引组.back(), kJsonString);
  states_.back() = kStateStringValue;
  if (!close) {
    Count(plain - quote);
    token_.assign(AsText(quote + 1, plain));
    return plain;
  }
  Count(close + 1 - quote);
  token_.clear();
  EndString(AsText(quote + 1, close));
  return CommaAfterValue(close + 1, end);
}

// A literal that runs on to the end of this piece, starting at p in an
// array body or before a member's value: the state that its first byte and
// the literal's scan would leave, with its bytes so far in the token buffer,
// so that the next piece goes on from there without reading them again.
const uint8_t* JsonDocument::BeginCutLiteral(uint8_t state, const uint8_t* p, const uint8_t* end) {
  if (state == kStateArrayBody) OpenNode(kStateBeforeValue);
  Count(end - p);
  commaState_ = 0;
  literalBlank_ = false;
  token_.assign(AsText(p, end));
  states_.back() = kStateOtherLiteral;
  return end;
}

// An object or array that opens as an element of the open array: what
// OpenNode(1) leaves for an object, and for an array what OpenNode(5) and
// the value step's "[" leave, in one step.
void JsonDocument::OpenElementContainer(bool object) {
  const int32_t element = ++CounterAt(arrayCounters_, depth_) - 1;
  const int32_t k = nodes_.AppendNode(depth_, object ? kJsonObject : kJsonArray, kParentArray, element);
  if (object) nodes_.SetCountText(k, true, 0);
  ++depth_;
  token_.clear();
  states_.push_back(object ? kStateObjectBody : kStateArrayBody);
  集_节点索引组.push_back(k);
}

// The comma right after a value that has just ended (a string, or an array
// or object closed by its bracket or brace), which the enclosing body would
// take next, as nearly every text writes it.
const uint8_t* JsonDocument::CommaAfterValue(const uint8_t* p, const uint8_t* end) {
  if (p == end || *p != ',' || errorCode_ != 0 || commaState_ != 1 || states_.empty() ||
      (states_.back() != kStateArrayBody && states_.back() != kStateObjectBody))
    return p;
  commaState_ = 2;
  Count(1);
  return p + 1;
}

const uint8_t* JsonDocument::TakeWholeToken(const uint8_t* p, const uint8_t* end) {
  if (escape_ || trailPending_) return p;
  const uint8_t state = states_.back();
  const uint8_t b = *p;
  if (state == kStateObjectBody) {
    if (b != '"' || (strict_ && commaState_ == 1)) return p;
    const uint8_t* plain = nullptr;
    const uint8_t* close = PlainTextEnd(p + 1, end, false, plain);
    if (!close) return p;
    if (const uint8_t* next = TakeWholeMember(p, close, end)) return next;
    OpenNamedMember(p, close);
    // The colon right after the name, as nearly every text writes it, and
    // then the value, after one space where there is one.
    const uint8_t* value = close + 2;
    if (value > end || close[1] != ':') return close + 1;
    states_.back() = kStateBeforeValue;
    Count(1);
    if (value < end && *value == ' ') {
      Count(1);
      ++value;
    }
    if (value == end) return value;
    if (*value == '[' || *value == '{') {
      // The member's value opens an array or object, as the value step
      // would open it.
      const bool array = *value == '[';
      Count(1);
      commaState_ = 0;
      token_.clear();
      nodes_.SetType(集_节点索引组.back(), array ? kJsonArray : kJsonObject);
      states_.back() = array ? kStateArrayBody : kStateObjectBody;
      ++depth_;
      // An array's first element in the same step when it is a number. (An
      // object's first member is left to the next step: taking it here
      // would nest one call in another for every level of nesting.)
      if (array && value + 1 < end && IsNumberStart(value[1])) return TakeWholeToken(value + 1, end);
      return value + 1;
    }
    return TakeWholeToken(value, end);
  }
  if (state == kStateArrayBody) {
    // An element that opens an object or array, as the array body and the
    // value step would open it.
    if (b == '{') {
      Count(1);
      commaState_ = 0;
      OpenElementContainer(true);
      // Its first member in the same step, as in records and deep nesting.
      if (p + 1 < end && p[1] == '"') return TakeWholeToken(p + 1, end);
      return p + 1;
    }
    if (b == '[' && !(strict_ && commaState_ == 1)) {
      OpenElementContainer(false);
      Count(1);
      commaState_ = 0;
      // Its first element in the same step when it is a number, as in the
      // pairs and triples of coordinates.
      if (p + 1 < end && IsNumberStart(p[1])) return TakeWholeToken(p + 1, end);
      return p + 1;
    }
    if (b == '[' || b == '}' || b == ']' || b == ',' || (strict_ && commaState_ == 1))
      return p;
  } else if (state != kStateBeforeValue || b == '{' || b == '[' || b == ',' || b == '}' ||
             b == ']') {
    return p;
  } else if (集_节点索引组.empty() || 集_节点索引组.back() > nodes_.Count()) {
    return p;  // the member's node is gone: the handlers say so
  }
  if (b == '"') {
    const uint8_t* plain = nullptr;
    const uint8_t* close = PlainTextEnd(p + 1, end, true, plain);
    if (state == kStateArrayBody) OpenNode(kStateBeforeValue);
    return TakeStringValue(p, close, plain, end);
  }
  // A blank before the value (a member's value after two of them) is the
  // handlers' to skip.
  if (IsBlank(b)) return p;
  // A number is read by its grammar as it is scanned; any other literal
  // runs to its stop byte and must be a word JSON knows.
  int32_t type = kJsonNumber;
  const uint8_t* stop = JsonNumberEnd(p, end);
  if (!stop || stop == end || !kLiteralStops[*stop]) {
    stop = p + 1;
    while (stop < end && !kLiteralStops[*stop]) ++stop;
    if (stop == end) return BeginCutLiteral(state, p, end);
    type = LiteralType(AsText(p, stop));
    if (type == kJsonUnquoted) return p;
  }
  if (*stop == ' ' || *stop == '\t') return p;
  std::string_view literal = AsText(p, stop);
  if (state == kStateArrayBody && (*stop == ',' || *stop == ']')) {
    // An element followed by its comma or by the end of its array, the
    // most common of all: what opening its node, reading it and ending it
    // would leave, in one step.
    token_.clear();
    literalBlank_ = false;
    for (;;) {
      const int32_t element = ++CounterAt(arrayCounters_, depth_) - 1;
      nodes_.SetValue(nodes_.AppendNode(depth_, type, kParentArray, element), literal);
      Count(stop + 1 - p);
      if (*stop == ']') break;
      commaState_ = 2;
      // A run of numbers, each followed by its comma or the array's end,
      // is taken in the same step.
      p = stop + 1;
      if (p == end || !IsNumberStart(*p)) return p;
      stop = JsonNumberEnd(p, end);
      if (!stop || stop == end || (*stop != ',' && *stop != ']')) return p;
      literal = AsText(p, stop);
      type = kJsonNumber;
    }
    CloseContainer(false);
    commaState_ = 1;
    return CommaAfterValue(stop + 1, end);
  }
  if (state == kStateArrayBody) OpenNode(kStateBeforeValue);
  Count(stop - p);
  CountByte(*stop);
  commaState_ = 0;
  token_.clear();
  literalBlank_ = false;
  states_.back() = kStateOtherLiteral;
  EndLiteral(集_节点索引组.back(), type, literal, *stop);
  // A closer of the wrong kind leaves the literal open, and closing ends it
  // once more from the token buffer.
  if (!states_.empty() && states_.back() == kStateOtherLiteral) token_.assign(literal);
  return stop + 1;
}

// Takes what the string handler would append byte by byte: plain bytes,
// escaped bytes (an escaped quote included), backslashes and whole GBK
// characters. Stops before an ending quote and before TAB, LF and CR, which
// the handler judges. In strict mode it also leaves to the handler every
// byte after a backslash, the hex digits of \u and every control byte.
const uint8_t* JsonDocument::ScanString(const uint8_t* p, const uint8_t* end) {
  if (strict_ && (escape_ || unicodeDigits_ > 0)) return p;
  const uint8_t* q = p;
  bool escape = escape_;
  bool pending = false;
  while (q < end) {
    if (const uint8_t* r = SkipQuotedRun(q, end); r != q) {
      escape = false;
      q = r;
      if (q == end) break;
    }
    uint8_t c = *q;
    if (c == '"') {
      if (!escape) {
        // The string's end, as its handler would take this quote: what
        // came before it in the token buffer, then the member's value.
        token_.append(reinterpret_cast<const char*>(p), static_cast<size_t>(q - p));
        Count(q + 1 - p);
        escape_ = false;
        trailPending_ = false;
        EndString(token_);
        return CommaAfterValue(q + 1, end);
      }
      escape = false;
      ++q;
    } else if (c == '\\') {
      if (strict_ && !escape) {
        // An escape JSON defines that lies wholly in this piece is taken
        // whole; any other is left to the handler after its backslash.
        if (const uint8_t* e = ValidEscapeEnd(q, end)) {
          q = e;
          continue;
        }
      }
      escape = !escape;
      ++q;
      if (strict_) break;  // escape is set: the handler judges the next byte
    } else if (c >= 0x80) {
      // A run of double-byte characters, each lead byte with its trail
      // (0x80 and 0xFF stand alone).
      escape = false;
      do {
        if (!IsGbkLead(*q)) {
          ++q;
        } else if (q + 1 == end) {
          pending = true;
          ++q;
          break;
        } else {
          q += IsGbkTrail(q[1]) ? 2 : 1;
        }
      } while (q < end && *q >= 0x80);
      if (pending) break;
    } else if (strict_ || c == '\t' || c == '\n' || c == '\r') {
      break;
    } else {
      escape = false;  // another control byte, kept in tolerant mode
      ++q;
    }
  }
  size_t n = static_cast<size_t>(q - p);
  if (n != 0) {
    token_.append(reinterpret_cast<const char*>(p), n);
    position_ += static_cast<int32_t>(n);
    column_ += static_cast<int32_t>(n);
    escape_ = escape;
    trailPending_ = pending;
  }
  return q;
}

void JsonDocument::StartText(uint8_t b) {
  if (b == '{' || b == '[') {
    commaState_ = 0;
    nodes_.Clear();
    int32_t k = nodes_.AppendEmpty();
    nodes_.SetLevel(k, 1);
    nodes_.SetType(k, b == '{' ? kJsonObject : kJsonArray);
    集_节点索引组.assign(1, 1);
    depth_ = 2;
    states_.push_back(b == '{' ? kStateObjectBody : kStateArrayBody);
  } else if (b == '"' && naming_) {
    // The outermost object of naming mode has no node of its own.
    commaState_ = 0;
    states_.push_back(kStateObjectBody);
    depth_ = 1;
    unquotedName_ = false;
    OpenNode(kStateMemberName);
  } else if (strict_ && !IsBlank(b)) {
    SetError(2, JsonParserMessage(2));
  }
}

void JsonDocument::Dispatch(uint8_t b) {
  switch (states_.back()) {
    case kStateObjectBody: 大括号(b); break;
    case kStateArrayBody: 方括号(b); break;
    case kStateMemberName: 对象名_获取(b); break;
    case kStateWaitColon: 对象值_等待冒号(b); break;
    case kStateBeforeValue: 对象值_准备获取(b); break;
    case kStateStringValue: 对象值_获取文本(b); break;
    case kStateOtherLiteral: 对象值_获取其他(b); break;
    default: break;
  }
}

// ---- shared steps -------------------------------------------------------------

void JsonDocument::SetError(int32_t code, Text message) {
  if (errorCode_ != 0) return;  // the first error stands
  errorCode_ = code;
  errorMessage_ = message.empty() ? JsonParserMessage(code) : std::move(message);
  errorPosition_ = position_;
}

void JsonDocument::PopState() {
  states_.pop_back();
  if (!集_节点索引组.empty()) 集_节点索引组.pop_back();
}

// The record that a handler of states 3 to 7 writes into: the node of the
// current state. When the node array was exchanged away while states were
// open, that node is gone and nothing may be written (error 82).
int32_t JsonDocument::MemberIndex(const char* handler) {
  if (!集_节点索引组.empty()) {
    int32_t i = 集_节点索引组.back();
    if (i >= 1 && i <= nodes_.Count()) return i;
  }
  SetError(82, JsonParserMessage(82, {}, 0, 0, handler));
  return 0;
}

void JsonDocument::CloseContainer(bool object) {
  // The node of the open container; only when there is none does the look
  // that raises errors 81 and 82 run.
  int32_t i = 集_节点索引组.empty() ? 0 : 集_节点索引组.back();
  if (i < 1 || i > nodes_.Count()) i = 取当前节点索引();
  if (i == 0) return;
  std::vector<int32_t>& counters = object ? objectCounters_ : arrayCounters_;
  int32_t n = 0;
  if (depth_ >= 0 && static_cast<size_t>(depth_) < counters.size()) {
    n = counters[static_cast<size_t>(depth_)];
    counters[static_cast<size_t>(depth_)] = 0;
  }
  nodes_.SetCountText(i, object, n);
  --depth_;
  PopState();
  commaState_ = 1;
}

void JsonDocument::EndString(std::string_view value) {
  int32_t m = MemberIndex("对象值_获取文本");
  if (m == 0) return;
  unicodeDigits_ = 0;
  nodes_.SetValue(m, value);
  PopState();
  commaState_ = 1;
}

namespace {

constexpr bool IsSimpleEscape(uint8_t b) {
  return b == '"' || b == '\\' || b == '/' || b == 'b' || b == 'f' || b == 'n' || b == 'r' ||
         b == 't';
}

}  // namespace

// What strict mode refuses inside a string value, judged before the byte is
// taken: control bytes, and escapes that JSON does not define. A byte that
// continues a valid escape is taken here. The result says whether the byte
// is dealt with (refused or taken); false leaves it to the usual rules.
bool JsonDocument::StrictStringByteHandled(uint8_t b) {
  if (b == '\t' || b == '\n' || b == '\r') {
    SetError(71, {});
    return true;
  }
  if (b < 0x20) {
    SetError(73, JsonParserMessage(73, {}, static_cast<char>(b)));
    return true;
  }
  return StrictEscapeStep(b, escape_, 72);
}

// Judges b against the escape in progress (escape: the byte before was an
// escaping backslash; or the hex digits \u still owes). A byte that
// continues a valid escape is taken; one that breaks it sets error `code`.
// False when no escape is in progress.
bool JsonDocument::StrictEscapeStep(uint8_t b, bool& escape, int32_t code) {
  if (unicodeDigits_ == 0 && !escape) return false;
  if (unicodeDigits_ > 0 ? !IsHexDigit(b) : !IsSimpleEscape(b) && b != 'u') {
    // The escape as written so far, from its backslash, and the faulty byte.
    const size_t written = unicodeDigits_ > 0 ? 6 - static_cast<size_t>(unicodeDigits_) : 1;
    Text text = token_.substr(token_.size() > written ? token_.size() - written : 0);
    text += static_cast<char>(b);
    SetError(code, JsonParserMessage(code, text));
    return true;
  }
  token_ += static_cast<char>(b);
  escape = false;  // an escaped backslash ends the escape as well
  if (unicodeDigits_ > 0) {
    --unicodeDigits_;
  } else if (b == 'u') {
    unicodeDigits_ = 4;
  }
  return true;
}

// ---- state handlers -------------------------------------------------------------

void JsonDocument::大括号(uint8_t b) {
  switch (b) {
    case '"':
      if (strict_ && commaState_ == 1) {
        SetError(11, {});
        return;
      }
      unquotedName_ = false;
      OpenNode(kStateMemberName);
      return;
    case ']':
      if (strict_) {
        SetError(12, {});
        return;
      }
      [[fallthrough]];
    case '}':
      if (commaState_ == 2) {
        if (strict_) {
          SetError(15, {});
          return;
        }
        // A trailing comma: one more member, nameless and empty.
        OpenNode(kStateMemberName);
        unquotedName_ = true;
        对象名_获取(',');
        if (states_.empty() || states_.back() != kStateObjectBody) return;
      }
      CloseContainer(true);
      return;
    case ',':
      if (commaState_ == 1) {
        commaState_ = 2;
        return;
      }
      if (strict_) {
        SetError(13, {});
        return;
      }
      OpenNode(kStateMemberName);
      unquotedName_ = false;
      对象名_获取(',');
      return;
    case ' ':
    case '\t':
    case '\n':
    case '\r':
      return;
    default:
      if (strict_) {
        SetError(14, {});
        return;
      }
      OpenNode(kStateMemberName);
      unquotedName_ = true;
      对象名_获取(b);
      return;
  }
}

void JsonDocument::对象名_获取(uint8_t b) {
  if (trailPending_) {
    trailPending_ = false;
    if (IsGbkTrail(b)) {
      token_ += static_cast<char>(b);
      return;
    }
  }
  if (unquotedName_ && (b == ',' || b == '}' || b == ']')) {
    int32_t m = MemberIndex("对象名_获取");
    if (m == 0) return;
    nodes_.SetName(m, token_);
    states_.back() = kStateBeforeValue;
    对象值_准备获取(b == ']' ? '}' : b);
    return;
  }
  if (strict_ && (b == '\t' || b == '\n' || b == '\r')) {
    SetError(21, {});
    return;
  }
  if (strict_ && b < 0x20) {
    SetError(22, JsonParserMessage(22, {}, static_cast<char>(b)));
    return;
  }
  // Tolerant mode gives a backslash in a name no meaning (an escaped quote
  // ends the name); strict mode reads a name as the JSON string it is, so
  // an escaped quote belongs to the name and an undefined escape is refused.
  if (strict_ && StrictEscapeStep(b, nameEscape_, 23)) return;
  if (strict_ && b == '\\') {
    token_ += '\\';
    nameEscape_ = true;
    return;
  }
  if (b == '"' || b == '\n' || b == '\r' || (b == ':' && unquotedName_)) {
    int32_t m = MemberIndex("对象名_获取");
    if (m == 0) return;
    nameEscape_ = false;  // left over when closing cut the name after a backslash
    unicodeDigits_ = 0;
    nodes_.SetName(m, token_);
    states_.back() = kStateWaitColon;
    return;
  }
  if (b == '\t') {
    token_ += "\\t";
    return;
  }
  token_ += static_cast<char>(b);
  if (!unquotedName_ && IsGbkLead(b)) trailPending_ = true;
}

void JsonDocument::对象值_等待冒号(uint8_t b) {
  if (b == ':') {
    states_.back() = kStateBeforeValue;
    return;
  }
  if (IsBlank(b)) return;
  if (strict_) {
    SetError(31, {});
    return;
  }
  states_.back() = kStateBeforeValue;
  对象值_准备获取(b);
}

void JsonDocument::方括号(uint8_t b) {
  switch (b) {
    case '{':
      commaState_ = 0;
      OpenNode(kStateObjectBody);
      return;
    case '}':
      if (strict_) {
        SetError(41, {});
        return;
      }
      [[fallthrough]];
    case ']':
      if (commaState_ == 2) {
        if (strict_) {
          SetError(44, {});
          return;
        }
        // A trailing comma: one more element, empty.
        OpenNode(kStateBeforeValue);
        对象值_准备获取(']');
        if (states_.empty() || states_.back() != kStateArrayBody) return;
      }
      CloseContainer(false);
      return;
    case ' ':
    case '\t':
    case '\n':
    case '\r':
      return;
    case ',':
      if (commaState_ == 1) {
        commaState_ = 2;
        return;
      }
      if (strict_) {
        SetError(43, {});
        return;
      }
      OpenNode(kStateBeforeValue);
      对象值_准备获取(',');
      return;
    default:
      if (strict_ && commaState_ == 1) {
        SetError(42, {});
        return;
      }
      OpenNode(kStateBeforeValue);
      对象值_准备获取(b);
      return;
  }
}

void JsonDocument::对象值_准备获取(uint8_t b) {
  switch (b) {
    case '[':
    case '{': {
      int32_t m = MemberIndex("对象值_准备获取");
      if (m == 0) return;
      commaState_ = 0;
      token_.clear();
      nodes_.SetType(m, b == '[' ? kJsonArray : kJsonObject);
      states_.back() = b == '[' ? kStateArrayBody : kStateObjectBody;
      ++depth_;
      return;
    }
    case ',':
    case ']':
    case '}': {
      if (strict_ && commaState_ == 2) {
        char found = static_cast<char>(b);
        SetError(51, JsonParserMessage(51, std::string_view(&found, 1)));
        return;
      }
      int32_t m = MemberIndex("对象值_准备获取");
      if (m == 0) return;
      nodes_.SetType(m, kJsonNull);
      nodes_.SetValue(m, {});
      PopState();
      if (b == '}') {
        // The member has ended: the object body must not take the comma
        // that came before it for a trailing one.
        commaState_ = 1;
        大括号('}');
      }
      commaState_ = b == ',' ? 2 : 1;
      return;
    }
    case ' ':
    case '\t':
    case '\n':
    case '\r':
      return;
    case '"': {
      int32_t m = MemberIndex("对象值_准备获取");
      if (m == 0) return;
      commaState_ = 0;
      token_.clear();
      unicodeDigits_ = 0;
      nodes_.SetType(m, kJsonString);
      states_.back() = kStateStringValue;
      return;
    }
    default:
      commaState_ = 0;
      token_.clear();
      token_ += static_cast<char>(b);
      literalBlank_ = false;
      states_.back() = kStateOtherLiteral;
      return;
  }
}

void JsonDocument::对象值_获取其他(uint8_t b) {
  if (b == ' ' || b == '\t') {
    literalBlank_ = true;
    return;
  }
  if (!(b == '\n' || b == '\r' || b == ',' || b == ']' || b == '}')) {
    // Tolerant mode joins the pieces ("t rue" is true); in JSON a blank
    // ends a literal, so a byte after it is no part of the same value.
    if (strict_ && literalBlank_) {
      SetError(63, JsonParserMessage(63, token_));
      return;
    }
    token_ += static_cast<char>(b);
    return;
  }
  int32_t m = MemberIndex("对象值_获取其他");
  if (m == 0) return;
  int32_t type = kJsonNumber;
  if (!IsJsonNumber(token_)) {
    if (!strict_) LowerAsciiGbk(token_);
    type = LiteralType(token_);
    if (type == kJsonUnquoted && strict_) {
      nodes_.SetType(m, kJsonUnquoted);
      SetError(61, JsonParserMessage(61, token_));
      return;
    }
  }
  EndLiteral(m, type, token_, b);
}

// The end of a literal whose type is known: its value written, and the byte
// that ended it taken as the end of the member or of the container.
void JsonDocument::EndLiteral(int32_t m, int32_t type, std::string_view value, uint8_t b) {
  nodes_.SetType(m, type);
  nodes_.SetValue(m, value);
  if ((b == ']' || b == '}') && states_.size() >= 2) {
    bool inObject = states_[states_.size() - 2] == kStateObjectBody;
    uint8_t expected = inObject ? '}' : ']';
    if (b != expected) {
      if (strict_) {
        SetError(62, JsonParserMessage(62, inObject ? "对象" : "数组", static_cast<char>(b),
                                       static_cast<char>(expected)));
        return;
      }
      b = expected;
    }
  }
  PopState();
  if (b == '}') {
    大括号(b);
  } else if (b == ']') {
    方括号(b);
  }
  commaState_ = b == ',' ? 2 : 1;
}

void JsonDocument::对象值_获取文本(uint8_t b) {
  if (trailPending_) {
    trailPending_ = false;
    if (IsGbkTrail(b)) {
      token_ += static_cast<char>(b);
      return;
    }
  }
  if (strict_ && StrictStringByteHandled(b)) return;
  if (b == '"' && !escape_) {
    EndString(token_);
    return;
  }
  if (b == '\t' || b == '\n' || b == '\r') {
    if (b == '\t') {
      token_ += "\\t";
      return;
    }
    EndString(token_);
    return;
  }
  token_ += static_cast<char>(b);
  if (b == '\\') {
    escape_ = !escape_;
  } else {
    escape_ = false;
    if (IsGbkLead(b)) trailPending_ = true;
  }
}

}  // namespace corvala
