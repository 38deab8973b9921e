/*
 * Chooses and caches GDI fonts for measuring and drawing text. The constructor lists the installed
 * families and picks a Chinese, a Latin, a default, a monospace and a serif face. ResolveFace
 * turns a CSS family list into one face, and FindOrCreate keeps one Font per face, size, weight
 * and italic, each linked to a fallback font. Width and Draw both cut text into runs with Split,
 * using the per-character coverage that Covers fills in lazily, so measuring and drawing use the
 * same font for each run. Callers identify fonts by their index in fonts_, which only ever grows.
 */
#include "platform/web_engine/gdi_fonts.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "platform/web_engine/css_values.h"
#include "platform/web_engine/utf8.h"

namespace wke {
namespace {

// Lower-cases with towlower so face names compare without regard to case; the installed list and
// the installed cache both use these keys.
std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

// GDI calls this once per enumerated face, and returning 1 keeps the enumeration going. Names
// starting with '@' (the vertical-writing variants) are skipped.
int CALLBACK CollectFamily(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM param) {
  auto* names = reinterpret_cast<std::vector<std::wstring>*>(param);
  std::wstring name = Lower(lf->lfFaceName);
  if (!name.empty() && name[0] != L'@') names->push_back(name);
  return 1;
}

}  // namespace

GdiFonts::GdiFonts() {
  dc_ = CreateCompatibleDC(nullptr);
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  if (dc_) EnumFontFamiliesExW(dc_, &query, CollectFamily, reinterpret_cast<LPARAM>(&installed_), 0);
  // Sorted and deduplicated so that Installed can binary-search it; a family can be enumerated
  // once per charset.
  std::sort(installed_.begin(), installed_.end());
  installed_.erase(std::unique(installed_.begin(), installed_.end()), installed_.end());
  // Chinese faces with Latin letters first; Droid Sans Fallback has only
  // the Chinese ones, so it comes last and never stands alone.
  static const wchar_t* const kCjkFaces[] = {L"Microsoft YaHei", L"\x5FAE\x8F6F\x96C5\x9ED1", L"SimSun",
                                             L"\x5B8B\x4F53", L"WenQuanYi Micro Hei", L"WenQuanYi Zen Hei",
                                             L"Noto Sans CJK SC", L"SimHei", L"Droid Sans Fallback"};
  // The first installed entry in list order wins, so the order of each list is its preference.
  for (const wchar_t* f : kCjkFaces) {
    if (Installed(f)) {
      cjkFace_ = f;
      break;
    }
  }
  for (const wchar_t* f : {L"Tahoma", L"Arial", L"Liberation Sans", L"DejaVu Sans", L"Nimbus Sans"}) {
    if (Installed(f)) {
      latinFace_ = f;
      break;
    }
  }
  defaultFace_ = cjkFace_;
  // The Chinese face becomes the default only when it also draws Latin letters; otherwise the
  // Latin face is used, or the Chinese one if no Latin face exists. Example: with only the last
  // list entry and Arial installed, HasLatin fails and Arial becomes the default.
  if (defaultFace_.empty() || !HasLatin(defaultFace_)) defaultFace_ = latinFace_.empty() ? cjkFace_ : latinFace_;
  for (const wchar_t* f : {L"Courier New", L"Consolas", L"Liberation Mono", L"DejaVu Sans Mono", L"Noto Mono"}) {
    if (Installed(f)) {
      monospaceFace_ = f;
      break;
    }
  }
  // The monospace and serif faces fall back to defaultFace_, which is still empty when no face
  // from any list is installed.
  if (monospaceFace_.empty()) monospaceFace_ = defaultFace_;
  for (const wchar_t* f : {L"Times New Roman", L"SimSun", L"Liberation Serif", L"DejaVu Serif"}) {
    if (Installed(f)) {
      serifFace_ = f;
      break;
    }
  }
  if (serifFace_.empty()) serifFace_ = defaultFace_;
}

GdiFonts::~GdiFonts() {
  // Each created HFONT is deleted along with its Font; the shared DC goes last.
  for (auto& f : fonts_) {
    if (f->handle) DeleteObject(f->handle);
  }
  if (dc_) DeleteDC(dc_);
}

// Answers are cached per lower-case name, both true and false, so the font-creation probe runs at
// most once per name.
bool GdiFonts::Installed(const std::wstring& face) {
  std::wstring key = Lower(face);
  auto found = installedCache_.find(key);
  if (found != installedCache_.end()) return found->second;
  bool ok = std::binary_search(installed_.begin(), installed_.end(), key);
  // A name of LF_FACESIZE characters or more cannot fit lfFaceName with its terminator, so it is
  // not probed.
  if (!ok && dc_ && !face.empty() && face.size() < LF_FACESIZE) {
    // The list holds localised names (Wine under zh_CN lists Chinese ones);
    // a face exists when GDI gives it back by name instead of a stand-in.
    LOGFONTW lf{};
    lf.lfHeight = -12;
    lf.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    if (HFONT f = CreateFontIndirectW(&lf)) {
      HGDIOBJ old = SelectObject(dc_, f);
      wchar_t got[LF_FACESIZE] = {};
      GetTextFaceW(dc_, LF_FACESIZE, got);
      SelectObject(dc_, old);
      DeleteObject(f);
      // GDI substitutes another face for a name it does not know, so only a case-insensitive match
      // of the returned face name counts as installed.
      ok = Lower(got) == key;
    }
  }
  installedCache_[key] = ok;
  return ok;
}

bool GdiFonts::HasLatin(const std::wstring& face) {
  // Probes with a 16 px normal-weight font, which stays in fonts_ and can be reused later.
  int font = FindOrCreate(face, 16, 400, false);
  return Covers(*fonts_[font], L"AaZz09");
}

// Takes the first entry of the comma-separated list that resolves. Quotes are stripped, generic
// names map to the chosen faces, and other names must be installed. Example: "'Foo', serif" with
// Foo missing gives serifFace_. The result is cached by the exact list string, and the returned
// reference points into faceCache_, whose elements stay in place when the map grows.
const std::wstring& GdiFonts::ResolveFace(const std::string& families) {
  auto found = faceCache_.find(families);
  if (found != faceCache_.end()) return found->second;
  std::wstring face;
  for (std::string_view part : SplitCommas(families)) {
    std::string_view name = TrimAsciiSpace(part);
    if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
      name = name.substr(1, name.size() - 2);
    std::string lower = AsciiLowerCopy(name);
    if (lower == "monospace") face = monospaceFace_;
    else if (lower == "serif") face = serifFace_;
    else if (lower == "sans-serif" || lower == "system-ui" || lower == "cursive" || lower == "fantasy" ||
             lower == "-apple-system" || lower == "blinkmacsystemfont")
      face = defaultFace_;
    else if (Installed(Utf8ToWide(name))) face = Utf8ToWide(name);
    // A generic name mapped to an empty face does not end the search.
    if (!face.empty()) break;
  }
  // When nothing in the list matched, defaultFace_ is used and cached for that list.
  if (face.empty()) face = defaultFace_;
  return faceCache_[families] = face;
}

int GdiFonts::FindOrCreate(const std::wstring& face, int size, int weight, bool italic) {
  // A linear search; faces must match exactly, so names that differ only in case make separate
  // fonts.
  for (size_t i = 0; i < fonts_.size(); ++i) {
    const Font& f = *fonts_[i];
    if (f.size == size && f.weight == weight && f.italic == italic && f.face == face) return static_cast<int>(i);
  }
  auto font = std::make_unique<Font>();
  font->face = face;
  font->size = size;
  font->weight = weight;
  font->italic = italic;
  LOGFONTW lf{};
  // A negative height asks GDI for a character height of size pixels rather than a cell height.
  lf.lfHeight = -size;
  lf.lfWeight = weight;
  lf.lfItalic = italic ? TRUE : FALSE;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = ANTIALIASED_QUALITY;
  lf.lfOutPrecision = OUT_TT_PRECIS;
  wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  font->handle = CreateFontIndirectW(&lf);
  TEXTMETRICW tm{};
  if (font->handle && dc_) {
    HGDIOBJ old = SelectObject(dc_, font->handle);
    GetTextMetricsW(dc_, &tm);
    SelectObject(dc_, old);
  }
  // When the font could not be made or measured, ascent and descent are estimated as 80% and 20%
  // of the size.
  font->metrics.ascent = tm.tmAscent > 0 ? float(tm.tmAscent) : size * 0.8f;
  font->metrics.descent = tm.tmDescent > 0 ? float(tm.tmDescent) : size * 0.2f;
  // One byte per BMP code unit, all unknown until Covers asks GDI.
  font->coverage.assign(0x10000, 0);
  // Pushed before the fallback is made, so a fallback chain that leads back to this face finds it
  // instead of recursing without end. The index is kept instead of a reference because the
  // recursive calls append to fonts_. Example: Arial links to the Chinese face, that links to the
  // Latin face, and the Latin face links back to the Chinese one already listed.
  fonts_.push_back(std::move(font));
  int index = static_cast<int>(fonts_.size() - 1);
  // Characters a face lacks come from the Chinese face; what that lacks,
  // from the Latin one.
  if (!cjkFace_.empty() && Lower(face) != Lower(cjkFace_)) {
    fonts_[index]->fallback = FindOrCreate(cjkFace_, size, weight, italic);
  } else if (!latinFace_.empty() && Lower(face) != Lower(latinFace_)) {
    fonts_[index]->fallback = FindOrCreate(latinFace_, size, weight, italic);
  }
  return index;
}

int GdiFonts::FontFor(const ComputedStyle& style) {
  // Sizes are clamped to 1..1000 px and weights to 100..900 before the font is looked up.
  int size = std::clamp(static_cast<int>(std::lround(style.fontSize)), 1, 1000);
  int weight = std::clamp(style.fontWeight, 100, 900);
  return FindOrCreate(ResolveFace(style.fontFamily), size, weight, style.italic);
}

FontMetrics GdiFonts::Metrics(int font) {
  // An invalid index gets fixed metrics: an ascent of 12 and a descent of 4.
  if (font < 0 || font >= static_cast<int>(fonts_.size())) return {12, 4};
  return fonts_[font]->metrics;
}

bool GdiFonts::Covers(Font& font, std::wstring_view text) {
  // Ask GDI only about the characters not seen before, in one call.
  std::wstring unknown;
  for (wchar_t c : text) {
    if (font.coverage[static_cast<uint16_t>(c)] == 0) unknown.push_back(c);
  }
  if (!unknown.empty()) {
    std::vector<WORD> glyphs(unknown.size());
    bool ok = false;
    if (font.handle && dc_) {
      HGDIOBJ old = SelectObject(dc_, font.handle);
      ok = GetGlyphIndicesW(dc_, unknown.data(), static_cast<int>(unknown.size()), glyphs.data(),
                            GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR;
      SelectObject(dc_, old);
    }
    for (size_t i = 0; i < unknown.size(); ++i) {
      // When GDI cannot answer, the characters are assumed present, so the text stays in this font
      // rather than being split.
      font.coverage[static_cast<uint16_t>(unknown[i])] = (!ok || glyphs[i] != 0xFFFF) ? 1 : 2;
    }
  }
  for (wchar_t c : text) {
    // True only when no character of the text is known to be missing.
    if (font.coverage[static_cast<uint16_t>(c)] == 2) return false;
  }
  return true;
}

void GdiFonts::Split(int font, std::wstring_view text, std::vector<Segment>& out) {
  out.clear();
  SplitInto(font, text, 0, out, 0);
}

void GdiFonts::SplitInto(int font, std::wstring_view text, size_t offset, std::vector<Segment>& out, int depth) {
  Font& f = *fonts_[font];
  // Recursion stops after two fallback hops, which ends the cycle between the Chinese and Latin
  // fonts; whatever remains is drawn in the font reached at that point.
  if (f.fallback < 0 || depth >= 2) {
    out.push_back({font, offset, offset + text.size()});
    return;
  }
  // Fills coverage for every character of the text before the scan reads it.
  Covers(f, text);
  size_t start = 0;
  bool current = false;
  bool started = false;
  // Emits the run [start, end): missing runs are split again with the fallback font, and other
  // runs go to this font. Adding offset keeps every segment's bounds relative to the text given to
  // Split.
  auto flush = [&](size_t end) {
    if (end <= start) return;
    if (current) SplitInto(f.fallback, text.substr(start, end - start), offset + start, out, depth + 1);
    else out.push_back({font, offset + start, offset + end});
  };
  for (size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    // Surrogates and spaces stay with the font around them.
    bool missing = f.coverage[static_cast<uint16_t>(c)] == 2 && !(c >= 0xD800 && c <= 0xDFFF) && c != L' ';
    // The first character sets the kind of the first run, so no empty run is emitted.
    if (!started) {
      current = missing;
      started = true;
    }
    // Example: "ab" followed by two characters the font lacks yields [0,2) in this font and [2,4)
    // passed on to the fallback.
    if (missing != current) {
      flush(i);
      start = i;
      current = missing;
    }
  }
  flush(text.size());
}

float GdiFonts::MeasurePlain(int font, std::wstring_view text) {
  Font& f = *fonts_[font];
  // Only texts under 64 characters are cached, keyed by the exact text, per font.
  if (text.size() < 64) {
    auto found = f.widths.find(std::wstring(text));
    if (found != f.widths.end()) return found->second;
  }
  SIZE size{};
  if (f.handle && dc_ && !text.empty()) {
    HGDIOBJ old = SelectObject(dc_, f.handle);
    // Long texts are measured in pieces: GDI has limits on one call.
    size_t done = 0;
    LONG total = 0;
    while (done < text.size()) {
      // Measured in pieces of at most 4096 characters whose widths are summed.
      size_t n = std::min<size_t>(text.size() - done, 4096);
      SIZE part{};
      GetTextExtentPoint32W(dc_, text.data() + done, static_cast<int>(n), &part);
      total += part.cx;
      done += n;
    }
    size.cx = total;
    SelectObject(dc_, old);
  }
  // Empty text, or a font without a handle, measures 0, and that result is cached too.
  float w = static_cast<float>(size.cx);
  if (text.size() < 64) {
    // The cache is dropped whole once it passes 200000 entries, which bounds its memory.
    if (f.widths.size() > 200000) f.widths.clear();
    f.widths.emplace(std::wstring(text), w);
  }
  return w;
}

float GdiFonts::Width(int font, std::wstring_view text) {
  if (font < 0 || font >= static_cast<int>(fonts_.size()) || text.empty()) return 0;
  std::vector<Segment> segments;
  Split(font, text, segments);
  float w = 0;
  // Each run is measured in the font that draws it, so Width agrees with Draw.
  for (const Segment& s : segments) w += MeasurePlain(s.font, text.substr(s.start, s.end - s.start));
  return w;
}

void GdiFonts::Draw(HDC dc, int font, float x, float y, std::wstring_view text) {
  if (font < 0 || font >= static_cast<int>(fonts_.size()) || text.empty()) return;
  std::vector<Segment> segments;
  Split(font, text, segments);
  // Baseline alignment makes y the baseline; the old alignment is restored at the end.
  UINT oldAlign = SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
  float cx = x;
  for (const Segment& s : segments) {
    std::wstring_view part = text.substr(s.start, s.end - s.start);
    HGDIOBJ old = SelectObject(dc, fonts_[s.font]->handle);
    size_t done = 0;
    float px = cx;
    while (done < part.size()) {
      size_t n = std::min<size_t>(part.size() - done, 4096);
      // Each piece is drawn at its rounded position, and the next piece starts after this one's
      // measured width.
      ExtTextOutW(dc, static_cast<int>(std::lround(px)), static_cast<int>(std::lround(y)), 0, nullptr,
                  part.data() + done, static_cast<UINT>(n), nullptr);
      px += MeasurePlain(s.font, part.substr(done, n));
      done += n;
    }
    SelectObject(dc, old);
    // The next run starts at the whole run's measured width, not at the sum of the piece
    // positions.
    cx += MeasurePlain(s.font, part);
  }
  SetTextAlign(dc, oldAlign);
}

}  // namespace wke
