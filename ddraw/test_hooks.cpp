/*
 * Holds the one operation chosen to fail and the counters the presenter fills, and exports
 * functions to set, read and reset them. A chosen failure stays on until another operation is set.
 */
#include "test_hooks.h"

namespace zub::ddraw {

namespace {

int32_t g_nFailing = kZubDDrawFailNone;

ZubDDrawStats FreshStats(int32_t presentersAlive, int32_t convertersAlive) {
    ZubDDrawStats s{};
    s.presentersAlive = presentersAlive;
    s.convertersAlive = convertersAlive;
    // Tells that nothing was uploaded yet, since 0 is a real level.
    s.uploadLevel = -1;
    return s;
}

ZubDDrawStats g_stats = FreshStats(0, 0);

}  // namespace

bool ShouldFail(int32_t operation) { return operation != kZubDDrawFailNone && g_nFailing == operation; }

ZubDDrawStats& Stats() { return g_stats; }

}  // namespace zub::ddraw

extern "C" {

ZUBDDRAW_EXPORT void ZUBDDRAW_API ZubDDraw_SetFailingOperation(int32_t operation) {
    zub::ddraw::g_nFailing = operation;
}

ZUBDDRAW_EXPORT void ZUBDDRAW_API ZubDDraw_GetStats(ZubDDrawStats* stats) {
    if (stats) *stats = zub::ddraw::g_stats;
}

ZUBDDRAW_EXPORT void ZUBDDRAW_API ZubDDraw_ResetStats(void) {
    const ZubDDrawStats& s = zub::ddraw::g_stats;
    // The alive counts carry over because a reset does not end the objects they count.
    zub::ddraw::g_stats = zub::ddraw::FreshStats(s.presentersAlive, s.convertersAlive);
}
}
