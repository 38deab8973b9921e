#pragma once
// Fills a Win32 tree view from tree content records in one step.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>

#include "framework/codepage.h"

namespace corvala {

// Removes every item of the tree view and inserts the items the content
// describes, with their captions, images, item data, bold state and state
// image; then expands, in record order, each item whose record asks for it.
// Returns the number of items inserted. Redrawing is the caller's: switch
// it off around the call for large trees.
int32_t SetTreeContent(HWND tree, const Bytes& content);

// The number of an item in pre-order (an item, then its children, then its
// next sibling), counted from 0: the index of its record. -1 when the item
// is not in the tree.
int32_t TreeItemOrder(HWND tree, HTREEITEM item);

// The pre-order number of the selected item, -1 when none is selected.
int32_t SelectedTreeItemOrder(HWND tree);

}  // namespace corvala
