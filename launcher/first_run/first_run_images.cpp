/*
 * Fills FirstRunImages with pointers to the two byte arrays linked into the program and their
 * sizes, narrowed to size_t. No copy is made, so the images stay valid as long as the program
 * runs.
 */
#include "launcher/first_run/first_run_images.h"

extern const unsigned char corvala_wke_image[];
extern const unsigned long long corvala_wke_image_size;
extern const unsigned char corvala_page_archive_image[];
extern const unsigned long long corvala_page_archive_image_size;

namespace corvala::first_run {

FirstRunImages CarriedFirstRunImages() {
  FirstRunImages images;
  images.engine = corvala_wke_image;
  images.engineSize = static_cast<size_t>(corvala_wke_image_size);
  images.pageArchive = corvala_page_archive_image;
  images.pageArchiveSize = static_cast<size_t>(corvala_page_archive_image_size);
  return images;
}

}  // namespace corvala::first_run
