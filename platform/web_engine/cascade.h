#pragma once
// The cascade: which declarations of which style sheets apply to an
// element, in what order (origin, !important, specificity, source order),
// and the computed style they give, with inheritance from the parent.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/web_engine/css_parser.h"
#include "platform/web_engine/dom.h"
#include "platform/web_engine/style.h"

namespace wke {

enum class Origin : uint8_t { UserAgent = 0, Author = 1 };

struct StyleEnvironment {
  float viewportWidth = 800;   // device pixels
  float viewportHeight = 600;
  float zoom = 1;
};

// The engine's default style sheet (display of the HTML elements, margins
// of headings and lists, link colour ...).
const StyleSheet& UserAgentStyleSheet();

class StyleResolver {
 public:
  StyleResolver();

  // Author sheets in document order; the user-agent sheet is always there.
  void SetAuthorSheets(std::vector<std::shared_ptr<const StyleSheet>> sheets);
  void SetEnvironment(const StyleEnvironment& environment);
  const StyleEnvironment& environment() const { return env_; }

  // Computes the style of every element of the document.
  void StyleDocument(Document& document);
  // Computes the style of an element and its descendants again; its parent
  // must have a style.
  void StyleSubtree(Node* element);

  // Whether some rule depends on :hover (only then does moving the mouse
  // need a new style).
  bool HasHoverRules() const { return hoverRules_; }

  // The style an element gets, with `parent` as its parent's style.
  ComputedStyle Compute(const Node* element, const ComputedStyle* parent) const;

 private:
  struct IndexedSelector {
    const StyleRule* rule;
    const ComplexSelector* selector;
    uint32_t order;
    Origin origin;
  };
  void BuildIndex();
  void AddSheetToIndex(const StyleSheet& sheet, Origin origin, uint32_t& order);
  void StyleRecursive(Node* element, const ComputedStyle* parent, int depth);
  void CollectMatches(const Node* element, std::vector<std::pair<uint64_t, const StyleRule*>>& out) const;

  StyleEnvironment env_;
  std::vector<std::shared_ptr<const StyleSheet>> authorSheets_;
  std::vector<IndexedSelector> selectors_;
  std::unordered_map<std::string, std::vector<uint32_t>> byId_, byClass_, byTag_;
  std::vector<uint32_t> universal_;
  std::vector<bool> mediaState_;
  bool indexValid_ = false;
  bool hoverRules_ = false;
  float rootFontSize_ = 16;
};

// Applies one declaration's value to a style (exposed for tests); false
// when the value is not valid for the property (the style is unchanged).
bool ApplyDeclaration(ComputedStyle& style, const ComputedStyle& parent, Prop prop, std::string_view value,
                      const StyleEnvironment& env, float rootFontSize);

}  // namespace wke
