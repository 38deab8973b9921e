#include "framework/skin_attach.h"

namespace corvala {
// Replaced by the memory-mapped skin library once it is carried.
int SkinAttach() { return 1; }
}  // namespace corvala
