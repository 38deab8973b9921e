#pragma once
// Reading controls whose content does not travel with a window message by
// itself (tree views, list views, the code editor): the structures and
// buffers are placed in the target's memory, the message is sent there, and
// the answer is read back.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "framework/codepage.h"

namespace corvala::harness {

// A block of memory in another process, freed with the object.
class RemoteBuffer {
 public:
  RemoteBuffer(HWND ofWindow, size_t size);
  ~RemoteBuffer();
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;

  bool ok() const { return address_ != nullptr; }
  void* address() const { return address_; }
  LPARAM lparam() const { return reinterpret_cast<LPARAM>(address_); }
  bool Write(const void* data, size_t size, size_t offset = 0);
  bool Read(void* data, size_t size, size_t offset = 0) const;

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
  size_t size_ = 0;
};

struct TreeItemInfo {
  Text text;
  int level = 0;  // 0 for a root item
  bool bold = false;
  bool expanded = false;
  int image = 0;
  int selectedImage = 0;
  LPARAM data = 0;
  HTREEITEM handle = nullptr;  // valid in the target process only
};

// Every item of a tree view, in pre-order (parents before children).
std::vector<TreeItemInfo> ReadTreeItems(HWND tree);
// One item; level is 0. False when it could not be read.
bool ReadTreeItem(HWND tree, HTREEITEM item, TreeItemInfo* info);
// The children of `parent` (the top-level items for null), at most `limit`
// of them, without their own children; for trees too large to read whole.
std::vector<TreeItemInfo> ReadTreeChildren(HWND tree, HTREEITEM parent, size_t limit);
// Opens every closed item that has children and closes it again, so that a
// tree that inserts children when an item first opens holds them all; the
// expanded states stay as they were.
void OpenTreeItemsOnce(HWND tree);
// Selects the item at `index` of the pre-order (sends TVM_SELECTITEM).
bool SelectTreeItem(HWND tree, size_t index);

// Every row of a list view, each as its column texts.
std::vector<std::vector<Text>> ReadListItems(HWND list);

// The whole text of a Scintilla editor, as the bytes it holds.
std::string ReadEditorText(HWND editor);
bool SetEditorText(HWND editor, const std::string& bytes);

}  // namespace corvala::harness
