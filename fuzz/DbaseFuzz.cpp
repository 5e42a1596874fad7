// libFuzzer entry over the dBase reader (built by fuzz/CMakeLists.txt with clang).
#include "DbaseFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dv::FuzzDbaseOnce(data, size);
    return 0;
}
