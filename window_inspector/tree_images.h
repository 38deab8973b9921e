#pragma once
// The tree's image list: the 21 built-in pictures, then one picture per
// window of an unknown class found during the current walk. Rebuilt from
// the built-in pictures at every walk.
#include <windows.h>
#include <commctrl.h>

namespace corvala {

constexpr int kBuiltInTreeImages = 21;

class TreeImages {
 public:
  TreeImages() = default;
  ~TreeImages();
  TreeImages(const TreeImages&) = delete;
  TreeImages& operator=(const TreeImages&) = delete;

  // A fresh list with the built-in pictures only; the tree uses it.
  bool Reset(HWND tree);
  // The picture index of an unknown class's window: its own icon, its
  // class's small icon or its process's icon, drawn on white; 10 when it
  // has none.
  int PictureForWindow(HWND window);
  int Count() const;

 private:
  int AppendIcon(HICON icon);
  HIMAGELIST list_ = nullptr;
};

}  // namespace corvala
