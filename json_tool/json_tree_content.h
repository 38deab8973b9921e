#pragma once
// The JSON tool's tree: which nodes get an item, with what caption, image
// and flags. Every value read from the text gets an item; only a value that
// was never written (the empty members and elements that tolerant mode
// makes of stray commas, a member cut before its value) has none, so the
// tree shows exactly the data of the text.
#include <cstdint>

#include "framework/codepage.h"
#include "json_tool/json_node.h"

namespace corvala {

// Whether node i gets a tree item.
bool JsonNodeHasTreeItem(const JsonNodeArray& nodes, int32_t i);

// Tree content records for the nodes, in node order.
Bytes BuildJsonTreeContent(const JsonNodeArray& nodes);

// Appends the record of node i (none for a node without item), for a fill
// that reports its progress node by node. scratch is reused between calls.
void AppendJsonTreeRecord(const JsonNodeArray& nodes, int32_t i, Bytes& content, Text& scratch);

// The node of the tree item numbered `item` in record order (from 0), or 0
// for no node (item -1, or beyond the items).
int32_t JsonTreeItemNode(const JsonNodeArray& nodes, int32_t item);

}  // namespace corvala
