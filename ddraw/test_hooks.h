// Failure injection and statistics behind the exported test hooks.
#ifndef ZUB_DDRAW_TEST_HOOKS_H
#define ZUB_DDRAW_TEST_HOOKS_H

#include <ZubDDrawV2.h>

#include <cstdint>

namespace zub::ddraw {

#ifdef ZUB_TEST_HOOKS
// True while the given operation (kZubDDrawFail...) is set to fail.
bool ShouldFail(int32_t operation);
ZubDDrawStats& Stats();
#else
// A shipped library fails nothing on purpose, and nothing reads its counts.
constexpr bool ShouldFail(int32_t) { return false; }
inline ZubDDrawStats& Stats() {
    static ZubDDrawStats unread{};
    return unread;
}
#endif

}  // namespace zub::ddraw

#endif
