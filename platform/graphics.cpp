// Backend-neutral drawing helpers.
#include <platform/graphics.h>

namespace zub::platform {

BitmapInfoHeader Bitmap24Header(int width, int height) {
    // Fields not set below stay zero, which in biCompression means uncompressed RGB.
    BitmapInfoHeader header{};
    header.biSize = sizeof(BitmapInfoHeader);
    header.biWidth = width;
    // The sign is kept: positive means bottom-up rows, negative top-down.
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    return header;
}

}  // namespace zub::platform
