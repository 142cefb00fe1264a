// Failure injection and statistics behind the exported test hooks.
#ifndef ZUB_DDRAW_TEST_HOOKS_H
#define ZUB_DDRAW_TEST_HOOKS_H

#include <ZubDDrawV2.h>

#include <cstdint>

namespace zub::ddraw {

// True while the given operation (kZubDDrawFail...) is set to fail.
bool ShouldFail(int32_t operation);
ZubDDrawStats& Stats();

}  // namespace zub::ddraw

#endif
