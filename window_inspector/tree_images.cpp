#include "window_inspector/tree_images.h"

#include <shellapi.h>

#include "framework/forms/window.h"
#include "window_inspector/inspector_resources.h"
#include "window_inspector/window_kinds.h"
#include "window_inspector/window_queries.h"

namespace corvala {
namespace {

constexpr int kPictureSize = 16;
// A window that does not answer within this time gets no icon of its own.
constexpr UINT kIconAskTimeoutMs = 200;

}  // namespace

TreeImages::~TreeImages() {
  if (list_) ImageList_Destroy(list_);
}

bool TreeImages::Reset(HWND tree) {
  HIMAGELIST fresh = ImageList_Create(kPictureSize, kPictureSize, ILC_COLOR32 | ILC_MASK,
                                      kBuiltInTreeImages, 16);
  if (!fresh) return false;
  for (int i = 0; i < kBuiltInTreeImages; ++i) {
    HICON icon = static_cast<HICON>(LoadImageW(forms::ModuleInstance(),
                                               MAKEINTRESOURCEW(IDI_TREE_FIRST + i), IMAGE_ICON,
                                               kPictureSize, kPictureSize, LR_DEFAULTCOLOR));
    ImageList_AddIcon(fresh, icon);
    if (icon) DestroyIcon(icon);
  }
  iconPictures_.clear();
  programPictures_.clear();
  processPaths_.clear();
  silentThreads_.clear();
  TreeView_SetImageList(tree, fresh, TVSIL_NORMAL);
  // The tree has let go of the old list once the new one is set.
  if (list_) ImageList_Destroy(list_);
  list_ = fresh;
  return true;
}

int TreeImages::Count() const { return list_ ? ImageList_GetImageCount(list_) : 0; }

int TreeImages::AppendIcon(HICON icon) {
  // Drawn on white, as the tree shows it: icons with odd masks keep a
  // clean background.
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP picture = CreateCompatibleBitmap(screen, kPictureSize, kPictureSize);
  HGDIOBJ old = SelectObject(memory, picture);
  RECT all{0, 0, kPictureSize, kPictureSize};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(memory, &all, white);
  if (icon) DrawIconEx(memory, 0, 0, icon, kPictureSize, kPictureSize, 0, nullptr, DI_NORMAL);
  SelectObject(memory, old);
  const int index = ImageList_Add(list_, picture, nullptr);
  DeleteObject(white);
  DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return index >= 0 ? index : kPlainWindowIcon;
}

HICON TreeImages::AskWindowIcon(HWND window, DWORD thread, WPARAM kind) {
  if (silentThreads_.count(thread)) return nullptr;
  DWORD_PTR answer = 0;
  SetLastError(0);
  // Not SMTO_BLOCK: messages sent to the inspector meanwhile are answered,
  // and the walk is ready to be re-entered (it already handles input
  // between windows).
  if (!SendMessageTimeoutW(window, WM_GETICON, kind, 0, SMTO_ABORTIFHUNG, kIconAskTimeoutMs,
                           &answer)) {
    // Only a time-out or a hung thread silences it: Wine fails the
    // question at once, without a time-out, for every window of another
    // program, and a failure is no sign of a thread that does not answer.
    if (GetLastError() == ERROR_TIMEOUT || IsHungAppWindow(window)) silentThreads_.insert(thread);
    return nullptr;
  }
  return reinterpret_cast<HICON>(answer);
}

int TreeImages::PictureOfIcon(HICON icon) {
  auto known = iconPictures_.find(icon);
  if (known != iconPictures_.end()) return known->second;
  const int index = AppendIcon(icon);
  iconPictures_.emplace(icon, index);
  return index;
}

int TreeImages::PictureOfProgram(HWND window, DWORD pid) {
  auto path = processPaths_.find(pid);
  if (path == processPaths_.end()) path = processPaths_.emplace(pid, ProcessImagePath(window)).first;
  if (path->second.empty()) return kPlainWindowIcon;
  auto known = programPictures_.find(path->second);
  if (known != programPictures_.end()) return known->second;
  SHFILEINFOA info{};
  SHGetFileInfoA(path->second.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                 SHGFI_ICON | SHGFI_SMALLICON);
  const int index = AppendIcon(info.hIcon);
  if (info.hIcon) DestroyIcon(info.hIcon);
  programPictures_.emplace(path->second, index);
  return index;
}

int TreeImages::PictureForWindow(HWND window) {
  if (!list_) return kPlainWindowIcon;
  // The window's own icon, asked with a time-out: a hung window must not
  // hold the walk, and only WM_GETICON's answer is taken as an icon.
  // ICON_SMALL2 answers the small icon or, without one, the one the system
  // made from the big icon: one question per window, which counts when a
  // walk meets hundreds of them.
  DWORD pid = 0;
  const DWORD thread = GetWindowThreadProcessId(window, &pid);
  HICON icon = AskWindowIcon(window, thread, ICON_SMALL2);
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM));
  if (icon) return PictureOfIcon(icon);
  if (GetAncestor(window, GA_ROOT) != window) return kPlainWindowIcon;
  return PictureOfProgram(window, pid);
}

}  // namespace corvala
