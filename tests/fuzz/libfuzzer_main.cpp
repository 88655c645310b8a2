// The libFuzzer entry point of one target, chosen when compiling (-DFUZZ_TARGET=scene_file).
#include "tests/fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::FUZZ_TARGET(data, size);
}
