/*
 * Loads the help tree's bitmaps from the program's resources, each drawn at kHelpTreeImageSize
 * square, in the order listed; the caller hands them on in that order as the tree's image list.
 */
#include "regex_tool/pallomir_tree_images.h"

#include "framework/forms/window.h"
#include "regex_tool/pallomir_resources.h"
#include "regex_tool/syntax_help.h"

namespace corvala {

std::vector<forms::GdiObject<HBITMAP>> LoadHelpTreeImages() {
  std::vector<forms::GdiObject<HBITMAP>> pictures;
  for (int image : {kHelpImageCategory, kHelpImageSample, kHelpImageSyntaxEntry}) {
    // The resource id is IDB_HELP_FIRST plus the image value, so each picture's id follows from
    // its help image constant.
    pictures.emplace_back(static_cast<HBITMAP>(LoadImageW(forms::ModuleInstance(),
                                                          MAKEINTRESOURCEW(IDB_HELP_FIRST + image),
                                                          IMAGE_BITMAP, kHelpTreeImageSize,
                                                          kHelpTreeImageSize, LR_CREATEDIBSECTION)));
  }
  return pictures;
}

}  // namespace corvala
