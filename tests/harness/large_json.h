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

// The same members as Chinese APIs send them, their strings GBK text:
//   "m0000001": {"id": 1, "name": "会员1号", "note": "北京市海淀区…", "active": true, ...}
// The notes draw on a few hundred different characters.
LargeJson MakeLargeChineseJson(size_t bytes);

// `characters` Chinese characters (GBK), a different choice for each i.
std::string ChinesePhrase(int i, size_t characters);

// Each GBK double-byte character of `text` as two ASCII letters: a text of
// the same length and shape with no byte above 0x7F.
std::string GbkAsLetters(const std::string& text);

// The member name of number i ("m" and seven digits).
std::string LargeJsonMemberName(int i);

}  // namespace corvala::harness
