/*
 * Settles on one instruction set for the whole run: the requested level is lowered until the
 * processor supports it, and the kernel table follows from the result.
 */
#include "cpu.h"

#include <cstdlib>
#include <cstring>

#include "kernels.h"

namespace zub {

namespace {

CpuLevel RequestedLevel() {
    const char* wanted = std::getenv("ZUBFISHEYE_CPU");
    if (!wanted) return CpuLevel::Avx2;
    if (std::strcmp(wanted, "plain") == 0) return CpuLevel::Plain;
    if (std::strcmp(wanted, "sse41") == 0) return CpuLevel::Sse41;
    // An unrecognised value counts as no request.
    return CpuLevel::Avx2;
}

CpuLevel DetectLevel() {
    // Relies on the values of CpuLevel running consecutively from narrowest to widest: without
    // AVX2, 2 steps to 1, then to 0 if SSE4.1 is missing too.
    CpuLevel level = RequestedLevel();
    while (level != CpuLevel::Plain && !CpuHas(level)) level = static_cast<CpuLevel>(static_cast<int>(level) - 1);
    return level;
}

}  // namespace

bool CpuHas(CpuLevel level) {
    switch (level) {
        case CpuLevel::Plain: return true;
#if defined(__x86_64__) || defined(__i386__)
        case CpuLevel::Sse41: return __builtin_cpu_supports("sse4.1");
        case CpuLevel::Avx2: return __builtin_cpu_supports("avx2");
#endif
        default: return false;
    }
}

CpuLevel ActiveCpuLevel() {
    // Initialised on the first call, so later changes to the environment have no effect.
    static const CpuLevel level = DetectLevel();
    return level;
}

const Kernels& KernelsFor(CpuLevel level) {
    switch (level) {
#if defined(__x86_64__) || defined(__i386__)
        case CpuLevel::Sse41: return Sse41Kernels();
        case CpuLevel::Avx2: return Avx2Kernels();
#endif
        default: return PlainKernels();
    }
}

const Kernels& ActiveKernels() {
    static const Kernels& table = KernelsFor(ActiveCpuLevel());
    return table;
}

}  // namespace zub
