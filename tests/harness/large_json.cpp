#include "tests/harness/large_json.h"

#include <cstdio>

namespace corvala::harness {

std::string LargeJsonMemberName(int i) {
  char name[16];
  std::snprintf(name, sizeof(name), "m%07d", i);
  return name;
}

LargeJson MakeLargeJson(size_t bytes, bool wrapped) {
  LargeJson doc;
  doc.text = wrapped ? "{\"data\": [\r\n" : "{\r\n";
  doc.text.reserve(bytes + 256);
  while (doc.text.size() < bytes) {
    const int i = ++doc.members;
    if (i > 1) doc.text += ",\r\n";
    const std::string n = std::to_string(i);
    if (!wrapped) {
      doc.text += '"';
      doc.text += LargeJsonMemberName(i);
      doc.text += "\": ";
    }
    doc.text += "{\"id\": " + n + ", \"name\": \"member " + n + "\", \"active\": " +
                (i % 2 ? "true" : "false") + ", \"tags\": [" + n + ", 2, 3], \"score\": " + n +
                ".5}";
  }
  doc.text += wrapped ? "\r\n]}" : "\r\n}";
  // The root, per member its object, five fields and three elements; the
  // wrapped form adds the array.
  doc.nodes = 1 + 9 * doc.members + (wrapped ? 1 : 0);
  return doc;
}

}  // namespace corvala::harness
