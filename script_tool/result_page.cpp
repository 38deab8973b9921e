/*
 * Provides the linked-in result page template and Bootstrap archive. BuildResultPage fills the
 * template's two placeholders through ReplacePairs, which ignores letter case.
 */
#include "script_tool/result_page.h"

#include "script_tool/replace_pairs.h"

extern const unsigned char corvala_result_page_template[];
extern const unsigned long long corvala_result_page_template_size;
extern const unsigned char corvala_bootstrap_archive[];
extern const unsigned long long corvala_bootstrap_archive_size;

namespace corvala {

Text ResultPageTemplate() {
  return Text(reinterpret_cast<const char*>(corvala_result_page_template), corvala_result_page_template_size);
}

Text BuildResultPage(const Text& pageTemplate, const Text& code, const Text& callText) {
  // The pairs run in this order, so a "{计算结果}" that comes in with the code is replaced by the call
  // text as well.
  return ReplacePairs(pageTemplate, {{"{JSON代码}", code}, {"{计算结果}", callText}});
}

const unsigned char* BootstrapArchiveData() { return corvala_bootstrap_archive; }

size_t BootstrapArchiveSize() { return static_cast<size_t>(corvala_bootstrap_archive_size); }

}  // namespace corvala
