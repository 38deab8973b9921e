// The message channel's descriptor text and wParam packing as a peer
// sends them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "framework/channel_codec.h"

// Only a wParam that unpacks is checked: repacking its process id and descriptor length must give
// back the same 64-bit value, or packing fails the round trip.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const uint64_t wParam = input.ConsumeIntegral<uint64_t>();
  if (auto unpacked = corvala::UnpackChannelWParam(wParam)) {
    auto packed = corvala::PackChannelWParam(unpacked->processId, unpacked->descriptorLength);
    if (!packed || *packed != wParam) abort();  // the packing must round-trip
  }
  // The descriptor is made of every input byte that the wParam did not take.
  std::string descriptor = input.ConsumeRemainingBytesAsString();
  // A descriptor that parses is built again and parsed once more, and its flag address, payload
  // length and payload address must come back unchanged.
  if (auto parsed = corvala::ParseChannelDescriptor(descriptor)) {
    auto rebuilt = corvala::ParseChannelDescriptor(corvala::BuildChannelDescriptor(*parsed));
    if (!rebuilt || rebuilt->flagAddress != parsed->flagAddress ||
        rebuilt->payloadLength != parsed->payloadLength || rebuilt->payloadAddress != parsed->payloadAddress) {
      abort();
    }
  }
  return 0;
}
