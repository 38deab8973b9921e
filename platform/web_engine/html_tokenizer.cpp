/*
 * Turns the normalised source into tokens one at a time. Next dispatches on the current mode and
 * on the character at pos_, and each Read helper fills the token and moves pos_ past what it used.
 * The constructor copies the source once: invalid UTF-8 is sanitised, CR and CRLF become LF, and
 * NUL becomes U+FFFD, so every later offset indexes that copy. A start tag for script, style,
 * title, textarea and similar elements switches mode_, so the next call reads raw text up to the
 * matching end tag and then drops back to Data. Helpers that return false have consumed input but
 * produced no token, and Next keeps looping.
 */
#include "platform/web_engine/html_tokenizer.h"

#include "platform/web_engine/entities.h"
#include "platform/web_engine/utf8.h"

namespace wke {
namespace {

bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool StartsWithIgnoringCase(std::string_view text, size_t pos, std::string_view prefix) {
  // When fewer characters remain after pos than the prefix holds, it cannot match.
  if (text.size() - pos < prefix.size()) return false;
  return EqualsIgnoringCase(text.substr(pos, prefix.size()), prefix);
}

// A CR LF pair becomes one LF and a lone CR becomes LF, so "a\r\nb\rc" gives "a\nb\nc". A NUL
// becomes the three-byte UTF-8 replacement character.
std::string Normalise(std::string_view source) {
  std::string out = SanitizeUtf8(source);
  std::string result;
  result.reserve(out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    char c = out[i];
    if (c == '\r') {
      result.push_back('\n');
      // Skip the LF of a CRLF pair so the pair yields a single newline.
      if (i + 1 < out.size() && out[i + 1] == '\n') ++i;
    } else if (c == '\0') {
      result.append("\xEF\xBF\xBD");
    } else {
      result.push_back(c);
    }
  }
  return result;
}

}  // namespace

HtmlTokenizer::HtmlTokenizer(std::string_view source) : src_(Normalise(source)) {}

bool HtmlTokenizer::Next(HtmlToken& token) {
  // Reset the token first, so no name, attribute or flag from the previous token carries over.
  token = HtmlToken();
  while (pos_ < src_.size()) {
    // PlainText never returns to Data, so everything that is left becomes one text token.
    if (mode_ == Mode::PlainText) {
      token.kind = HtmlToken::Kind::Text;
      token.data = src_.substr(pos_);
      pos_ = src_.size();
      return true;
    }
    // In RawText or RcData, ReadRawText returns false for an empty body after it has already
    // switched back to Data. The loop then goes on to read the end tag.
    if (mode_ != Mode::Data) {
      if (ReadRawText(token)) return true;
      continue;
    }
    if (src_[pos_] == '<') {
      if (ReadMarkup(token)) return true;
      continue;
    }
    ReadText(token);
    return true;
  }
  return false;
}

bool HtmlTokenizer::ReadRawText(HtmlToken& token) {
  // Find "</tag" followed by a character that ends a tag name.
  size_t search = pos_;
  size_t end = std::string::npos;
  while (true) {
    size_t lt = src_.find("</", search);
    if (lt == std::string::npos) break;
    // after indexes the character after the candidate name. "</scriptx" does not end "script",
    // because 'x' cannot end a tag name, so the search moves on.
    size_t after = lt + 2 + rawTag_.size();
    if (StartsWithIgnoringCase(src_, lt + 2, rawTag_) &&
        (after >= src_.size() || IsAsciiSpace(src_[after]) || src_[after] == '/' || src_[after] == '>')) {
      end = lt;
      break;
    }
    search = lt + 2;
  }
  // With no matching end tag, the body runs to the end of the source.
  std::string_view body = std::string_view(src_).substr(pos_, end == std::string::npos ? std::string::npos : end - pos_);
  // Keep the old mode before resetting it, because it decides whether references are decoded.
  Mode mode = mode_;
  pos_ = end == std::string::npos ? src_.size() : end;
  mode_ = Mode::Data;
  if (body.empty()) return false;
  token.kind = HtmlToken::Kind::Text;
  // RcData (title, textarea) decodes character references; RawText keeps the bytes as written.
  token.data = mode == Mode::RcData ? DecodeEntities(body, false) : std::string(body);
  return true;
}

void HtmlTokenizer::ReadText(HtmlToken& token) {
  // Text runs to the next '<' that starts markup; a '<' that does not is
  // part of the text.
  size_t start = pos_;
  size_t i = pos_;
  // Next calls this only when pos_ is not at '<', so the run always holds at least one character.
  while (i < src_.size()) {
    size_t lt = src_.find('<', i);
    if (lt == std::string::npos) {
      i = src_.size();
      break;
    }
    char next = lt + 1 < src_.size() ? src_[lt + 1] : '\0';
    // Only a letter, '/', '!' or '?' after '<' starts markup, so "a < b" keeps its '<' in the
    // text.
    if (IsAsciiAlpha(next) || next == '/' || next == '!' || next == '?') {
      i = lt;
      break;
    }
    i = lt + 1;
  }
  token.kind = HtmlToken::Kind::Text;
  token.data = DecodeEntities(std::string_view(src_).substr(start, i - start), false);
  pos_ = i;
}

bool HtmlTokenizer::ReadMarkup(HtmlToken& token) {
  // '\0' stands for the end of the source. Normalise has replaced every NUL, so it cannot be a
  // real character here.
  char next = pos_ + 1 < src_.size() ? src_[pos_ + 1] : '\0';
  if (IsAsciiAlpha(next)) return ReadStartTag(token);
  if (next == '/') return ReadEndTag(token);
  // "<!--" starts a comment and "<!doctype" (any case) a doctype. Any other "<!" or "<?" runs to
  // the next '>' as a bogus comment.
  if (next == '!') {
    if (src_.compare(pos_, 4, "<!--") == 0) {
      ReadComment(token);
    } else if (StartsWithIgnoringCase(src_, pos_ + 2, "doctype")) {
      ReadDoctype(token);
    } else {
      ReadBogusComment(token, pos_ + 2);
    }
    return true;
  }
  if (next == '?') {
    ReadBogusComment(token, pos_ + 1);
    return true;
  }
  // A lone '<': text.
  token.kind = HtmlToken::Kind::Text;
  token.data = "<";
  ++pos_;
  return true;
}

void HtmlTokenizer::ReadComment(HtmlToken& token) {
  token.kind = HtmlToken::Kind::Comment;
  size_t start = pos_ + 4;
  // "<!-->" and "<!--->" are complete, empty comments.
  if (src_.compare(start, 1, ">") == 0) {
    pos_ = start + 1;
    return;
  }
  if (src_.compare(start, 2, "->") == 0) {
    pos_ = start + 2;
    return;
  }
  // Both terminators are searched, and "--!>" wins when it comes first. For example,
  // "<!--a--!>b-->" gives the comment "a" and leaves "b-->" as text.
  size_t end = src_.find("-->", start);
  size_t endBang = src_.find("--!>", start);
  if (endBang != std::string::npos && (end == std::string::npos || endBang < end)) {
    token.data = src_.substr(start, endBang - start);
    pos_ = endBang + 4;
    return;
  }
  if (end == std::string::npos) {
    // Open to the end of the source: the rest is the comment.
    token.data = src_.substr(start);
    pos_ = src_.size();
    return;
  }
  token.data = src_.substr(start, end - start);
  pos_ = end + 3;
}

void HtmlTokenizer::ReadBogusComment(HtmlToken& token, size_t from) {
  token.kind = HtmlToken::Kind::Comment;
  // The comment runs from `from` to the next '>', which is consumed. With no '>', it runs to the
  // end of the source.
  size_t end = src_.find('>', from);
  if (end == std::string::npos) end = src_.size();
  token.data = src_.substr(from, end - from);
  pos_ = end == src_.size() ? end : end + 1;
}

void HtmlTokenizer::ReadDoctype(HtmlToken& token) {
  token.kind = HtmlToken::Kind::Doctype;
  size_t i = pos_ + 9;  // past "<!doctype"
  size_t end = src_.find('>', i);
  if (end == std::string::npos) end = src_.size();
  // The name is the first space-separated word, lower-cased, while data keeps the whole trimmed
  // inside. "<!DOCTYPE html PUBLIC" gives the name "html".
  std::string_view inner = TrimAsciiSpace(std::string_view(src_).substr(i, end - i));
  size_t nameEnd = 0;
  while (nameEnd < inner.size() && !IsAsciiSpace(inner[nameEnd])) ++nameEnd;
  token.name = AsciiLowerCopy(inner.substr(0, nameEnd));
  token.data = std::string(inner);
  pos_ = end == src_.size() ? end : end + 1;
}

bool HtmlTokenizer::ReadEndTag(HtmlToken& token) {
  size_t i = pos_ + 2;
  // A "</" at the very end of the source is kept as text.
  if (i >= src_.size()) {
    token.kind = HtmlToken::Kind::Text;
    token.data = "</";
    pos_ = i;
    return true;
  }
  if (src_[i] == '>') {  // "</>" is dropped
    pos_ = i + 1;
    return false;
  }
  // "</" followed by anything other than a letter or '>' (for example "</3>") becomes a bogus
  // comment.
  if (!IsAsciiAlpha(src_[i])) {
    ReadBogusComment(token, i);
    return true;
  }
  size_t nameStart = i;
  while (i < src_.size() && !IsAsciiSpace(src_[i]) && src_[i] != '/' && src_[i] != '>') ++i;
  token.kind = HtmlToken::Kind::EndTag;
  token.name = AsciiLowerCopy(std::string_view(src_).substr(nameStart, i - nameStart));
  // Attributes on end tags mean nothing; skip to '>' outside quotes.
  char quote = 0;
  while (i < src_.size()) {
    char c = src_[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      // A quote opens a quoted value only right after '=', so the '>' inside "</p a='>'>" does not
      // end the tag.
      if (i > 0 && src_[i - 1] == '=') quote = c;
    } else if (c == '>') {
      break;
    }
    ++i;
  }
  if (i >= src_.size()) {  // open at the end: dropped
    pos_ = src_.size();
    return false;
  }
  pos_ = i + 1;
  return true;
}

std::string HtmlTokenizer::ReadAttributeValue() {
  // i aliases pos_, so reading the value also advances the tokenizer. A quoted value runs to its
  // matching quote, or to the end if unclosed. An unquoted value stops only at a space or '>', so
  // href=/a/ keeps both slashes.
  size_t& i = pos_;
  if (i >= src_.size()) return {};
  char q = src_[i];
  if (q == '"' || q == '\'') {
    size_t end = src_.find(q, i + 1);
    if (end == std::string::npos) end = src_.size();
    std::string value = DecodeEntities(std::string_view(src_).substr(i + 1, end - i - 1), true);
    i = end == src_.size() ? end : end + 1;
    return value;
  }
  size_t start = i;
  while (i < src_.size() && !IsAsciiSpace(src_[i]) && src_[i] != '>') ++i;
  return DecodeEntities(std::string_view(src_).substr(start, i - start), true);
}

bool HtmlTokenizer::ReadStartTag(HtmlToken& token) {
  size_t& i = pos_;
  ++i;  // '<'
  size_t nameStart = i;
  while (i < src_.size() && !IsAsciiSpace(src_[i]) && src_[i] != '/' && src_[i] != '>') ++i;
  token.kind = HtmlToken::Kind::StartTag;
  token.name = AsciiLowerCopy(std::string_view(src_).substr(nameStart, i - nameStart));
  while (true) {
    while (i < src_.size() && (IsAsciiSpace(src_[i]) || src_[i] == '/')) {
      // Only a "/>" that ends the tag sets selfClosing. Any attribute read after it clears the
      // flag again.
      if (src_[i] == '/' && i + 1 < src_.size() && src_[i + 1] == '>') token.selfClosing = true;
      ++i;
    }
    // A tag left open at the end returns false with pos_ at the end, so nothing is emitted and no
    // text mode is entered.
    if (i >= src_.size()) return false;  // open at the end: dropped
    if (src_[i] == '>') {
      ++i;
      break;
    }
    token.selfClosing = false;
    size_t attrStart = i;
    // Taking one character before the loop lets a leading '=' start a name. "<a =x>" gives the
    // attribute "=x" with an empty value.
    ++i;  // the first character may be anything, '=' included
    while (i < src_.size() && !IsAsciiSpace(src_[i]) && src_[i] != '/' && src_[i] != '>' && src_[i] != '=') ++i;
    std::string name = AsciiLowerCopy(std::string_view(src_).substr(attrStart, i - attrStart));
    while (i < src_.size() && IsAsciiSpace(src_[i])) ++i;
    std::string value;
    if (i < src_.size() && src_[i] == '=') {
      ++i;
      while (i < src_.size() && IsAsciiSpace(src_[i])) ++i;
      value = ReadAttributeValue();
    }
    // Past kMaxAttributes the name and value are still read, so pos_ advances, but they are not
    // stored. A repeated name keeps its first value.
    if (token.attributes.size() < kMaxAttributes) {
      bool duplicate = false;
      for (const HtmlAttribute& a : token.attributes) {
        if (a.name == name) {
          duplicate = true;
          break;
        }
      }
      if (!duplicate) token.attributes.push_back({std::move(name), std::move(value)});
    }
  }
  // Only a completed start tag switches modes, so the next call to Next reads script or title
  // contents as text.
  EnterTextModeFor(token.name);
  return true;
}

void HtmlTokenizer::EnterTextModeFor(const std::string& tag) {
  if (tag == "script" || tag == "style" || tag == "xmp" || tag == "iframe" || tag == "noembed" ||
      tag == "noframes" || tag == "noscript") {
    mode_ = Mode::RawText;
    rawTag_ = tag;
  } else if (tag == "title" || tag == "textarea") {
    mode_ = Mode::RcData;
    rawTag_ = tag;
  } else if (tag == "plaintext") {
    mode_ = Mode::PlainText;
  }
}

}  // namespace wke
