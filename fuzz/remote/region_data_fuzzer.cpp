// The region data reader: any bytes give a region or a refusal, never a read past the data.
#include "remote/cdib_section_region.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (std::optional<QRegion> r = vyro::RegionFromData(data, size)) {
    // What was read writes back to data that reads as the same region.
    const std::vector<uint8_t> again = vyro::RegionDataOf(*r);
    const std::optional<QRegion> back = vyro::RegionFromData(again.data(), again.size());
    if (!back || *back != *r) __builtin_trap();
  }
  return 0;
}
