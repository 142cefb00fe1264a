// Whole rows of pixels copied on the host's threads, when it lends them.
#ifndef ZUB_PLATFORM_HEADLESS_ROW_BANDS_H
#define ZUB_PLATFORM_HEADLESS_ROW_BANDS_H

#include <cstddef>
#include <functional>

namespace zub::platform::headless {

// Runs body(first, last) over bands that together make rows 0..rows - 1:
// through the host's row runner, or as one band on this thread without one.
// rowBytes, the bytes a row moves, lets the runner size its bands.
void ForRowBands(int rows, std::size_t rowBytes, const std::function<void(int first, int last)>& body);

}  // namespace zub::platform::headless

#endif
