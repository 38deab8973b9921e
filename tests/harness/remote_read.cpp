/*
 * Reads and drives tree views, list views and Scintilla editors in another process. RemoteBuffer
 * allocates memory in the process that owns a window. Each reader writes a query structure there,
 * with its text pointer aimed further into the same block, sends the message with the block's
 * address, and copies the answer back. Send caps every message at five seconds. The tree readers
 * reuse one buffer for all items, because each item is read back before the next query is written.
 */
#include "tests/harness/remote_read.h"

#include <commctrl.h>

#include <functional>

#include "tests/harness/window_find.h"

namespace corvala::harness {
namespace {

constexpr UINT kTimeoutMs = 5000;
constexpr size_t kTextChars = 4096;

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  // SMTO_ABORTIFHUNG returns at once from a target that is not answering messages; callers cannot
  // tell a failed or timed-out message from a real answer of 0.
  if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kTimeoutMs,
                           &result)) {
    return 0;
  }
  return static_cast<LRESULT>(result);
}

HTREEITEM NextItem(HWND tree, HTREEITEM item, UINT relation) {
  return reinterpret_cast<HTREEITEM>(
      Send(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// Items are read one at a time into one remote block: the TVITEMW first,
// its text buffer after it.
bool ReadOneTreeItem(HWND tree, RemoteBuffer& remote, HTREEITEM item, TreeItemInfo* info) {
  TVITEMW query{};
  query.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  query.hItem = item;
  query.stateMask = TVIS_BOLD | TVIS_EXPANDED;
  // The text pointer is an address in the target, just behind the structure, so the control writes
  // the text into the same block.
  query.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(remote.address()) + sizeof(TVITEMW));
  query.cchTextMax = static_cast<int>(kTextChars);
  wchar_t zero = 0;
  // A zero first character leaves the text empty if the control writes none.
  if (!remote.Write(&query, sizeof(query)) || !remote.Write(&zero, sizeof(zero), sizeof(TVITEMW))) {
    return false;
  }
  if (!Send(tree, TVM_GETITEMW, 0, remote.lparam())) return false;
  TVITEMW answer{};
  std::wstring text(kTextChars, L'\0');
  if (!remote.Read(&answer, sizeof(answer)) ||
      !remote.Read(text.data(), kTextChars * sizeof(wchar_t), sizeof(TVITEMW))) {
    return false;
  }
  // Reading copies all 4096 characters, so the text is cut at the first zero.
  text.resize(wcsnlen(text.c_str(), kTextChars));
  info->text = FromWide(text);
  info->bold = (answer.state & TVIS_BOLD) != 0;
  info->expanded = (answer.state & TVIS_EXPANDED) != 0;
  info->image = answer.iImage;
  info->selectedImage = answer.iSelectedImage;
  info->data = answer.lParam;
  info->handle = item;
  return true;
}

}  // namespace

RemoteBuffer::RemoteBuffer(HWND ofWindow, size_t size) : size_(size) {
  // Only memory rights are requested; ok() stays false when the process cannot be opened or the
  // allocation fails.
  process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                         ProcessOfWindow(ofWindow));
  if (process_) {
    address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  }
}

RemoteBuffer::~RemoteBuffer() {
  if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
  if (process_) CloseHandle(process_);
}

bool RemoteBuffer::Write(const void* data, size_t size, size_t offset) {
  SIZE_T done = 0;
  // Offsets past the block's size and partial copies both count as failures.
  return address_ && offset + size <= size_ &&
         WriteProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, &done) &&
         done == size;
}

bool RemoteBuffer::Read(void* data, size_t size, size_t offset) const {
  SIZE_T done = 0;
  return address_ && offset + size <= size_ &&
         ReadProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, &done) &&
         done == size;
}

std::vector<TreeItemInfo> ReadTreeItems(HWND tree) {
  std::vector<TreeItemInfo> items;
  RemoteBuffer remote(tree, sizeof(TVITEMW) + (kTextChars + 1) * sizeof(wchar_t));
  if (!remote.ok()) return items;
  std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM item, int level) {
    for (; item; item = NextItem(tree, item, TVGN_NEXT)) {
      TreeItemInfo info;
      // A failed read ends only this list of siblings; the callers further up the recursion go on
      // with their next siblings.
      if (!ReadOneTreeItem(tree, remote, item, &info)) return;
      info.level = level;
      items.push_back(info);
      // Children are walked right after their parent, which gives pre-order; the recursion goes as
      // deep as the tree.
      walk(NextItem(tree, item, TVGN_CHILD), level + 1);
    }
  };
  walk(NextItem(tree, nullptr, TVGN_ROOT), 0);
  return items;
}

bool ReadTreeItem(HWND tree, HTREEITEM item, TreeItemInfo* info) {
  RemoteBuffer remote(tree, sizeof(TVITEMW) + (kTextChars + 1) * sizeof(wchar_t));
  return remote.ok() && ReadOneTreeItem(tree, remote, item, info);
}

std::vector<TreeItemInfo> ReadTreeChildren(HWND tree, HTREEITEM parent, size_t limit) {
  std::vector<TreeItemInfo> items;
  RemoteBuffer remote(tree, sizeof(TVITEMW) + (kTextChars + 1) * sizeof(wchar_t));
  if (!remote.ok()) return items;
  HTREEITEM item = parent ? NextItem(tree, parent, TVGN_CHILD) : NextItem(tree, nullptr, TVGN_ROOT);
  // Stops at `limit` items, at the last sibling, or at the first item that cannot be read.
  for (; item && items.size() < limit; item = NextItem(tree, item, TVGN_NEXT)) {
    TreeItemInfo info;
    if (!ReadOneTreeItem(tree, remote, item, &info)) break;
    items.push_back(info);
  }
  return items;
}

void OpenTreeItemsOnce(HWND tree) {
  std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
    for (; item; item = NextItem(tree, item, TVGN_NEXT)) {
      const LPARAM handle = reinterpret_cast<LPARAM>(item);
      // TVM_GETITEMSTATE answers only the bits in the mask; an item that is already open is left
      // open, and its children are walked as they are.
      if (!(Send(tree, TVM_GETITEMSTATE, static_cast<WPARAM>(handle), TVIS_EXPANDED) & TVIS_EXPANDED)) {
        // Opening makes a tree that fills items on demand insert their children. Closing restores
        // the state, and the walk below then finds the new children.
        Send(tree, TVM_EXPAND, TVE_EXPAND, handle);
        Send(tree, TVM_EXPAND, TVE_COLLAPSE, handle);
      }
      walk(NextItem(tree, item, TVGN_CHILD));
    }
  };
  walk(NextItem(tree, nullptr, TVGN_ROOT));
}

bool SelectTreeItem(HWND tree, size_t index) {
  // The index counts items in ReadTreeItems' pre-order, which means the whole tree is read to find
  // one handle.
  std::vector<TreeItemInfo> items = ReadTreeItems(tree);
  if (index >= items.size()) return false;
  return Send(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(items[index].handle)) != 0;
}

std::vector<std::vector<Text>> ReadListItems(HWND list) {
  std::vector<std::vector<Text>> rows;
  int count = static_cast<int>(Send(list, LVM_GETITEMCOUNT, 0, 0));
  HWND header = reinterpret_cast<HWND>(Send(list, LVM_GETHEADER, 0, 0));
  // A list without a header is read as one column.
  int columns = header ? static_cast<int>(Send(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
  if (columns < 1) columns = 1;
  RemoteBuffer remote(list, sizeof(LVITEMW) + (kTextChars + 1) * sizeof(wchar_t));
  if (!remote.ok()) return rows;
  for (int row = 0; row < count; ++row) {
    std::vector<Text> cells;
    for (int column = 0; column < columns; ++column) {
      LVITEMW query{};
      query.iSubItem = column;
      query.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(remote.address()) + sizeof(LVITEMW));
      query.cchTextMax = static_cast<int>(kTextChars);
      remote.Write(&query, sizeof(query));
      // The answer is the text's length in characters, and only that many are read back.
      LRESULT length = Send(list, LVM_GETITEMTEXTW, row, remote.lparam());
      std::wstring text(static_cast<size_t>(length > 0 ? length : 0), L'\0');
      if (length > 0) remote.Read(text.data(), text.size() * sizeof(wchar_t), sizeof(LVITEMW));
      cells.push_back(FromWide(text));
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

namespace {
// Scintilla's message numbers; the harness does not include its headers.
constexpr UINT kSciGetLength = 2006;
constexpr UINT kSciGetText = 2182;
constexpr UINT kSciSetText = 2181;
}  // namespace

std::string ReadEditorText(HWND editor) {
  LRESULT length = Send(editor, kSciGetLength, 0, 0);
  if (length <= 0) return {};
  // Scintilla writes the text plus a terminating zero, so the block has one byte more than the
  // length; only `length` bytes are read back.
  RemoteBuffer remote(editor, static_cast<size_t>(length) + 1);
  if (!remote.ok()) return {};
  Send(editor, kSciGetText, static_cast<WPARAM>(length) + 1, remote.lparam());
  std::string bytes(static_cast<size_t>(length), '\0');
  if (!remote.Read(bytes.data(), bytes.size())) return {};
  return bytes;
}

bool SetEditorText(HWND editor, const std::string& bytes) {
  RemoteBuffer remote(editor, bytes.size() + 1);
  // The zero terminator is copied as well, because the set-text message takes a zero-terminated
  // string; the text therefore stops at its first zero byte.
  if (!remote.ok() || !remote.Write(bytes.c_str(), bytes.size() + 1)) return false;
  Send(editor, kSciSetText, 0, remote.lparam());
  return true;
}

}  // namespace corvala::harness
