/*
 * Shortens node values and captions for display, always cutting on a GBK character boundary. Cut
 * values get a note with the full byte length, and cut captions end in an ellipsis.
 */
#include "json_tool/json_shown_text.h"

#include <string>

#include "json_tool/gbk_bytes.h"
#include "json_tool/json_formatter.h"

namespace corvala {

namespace {

constexpr char kEllipsis[] = "…";

Text LengthNote(size_t fullLength) {
  return "……（共 " + std::to_string(fullLength) + " 字节，只显示开头）";
}

}  // namespace

// Returns the longest prefix of at most most bytes that ends between characters. For two
// double-byte characters and most = 3, the result is 2.
size_t GbkBeginningLength(std::string_view text, size_t most) {
  if (text.size() <= most) return text.size();
  size_t at = 0;
  while (at < most) {
    const size_t next = at + GbkCharLength(text, at);
    if (next > most) break;
    at = next;
  }
  return at;
}

Text BoxText(std::string_view text, size_t most) {
  if (text.size() <= most) return Text(text);
  return Text(text.substr(0, GbkBeginningLength(text, most))) + LengthNote(text.size());
}

Text BoxNodeValue(const JsonNodeArray& nodes, int32_t i, size_t most) {
  const std::string_view stored = nodes.Value(i);
  switch (nodes.Type(i)) {
    case kJsonString: {
      Text beginning;
      // A string whose unescaped beginning is whole gets no note. Otherwise the note gives the
      // unescaped length, not the stored one.
      if (UnescapeJsonStringBeginning(stored, most, beginning)) return beginning;
      return beginning + LengthNote(UnescapedJsonLength(stored));
    }
    case kJsonBoolean: {
      Text shown = BoxText(stored, most);
      LowerAsciiGbk(shown);
      return shown;
    }
    case kJsonObject:
    case kJsonArray:
      return stored.size() >= 4 ? Text(stored.substr(2, stored.size() - 4)) : Text();
    default:
      return BoxText(stored, most);
  }
}

namespace {

void CutCaption(Text& caption) {
  // Leaves room for the ellipsis's bytes, so the caption ends within kMostCaptionBytes.
  caption.resize(GbkBeginningLength(caption, kMostCaptionBytes - (sizeof(kEllipsis) - 1)));
  caption += kEllipsis;
}

}  // namespace

void BoundCaption(Text& caption) {
  if (caption.size() > kMostCaptionBytes) CutCaption(caption);
}

void AppendCaptionValue(const JsonNodeArray& nodes, int32_t i, Text& caption) {
  const std::string_view stored = nodes.Value(i);
  // room is 0 when the caption is already at or over the limit.
  const size_t room = caption.size() < kMostCaptionBytes ? kMostCaptionBytes - caption.size() : 0;
  if (nodes.Type(i) != kJsonString || stored.find('\\') == std::string_view::npos) {
    // Nothing to unescape.
    caption += stored.substr(0, room + 1);
    BoundCaption(caption);
    return;
  }
  Text value;
  const bool whole = UnescapeJsonStringBeginning(stored, room, value);
  caption += value;
  // An unescaped beginning that is not whole is always cut, even if it fits.
  if (!whole) CutCaption(caption);
}

}  // namespace corvala
