// The tree's pictures over real windows of this process: within one walk a
// picture is drawn once however many windows show it; a new walk starts
// again from the built-in pictures.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <vector>

#include "window_inspector/tree_images.h"
#include "window_inspector/window_kinds.h"

namespace corvala {
namespace {

// The two classes differ only in hIconSm: the second has a class small icon, the first has none.
constexpr wchar_t kPlainClass[] = L"PictureTestPlain";
constexpr wchar_t kClassIconClass[] = L"PictureTestClassIcon";

class TreePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    // Needed before WC_TREEVIEWW windows can be created.
    InitCommonControls();
    WNDCLASSEXW type{};
    type.cbSize = sizeof(type);
    type.lpfnWndProc = DefWindowProcW;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = kPlainClass;
    // Both registrations fail quietly when an earlier test's SetUp already registered the class,
    // and the first registration stays in force.
    RegisterClassExW(&type);
    type.lpszClassName = kClassIconClass;
    type.hIconSm = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_WARNING));
    RegisterClassExW(&type);
    host_ = Make(kPlainClass);
    tree_ = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD, 0, 0, 100, 100, host_, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(tree_, nullptr);
    // Each walk starts with only the built-in pictures, kBuiltInTreeImages of them.
    ASSERT_TRUE(images_.Reset(tree_));
    ASSERT_EQ(images_.Count(), kBuiltInTreeImages);
  }
  void TearDown() override {
    // Reverse creation order removes later windows before earlier ones; host_ is first in made_,
    // so it goes last and takes tree_ with it.
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) DestroyWindow(*it);
  }
  HWND Make(const wchar_t* className, HWND parent = nullptr) {
    HWND window = CreateWindowExW(0, className, L"", parent ? WS_CHILD : WS_POPUP, 0, 0, 10, 10,
                                  parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    made_.push_back(window);
    return window;
  }
  static void GiveIcon(HWND window, LPCWSTR system) {
    // ICON_SMALL gives the window its own small icon, which takes precedence over any class icon.
    SendMessageW(window, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(LoadIconW(nullptr, system)));
  }

  TreeImages images_;
  HWND host_ = nullptr;
  HWND tree_ = nullptr;
  std::vector<HWND> made_;
};

TEST_F(TreePictures, WindowsOfOneProgramShareThePictureOfItsFile) {
  // A plain top-level window without an icon gets the first slot after the built-ins; five more
  // such windows reuse it, so the count grows by one only.
  const int first = images_.PictureForWindow(Make(kPlainClass));
  EXPECT_EQ(first, kBuiltInTreeImages);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(images_.PictureForWindow(Make(kPlainClass)), first);
  EXPECT_EQ(images_.Count(), kBuiltInTreeImages + 1);
}

TEST_F(TreePictures, EachDistinctIconIsDrawnOnce) {
  HWND a = Make(kPlainClass);
  HWND b = Make(kPlainClass);
  HWND c = Make(kPlainClass);
  GiveIcon(a, reinterpret_cast<LPCWSTR>(IDI_QUESTION));
  GiveIcon(b, reinterpret_cast<LPCWSTR>(IDI_QUESTION));
  GiveIcon(c, reinterpret_cast<LPCWSTR>(IDI_ERROR));
  HWND byClass1 = Make(kClassIconClass);
  HWND byClass2 = Make(kClassIconClass);
  const int pa = images_.PictureForWindow(a);
  EXPECT_EQ(images_.PictureForWindow(b), pa);
  const int pc = images_.PictureForWindow(c);
  EXPECT_NE(pc, pa);
  const int pClass = images_.PictureForWindow(byClass1);
  EXPECT_EQ(images_.PictureForWindow(byClass2), pClass);
  EXPECT_NE(pClass, pa);
  EXPECT_NE(pClass, pc);
  // Three pictures added: the question icon shared by a and b, the error icon, and the class icon
  // shared by both class windows.
  EXPECT_EQ(images_.Count(), kBuiltInTreeImages + 3);
}

TEST_F(TreePictures, ANewWalkDrawsItsPicturesAfresh) {
  HWND window = Make(kPlainClass);
  EXPECT_EQ(images_.PictureForWindow(window), kBuiltInTreeImages);
  // Reset drops the added pictures, so the same window's picture is drawn again and lands on the
  // same first slot.
  ASSERT_TRUE(images_.Reset(tree_));
  EXPECT_EQ(images_.Count(), kBuiltInTreeImages);
  EXPECT_EQ(images_.PictureForWindow(window), kBuiltInTreeImages);
  EXPECT_EQ(images_.Count(), kBuiltInTreeImages + 1);
}

TEST_F(TreePictures, AChildWithoutIconHasThePlainPicture) {
  // A child without an icon maps to a built-in picture and adds nothing.
  EXPECT_EQ(images_.PictureForWindow(Make(kPlainClass, host_)), kPlainWindowIcon);
  EXPECT_EQ(images_.Count(), kBuiltInTreeImages);
}

}  // namespace
}  // namespace corvala
