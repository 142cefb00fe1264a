// The instruction sets the engine's kernels come in, detected once.
#ifndef ZUBFISHEYE_ENGINE_CPU_H
#define ZUBFISHEYE_ENGINE_CPU_H

namespace zub {

// Each level includes the ones before it.
enum class CpuLevel { Plain, Sse41, Avx2 };

// Whether this processor runs the level's code.
bool CpuHas(CpuLevel level);

// The widest level the processor runs, narrowed by ZUBFISHEYE_CPU=plain,
// sse41 or avx2 (a level the processor lacks gives the widest below it), so
// that every path can be run on a wide machine.
CpuLevel ActiveCpuLevel();

}  // namespace zub

#endif
