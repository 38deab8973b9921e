/*
 * Maps the embedded skin library from memory and hands it the embedded skin file through its
 * SkinH_AttachRes export. SkinAttach does this once per process and keeps the mapped module in the
 * static record that KeptSkinLibrary returns. AttachSkinFromImage does the mapping and the call on
 * any bytes given to it.
 */
#include "framework/skin_attach.h"

#include <vector>

#include "framework/call_pointer.h"
#include "framework/memory_loader.h"

// The skin library and its skin file, embedded at build time.
extern const unsigned char corvala_skin_library_image[];
extern const unsigned long long corvala_skin_library_image_size;
extern const unsigned char corvala_skin_file[];
extern const unsigned long long corvala_skin_file_size;

namespace corvala {

SkinLibraryGlobals& KeptSkinLibrary() {
  static SkinLibraryGlobals globals;
  return globals;
}

SkinAttachOutcome AttachSkinFromImage(const unsigned char* image, std::size_t imageSize,
                                      const unsigned char* skin, std::size_t skinSize) {
  SkinAttachOutcome outcome;
  {
    // The loader copies what it needs; the mapped image does not keep this buffer.
    const std::vector<unsigned char> buffer(image, image + imageSize);
    outcome.module = LoadDllImage(buffer.data(), buffer.size());
  }
  const void* attach = FindImageExport(outcome.module, "SkinH_AttachRes");
  // When the export is not found, the outcome still carries the mapped module, which the caller
  // must free.
  if (attach == nullptr) return outcome;

  // The export gets the skin file's address and its byte count, then three zero arguments.
  PointerArguments arguments;
  arguments[0] = {reinterpret_cast<std::uintptr_t>(skin), true};
  arguments[1] = {static_cast<std::uintptr_t>(skinSize), true};
  arguments[2] = {0, true};
  arguments[3] = {0, true};
  arguments[4] = {0, true};
  // The export's own answer lands in attachResult.
  outcome.attachCalled = CallPointer(attach, false, outcome.attachResult, arguments) == 1;
  return outcome;
}

int SkinAttach() {
  SkinLibraryGlobals& kept = KeptSkinLibrary();
  if (kept.attempted) return 1;
  // This is set before mapping, so a failed attempt is not repeated on a later call.
  kept.attempted = true;
  // Only the module is kept; whether the attach ran and what it answered are dropped.
  kept.module = AttachSkinFromImage(corvala_skin_library_image,
                                    static_cast<std::size_t>(corvala_skin_library_image_size),
                                    corvala_skin_file,
                                    static_cast<std::size_t>(corvala_skin_file_size))
                    .module;
  // The result is 1 whether the skin was attached or mapping or the export failed.
  return 1;
}

}  // namespace corvala
