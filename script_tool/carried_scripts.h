#pragma once
// The script texts the script tool carries, loaded into a fresh engine each
// time a transform runs.
#include "framework/codepage.h"

namespace corvala {

// Defines ysjs(str) (level-2 minification), jsmin(input, level, comment) and
// js_beautify(js_source_text, options).
Text FormatterSource();
// Begins "a=62;"; defines encode(JStxt) and num(c).
Text PackerSource();

}  // namespace corvala
