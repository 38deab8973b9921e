#include "http_tool/request_form_logic.h"

#include <sys/time.h>

#include <algorithm>

#include "framework/gbk_bytes.h"
#include "framework/web/http_helpers.h"
#include "framework/web/reply_decoders.h"
#include "framework/web/script_decoders.h"

namespace corvala {
namespace {

Text ReplaceAllExact(const Text& text, const Text& marker, const Text& replacement) {
  Text out;
  std::size_t at = 0;
  for (std::size_t found; (found = text.find(marker, at)) != Text::npos; at = found + marker.size()) {
    out.append(text, at, found - at);
    out += replacement;
  }
  out.append(text, at, Text::npos);
  return out;
}

// Bytes of the reply box's character that begins at `at`: a CR LF, and a
// GBK lead byte (0x81 to 0xFE) with a trail byte (0x40 to 0xFE but 0x7F),
// are one character each; every other byte is one of its own, as the box
// (Scintilla with code page 936) steps its caret.
std::size_t CharBytes(std::string_view text, std::size_t at) {
  if (text[at] == '\r') return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
  return GbkCharLength(text, at);
}

// The selection of `find` when it stands at the character start `at`, `chars`
// characters into the text, as whole characters (a find text that ends in a
// lead byte does not take half of a character); none elsewhere.
std::optional<CharRange> FoundAt(std::string_view text, std::string_view find, std::size_t at, int chars) {
  if (text[at] != find[0] || text.compare(at, find.size(), find) != 0) return std::nullopt;
  std::size_t end = at;
  int found = 0;
  for (; end < at + find.size(); ++found) end += CharBytes(text, end);
  if (end != at + find.size()) return std::nullopt;
  return CharRange{chars, found};
}

}  // namespace

Text MillisecondStampText(std::int64_t unixMilliseconds, bool tenDigits) {
  // A clock set before 1970 gives a negative time; its stamp is that of 1970
  // rather than a broken number.
  if (unixMilliseconds < 0) unixMilliseconds = 0;
  Text milliseconds = std::to_string(unixMilliseconds % 1000);
  milliseconds.insert(0, 3 - milliseconds.size(), '0');
  Text stamp = std::to_string(unixMilliseconds / 1000) + milliseconds;
  const std::size_t width = tenDigits ? 10 : 13;
  if (tenDigits && stamp.size() > width) stamp.resize(width);
  if (stamp.size() < width) stamp.append(width - stamp.size(), '0');
  return stamp;
}

std::int64_t UnixMilliseconds() {
  // <chrono> does not compile with the GBK execution character set, and the
  // runtime has no timespec_get; gettimeofday is UTC as well.
  timeval now{};
  gettimeofday(&now, nullptr);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

Text MillisecondStamp(bool tenDigits) {
  return MillisecondStampText(UnixMilliseconds(), tenDigits);
}

Text ReplaceTimeMarker(const Text& text, const Text& stamp) { return ReplaceAllExact(text, "{time}", stamp); }

Bytes SubstituteFileBytes(const Text& body, const Bytes& file) {
  // The file's bytes go in whole, zero bytes included.
  return TextToBytes(ReplaceAllExact(body, "{hex}", Text(file.begin(), file.end())));
}

std::optional<Text> SubmitRefusal(const Text& url, int method, const Text& bodyText) {
  if (url.empty()) return Text("抱歉,请您输入需要提交的地址！");
  if (!RequestPort(url)) return Text(kBadPortMessage);
  if (method == 1 && bodyText.empty()) return Text("抱歉,请您输入需要提交POST数据！");
  return std::nullopt;
}

int GbkCharCount(std::string_view bytes) {
  int count = 0;
  for (std::size_t at = 0; at < bytes.size(); at += CharBytes(bytes, at)) ++count;
  return count;
}

std::size_t GbkByteOffset(std::string_view text, int chars) {
  std::size_t at = 0;
  for (int i = 0; i < chars && at < text.size(); ++i) at += CharBytes(text, at);
  return at;
}

std::vector<std::size_t> PieceStarts(std::string_view text, std::size_t longLine, std::size_t pieceBytes) {
  // A break just after a space within this much of the piece's end reads
  // better than one inside a word.
  const std::size_t spaceReach = pieceBytes / 8;
  std::vector<std::size_t> starts;
  std::size_t line = 0;
  while (line < text.size()) {
    std::size_t end = text.find_first_of("\r\n", line);
    if (end == std::string_view::npos) end = text.size();
    if (end - line > longLine) {
      std::size_t pieceStart = line;
      std::size_t lastSpace = 0;
      for (std::size_t at = line; at < end; at += GbkCharLength(text, at)) {
        if (at - pieceStart >= pieceBytes) {
          const std::size_t start = lastSpace > pieceStart && at - lastSpace <= spaceReach ? lastSpace : at;
          starts.push_back(start);
          pieceStart = start;
        }
        if (text[at] == ' ') lastSpace = at + 1;
      }
    }
    line = end + 1;
  }
  return starts;
}

std::optional<CharRange> FindDownRange(std::string_view text, std::string_view find, CharRange selection) {
  if (find.empty()) return std::nullopt;
  const int from = selection.start + (selection.length > 0 ? selection.length : 0);
  // Bytes and characters step together, so that the text is walked once.
  std::size_t at = 0;
  int chars = 0;
  for (; chars < from && at < text.size(); ++chars) at += CharBytes(text, at);
  for (; at + find.size() <= text.size(); ++chars, at += CharBytes(text, at)) {
    if (auto found = FoundAt(text, find, at, chars)) return found;
  }
  return std::nullopt;
}

std::optional<CharRange> FindUpRange(std::string_view text, std::string_view find, CharRange selection) {
  if (find.empty()) return std::nullopt;
  std::optional<CharRange> last;
  std::size_t at = 0;
  for (int chars = 0; chars < selection.start && at + find.size() <= text.size(); ++chars, at += CharBytes(text, at)) {
    if (auto found = FoundAt(text, find, at, chars)) last = found;
  }
  return last;
}

PanelStep PanelWheelStep(int position, int distance) {
  const int step = distance < 0 ? -15 : 15;
  int next = position - 3 * step;
  if (next < 0) next = 0;
  if (next < kPanelMaxPosition) return {next, -next};
  return {kPanelMaxPosition, std::nullopt};
}

Text DecodeReplyText(const Bytes& body, const ReplyDecoding& decoding) {
  Text text;
  if (decoding.gbk) {
    text = BytesToText(body);
    text.resize(std::min(text.size(), text.find('\0')));
  } else {
    text = Utf8ToGbk(body);
  }
  return decoding.unescape ? UnescapeUnicode(text) : text;
}

}  // namespace corvala
