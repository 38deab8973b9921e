#pragma once
// Splits HTML source (UTF-8) into tags, text, comments and doctypes. It is
// tolerant the way browsers are: unquoted and valueless attributes, tags and
// comments left open at the end, stray '<' and '&' kept as text. The
// contents of script, style and similar elements are raw text up to their
// own end tag; title and textarea decode references but hold no tags.
#include <string>
#include <string_view>
#include <vector>

namespace wke {

struct HtmlAttribute {
  std::string name;   // lower case
  std::string value;  // references decoded
};

struct HtmlToken {
  enum class Kind { StartTag, EndTag, Text, Comment, Doctype };
  Kind kind = Kind::Text;
  std::string name;  // tag name in lower case; the doctype's name
  std::vector<HtmlAttribute> attributes;
  bool selfClosing = false;
  std::string data;  // text (references decoded) or comment
};

class HtmlTokenizer {
 public:
  // A start tag keeps at most this many attributes; the rest are dropped.
  static constexpr size_t kMaxAttributes = 256;

  explicit HtmlTokenizer(std::string_view source);

  // The next token; false at the end of the source.
  bool Next(HtmlToken& token);

 private:
  bool ReadRawText(HtmlToken& token);
  bool ReadMarkup(HtmlToken& token);
  void ReadText(HtmlToken& token);
  bool ReadStartTag(HtmlToken& token);
  bool ReadEndTag(HtmlToken& token);
  void ReadComment(HtmlToken& token);
  void ReadBogusComment(HtmlToken& token, size_t from);
  void ReadDoctype(HtmlToken& token);
  std::string ReadAttributeValue();
  void EnterTextModeFor(const std::string& tag);

  std::string src_;  // newlines normalised, NULs replaced
  size_t pos_ = 0;
  enum class Mode { Data, RawText, RcData, PlainText } mode_ = Mode::Data;
  std::string rawTag_;
};

}  // namespace wke
