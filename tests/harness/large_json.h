#pragma once
// Large JSON documents made on the spot for tests and benchmarks, one member
// a line as an editor shows such a text: members each an object of five
// fields, one of them a three-element array.
//   "m0000001": {"id": 1, "name": "member 1", "active": true, "tags": [1, 2, 3], "score": 1.5}
#include <cstddef>
#include <string>

namespace corvala::harness {

struct LargeJson {
  std::string text;
  int members = 0;
  int nodes = 0;  // JSON nodes, the root included
};

// The members make up an object of at least `bytes` bytes; with `wrapped`
// they are elements of the array member "data" of the outer object instead.
LargeJson MakeLargeJson(size_t bytes, bool wrapped = false);

// The member name of number i ("m" and seven digits).
std::string LargeJsonMemberName(int i);

}  // namespace corvala::harness
