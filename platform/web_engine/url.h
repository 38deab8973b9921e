#pragma once
// Addresses of local pages: file: URLs and Windows paths, and resolving a
// page's relative references (href, src) against its address.
#include <string>
#include <string_view>

namespace wke {

// "file", "about", "javascript", "http" ... in lower case; empty when the
// text has no scheme (a drive letter "C:" is no scheme).
std::string SchemeOf(std::string_view url);

bool IsWindowsAbsolutePath(std::string_view path);

// C:\dir\page.html -> file:///C:/dir/page.html (UTF-8, with %20 and the
// like for the characters that would end a URL's path).
std::string PathToFileUrl(std::wstring_view path);
// file:///C:/dir/page.html?x#y -> C:\dir\page.html; empty for other URLs.
std::wstring FileUrlToPath(std::string_view url);

// Resolves `relative` against `base` (a file: URL): dot segments,
// root-relative paths, query and fragment references.
std::string ResolveRelativeUrl(std::string_view base, std::string_view relative);

std::string WithoutFragment(std::string_view url);
std::string FragmentOf(std::string_view url);  // without the '#'
std::string PercentDecode(std::string_view text);

}  // namespace wke
