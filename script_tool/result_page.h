#pragma once
// The page 浏览器运行 writes: our template with the editor's code and the
// call expression put in, and the Bootstrap archive written beside it.
#include "framework/codepage.h"

namespace corvala {

// The carried template (GBK) with the placeholders "{JSON代码}" and
// "{计算结果}".
Text ResultPageTemplate();
// The template with every "{JSON代码}" replaced by the code, then every
// "{计算结果}" of that result by the call text (letter case ignored), so a
// placeholder inside the code is replaced as well.
Text BuildResultPage(const Text& pageTemplate, const Text& code, const Text& callText);

// The carried ZIP archive of Bootstrap's files (文件.zip).
const unsigned char* BootstrapArchiveData();
size_t BootstrapArchiveSize();

}  // namespace corvala
