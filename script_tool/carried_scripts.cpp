/*
 * Returns the script texts linked into the program as byte arrays. Each call builds a new Text
 * from the array and its size.
 */
#include "script_tool/carried_scripts.h"

extern const unsigned char corvala_formatter_script[];
extern const unsigned long long corvala_formatter_script_size;
extern const unsigned char corvala_packer_script[];
extern const unsigned long long corvala_packer_script_size;

namespace corvala {

Text FormatterSource() {
  return Text(reinterpret_cast<const char*>(corvala_formatter_script), corvala_formatter_script_size);
}

Text PackerSource() {
  return Text(reinterpret_cast<const char*>(corvala_packer_script), corvala_packer_script_size);
}

}  // namespace corvala
