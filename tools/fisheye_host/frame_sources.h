// The kinds of frame source, each in its own file.
#ifndef ZUB_FISHEYE_HOST_FRAME_SOURCES_H
#define ZUB_FISHEYE_HOST_FRAME_SOURCES_H

#include "frame_source.h"

namespace zub::host {

std::unique_ptr<FrameSource> OpenSyntheticSource();
std::unique_ptr<FrameSource> OpenBitmapSource(const std::string& path, std::string& error);
std::unique_ptr<FrameSource> OpenVideoSource(const std::string& path, std::string& error);

// Packs rows padded to whole 4-byte units, as device-independent bitmaps keep
// them, into rows without a gap; `bottomUp` false reverses them to bottom-up.
std::vector<uint8_t> PackBitmapRows(const uint8_t* bits, int32_t width, int32_t height, bool bottomUp);

}  // namespace zub::host

#endif
