#pragma once
// What the script control stand-in of the fuzzing build was last asked to
// run: the fuzz targets check how outside text was quoted into it.
#include "framework/codepage.h"

namespace corvala::fuzz {

const Text& LastScriptStatement();

}  // namespace corvala::fuzz
