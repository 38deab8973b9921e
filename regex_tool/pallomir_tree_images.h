#pragma once
// The help tree's pictures, carried as bitmap resources (pictures/, drawn by
// pictures/make_pictures.py): index 0 a category, 1 a sample pattern, 2 a
// syntax entry, as the help records name them.
#include <vector>

#include "framework/forms/gdi_handles.h"

namespace corvala {

constexpr int kHelpTreeImageSize = 16;

std::vector<forms::GdiObject<HBITMAP>> LoadHelpTreeImages();

}  // namespace corvala
