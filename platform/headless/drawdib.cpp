// The DrawDib stand-in: draws a 24-bit bitmap stretched into a window.
#include <platform/graphics.h>

#include "drawing.h"
#include "handles.h"
#include "stretch.h"

namespace zub::platform {

using namespace headless;

namespace {

struct DrawDibState {};

HandleTable<Hdrawdib, DrawDibState>& DrawDibs() {
    static HandleTable<Hdrawdib, DrawDibState> table;
    return table;
}

}  // namespace

namespace headless {

int CountOpenDrawDibs() { return DrawDibs().Count(); }

}  // namespace headless

Hdrawdib DrawDibOpen() { return DrawDibs().Add(std::make_unique<DrawDibState>()); }

bool DrawDibClose(Hdrawdib hdd) { return hdd && DrawDibs().Remove(hdd) != nullptr; }

// Source coordinates count from the picture's top-left corner; a width or
// height of -1 stands for the whole bitmap (source) or the source size
// (destination).
bool DrawDibDraw(Hdrawdib hdd, Hdc hdc, int xDst, int yDst, int dxDst, int dyDst, const BitmapInfoHeader* header,
                 const void* bits, int xSrc, int ySrc, int dxSrc, int dySrc, unsigned) {
    Window* window = WindowOfContext(hdc);
    if (!hdd || !DrawDibs().Find(hdd) || !window || !header || !bits) return false;
    if (header->biSize < sizeof(BitmapInfoHeader) || header->biBitCount != 24 || header->biCompression != 0 ||
        header->biWidth <= 0 || header->biHeight == 0) {
        return false;
    }
    const int width = header->biWidth;
    const bool bottomUp = header->biHeight > 0;
    const int height = bottomUp ? header->biHeight : -header->biHeight;
    // Rows fill whole 4-byte units.
    const ptrdiff_t stride = (static_cast<ptrdiff_t>(width) * 3 + 3) / 4 * 4;
    const uint8_t* first = static_cast<const uint8_t*>(bits);
    const SourcePicture picture{bottomUp ? first + (height - 1) * stride : first, bottomUp ? -stride : stride, width,
                                height, true};
    if (dxSrc == -1) dxSrc = width;
    if (dySrc == -1) dySrc = height;
    if (dxDst == -1) dxDst = dxSrc;
    if (dyDst == -1) dyDst = dySrc;
    return StretchPicture(*window, {xDst, yDst, dxDst, dyDst}, picture, {xSrc, ySrc, dxSrc, dySrc});
}

}  // namespace zub::platform
