// The Linux component's exports beyond the two of the interface: the
// component's own engine, which a host's linked engine does not reach, and
// the viewers' renderer.
#include <zubfisheye/engine.h>
#include <zubfisheye/render.h>
#include <zubfisheye/threads.h>

#include "zub_ifisheye.h"

static_assert(ZUBFISHEYE_MAX_ENGINE_THREADS == zub::kMaxEngineThreads);

extern "C" ZUBFISHEYE_THREADS_API void ZubFisheye_SetEngineThreads(int count) { zub::SetEngineThreads(count); }

extern "C" ZUBFISHEYE_THREADS_API int ZubFisheye_GetEngineThreads(void) { return zub::EngineThreads(); }

extern "C" ZUBFISHEYE_RENDER_API bool ZubFisheye_SetRenderer(IFishEye* fisheye, int renderer) {
    if (!fisheye || (renderer != ZUBFISHEYE_RENDER_ONE_PASS && renderer != ZUBFISHEYE_RENDER_EXACT)) return false;
    // Every IFishEye this component hands out is its own ZubIFishEye.
    static_cast<zub::ZubIFishEye*>(fisheye)->SetRenderer(renderer == ZUBFISHEYE_RENDER_EXACT ? zub::Renderer::kExact
                                                                                               : zub::Renderer::kOnePass);
    return true;
}
