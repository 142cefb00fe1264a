// Watching for a change another thread is about to make, for a short while
// before going to sleep: a thread that is awake takes up a new job at once,
// one that sleeps waits for the system to wake it.
#ifndef ZUBFISHEYE_ENGINE_SPIN_WAIT_H
#define ZUBFISHEYE_ENGINE_SPIN_WAIT_H

#include <chrono>

#if defined(__i386__) || defined(__x86_64__) || defined(_M_IX86) || defined(_M_X64)
#include <immintrin.h>
#endif

namespace zub {

// Tells the core that this thread only waits, which leaves its execution
// units to the other thread of the core.
inline void CpuPause() {
#if defined(__i386__) || defined(__x86_64__) || defined(_M_IX86) || defined(_M_X64)
    _mm_pause();
#elif defined(__aarch64__) || defined(__arm__)
    __asm__ __volatile__("yield");
#endif
}

// Checks done() until it holds or about limit has passed; returns done().
template <typename Done>
bool SpinUntil(const Done& done, std::chrono::nanoseconds limit) {
    if (done()) return true;
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The clock is read once per few pauses: it costs more than one.
        for (int i = 0; i < 16; ++i) {
            CpuPause();
            if (done()) return true;
        }
        if (std::chrono::steady_clock::now() >= end) return done();
    }
}

}  // namespace zub

#endif
