// The JSON parser on outside text: strict or tolerant, whole or fed in
// random pieces (which must give what the whole text gives), then the queries, node paths, serialisation and a round
// trip through the parser again; the tree content made from the nodes.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>

#include "framework/tree_content/tree_content.h"
#include "json_tool/json_document.h"
#include "json_tool/json_tree_content.h"

using corvala::JsonDocument;
using corvala::Text;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const bool strict = input.ConsumeBool();
  const bool naming = input.ConsumeBool();
  const bool pieces = input.ConsumeBool();
  const int pieceSeed = input.ConsumeIntegralInRange<int>(1, 64);
  std::string text = input.ConsumeRemainingBytesAsString();

  JsonDocument document;
  if (pieces) {
    size_t at = 0;
    unsigned step = static_cast<unsigned>(pieceSeed);
    while (at < text.size()) {
      size_t length = std::min<size_t>(text.size() - at, 1 + step % 17);
      document.AddJsonText(std::string_view(text).substr(at, length), strict, naming);
      at += length;
      step = step * 1103515245u + 12345u;
    }
    document.IsComplete();
    document.CloseOpenStructures();
    // The parser takes its input in any pieces alike: the same text whole
    // gives the same nodes and the same error at the same place.
    JsonDocument whole;
    whole.ParseText(text, strict, naming);
    Text wholeMessage, pieceMessage;
    int32_t wholePlace[3] = {}, piecePlace[3] = {};
    const int32_t wholeCode =
        whole.GetErrorInfo(&wholeMessage, &wholePlace[0], &wholePlace[1], &wholePlace[2]);
    const int32_t pieceCode =
        document.GetErrorInfo(&pieceMessage, &piecePlace[0], &piecePlace[1], &piecePlace[2]);
    if (wholeCode != pieceCode || wholeMessage != pieceMessage ||
        !std::equal(wholePlace, wholePlace + 3, piecePlace) ||
        whole.GetNodeCount() != document.GetNodeCount() || whole.IsComplete() != document.IsComplete())
      __builtin_trap();
    for (int32_t i = 1; i <= whole.GetNodeCount(); ++i)
      if (!(whole.Nodes().Get(i) == document.Nodes().Get(i))) __builtin_trap();
  } else {
    document.ParseText(text, strict, naming);
  }
  Text message;
  int32_t position = 0, line = 0, column = 0;
  document.GetErrorInfo(&message, &position, &line, &column);

  const int32_t count = document.GetNodeCount();
  const int32_t probe = std::min<int32_t>(count, 64);
  for (int32_t i = 0; i < probe; ++i) {
    Text path = document.GetNodePath(i);
    document.FindByPath(path);
    document.ResolveNode(path, i);
    int32_t type = 0;
    document.GetValue(i, &type, true);
    document.GetChildCount(i);
    document.GetDescendantCount(i);
    document.GetParentIndex(i);
    document.GetSiblingPosition(i);
    document.GetChildIndex(i, 0);
  }
  // Paths as a user types them, taken from the text itself.
  document.FindByPath(text.substr(0, 64));

  // The tree the tool shows, as its record content, read back.
  corvala::Bytes tree = corvala::BuildJsonTreeContent(document.Nodes());
  corvala::ReadTreeContent(tree);

  Text serialised;
  document.ToJsonText(0, serialised, false);
  Text pretty;
  document.ToJsonText(0, pretty, true);

  JsonDocument again;
  again.ParseText(serialised, strict, naming);
  Text twice;
  again.ToJsonText(0, twice, false);
  return 0;
}
