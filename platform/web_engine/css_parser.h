#pragma once
// Style sheets: rules of selectors and declarations, read as browsers read
// them: unknown properties, invalid selectors and broken blocks are skipped
// without losing the rest; @media blocks keep their condition; other
// at-rules are skipped whole.
#include <string>
#include <string_view>
#include <vector>

#include "platform/web_engine/css_properties.h"
#include "platform/web_engine/selectors.h"

namespace wke {

struct Declaration {
  Prop prop;
  std::string value;  // trimmed, without "!important"
  bool important = false;
};

// One query of a media list: a media type and width/height bounds in CSS
// pixels (negative: no bound).
struct MediaQuery {
  bool negated = false;
  bool screenType = true;  // "all", "screen" or no type
  bool unsupported = false;
  float minWidth = -1, maxWidth = -1, minHeight = -1, maxHeight = -1;
};

struct MediaCondition {
  std::vector<MediaQuery> queries;  // any of them
  bool Matches(float viewportWidth, float viewportHeight) const;
};

struct StyleRule {
  std::vector<ComplexSelector> selectors;
  std::vector<Declaration> declarations;
  int media = -1;  // index into StyleSheet::media, -1 for none
};

struct StyleSheet {
  std::vector<StyleRule> rules;
  std::vector<MediaCondition> media;
  std::vector<std::string> imports;  // @import addresses, in order
};

StyleSheet ParseStyleSheet(std::string_view css);

// A declaration list (the style attribute), shorthands expanded.
std::vector<Declaration> ParseDeclarations(std::string_view css);

// Expands one property (longhand or shorthand) into longhand declarations;
// false for a property the engine does not know.
bool ExpandProperty(std::string_view name, std::string_view value, bool important, std::vector<Declaration>& out);

MediaCondition ParseMediaCondition(std::string_view text);

}  // namespace wke
