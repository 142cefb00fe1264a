// The one nearest-neighbour stretch that every picture drawn into a window
// goes through (DrawDibDraw and ZubHeadless_StretchPixels).
#ifndef ZUB_PLATFORM_HEADLESS_STRETCH_H
#define ZUB_PLATFORM_HEADLESS_STRETCH_H

#include <cstddef>
#include <cstdint>

#include "windows.h"

namespace zub::platform::headless {

// A packed 24-bit picture, addressed by rows as shown (row 0 at the top).
struct SourcePicture {
    const uint8_t* topRow;
    ptrdiff_t rowStep;  // bytes from one row to the one below; negative for bottom-up storage
    int width;
    int height;
    bool blueFirst;  // bytes blue, green, red (the bitmap order) instead of red, green, blue
};

struct Area {
    int x, y, width, height;
};

// Destination pixel (row i, column j) of `destination`, in client pixels,
// takes source column source.x + (j * source.width) / destination.width and
// row source.y + (i * source.height) / destination.height (integer division);
// pixels outside the client area are skipped. False, drawing nothing, unless
// both areas have positive size and the source area lies inside the picture.
bool StretchPicture(Window& window, Area destination, const SourcePicture& picture, Area source);

}  // namespace zub::platform::headless

#endif
