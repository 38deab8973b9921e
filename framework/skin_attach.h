#pragma once
// Skins the tool's windows with the carried skin library, mapped from memory.
#include <cstddef>
#include <cstdint>

namespace corvala {

struct LoadedDllImage;

// Maps the carried skin library and calls its attach export with the carried
// skin file. Always 1; when mapping fails or the export is missing the attach
// is skipped. The library stays mapped for the rest of the process; a second
// call does nothing.
int SkinAttach();

// The process-wide record of the skin library SkinAttach mapped.
struct SkinLibraryGlobals {
  LoadedDllImage* module = nullptr;  // never freed: the skinned windows run its code
  bool attempted = false;
};
SkinLibraryGlobals& KeptSkinLibrary();

struct SkinAttachOutcome {
  LoadedDllImage* module = nullptr;  // null when the library could not be mapped
  bool attachCalled = false;         // false when the export was missing
  std::uint32_t attachResult = 0;    // what the attach export answered
};

// The work of SkinAttach on given bytes: maps a copy of `image` and calls its
// attach export with `skin`. The caller owns the returned module.
SkinAttachOutcome AttachSkinFromImage(const unsigned char* image, std::size_t imageSize,
                                      const unsigned char* skin, std::size_t skinSize);

}  // namespace corvala
