/*
 * Tests a loader that maps a DLL from bytes in memory, and CallPointer, which calls code at an
 * address with sparse argument slots. Each test copies the embedded fixture DLL, sometimes damages
 * the copy, maps it with LoadDllImage and holds it in a DllImagePtr, whose reset frees the
 * mapping. A mapping is judged through its exports: their results, where their returned pointers
 * land, the header fields the loader rewrote, its page protections and whether its entry point
 * ran. Environment variables carry flags between the test and the fixture's entry point.
 */
#include "framework/memory_loader.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "framework/call_pointer.h"

extern const unsigned char corvala_loader_fixture_dll[];
extern const unsigned long long corvala_loader_fixture_dll_size;

namespace corvala {
namespace {

using Image = std::vector<unsigned char>;

#if defined(_WIN64)
using NtHeaders = IMAGE_NT_HEADERS64;
#else
using NtHeaders = IMAGE_NT_HEADERS32;
#endif

Image FixtureImage() {
  return Image(corvala_loader_fixture_dll,
               corvala_loader_fixture_dll + corvala_loader_fixture_dll_size);
}

DllImagePtr Load(const Image& image) { return DllImagePtr(LoadDllImage(image.data(), image.size())); }

// Reads e_lfanew with memcpy because its place in the byte vector need not be aligned for a LONG;
// callers pass whole fixture copies, which are longer than a DOS header.
LONG NtOffset(const Image& image) {
  LONG offset = 0;
  std::memcpy(&offset, image.data() + offsetof(IMAGE_DOS_HEADER, e_lfanew), sizeof offset);
  return offset;
}

// Overwrites the first occurrence of `from` in the image's bytes.
void ReplaceBytes(Image& image, const std::string& from, const std::string& to) {
  // Equal lengths keep every later offset in the image where it was; an ASSERT here ends only this
  // helper, and gtest still records the failure.
  ASSERT_EQ(from.size(), to.size());
  const auto at = std::search(image.begin(), image.end(), from.begin(), from.end());
  // A missing string fails the case here instead of letting it load an undamaged image.
  ASSERT_NE(at, image.end()) << from;
  std::copy(to.begin(), to.end(), at);
}

template <typename Function>
Function Export(const LoadedDllImage* module, const char* name) {
  // EXPECT rather than ASSERT because a fatal assertion cannot return a value; callers check the
  // returned pointer with ASSERT_TRUE.
  const void* address = FindImageExport(module, name);
  EXPECT_NE(address, nullptr) << name;
  return reinterpret_cast<Function>(const_cast<void*>(address));
}

bool InsideImage(const LoadedDllImage& module, const void* address) {
  const auto* byte = static_cast<const unsigned char*>(address);
  // Half-open range: a pointer at imageBase + imageSize is already past the mapping.
  return byte >= module.imageBase && byte < module.imageBase + module.imageSize;
}

// What a mapped fixture must do wherever it was mapped: its pointer tables
// point into this very mapping, and its imports are bound.
void ExpectFixtureWorks(const LoadedDllImage& module) {
  const auto greeting = Export<const char*(WINAPI*)(int)>(&module, "FixtureGreeting");
  const auto operation = Export<const void*(WINAPI*)(int)>(&module, "FixtureOperationAddress");
  const auto apply = Export<int(WINAPI*)(int, int)>(&module, "FixtureApply");
  ASSERT_TRUE(greeting && operation && apply);
  EXPECT_STREQ(greeting(0), "first greeting");
  EXPECT_STREQ(greeting(1), "second greeting");
  // Greeting 1 comes through a pointer the image holds, so it lands inside this mapping only if
  // relocations were applied for where the mapping really is.
  EXPECT_TRUE(InsideImage(module, greeting(1)));
  // Each operation address comes from the image's own table; all three must point into the
  // mapping, whichever base it got.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(InsideImage(module, operation(i))) << i;
  EXPECT_EQ(apply(0, 21), 42);
  EXPECT_EQ(apply(1, 5), -5);
  EXPECT_EQ(apply(2, 9), 81);

  // These two check the image's bound imports at work; a mapping whose imports were left
  // unresolved would fail here.
  const auto length = Export<int(WINAPI*)(const char*)>(&module, "FixtureTextLength");
  const auto upper = Export<char*(WINAPI*)(char*)>(&module, "FixtureUpper");
  ASSERT_TRUE(length && upper);
  EXPECT_EQ(length("kernel32"), 8);
  char text[] = "user32";
  EXPECT_STREQ(upper(text), "USER32");

  const auto attaches = Export<int(WINAPI*)()>(&module, "FixtureAttachCount");
  ASSERT_TRUE(attaches);
  // Each mapping has its own data, so a second mapping of the same bytes also reports one attach.
  EXPECT_EQ(attaches(), 1);
  EXPECT_TRUE(module.initialised);
  const auto& nt = *static_cast<const NtHeaders*>(module.headers);
  // The loader writes the actual base into the mapped headers' ImageBase, so it equals imageBase
  // even after a relocation.
  EXPECT_EQ(nt.OptionalHeader.ImageBase, reinterpret_cast<std::uintptr_t>(module.imageBase));
}

TEST(MemoryLoader, RejectsImagesThatAreNotDllsOfThisProcess) {
  struct Case {
    const char* what;
    std::function<void(Image&)> damage;
  };
  // Each case damages a fresh copy, so no damage leaks into the next case; cutting to 32 bytes
  // ends the DOS header before e_lfanew, which sits at offset 60.
  const Case cases[] = {
      {"no MZ", [](Image& image) { image[0] = 'X'; }},
      {"no PE signature", [](Image& image) { image[NtOffset(image)] = 'X'; }},
      {"NT headers past the end",
       [](Image& image) {
         // size - 8 leaves fewer bytes than the NT headers need, so reading them would run off the
         // end.
         const LONG offset = static_cast<LONG>(image.size()) - 8;
         std::memcpy(image.data() + offsetof(IMAGE_DOS_HEADER, e_lfanew), &offset, sizeof offset);
       }},
      {"negative NT header offset",
       [](Image& image) {
         const LONG offset = -64;
         std::memcpy(image.data() + offsetof(IMAGE_DOS_HEADER, e_lfanew), &offset, sizeof offset);
       }},
      {"other architecture",
       [](Image& image) {
#if defined(_WIN64)
         const WORD machine = IMAGE_FILE_MACHINE_I386;
#else
         const WORD machine = IMAGE_FILE_MACHINE_AMD64;
#endif
         // Machine is the first field of the file header, which follows the 4-byte PE signature,
         // hence NtOffset + 4.
         std::memcpy(image.data() + NtOffset(image) + 4, &machine, sizeof machine);
       }},
      {"cut after the headers", [](Image& image) { image.resize(0x400); }},
      {"cut inside the DOS header", [](Image& image) { image.resize(32); }},
      {"empty", [](Image& image) { image.clear(); }},
      {"import from a missing library",
       [](Image& image) { ReplaceBytes(image, "USER32.dll", "USER99.dll"); }},
      {"import of a missing function",
       [](Image& image) { ReplaceBytes(image, "lstrlenA", "lstrlenQ"); }},
  };
  for (const Case& c : cases) {
    Image image = FixtureImage();
    c.damage(image);
    // Every damaged copy must be refused with null, not mapped in part.
    EXPECT_EQ(LoadDllImage(image.data(), image.size()), nullptr) << c.what;
  }
  // A null pointer is refused even when the size claims 100 bytes.
  EXPECT_EQ(LoadDllImage(nullptr, 100), nullptr);
}

TEST(MemoryLoader, WorksAtThePreferredBaseAndRelocatedElsewhere) {
  const Image image = FixtureImage();
  const DllImagePtr first = Load(image);
  ASSERT_NE(first, nullptr);
  // The first mapping gets the preferred base the build passes as CORVALA_LOADER_FIXTURE_BASE, so
  // it needs no relocation.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first->imageBase),
            static_cast<std::uintptr_t>(CORVALA_LOADER_FIXTURE_BASE));
  ExpectFixtureWorks(*first);

  // The preferred base is taken now, so this mapping has to be relocated.
  const DllImagePtr second = Load(image);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->imageBase, first->imageBase);
  ExpectFixtureWorks(*second);
  // The first mapping is checked again to show that mapping the second left it working.
  ExpectFixtureWorks(*first);
}

TEST(MemoryLoader, FindsExportsByExactName) {
  const DllImagePtr module = Load(FixtureImage());
  ASSERT_NE(module, nullptr);
  // Lookups are exact and case-sensitive: a prefix (FixtureCombin) or a longer name
  // (FixtureCombineCX, though FixtureCombineC exists) finds nothing, nor does the empty name.
  const struct {
    const char* name;
    bool found;
  } cases[] = {
      {"FixtureCombine", true}, {"FixtureWeightedSum", true}, {"fixturecombine", false},
      {"FIXTURECOMBINE", false}, {"FixtureCombin", false},    {"FixtureCombineCX", false},
      {"", false},              {"SkinH_AttachRes", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindImageExport(module.get(), c.name) != nullptr, c.found) << c.name;
  }
  EXPECT_TRUE(InsideImage(*module, FindImageExport(module.get(), "FixtureCombine")));
  // A null module yields null instead of a lookup.
  EXPECT_EQ(FindImageExport(nullptr, "FixtureCombine"), nullptr);
}

PointerArguments Given(std::initializer_list<std::pair<int, std::uintptr_t>> given) {
  PointerArguments arguments;
  // Positions are 1-based, as the cases write them, and land in 0-based slots; slots not listed
  // keep PointerArguments' default state.
  for (const auto& [position, value] : given) arguments[position - 1] = {value, true};
  return arguments;
}

TEST(CallPointer, PassesOnlyTheGivenArgumentsInTheirOrder) {
  const DllImagePtr module = Load(FixtureImage());
  ASSERT_NE(module, nullptr);
  const void* combine = FindImageExport(module.get(), "FixtureCombine");
  const void* combineC = FindImageExport(module.get(), "FixtureCombineC");
  const void* weighted = FindImageExport(module.get(), "FixtureWeightedSum");
  ASSERT_TRUE(combine && combineC && weighted);

  PointerArguments all;
  std::uint32_t expectedSum = 0;
  // Slot i gets 3i and expectedSum adds i × 3i for each, 3 × (1² + … + 15²) = 3 × 1240 = 3720 in
  // all.
  for (int i = 1; i <= 15; ++i) {
    all[i - 1] = {static_cast<std::uintptr_t>(i * 3), true};
    expectedSum += static_cast<std::uint32_t>(i * i * 3);
  }
  // Slots 1,2 and slots 1,3 both give 7005, so a gap in the slots is skipped rather than passed
  // on; -1 comes back as 0xFFFFFFFF because the result is 32 bits.
  const struct {
    const char* what;
    const void* code;
    bool cConvention;
    PointerArguments arguments;
    std::uint32_t expected;
  } cases[] = {
      {"arguments 1 and 2", combine, false, Given({{1, 7}, {2, 5}}), 7005},
      {"arguments 1 and 3", combine, false, Given({{1, 7}, {3, 5}}), 7005},
      {"arguments 9 and 15", combine, false, Given({{9, 4}, {15, 2}}), 4002},
      {"C convention", combineC, true, Given({{1, 3}, {2, 9}}), 3009},
      {"all fifteen", weighted, false, all, expectedSum},
      {"a negative result", combine, false, Given({{1, 0}, {2, static_cast<std::uintptr_t>(-1)}}),
       0xFFFFFFFFu},
  };
  for (const auto& c : cases) {
    // 12345 is a sentinel: a call that leaves the result alone shows up as a mismatch.
    std::uint32_t result = 12345;
    // CallPointer returns 1 when it made the call.
    EXPECT_EQ(CallPointer(c.code, c.cConvention, result, c.arguments), 1) << c.what;
    EXPECT_EQ(result, c.expected) << c.what;
  }
}

TEST(CallPointer, RefusesANullAddress) {
  std::uint32_t result = 12345;
  // With a null address nothing is called, it returns 0 and the 12345 is overwritten with zero.
  EXPECT_EQ(CallPointer(nullptr, false, result, Given({{1, 1}})), 0);
  EXPECT_EQ(result, 0u);
}

// Maps a section's execute, read and write flags to the protection its pages should get; write
// without read gives a write-copy protection, e.g. execute + write gives PAGE_EXECUTE_WRITECOPY.
DWORD ExpectedProtection(DWORD characteristics) {
  const bool execute = characteristics & IMAGE_SCN_MEM_EXECUTE;
  const bool read = characteristics & IMAGE_SCN_MEM_READ;
  const bool write = characteristics & IMAGE_SCN_MEM_WRITE;
  if (execute) {
    return read ? (write ? PAGE_EXECUTE_READWRITE : PAGE_EXECUTE_READ)
                : (write ? PAGE_EXECUTE_WRITECOPY : PAGE_EXECUTE);
  }
  return read ? (write ? PAGE_READWRITE : PAGE_READONLY) : (write ? PAGE_WRITECOPY : PAGE_NOACCESS);
}

TEST(MemoryLoader, GivesSectionsTheirProtections) {
  const DllImagePtr module = Load(FixtureImage());
  ASSERT_NE(module, nullptr);
  const auto& nt = *static_cast<const NtHeaders*>(module->headers);
  // IMAGE_FIRST_SECTION takes a non-const pointer, hence the const_cast; the header is only read.
  const IMAGE_SECTION_HEADER* sections = IMAGE_FIRST_SECTION(const_cast<NtHeaders*>(&nt));
  bool sawText = false, sawReadOnlyData = false, sawDiscardable = false;
  for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
    const IMAGE_SECTION_HEADER& section = sections[i];
    // A name of 8 bytes fills the field with no terminating zero, so strnlen bounds it at 8.
    const std::string name(reinterpret_cast<const char*>(section.Name),
                           strnlen(reinterpret_cast<const char*>(section.Name), 8));
    MEMORY_BASIC_INFORMATION info{};
    ASSERT_NE(VirtualQuery(module->imageBase + section.VirtualAddress, &info, sizeof info), 0u);
    if (section.Characteristics & IMAGE_SCN_MEM_DISCARDABLE) {
      // Discardable sections are only reserved, never committed, so they have no protection to
      // check.
      EXPECT_EQ(info.State, static_cast<DWORD>(MEM_RESERVE)) << name;
      sawDiscardable = true;
      continue;
    }
    EXPECT_EQ(info.Protect, ExpectedProtection(section.Characteristics)) << name;
    // .text and .rdata are also checked against fixed values, so ExpectedProtection's own mapping
    // is tested too.
    if (name == ".text") {
      sawText = true;
      EXPECT_EQ(info.Protect, static_cast<DWORD>(PAGE_EXECUTE_READ));
    } else if (name == ".rdata") {
      sawReadOnlyData = true;
      EXPECT_EQ(info.Protect, static_cast<DWORD>(PAGE_READONLY));
    }
  }
  EXPECT_TRUE(sawText);
  EXPECT_TRUE(sawReadOnlyData);
  EXPECT_TRUE(sawDiscardable);
}

std::string Environment(const char* name) {
  char value[16] = {};
  // A variable that is not set gives 0 and so an empty string.
  return GetEnvironmentVariableA(name, value, sizeof value) > 0 ? value : "";
}

TEST(MemoryLoader, RunsTheEntryPointOnLoadAndFree) {
  // Clears a detach flag left by an earlier run in this process before the image can set it.
  SetEnvironmentVariableA("CORVALA_FIXTURE_DETACHED", nullptr);
  SetEnvironmentVariableA("CORVALA_FIXTURE_REFUSE_ATTACH", "1");
  // With REFUSE_ATTACH set the entry point refuses, and the load must fail and give null.
  EXPECT_EQ(Load(FixtureImage()), nullptr);
  SetEnvironmentVariableA("CORVALA_FIXTURE_REFUSE_ATTACH", nullptr);
  // An image that refused its attach is not told to detach.
  EXPECT_EQ(Environment("CORVALA_FIXTURE_DETACHED"), "");

  DllImagePtr module = Load(FixtureImage());
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(module->initialised);
  EXPECT_EQ(module->moduleCount, 2);
  // Freeing the mapping runs the entry point's detach, which sets CORVALA_FIXTURE_DETACHED to 1.
  module.reset();
  EXPECT_EQ(Environment("CORVALA_FIXTURE_DETACHED"), "1");
}

#if defined(_WIN64)
TEST(MemoryLoader, RegistersUnwindDataOfA64BitImage) {
  const DllImagePtr module = Load(FixtureImage());
  ASSERT_NE(module, nullptr);
  const void* combine = FindImageExport(module.get(), "FixtureCombine");
  DWORD64 base = 0;
  // The lookup finds an entry only if the loader registered the image's function table with the
  // system; base then comes back as the image's start.
  EXPECT_NE(RtlLookupFunctionEntry(reinterpret_cast<DWORD64>(combine), &base, nullptr), nullptr);
  EXPECT_EQ(base, reinterpret_cast<DWORD64>(module->imageBase));
}
#endif

}  // namespace
}  // namespace corvala
