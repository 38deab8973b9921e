/*
 * Thin wrappers over CoInitialize and CoUninitialize, called in pairs.
 */
#include "framework/com_apartment.h"

#include <objbase.h>

namespace corvala {

void ComInitialize() { (void)CoInitialize(nullptr); }

void ComUninitialize() { CoUninitialize(); }

}  // namespace corvala
