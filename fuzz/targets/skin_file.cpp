// The skin library's reader of a skin file's bytes.
#include <cstddef>
#include <cstdint>

#include "platform/skin_library/skin_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  skinh::SkinColours colours;
  skinh::ParseSkinFile(data, static_cast<long>(size), colours);
  return 0;
}
