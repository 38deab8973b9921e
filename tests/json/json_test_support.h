#pragma once
// Helpers of the JSON tests: a one-line dump of a document's nodes, an
// invariant checker for edited documents, and generated documents.
#include <cstdint>
#include <random>
#include <string>

#include "json_tool/json_document.h"

namespace corvala::test {

// name=value@level:type/kind for each node, joined by " | ".
std::string Dump(const JsonNodeArray& nodes);
std::string Dump(const JsonDocument& doc);

// The bytes of a text as hex pairs ("D6 D0").
std::string Hex(std::string_view bytes);

// Empty when the nodes are in the parser's form; else what is wrong.
std::string CheckInvariants(const JsonDocument& doc);

// A random JSON text: nested objects and arrays, numbers, literals, strings
// with escapes and GBK characters (some with trail byte 0x5C), no duplicate
// member names within one object.
std::string RandomJson(std::mt19937& rng, int maxDepth = 4, int maxMembers = 5);

}  // namespace corvala::test
