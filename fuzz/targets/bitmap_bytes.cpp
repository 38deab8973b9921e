// The bitmap class's byte loaders: the checks BMP file bytes pass, then the
// copy of palette and rows into data bytes prepared from the header, as
// LoadFromBmpBytes does before it makes the section; and the readers of
// packed bitmap data bytes.
#include <cstdlib>
#include <cstring>

#include "window_inspector/capture/bitmap_layout.h"

namespace layout = corvala::bitmap_layout;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  corvala::Bytes bytes(data, data + size);
  static const layout::Palettes palettes = layout::BuildPalettes();

  layout::BmpFileLayout file;
  if (layout::CheckBmpFile(bytes, file) == layout::BmpCheck::kOk) {
    if (file.paletteOffset + file.paletteSize > size || file.rowsOffset + file.rowsSize > size) abort();
    corvala::Bytes prepared;
    if (layout::PrepareBitmapData(file.width, file.height, file.bitCount, palettes, prepared)) {
      if (layout::kInfoHeaderSize + file.paletteSize > prepared.size() ||
          layout::PixelDataOffset(prepared) + file.rowsSize > prepared.size()) {
        abort();  // the copies LoadFromBmpBytes makes must fit
      }
      std::memcpy(prepared.data() + layout::kInfoHeaderSize, bytes.data() + file.paletteOffset, file.paletteSize);
      std::memcpy(prepared.data() + layout::PixelDataOffset(prepared), bytes.data() + file.rowsOffset, file.rowsSize);
      layout::BmpFileBytes(prepared);
    }
  }

  // Data bytes of any shape, as a caller may hand them in.
  layout::InfoHeaderFields header;
  layout::ReadInfoHeader(data, size, header);
  layout::PaletteColorCount(data, size);
  layout::HeaderWidth(bytes);
  layout::HeaderHeight(bytes);
  layout::HeaderBitCount(bytes);
  layout::HeaderStride(bytes);
  layout::PaletteSize(bytes);
  layout::PaletteOffset(bytes);
  layout::PixelDataOffset(bytes);
  layout::PixelDataSize(bytes);
  if (layout::IsConsistent(bytes)) layout::BmpFileBytes(bytes);
  return 0;
}
