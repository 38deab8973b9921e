#include "framework/call_pointer.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace corvala {
namespace {

template <std::size_t>
using Word = std::uintptr_t;

// One function pointer type per argument count and convention; the table
// below picks the right one at run time.
template <bool cConvention, std::size_t... I>
std::uintptr_t CallWith(const void* code, const std::uintptr_t* values, std::index_sequence<I...>) {
#if defined(_WIN64)
  using Function = std::uintptr_t (*)(Word<I>...);
#else
  using Function = std::conditional_t<cConvention, std::uintptr_t(__cdecl*)(Word<I>...),
                                      std::uintptr_t(__stdcall*)(Word<I>...)>;
#endif
  return reinterpret_cast<Function>(const_cast<void*>(code))(values[I]...);
}

using Caller = std::uintptr_t (*)(const void*, const std::uintptr_t*);

template <bool cConvention, std::size_t count>
std::uintptr_t CallCount(const void* code, const std::uintptr_t* values) {
  return CallWith<cConvention>(code, values, std::make_index_sequence<count>{});
}

template <bool cConvention, std::size_t... N>
constexpr std::array<Caller, sizeof...(N)> MakeCallers(std::index_sequence<N...>) {
  return {&CallCount<cConvention, N>...};
}

constexpr std::size_t kMaxArguments = std::tuple_size_v<PointerArguments>;
constexpr auto kCdeclCallers = MakeCallers<true>(std::make_index_sequence<kMaxArguments + 1>{});
constexpr auto kStdcallCallers = MakeCallers<false>(std::make_index_sequence<kMaxArguments + 1>{});

}  // namespace

int CallPointer(const void* code, bool cConvention, std::uint32_t& result,
                const PointerArguments& arguments) {
  if (code == nullptr) {
    result = 0;
    return 0;
  }
  std::uintptr_t values[kMaxArguments] = {};
  std::size_t count = 0;
  for (const PointerArgument& argument : arguments) {
    if (argument.given) values[count++] = argument.value;
  }
  const Caller caller = cConvention ? kCdeclCallers[count] : kStdcallCallers[count];
  result = static_cast<std::uint32_t>(caller(code, values));
  return 1;
}

}  // namespace corvala
