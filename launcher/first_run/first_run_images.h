#pragma once
// The two files the launcher carries inside itself for its first run.
#include <cstddef>

namespace corvala::first_run {

struct FirstRunImages {
  const unsigned char* engine = nullptr;  // wke.dll
  size_t engineSize = 0;
  const unsigned char* pageArchive = nullptr;  // Data.zip
  size_t pageArchiveSize = 0;
};

// The images built into this program.
FirstRunImages CarriedFirstRunImages();

}  // namespace corvala::first_run
