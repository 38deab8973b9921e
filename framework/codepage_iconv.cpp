// The code-page conversions on iconv, for the native Linux build that fuzzes
// the pure code. The programs themselves use codepage_windows.cpp; where the
// two disagree on a detail, the Windows converters are the judge.
//
// Wide text keeps the Windows shape: one UTF-16 unit per wchar_t element
// (wchar_t is 32 bits here), surrogate pairs as two elements, so the pure
// code that walks units behaves as it does under Windows.
#include "framework/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <string>
#include <utility>

namespace corvala {

namespace {

std::string IconvName(unsigned codePage) {
  switch (codePage) {
    case kCodePageUtf8: return "UTF-8";
    case kCodePageGbk: return "CP936";
    case kCodePageBig5: return "CP950";
    case 1200: return "UTF-16LE";
    default: return "CP" + std::to_string(codePage);
  }
}

// One converter per direction and code page, kept for the thread's life:
// opening a converter costs far more than a short conversion.
class Converters {
 public:
  ~Converters() {
    for (auto& entry : open_) {
      if (entry.second != reinterpret_cast<iconv_t>(-1)) iconv_close(entry.second);
    }
  }
  iconv_t Get(const std::string& to, const std::string& from) {
    auto key = std::make_pair(to, from);
    auto found = open_.find(key);
    if (found != open_.end()) return found->second;
    iconv_t handle = iconv_open(to.c_str(), from.c_str());
    open_.emplace(key, handle);
    return handle;
  }

 private:
  std::map<std::pair<std::string, std::string>, iconv_t> open_;
};

thread_local Converters converters;

bool Valid(iconv_t handle) { return handle != reinterpret_cast<iconv_t>(-1); }

// Converts `in` in one step; false when iconv refuses the input, with `out`
// holding what came out before the refusal and `used` the bytes consumed.
bool ConvertChunk(iconv_t handle, const char* in, size_t size, std::string& out, size_t& used) {
  iconv(handle, nullptr, nullptr, nullptr, nullptr);
  char* source = const_cast<char*>(in);
  size_t left = size;
  char buffer[4096];
  for (;;) {
    char* target = buffer;
    size_t room = sizeof buffer;
    size_t result = iconv(handle, &source, &left, &target, &room);
    out.append(buffer, static_cast<size_t>(target - buffer));
    if (result != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    used = size - left;
    return false;
  }
  char* target = buffer;
  size_t room = sizeof buffer;
  iconv(handle, nullptr, nullptr, &target, &room);
  out.append(buffer, static_cast<size_t>(target - buffer));
  used = size;
  return true;
}

void AppendUnit(std::wstring& wide, unsigned unit) { wide.push_back(static_cast<wchar_t>(unit & 0xFFFF)); }

std::wstring UnitsFromUtf16Le(const std::string& bytes) {
  std::wstring wide;
  wide.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    AppendUnit(wide, static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return wide;
}

Text ConvertFromWide(const std::wstring& wide, unsigned codePage, const std::string& replacement,
                     bool* replaced) {
  if (replaced) *replaced = false;
  if (wide.empty()) return {};
  iconv_t handle = converters.Get(IconvName(codePage), "UTF-16LE");
  if (!Valid(handle)) return {};
  Text text;
  // Character by character, so that one the code page lacks becomes the
  // replacement and the rest still converts.
  for (size_t i = 0; i < wide.size();) {
    unsigned unit = static_cast<unsigned>(wide[i]) & 0xFFFF;
    size_t count = 1;
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < wide.size()) {
      unsigned next = static_cast<unsigned>(wide[i + 1]) & 0xFFFF;
      if (next >= 0xDC00 && next < 0xE000) count = 2;
    }
    char units[4];
    for (size_t k = 0; k < count; ++k) {
      unsigned u = static_cast<unsigned>(wide[i + k]) & 0xFFFF;
      units[2 * k] = static_cast<char>(u & 0xFF);
      units[2 * k + 1] = static_cast<char>(u >> 8);
    }
    std::string out;
    size_t used = 0;
    if (ConvertChunk(handle, units, 2 * count, out, used)) {
      text += out;
    } else {
      text += replacement;
      if (replaced) *replaced = true;
    }
    i += count;
  }
  return text;
}

}  // namespace

unsigned AnsiCodePage() { return kCodePageGbk; }

std::wstring ToWide(const Text& text, unsigned codePage) {
  if (text.empty()) return {};
  iconv_t handle = converters.Get("UTF-16LE", IconvName(codePage));
  if (!Valid(handle)) return {};
  std::wstring wide;
  size_t at = 0;
  // An invalid or cut sequence becomes U+FFFD and conversion goes on after
  // its first byte, as the Windows converter does.
  while (at < text.size()) {
    std::string out;
    size_t used = 0;
    bool whole = ConvertChunk(handle, text.data() + at, text.size() - at, out, used);
    wide += UnitsFromUtf16Le(out);
    if (whole) break;
    AppendUnit(wide, 0xFFFD);
    at += used + 1;
  }
  return wide;
}

Text FromWideReplacing(const std::wstring& wide, unsigned codePage, char replacement, bool* replaced) {
  return ConvertFromWide(wide, codePage, std::string(1, replacement), replaced);
}

// Composition of a base character with its marks is left out here: the
// fuzzing build only needs a sound conversion, not the same one.
Text FromWideComposing(const std::wstring& wide, unsigned codePage) {
  return ConvertFromWide(wide, codePage, "?", nullptr);
}

Text FromWide(const std::wstring& wide, unsigned codePage) {
  // UTF-8 has every character; a lone surrogate becomes U+FFFD as on Windows.
  return ConvertFromWide(wide, codePage, codePage == kCodePageUtf8 ? "\xEF\xBF\xBD" : "?", nullptr);
}

}  // namespace corvala
