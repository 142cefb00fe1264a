// The Linux component's exports beyond the two of the interface: the
// component's own engine, which a host's linked engine does not reach.
#include <zubfisheye/engine.h>
#include <zubfisheye/threads.h>

static_assert(ZUBFISHEYE_MAX_ENGINE_THREADS == zub::kMaxEngineThreads);

extern "C" ZUBFISHEYE_THREADS_API void ZubFisheye_SetEngineThreads(int count) { zub::SetEngineThreads(count); }

extern "C" ZUBFISHEYE_THREADS_API int ZubFisheye_GetEngineThreads(void) { return zub::EngineThreads(); }
