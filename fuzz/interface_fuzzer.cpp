// Sequences of calls through the public interface and the headless host API.
#include <cstddef>
#include <cstdint>

#include "session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    zub::fuzz::Session session(data, size);
    session.Run();
    return 0;
}
