#pragma once
// The request form's logic that needs no window: time stamps and byte-mode
// substitution of the body, the checks before a submit, the character
// arithmetic of the reply box's find tools and the wheel steps of the base
// panel. Texts are GBK with CR LF line breaks.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/codepage.h"

namespace corvala {

// The Unix time in milliseconds as text: the seconds followed by the three
// millisecond digits (13 characters today). `tenDigits` keeps the first ten
// characters (the seconds), filled on the right with "0" to ten; otherwise
// the text is filled on the right with "0" to thirteen and never cut.
Text MillisecondStampText(std::int64_t unixMilliseconds, bool tenDigits = false);
// The current Unix time in milliseconds, from the UTC clock.
std::int64_t UnixMilliseconds();
// The stamp of the current time, taken from the UTC clock so that the stamp
// is right in every time zone.
Text MillisecondStamp(bool tenDigits = false);

// Every "{time}" of the text replaced by `stamp`.
Text ReplaceTimeMarker(const Text& text, const Text& stamp);
// The GBK bytes of the body with every "{hex}" (exactly these five bytes)
// replaced by the file bytes.
Bytes SubstituteFileBytes(const Text& body, const Bytes& file);

// How a reply's body becomes the text the reply box shows.
struct ReplyDecoding {
  // GBK解码: the bytes as they came, up to the first zero byte; otherwise
  // (URF8解码, 返回图片) read as UTF-8.
  bool gbk = true;
  // USC2解码: "\u" escapes then become their characters.
  bool unescape = false;
};
Text DecodeReplyText(const Bytes& body, const ReplyDecoding& decoding);

inline constexpr const char kBadPortMessage[] = "抱歉,请您输入1到65535之间的端口！";
// The message that refuses a submit, checked before the form takes or
// empties anything: an empty URL, a port that is no number from 1 to 65535,
// then a POST (method 1) with an empty body.
std::optional<Text> SubmitRefusal(const Text& url, int method, const Text& bodyText);

// The number of characters the reply box counts for GBK bytes: a
// double-byte character and a CR LF count as one each, a lone CR or LF and
// a byte that forms no GBK character (0x80, 0xFF, a lead byte without its
// trail byte) one each.
int GbkCharCount(std::string_view bytes);
// The byte offset at which the character with index `chars` begins (the
// text's length when it has fewer characters).
std::size_t GbkByteOffset(std::string_view text, int chars);

// Where the reply box shows a line longer than `longLine` bytes in pieces:
// the offsets of the bytes that begin a piece, in order, each the start of a
// character inside such a line, about `pieceBytes` apart (just after a
// space where one is near). Empty when no line is that long.
std::vector<std::size_t> PieceStarts(std::string_view text, std::size_t longLine, std::size_t pieceBytes);

// A selection of the reply box, in characters.
struct CharRange {
  int start = 0;
  int length = 0;
  bool operator==(const CharRange& other) const { return start == other.start && length == other.length; }
};

// Downward: the first occurrence of `find` beginning at the caret when
// nothing is selected, else at the end of the selection. None when the find
// text is empty or does not occur. An occurrence begins where a character
// of the box begins, never at the second byte of one.
std::optional<CharRange> FindDownRange(std::string_view text, std::string_view find, CharRange selection);
// Upward: the last occurrence beginning before the selection's start.
std::optional<CharRange> FindUpRange(std::string_view text, std::string_view find, CharRange selection);

// One wheel event on the base panel: the scroll position it stores and the
// panel top it sets (none: the panel stays where it was).
struct PanelStep {
  int position = 0;
  std::optional<int> top;
};
inline constexpr int kPanelMaxPosition = 190;
inline constexpr int kPanelStartPosition = 1;
// 45 pixels a notch, towards the user (negative distance) further down; a
// position below 0 becomes 0, one reaching the maximum stores the maximum
// and leaves the panel.
PanelStep PanelWheelStep(int position, int distance);

}  // namespace corvala
