#pragma once
// The regex tool's help tree: syntax entries and sample patterns as tree
// content records (framework/tree_content), and the text a selected item
// shows in the help box.
#include <optional>

#include "framework/codepage.h"

namespace corvala {

// Tree pictures by index.
constexpr int kHelpImageCategory = 0;
constexpr int kHelpImageSample = 1;
constexpr int kHelpImageSyntaxEntry = 2;

constexpr int kSyntaxHelpItemCount = 55;

// The 55 records in pre-order, levels 1 to 3; every item carries state
// image 1, and "正则表达式例程" alone starts expanded.
Bytes SyntaxHelpContent();

// A syntax entry's text for the help box: runs of three spaces, then pairs,
// become line breaks, so the symbol stands on its own above its description.
Text SyntaxEntryHelpText(const Text& itemText);

// What the help box shows for a selected item: the broken-up text of a
// syntax entry, a sample's text as it is, nothing for a category.
std::optional<Text> SyntaxHelpFor(int image, const Text& itemText);

}  // namespace corvala
