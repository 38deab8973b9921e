#pragma once
// Maps a DLL image that sits in memory into the process the way the system
// loader would (headers, sections, relocations, imports, page protections,
// entry point), so a carried library never has to be written to disk.
#include <cstddef>
#include <memory>
#include <string_view>

namespace corvala {

// One mapped image; made by LoadDllImage, undone by FreeDllImage.
struct LoadedDllImage {
  void* headers = nullptr;             // the mapped image's NT headers
  unsigned char* imageBase = nullptr;  // where the image is mapped
  std::size_t imageSize = 0;           // its SizeOfImage; nothing is read beyond it
  void** moduleHandles = nullptr;      // libraries loaded for its imports, in import order
  int moduleCount = 0;
  bool initialised = false;            // the entry point accepted DLL_PROCESS_ATTACH
  bool unwindTableAdded = false;       // 64-bit: its function table is registered
};

// Maps the `size` bytes at `image`. Null when the bytes are not a DLL of this
// process's architecture, when an offset in them points outside the image,
// or when an import, a relocation or the entry point fails; whatever was done
// by then is undone.
LoadedDllImage* LoadDllImage(const void* image, std::size_t size);

// The address of the export called exactly `name` (letter case counts), or
// null when there is none.
const void* FindImageExport(const LoadedDllImage* module, std::string_view name);

// Tells the image it is detached, releases its imports and unmaps it. Accepts null.
void FreeDllImage(LoadedDllImage* module);

// Gives every mapped section the page protection its characteristics ask
// for; discardable sections are decommitted.
void ProtectImageSections(const LoadedDllImage* module);

struct DllImageRelease {
  void operator()(LoadedDllImage* module) const { FreeDllImage(module); }
};
using DllImagePtr = std::unique_ptr<LoadedDllImage, DllImageRelease>;

}  // namespace corvala
