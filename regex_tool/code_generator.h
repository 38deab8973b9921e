#pragma once
// The code generator: turns a pattern into a ready-to-paste subroutine of
// the tool's users' language. Two choices pick one of four templates: the
// regex facility (0 the outside module's 正则表达式类, 1 the support library
// "RegEx") and the match mode (0 walk all matches, 1 return one).
//
// The pattern takes the place of "[正则语句]" so that the generated code stays
// valid source text: inside a literal delimited by ASCII double quotes (the
// module's batch call, which sets the quote flag of 创建) a double quote is
// written as "#引号"; inside a literal in full-width quotes the closing quote
// ” is written by ending the literal and joining the constant #右引号. A
// line break (the pattern box has several lines) is joined the same way in
// both kinds of literal: #换行符 for CR LF, 字符 (13) and 字符 (10) for a
// lone CR or LF. A pattern without such characters gives exactly the
// template with the pattern in place.
#include "framework/codepage.h"

namespace corvala {

constexpr const char* kCodePlaceholder = "[正则语句]";

// The template (GBK, every line ending in CR LF) for the pair; empty for
// any other pair (-1 stands for no selection).
Text CodeTemplate(int generationType, int matchMode);

// The template for the pair with every placeholder replaced by the pattern
// as above; empty for any other pair.
Text GeneratedMatchCode(int generationType, int matchMode, const Text& pattern);

}  // namespace corvala
