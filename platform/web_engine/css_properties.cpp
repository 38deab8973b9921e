/*
 * Maps each Prop longhand to its CSS name and to whether it inherits, using one table indexed by
 * the enum value. LookUpLonghand scans the table by name and turns the matching position back into
 * a Prop, while PropName and IsInherited index it directly after a range check.
 */
#include "platform/web_engine/css_properties.h"

namespace wke {
namespace {

struct PropInfo {
  std::string_view name;
  bool inherited;
};

// Entries must stay in the same order as the Prop enumerators, because the array position is cast
// to and from Prop; a list longer than kPropCount fails to compile.
constexpr PropInfo kProps[kPropCount] = {
    {"display", false},
    {"position", false},
    {"float", false},
    {"clear", false},
    {"top", false},
    {"right", false},
    {"bottom", false},
    {"left", false},
    {"width", false},
    {"height", false},
    {"min-width", false},
    {"max-width", false},
    {"min-height", false},
    {"max-height", false},
    {"margin-top", false},
    {"margin-right", false},
    {"margin-bottom", false},
    {"margin-left", false},
    {"padding-top", false},
    {"padding-right", false},
    {"padding-bottom", false},
    {"padding-left", false},
    {"border-top-width", false},
    {"border-right-width", false},
    {"border-bottom-width", false},
    {"border-left-width", false},
    {"border-top-style", false},
    {"border-right-style", false},
    {"border-bottom-style", false},
    {"border-left-style", false},
    {"border-top-color", false},
    {"border-right-color", false},
    {"border-bottom-color", false},
    {"border-left-color", false},
    {"box-sizing", false},
    {"color", true},
    {"background-color", false},
    {"font-size", true},
    {"font-weight", true},
    {"font-style", true},
    {"font-family", true},
    {"line-height", true},
    {"text-align", true},
    {"text-decoration-line", false},
    {"text-indent", true},
    {"white-space", true},
    {"list-style-type", true},
    {"list-style-position", true},
    {"overflow-x", false},
    {"overflow-y", false},
    {"cursor", true},
    {"visibility", true},
    {"vertical-align", false},
};

}  // namespace

// Exact, case-sensitive linear match: "margin-top" finds position 14 and gives Prop::MarginTop,
// while the shorthand "margin" returns false and leaves prop unchanged.
bool LookUpLonghand(std::string_view name, Prop& prop) {
  for (int i = 0; i < kPropCount; ++i) {
    if (kProps[i].name == name) {
      prop = static_cast<Prop>(i);
      return true;
    }
  }
  return false;
}

std::string_view PropName(Prop prop) {
  int i = static_cast<int>(prop);
  // Out-of-range values such as Prop::Count give an empty name instead of reading past the table.
  return i >= 0 && i < kPropCount ? kProps[i].name : std::string_view();
}

bool IsInherited(Prop prop) {
  int i = static_cast<int>(prop);
  // Out-of-range values report not inherited.
  return i >= 0 && i < kPropCount && kProps[i].inherited;
}

}  // namespace wke
