// What each entry of the navigation page asks the launcher for.
#include <gtest/gtest.h>

#include "launcher/navigation_actions.h"
#include "launcher/outside_pages.h"

namespace corvala {
namespace {

TEST(NavigationActionsTest, EveryEntryOfThePage) {
  // notice is shown at once, page is an outside page to open, tool asks for a tool, and
  // laterNotice is a notice given afterwards.
  struct Case {
    const char* entry;
    const char* notice;
    const char* page;
    bool tool;
    const char* laterNotice;
  };
  // Entries match exactly: lower case, a trailing space and a half-width Q each miss.
  const Case cases[] = {
      {"联系作者", "Brisvane工作室", nullptr, false, nullptr},
      {"官方Ｑ群", "敬请期待", nullptr, false, nullptr},
      {"更多源码", nullptr, kMoreSourcePage, false, nullptr},
      {"Orsenvik论坛", nullptr, kForumPage, false, nullptr},
      {"建议反馈", "正在努力中···", nullptr, false, nullptr},
      {"Quenmoor", nullptr, nullptr, true, nullptr},
      {"Dravesh", nullptr, nullptr, true, nullptr},
      {"Pallomir", nullptr, nullptr, true, nullptr},
      {"Vintrell", nullptr, nullptr, true, nullptr},
      {"Tessivar", nullptr, nullptr, true, nullptr},
      {"Olmbrick", nullptr, nullptr, true, nullptr},
      {"敬请期待", nullptr, nullptr, false, "敬请期待"},
      // Texts that are no entry, group headers included, do nothing.
      {"关于我们", nullptr, nullptr, false, nullptr},
      {"编程工具", nullptr, nullptr, false, nullptr},
      {"", nullptr, nullptr, false, nullptr},
      {"olmbrick", nullptr, nullptr, false, nullptr},
      {"Olmbrick ", nullptr, nullptr, false, nullptr},
      {"官方Q群", nullptr, nullptr, false, nullptr},
  };
  for (const Case& c : cases) {
    const NavigationActions actions = NavigationActionsFor(c.entry);
    // An absent optional reads as "-", so one comparison checks both whether a value is present
    // and what it holds.
    EXPECT_EQ(actions.notice.value_or("-"), c.notice ? c.notice : "-") << c.entry;
    EXPECT_EQ(actions.outsidePage.value_or("-"), c.page ? c.page : "-") << c.entry;
    EXPECT_EQ(actions.tool, c.tool) << c.entry;
    EXPECT_EQ(actions.laterNotice.value_or("-"), c.laterNotice ? c.laterNotice : "-") << c.entry;
  }
}

}  // namespace
}  // namespace corvala
