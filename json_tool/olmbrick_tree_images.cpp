/*
 * Draws one 16 by 15 picture per JSON node type for the tree: for each entry of the tile table, a
 * white one-pixel frame around a tile of the entry's colour with its letter centred in white bold
 * Tahoma. Picture i comes from table entry i, so the table keeps the node types' order; the
 * bitmaps are returned owned by GdiObject wrappers.
 */
#include "json_tool/olmbrick_tree_images.h"

#include "framework/forms/control_row.h"

namespace corvala {

namespace {

struct TileLook {
  forms::Colour back;
  const wchar_t* letter;
};

// By node type: unquoted text, number, string, boolean, object, array, null.
constexpr TileLook kTiles[] = {
    {forms::MakeColour(150, 150, 150), L"?"}, {forms::MakeColour(214, 64, 48), L"#"},
    {forms::MakeColour(0, 128, 128), L"S"},   {forms::MakeColour(112, 64, 168), L"B"},
    {forms::MakeColour(32, 96, 200), L"O"},   {forms::MakeColour(224, 140, 0), L"A"},
    {forms::MakeColour(90, 90, 90), L"N"},
};

}  // namespace

std::vector<forms::GdiObject<HBITMAP>> DrawJsonTreeImages() {
  std::vector<forms::GdiObject<HBITMAP>> pictures;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  forms::GdiObject<HFONT> font(CreateFontW(-11, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                                           DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
  for (const TileLook& tile : kTiles) {
    // Made compatible with the screen rather than with the memory DC, whose initial bitmap is
    // monochrome and would give a monochrome picture.
    HBITMAP picture = CreateCompatibleBitmap(screen, kJsonTreeImageWidth, kJsonTreeImageHeight);
    HGDIOBJ oldBitmap = SelectObject(dc, picture);
    RECT all{0, 0, kJsonTreeImageWidth, kJsonTreeImageHeight};
    forms::GdiObject<HBRUSH> white(CreateSolidBrush(RGB(255, 255, 255)));
    FillRect(dc, &all, white.get());
    RECT inner{1, 1, kJsonTreeImageWidth - 1, kJsonTreeImageHeight - 1};
    forms::GdiObject<HBRUSH> back(CreateSolidBrush(tile.back));
    FillRect(dc, &inner, back.get());
    HGDIOBJ oldFont = SelectObject(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextW(dc, tile.letter, -1, &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, oldFont);
    // The picture is taken back out of the memory DC before it is kept, as GDI lets a bitmap be
    // selected into only one DC at a time.
    SelectObject(dc, oldBitmap);
    pictures.emplace_back(picture);
  }
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return pictures;
}

}  // namespace corvala
