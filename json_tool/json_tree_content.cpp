#include "json_tool/json_tree_content.h"

#include "framework/tree_content/tree_content.h"
#include "json_tool/json_shown_text.h"

namespace corvala {

bool JsonNodeHasTreeItem(const JsonNodeArray& nodes, int32_t i) {
  switch (nodes.Type(i)) {
    case kJsonNumber:
    case kJsonString:  // an empty string is a value too
    case kJsonBoolean:
    case kJsonObject:
    case kJsonArray:
      return true;
    case kJsonNull:      // "null", or an empty value of tolerant mode
    case kJsonUnquoted:  // an unquoted text, or a member whose value never began
      return !nodes.Value(i).empty();
    default:
      return false;
  }
}

void AppendJsonTreeRecord(const JsonNodeArray& nodes, int32_t i, Bytes& content, Text& scratch) {
  if (!JsonNodeHasTreeItem(nodes, i)) return;
  const int32_t type = nodes.Type(i);
  int32_t level = nodes.Level(i);
  // The caption is put together in scratch, which keeps its room from node
  // to node: a string of its own would cost an allocation per node.
  Text& caption = scratch;
  caption.clear();
  nodes.AppendNameTo(i, caption);
  int32_t itemData = 0;
  uint32_t flags = 0;
  switch (type) {
    case kJsonString:
    case kJsonNumber:
    case kJsonBoolean:
    case kJsonNull:
    case kJsonUnquoted:
      caption += ":  ";
      AppendCaptionValue(nodes, i, caption);
      itemData = 1;
      break;
    case kJsonArray:
      caption += "[Array] ";
      break;
    case kJsonObject:
    default:
      if (level <= 1) {
        caption += "[Object]";
        flags = kTreeItemBold | kTreeItemExpanded;
      } else {
        caption += " Object";
        flags = kTreeItemBold;
      }
      itemData = 2;
      break;
  }
  BoundCaption(caption);
  AppendTreeContentRecord(content, caption, type, type, itemData, flags, level);
}

Bytes BuildJsonTreeContent(const JsonNodeArray& nodes) {
  Bytes content;
  Text scratch;
  for (int32_t i = 1; i <= nodes.Count(); ++i) AppendJsonTreeRecord(nodes, i, content, scratch);
  return content;
}

int32_t JsonTreeItemNode(const JsonNodeArray& nodes, int32_t item) {
  if (item < 0) return 0;
  int32_t seen = 0;
  for (int32_t i = 1; i <= nodes.Count(); ++i) {
    if (!JsonNodeHasTreeItem(nodes, i)) continue;
    if (seen++ == item) return i;
  }
  return 0;
}

}  // namespace corvala
