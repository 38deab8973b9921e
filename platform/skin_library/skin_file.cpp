/*
 * Checks and decodes the skin text file: an exact header line, then one background= and one frame=
 * line, each holding six hex digits that become a COLORREF. ParseSkinFile walks the buffer line by
 * line with NextLine, matches each key with StartsWith and reads the value with ParseColour.
 * Colours are written into a local copy, so an unknown key, a repeated key, a bad colour or a
 * missing key rejects the whole file and leaves the caller's colours untouched.
 */
#include "platform/skin_library/skin_file.h"

// Built without any runtime: no library calls here, only plain loops.
namespace skinh {
namespace {

// Skin files are a few lines; anything far larger is not one of ours.
constexpr long kMaxSkinFileLength = 64 * 1024;

struct Line {
  const unsigned char* begin;
  long length;
};

// Whole-line match: it fails if the line is shorter than the literal, differs from it, or has
// bytes left after it.
bool Equals(const Line& line, const char* literal) {
  long i = 0;
  for (; literal[i] != 0; ++i) {
    if (i >= line.length || line.begin[i] != static_cast<unsigned char>(literal[i])) return false;
  }
  return i == line.length;
}

// Prefix match; on success consumed is the literal's length, so the value starts at begin +
// consumed. On failure consumed keeps the value it had.
bool StartsWith(const Line& line, const char* literal, long& consumed) {
  long i = 0;
  for (; literal[i] != 0; ++i) {
    if (i >= line.length || line.begin[i] != static_cast<unsigned char>(literal[i])) return false;
  }
  consumed = i;
  return true;
}

int HexDigit(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// RRGGBB -> COLORREF.
bool ParseColour(const unsigned char* text, long length, uint32_t& colour) {
  if (length != 6) return false;
  uint32_t rgb = 0;
  for (long i = 0; i < 6; ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) return false;
    rgb = (rgb << 4) | static_cast<uint32_t>(digit);
  }
  const uint32_t red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
  // The bytes are swapped into 0x00BBGGRR order: EEF1F5 gives red 0xEE, green 0xF1 and blue 0xF5,
  // so colour is 0x00F5F1EE.
  colour = red | (green << 8) | (blue << 16);
  return true;
}

// Cuts the next line off `rest`, without its CR LF or LF.
Line NextLine(const unsigned char*& cursor, const unsigned char* end) {
  Line line{cursor, 0};
  while (cursor < end && *cursor != '\n') ++cursor;
  line.length = cursor - line.begin;
  // Steps over the LF so the next call starts on the following line; a last line without an LF
  // ends at end.
  if (cursor < end) ++cursor;
  // Drops one trailing CR, so files with CR LF and with LF line ends parse alike.
  if (line.length > 0 && line.begin[line.length - 1] == '\r') --line.length;
  return line;
}

}  // namespace

bool ParseSkinFile(const unsigned char* data, long length, SkinColours& colours) {
  if (data == nullptr || length <= 0 || length > kMaxSkinFileLength) return false;
  const unsigned char* cursor = data;
  const unsigned char* const end = data + length;
  // The header must be the whole first line, with nothing after it.
  if (!Equals(NextLine(cursor, end), "CorvalaSkin 1")) return false;

  SkinColours parsed;
  bool haveBackground = false, haveFrame = false;
  while (cursor < end) {
    const Line line = NextLine(cursor, end);
    // Empty lines are skipped, including the one left by a trailing newline.
    if (line.length == 0) continue;
    long keyLength = 0;
    bool* seen = nullptr;
    uint32_t* target = nullptr;
    if (StartsWith(line, "background=", keyLength)) {
      seen = &haveBackground;
      target = &parsed.background;
    } else if (StartsWith(line, "frame=", keyLength)) {
      seen = &haveFrame;
      target = &parsed.frame;
    } else {
      return false;
    }
    // A key seen a second time rejects the file.
    if (*seen) return false;
    // The value is written into the local parsed, so a failure on a later line still leaves the
    // caller's colours as they were.
    if (!ParseColour(line.begin + keyLength, line.length - keyLength, *target)) return false;
    *seen = true;
  }
  if (!haveBackground || !haveFrame) return false;
  colours = parsed;
  return true;
}

}  // namespace skinh
