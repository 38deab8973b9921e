#pragma once
// CSS selectors: parsing, specificity and matching against elements. The
// same code serves style rules and querySelector.
//
// Supported: type, universal, #id, .class, attribute selectors ([a], =, ~=,
// |=, ^=, $=, *=), the descendant, child (>), next-sibling (+) and
// subsequent-sibling (~) combinators, and the pseudo-classes :hover,
// :active, :focus, :link, :visited, :first-child, :last-child,
// :only-child, :nth-child(), :nth-last-child(), :first-of-type,
// :last-of-type, :empty, :root, :checked, :disabled, :enabled and :not() of
// a simple selector. Pseudo-elements (::before, ::after ...) are valid but
// match nothing: the engine generates no content. Anything else makes the
// selector invalid, and an invalid selector drops its whole rule.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wke {

class Node;

enum class PseudoClass : uint8_t {
  Hover,
  Active,
  Focus,
  Link,
  Visited,
  FirstChild,
  LastChild,
  OnlyChild,
  NthChild,
  NthLastChild,
  FirstOfType,
  LastOfType,
  Empty,
  Root,
  Checked,
  Disabled,
  Enabled,
  Not,
  Never,  // pseudo-elements
};

struct SimpleSelector {
  enum class Kind : uint8_t { Type, Universal, Id, Class, Attribute, Pseudo };
  enum class AttrOp : uint8_t { Exists, Equals, Includes, DashMatch, Prefix, Suffix, Substring };
  Kind kind = Kind::Universal;
  std::string name;   // tag (lower case), id, class or attribute name
  std::string value;  // attribute value
  AttrOp op = AttrOp::Exists;
  bool ignoreCase = false;
  PseudoClass pseudo = PseudoClass::Hover;
  int a = 0, b = 0;  // :nth-child(an+b)
  std::vector<SimpleSelector> negated;  // :not(...)
};

enum class Combinator : uint8_t { Descendant, Child, NextSibling, SubsequentSibling };

struct CompoundSelector {
  std::vector<SimpleSelector> parts;
};

// a (ids) << 20 | b (classes, attributes, pseudo-classes) << 10 | c (types).
using Specificity = uint32_t;

struct ComplexSelector {
  std::vector<CompoundSelector> compounds;  // left to right
  std::vector<Combinator> combinators;      // between compounds[i] and [i+1]
  Specificity specificity = 0;
  bool usesHover = false;
  bool neverMatches = false;
};

// Parses a comma-separated list; false (and nothing) when any is invalid.
bool ParseSelectorList(std::string_view text, std::vector<ComplexSelector>& out);

bool Matches(const ComplexSelector& selector, const Node* element);
bool MatchesAny(const std::vector<ComplexSelector>& selectors, const Node* element);

// The first / every element below `scope` (document order) that matches.
Node* QuerySelector(const Node* scope, const std::vector<ComplexSelector>& selectors);
std::vector<Node*> QuerySelectorAll(const Node* scope, const std::vector<ComplexSelector>& selectors);

inline unsigned SpecificityA(Specificity s) { return s >> 20; }
inline unsigned SpecificityB(Specificity s) { return (s >> 10) & 0x3FF; }
inline unsigned SpecificityC(Specificity s) { return s & 0x3FF; }

}  // namespace wke
