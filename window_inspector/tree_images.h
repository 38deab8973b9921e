#pragma once
// The tree's image list: the 21 built-in pictures, then the pictures of
// windows of unknown classes found during the current walk. Rebuilt from
// the built-in pictures at every walk; within one walk each distinct
// picture (one icon, one program file's icon) is drawn once and shared by
// every window that shows it, so a program with hundreds of windows costs
// one picture, not hundreds.
#include <windows.h>
#include <commctrl.h>

#include <unordered_map>
#include <unordered_set>

#include "framework/codepage.h"

namespace corvala {

constexpr int kBuiltInTreeImages = 21;

class TreeImages {
 public:
  TreeImages() = default;
  ~TreeImages();
  TreeImages(const TreeImages&) = delete;
  TreeImages& operator=(const TreeImages&) = delete;

  // A fresh list with the built-in pictures only, and nothing remembered of
  // the last walk; the tree uses it.
  bool Reset(HWND tree);
  // The picture index of an unknown class's window: its own icon, its
  // class's small icon or its process's icon, drawn on white; 10 when it
  // has none.
  int PictureForWindow(HWND window);
  int Count() const;

 private:
  HICON AskWindowIcon(HWND window, DWORD thread, WPARAM kind);
  int PictureOfIcon(HICON icon);
  int PictureOfProgram(HWND window, DWORD pid);
  int AppendIcon(HICON icon);

  HIMAGELIST list_ = nullptr;
  // What the current walk has met, forgotten at the next Reset.
  std::unordered_map<HICON, int> iconPictures_;
  std::unordered_map<Text, int> programPictures_;
  std::unordered_map<DWORD, Text> processPaths_;
  // Threads that let an icon question go unanswered: their other windows
  // are not asked again, so a hung program holds the walk once, not once
  // per window.
  std::unordered_set<DWORD> silentThreads_;
};

}  // namespace corvala
