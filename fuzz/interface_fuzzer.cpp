// Sequences of calls through the public interface and the headless host API.
#include <cstddef>
#include <cstdint>

#include "host_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    zub::fuzz::HostScript script(data, size);
    script.Run();
    return 0;
}
