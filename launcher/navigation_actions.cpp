/*
 * Turns a clicked entry's text into actions by matching it against fixed tables. One text can set
 * several fields. For example, "官方Ｑ群" gives only a notice reading "敬请期待", while the text "敬请期待"
 * itself gives the later notice.
 */
#include "launcher/navigation_actions.h"

#include <array>

#include "launcher/outside_pages.h"

namespace corvala {

namespace {

constexpr char kComingSoon[] = "敬请期待";

struct AboutEntry {
  const char* text;
  const char* notice;
  const char* page;
};

// The "关于我们" group; the first match is the only one.
constexpr std::array<AboutEntry, 5> kAboutEntries{{
    {"联系作者", "Brisvane工作室", nullptr},
    {"官方Ｑ群", kComingSoon, nullptr},
    {"更多源码", nullptr, kMoreSourcePage},
    {"Orsenvik论坛", nullptr, kForumPage},
    {"建议反馈", "正在努力中···", nullptr},
}};

// A text matching one of these sets tool; text not found in any table returns all fields empty.
constexpr std::array<const char*, 6> kTools{"Quenmoor", "Dravesh", "Pallomir", "Vintrell", "Tessivar", "Olmbrick"};

}  // namespace

NavigationActions NavigationActionsFor(const Text& entry) {
  NavigationActions actions;
  for (const AboutEntry& about : kAboutEntries) {
    // The comparison is by value, since Text is compared with the C string's characters.
    if (entry != about.text) continue;
    if (about.notice) actions.notice = Text(about.notice);
    if (about.page) actions.outsidePage = Text(about.page);
    break;
  }
  for (const char* tool : kTools) {
    if (entry == tool) actions.tool = true;
  }
  if (entry == kComingSoon) actions.laterNotice = Text(kComingSoon);
  return actions;
}

}  // namespace corvala
