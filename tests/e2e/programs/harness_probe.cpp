// A small window with one control of each kind the harness reads across
// processes, so the harness itself is checked against known content.
// Ids: 101 edit, 102 button (its click sets the edit to "已点击"), 103 tree,
// 104 list view. The window's client area is painted pure red (255,0,0).
#include <windows.h>
#include <commctrl.h>

#include "framework/codepage.h"

namespace {

using corvala::ToWide;

// Inserts the item as the last child of parent and returns its handle. The UTF-16 copy of the text
// lives until the send returns, which is as long as the control needs it. Only TVIS_BOLD is named
// in stateMask, so no other state bit is written.
HTREEITEM AddTreeItem(HWND tree, HTREEITEM parent, const char* text, bool bold, bool expand) {
  std::wstring wide = ToWide(text);
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_STATE | TVIF_PARAM;
  insert.item.pszText = wide.data();
  insert.item.stateMask = TVIS_BOLD;
  insert.item.state = bold ? TVIS_BOLD : 0;
  insert.item.lParam = 7;
  HTREEITEM item = reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  (void)expand;
  return item;
}

// Builds two roots: a bold "[Object]", then "second". "[Object]" has two children, "名字:  值" and
// "[Array] ", and "[Array] " holds "0:  1".
void FillTree(HWND tree) {
  HTREEITEM root = AddTreeItem(tree, TVI_ROOT, "[Object]", true, true);
  AddTreeItem(tree, root, "名字:  值", false, false);
  HTREEITEM array = AddTreeItem(tree, root, "[Array] ", false, false);
  AddTreeItem(tree, array, "0:  1", false, false);
  AddTreeItem(tree, TVI_ROOT, "second", false, false);
  // Expansion comes after the children exist and applies to the root only, so "[Array] " stays
  // collapsed and "0:  1" is not shown.
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
}

// Adds two 80-pixel columns, then two rows with a text in each column.
void FillList(HWND list) {
  const char* headers[] = {"名称", "值"};
  for (int i = 0; i < 2; ++i) {
    std::wstring text = ToWide(headers[i]);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 80;
    column.pszText = text.data();
    SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
  const char* rows[][2] = {{"甲", "1"}, {"乙", "2"}};
  for (int r = 0; r < 2; ++r) {
    std::wstring first = ToWide(rows[r][0]);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = r;
    item.pszText = first.data();
    // Inserting sets only the first column's text. The second column is filled afterwards through
    // subitem 1, reusing the same struct with iItem still r.
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    std::wstring second = ToWide(rows[r][1]);
    item.iSubItem = 1;
    item.pszText = second.data();
    SendMessageW(list, LVM_SETITEMTEXTW, r, reinterpret_cast<LPARAM>(&item));
  }
}

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      HINSTANCE instance = GetModuleHandleW(nullptr);
      CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, window,
                      reinterpret_cast<HMENU>(101), instance, nullptr);
      CreateWindowExW(0, L"BUTTON", ToWide("按钮").c_str(), WS_CHILD | WS_VISIBLE, 220, 10, 80, 24,
                      window, reinterpret_cast<HMENU>(102), instance, nullptr);
      HWND tree = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | TVS_HASLINES, 10,
                                  50, 200, 150, window, reinterpret_cast<HMENU>(103), instance,
                                  nullptr);
      HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 220,
                                  50, 200, 150, window, reinterpret_cast<HMENU>(104), instance,
                                  nullptr);
      FillTree(tree);
      FillList(list);
      return 0;
    }
    case WM_COMMAND:
      // The control id arrives in the low word and the notification in the high word, so only a
      // click on button 102 rewrites the edit.
      if (LOWORD(wParam) == 102 && HIWORD(wParam) == BN_CLICKED) {
        SetDlgItemTextW(window, 101, ToWide("已点击").c_str());
      }
      return 0;
    // The class has no background brush, so this handler is what paints the red. Returning 1
    // reports the background as erased. The brush is deleted after each fill, so no GDI object
    // builds up.
    case WM_ERASEBKGND: {
      RECT rect;
      GetClientRect(window, &rect);
      HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
      FillRect(reinterpret_cast<HDC>(wParam), &rect, red);
      DeleteObject(red);
      return 1;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // The tree and list view classes must be registered before WM_CREATE creates controls of them.
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSW wc{};
  wc.lpfnWndProc = ProbeProc;
  wc.hInstance = instance;
  wc.lpszClassName = L"CorvalaHarnessProbe";
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  RegisterClassW(&wc);
  CreateWindowExW(0, wc.lpszClassName, ToWide("探针").c_str(), WS_POPUP | WS_VISIBLE, 50, 50, 440,
                  220, nullptr, nullptr, instance, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // The exit code is always 7, whatever code the quit message carried.
  return 7;
}
