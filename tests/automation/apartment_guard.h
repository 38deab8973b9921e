#pragma once
// Keeps the test thread in a COM apartment for one test.
#include "framework/com_apartment.h"

namespace corvala {

struct ApartmentGuard {
  ApartmentGuard() { ComInitialize(); }
  ~ApartmentGuard() { ComUninitialize(); }
  ApartmentGuard(const ApartmentGuard&) = delete;
  ApartmentGuard& operator=(const ApartmentGuard&) = delete;
};

}  // namespace corvala
