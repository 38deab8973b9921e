// What a view gives its scripts: notifications to the host (console,
// dialogs, title), and layout answers (sizes, computed style values).
#include <cmath>
#include <cstdio>

#include "platform/web_engine/engine_state.h"
#include "platform/web_engine/utf8.h"
#include "platform/web_engine/view.h"

namespace wke {
namespace {

// Rounds to two decimals and drops the fraction when the result is whole: 12.004 gives "12px" and
// 12.5 gives "12.50px".
std::string Px(float v) {
  char buffer[32];
  float r = std::round(v * 100) / 100;
  if (r == std::floor(r)) std::snprintf(buffer, sizeof buffer, "%dpx", static_cast<int>(r));
  else std::snprintf(buffer, sizeof buffer, "%.2fpx", r);
  return buffer;
}

// Opaque colours print as rgb(). Others print as rgba() with alpha scaled to 0..1 in up to two
// significant digits, so alpha 128 gives 0.5.
std::string Rgb(Color c) {
  char buffer[48];
  if (c.a == 255) std::snprintf(buffer, sizeof buffer, "rgb(%d, %d, %d)", c.r, c.g, c.b);
  else std::snprintf(buffer, sizeof buffer, "rgba(%d, %d, %d, %.2g)", c.r, c.g, c.b, c.a / 255.0);
  return buffer;
}

const char* DisplayName(Display d) {
  switch (d) {
    case Display::None: return "none";
    case Display::Block: return "block";
    case Display::Inline: return "inline";
    case Display::InlineBlock: return "inline-block";
    case Display::ListItem: return "list-item";
    case Display::Table: return "table";
    case Display::TableRow: return "table-row";
    case Display::TableCell: return "table-cell";
  }
  return "inline";
}

}  // namespace

void View::ConsoleMessage(int level, const std::string& message, const std::string& url, unsigned line) {
  auto& cb = callbacks_.console;
  if (!cb.fn) return;
  ScopedEngineString m(message), u(url);
  wkeConsoleMessage record{};
  // An error that carries a script url is reported as coming from the JS source; everything else,
  // including an error without a url, is reported as console API output.
  record.source = level == WKE_MESSAGE_LEVEL_ERROR && !url.empty() ? WKE_MESSAGE_SOURCE_JS : WKE_MESSAGE_SOURCE_CONSOLE_API;
  record.type = WKE_MESSAGE_TYPE_LOG;
  record.level = level;
  record.message = m.handle();
  record.url = u.handle();
  record.lineNumber = line;
  cb.fn(handle(), cb.param, &record);
}

void View::Alert(const std::string& message) {
  auto& cb = callbacks_.alert;
  if (!cb.fn) return;
  ScopedEngineString m(message);
  cb.fn(handle(), cb.param, m.handle());
}

bool View::Confirm(const std::string& message) {
  auto& cb = callbacks_.confirm;
  if (!cb.fn) return false;
  ScopedEngineString m(message);
  return cb.fn(handle(), cb.param, m.handle());
}

bool View::Prompt(const std::string& message, const std::string& defaultText, std::string& answer) {
  auto& cb = callbacks_.prompt;
  if (!cb.fn) return false;
  ScopedEngineString m(message), d(defaultText), r{std::wstring()};
  bool ok = cb.fn(handle(), cb.param, m.handle(), d.handle(), r.handle());
  // Answered when the host says so or has written the answer.
  if (!ok && !r.get().written) return false;
  answer = WideToUtf8(r.get().text);
  return true;
}

void View::TitleChanged() {
  std::string title = doc_->Title();
  // The comparison with notifiedTitle_ keeps a repeated title from reaching the host. The cache is
  // updated even when no callback is set, so a callback registered later hears only of later
  // changes.
  if (title == notifiedTitle_) return;
  notifiedTitle_ = title;
  auto& cb = callbacks_.title;
  if (!cb.fn) return;
  ScopedEngineString s(title);
  cb.fn(handle(), cb.param, s.handle());
}

RectF View::ElementBounds(Node* element) {
  EnsureLayout();
  return BoundsOf(layout_, element);
}

// EnsureLayout runs first, so the style pointer and box bounds match the current document. An
// unknown property, or an element without a style, gives an empty string.
std::string View::ComputedStyleValue(Node* element, const std::string& property) {
  EnsureLayout();
  if (!element || !element->style) return {};
  const ComputedStyle& s = *element->style;
  const std::string& p = property;
  static const char* kSides[] = {"top", "right", "bottom", "left"};
  if (p == "display") return DisplayName(s.display);
  if (p == "color") return Rgb(s.color);
  if (p == "background-color") return Rgb(s.backgroundColor);
  if (p == "font-size") return Px(s.fontSize);
  if (p == "font-weight") return std::to_string(s.fontWeight);
  if (p == "font-family") return s.fontFamily;
  if (p == "font-style") return s.italic ? "italic" : "normal";
  // "normal" only when neither a pixel nor a factor line height was set, both being negative.
  if (p == "line-height") return s.lineHeightPx < 0 && s.lineHeightFactor < 0 ? "normal" : Px(s.LineHeight());
  if (p == "visibility") return s.visible ? "visible" : "hidden";
  if (p == "position") {
    static const char* kPos[] = {"static", "relative", "absolute", "fixed"};
    // Indexed by the enum's numeric value, so this table must follow the order of the Position
    // enumerators.
    return kPos[static_cast<int>(s.position)];
  }
  if (p == "float") return s.floating == Float::Left ? "left" : s.floating == Float::Right ? "right" : "none";
  // Used sizes taken from the layout box, not the specified values.
  if (p == "width" || p == "height") {
    RectF b = BoundsOf(layout_, element);
    return Px(p == "width" ? b.w : b.h);
  }
  if (p == "opacity") return "1";
  if (p == "z-index") return "auto";
  // kSides follows the top, right, bottom, left order of the four-element margin, padding, border
  // and offset arrays. Lengths resolve against the view's width.
  for (int i = 0; i < 4; ++i) {
    std::string side = kSides[i];
    if (p == "margin-" + side) return Px(s.margin[i].Resolve(static_cast<float>(Width())));
    if (p == "padding-" + side) return Px(s.padding[i].Resolve(static_cast<float>(Width())));
    if (p == "border-" + side + "-width") return Px(s.UsedBorder(i));
    if (p == "border-" + side + "-color") return Rgb(s.borderColor[i]);
    if (p == side) return s.offset[i].IsAuto() ? "auto" : Px(s.offset[i].Resolve(static_cast<float>(Width())));
  }
  return {};
}

}  // namespace wke
