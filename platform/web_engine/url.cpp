#include "platform/web_engine/url.h"

#include <algorithm>
#include <vector>

#include "platform/web_engine/utf8.h"

namespace wke {
namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Value of one hex digit, 0 to 15, in either case; -1 for any other character.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = AsciiLower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Removes "." and ".." segments of a path that starts with '/'.
std::string NormalisePath(std::string_view path) {
  // ".." drops the last segment unless that segment is a lone drive such as "C:". For example,
  // "/C:/a/../../b" keeps C: and a, pops a, refuses to pop C:, then adds b, giving "/C:/b".
  std::vector<std::string> segments;
  size_t i = 0;
  bool trailingSlash = !path.empty() && path.back() == '/';
  // The loop runs while i <= size so the text after the final slash is also taken as a segment.
  // When i == size, find returns npos and the segment is empty and skipped.
  while (i <= path.size()) {
    size_t slash = path.find('/', i);
    if (slash == std::string_view::npos) slash = path.size();
    std::string seg(path.substr(i, slash - i));
    if (seg == "..") {
      // The drive of a file path stays.
      if (!segments.empty() && !(segments.size() == 1 && segments[0].size() == 2 && segments[0][1] == ':'))
        segments.pop_back();
      trailingSlash = true;
    } else if (seg == ".") {
      trailingSlash = true;
    } else if (!seg.empty()) {
      segments.push_back(seg);
      trailingSlash = false;
    }
    i = slash + 1;
  }
  std::string out;
  for (const std::string& s : segments) out += "/" + s;
  // An empty segment list gives "/". A path whose last segment was "." or ".." ends with '/'. For
  // example, "/a/b/.." gives "/a/".
  if (out.empty() || (trailingSlash && !path.empty() && path.back() == '/')) out += "/";
  else if (trailingSlash) out += "/";
  return out;
}

}  // namespace

std::string SchemeOf(std::string_view url) {
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon < 2) return {};
  for (size_t i = 0; i < colon; ++i) {
    char c = url[i];
    if (!(IsAlpha(c) || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))) return {};
  }
  return AsciiLowerCopy(url.substr(0, colon));
}

bool IsWindowsAbsolutePath(std::string_view p) {
  // A drive path needs the separator after the colon, so "C:" or "C:x" does not count. A leading
  // "\\" marks a UNC path.
  if (p.size() >= 3 && IsAlpha(p[0]) && p[1] == ':' && (p[2] == '\\' || p[2] == '/')) return true;
  return p.size() >= 2 && p[0] == '\\' && p[1] == '\\';
}

std::string PercentDecode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A '%' not followed by two hex digits is copied unchanged, so "%2" at the end stays as it is.
    // The decoded byte may be any value, including bytes that are not valid UTF-8. For example,
    // "a%20b" gives "a b".
    if (text[i] == '%' && i + 2 < text.size() && Hex(text[i + 1]) >= 0 && Hex(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(Hex(text[i + 1]) * 16 + Hex(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string PathToFileUrl(std::wstring_view path) {
  std::string utf8 = WideToUtf8(path);
  std::string out = "file://";
  if (utf8.size() >= 2 && utf8[0] == '\\' && utf8[1] == '\\') {
    utf8 = utf8.substr(2);  // \\server\share -> file://server/share
  } else {
    out += "/";
  }
  for (char c : utf8) {
    switch (c) {
      case '\\': out.push_back('/'); break;
      case ' ': out += "%20"; break;
      case '%': out += "%25"; break;
      case '#': out += "%23"; break;
      case '?': out += "%3F"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string WithoutFragment(std::string_view url) {
  size_t hash = url.find('#');
  return std::string(url.substr(0, hash));
}

std::string FragmentOf(std::string_view url) {
  size_t hash = url.find('#');
  return hash == std::string_view::npos ? std::string() : std::string(url.substr(hash + 1));
}

std::wstring FileUrlToPath(std::string_view url) {
  if (SchemeOf(url) != "file") return {};
  // SchemeOf matched "file", so the colon is at index 4.
  std::string_view rest = url.substr(5);  // after "file:"
  // The query and fragment are cut before decoding, so an escaped "%23" stays part of the file
  // name.
  size_t end = rest.find_first_of("?#");
  rest = rest.substr(0, end);
  std::string path;
  if (rest.substr(0, 3) == "///") {
    path = PercentDecode(rest.substr(3));
  } else if (rest.substr(0, 2) == "//") {
    std::string_view hostAndPath = rest.substr(2);
    // file://C:/x is taken as file:///C:/x; file://server/share as UNC.
    if (hostAndPath.size() >= 2 && IsAlpha(hostAndPath[0]) && hostAndPath[1] == ':') path = PercentDecode(hostAndPath);
    else path = "\\\\" + PercentDecode(hostAndPath);
  } else {
    path = PercentDecode(rest);
  }
  // Slashes become backslashes after decoding, so an escaped "%2F" also turns into a separator.
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  // Decoded bytes may not be UTF-8, so they are sanitised before widening.
  return Utf8ToWide(SanitizeUtf8(path));
}

std::string ResolveRelativeUrl(std::string_view base, std::string_view relativeIn) {
  std::string relative(TrimAsciiSpace(relativeIn));
  // An empty or all-space reference points to the base page itself, without its fragment.
  if (relative.empty()) return WithoutFragment(base);
  // A reference with a scheme, such as "javascript:" or "http:", is returned untouched. Drive
  // paths reach the next check because SchemeOf rejects one-letter schemes.
  if (!SchemeOf(relative).empty()) return relative;
  if (IsWindowsAbsolutePath(relative)) return PathToFileUrl(Utf8ToWide(relative));
  for (char& c : relative) {
    if (c == '\\') c = '/';
  }
  std::string scheme = SchemeOf(base);
  // A network-path reference "//host/x" takes the base's scheme, or "file" when the base has none.
  if (relative.rfind("//", 0) == 0) return (scheme.empty() ? "file" : scheme) + ":" + relative;
  if (relative[0] == '#') return WithoutFragment(base) + relative;
  std::string b = WithoutFragment(base);
  // A query-only reference keeps the base path and replaces the base's query.
  if (relative[0] == '?') return b.substr(0, b.find('?')) + relative;
  b = b.substr(0, b.find('?'));
  // Split the base into "scheme://authority" and its path.
  size_t pathStart;
  if (b.compare(scheme.size(), 3, "://") == 0) {
    pathStart = b.find('/', scheme.size() + 3);
    if (pathStart == std::string::npos) {
      b += "/";
      pathStart = b.size() - 1;
    }
  } else {
    // An empty base (a page loaded from a string) has no "scheme:" to skip.
    pathStart = std::min(scheme.size() + 1, b.size());
  }
  std::string prefix = b.substr(0, pathStart);
  std::string basePath = b.substr(pathStart);
  std::string suffix;
  // The suffix is split off so that NormalisePath sees only the path, and a '/' inside a query
  // cannot be taken as a segment.
  size_t q = relative.find_first_of("?#");
  if (q != std::string::npos) {
    suffix = relative.substr(q);
    relative = relative.substr(0, q);
  }
  std::string path;
  if (relative[0] == '/') {
    // Root-relative on a file URL keeps the drive of the base.
    if (scheme == "file" && basePath.size() >= 3 && basePath[2] == ':' && !(relative.size() >= 3 && relative[2] == ':'))
      path = basePath.substr(0, 3) + relative;
    else path = relative;
  } else {
    size_t slash = basePath.rfind('/');
    path = (slash == std::string::npos ? "/" : basePath.substr(0, slash + 1)) + relative;
  }
  return prefix + NormalisePath(path) + suffix;
}

}  // namespace wke
