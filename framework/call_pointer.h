#pragma once
// Calls a function found at run time (an export of a mapped image) with an
// argument list decided at run time.
#include <array>
#include <cstdint>

namespace corvala {

struct PointerArgument {
  std::uintptr_t value = 0;
  bool given = false;
};
using PointerArguments = std::array<PointerArgument, 15>;

// Calls `code` with the given arguments only, in their order, and stores the
// low 32 bits of its return value in `result`. `cConvention` chooses who
// removes the arguments on 32-bit x86: the caller (C) or the function
// (Windows API); the 64-bit build has the one x64 convention. Returns 1, or
// 0 without calling anything when `code` is null.
int CallPointer(const void* code, bool cConvention, std::uint32_t& result,
                const PointerArguments& arguments);

}  // namespace corvala
