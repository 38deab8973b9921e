#pragma once
// Fonts through GDI: the text measurer of a view, and the fonts its canvas
// draws with. A page's font-family list is matched against the installed
// families; characters a font lacks (Chinese in a Latin face) are measured
// and drawn with a Chinese face instead, so text never turns into boxes.
#include <windows.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/web_engine/text_measurer.h"

namespace wke {

class GdiFonts : public TextMeasurer {
 public:
  GdiFonts();
  ~GdiFonts() override;
  GdiFonts(const GdiFonts&) = delete;
  GdiFonts& operator=(const GdiFonts&) = delete;

  int FontFor(const ComputedStyle& style) override;
  FontMetrics Metrics(int font) override;
  float Width(int font, std::wstring_view text) override;

  // Draws text with its left end at x and its baseline at y; characters
  // the font lacks come from the fallback face. The DC's colour, mode and
  // clipping are the caller's.
  void Draw(HDC dc, int font, float x, float y, std::wstring_view text);

 private:
  struct Font {
    std::wstring face;
    int size;
    int weight;
    bool italic;
    HFONT handle = nullptr;
    FontMetrics metrics;
    int fallback = -1;  // the font for missing characters, -1 for none
    std::vector<uint8_t> coverage;  // per BMP character: 0 unknown, 1 has, 2 lacks
    std::unordered_map<std::wstring, float> widths;
  };
  struct Segment {
    int font;
    size_t start, end;
  };

  int FindOrCreate(const std::wstring& face, int size, int weight, bool italic);
  const std::wstring& ResolveFace(const std::string& families);
  bool Installed(const std::wstring& face);
  bool HasLatin(const std::wstring& face);
  void SplitInto(int font, std::wstring_view text, size_t offset, std::vector<Segment>& out, int depth);
  bool Covers(Font& font, std::wstring_view text);
  void Split(int font, std::wstring_view text, std::vector<Segment>& out);
  float MeasurePlain(int font, std::wstring_view text);

  HDC dc_ = nullptr;
  std::vector<std::unique_ptr<Font>> fonts_;
  std::unordered_map<std::string, std::wstring> faceCache_;
  std::vector<std::wstring> installed_;  // lower case
  std::wstring defaultFace_;
  std::wstring cjkFace_;
  std::wstring latinFace_;
  std::unordered_map<std::wstring, bool> installedCache_;
  std::wstring monospaceFace_;
  std::wstring serifFace_;
};

}  // namespace wke
