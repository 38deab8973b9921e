#pragma once
// The pictures of the tree's items, one per JSON node type, drawn at start:
// a coloured tile with the type's letter.
#include <vector>

#include "framework/forms/gdi_handles.h"

namespace corvala {

constexpr int kJsonTreeImageWidth = 16;
constexpr int kJsonTreeImageHeight = 15;

// Seven pictures, picture i for node type i.
std::vector<forms::GdiObject<HBITMAP>> DrawJsonTreeImages();

}  // namespace corvala
