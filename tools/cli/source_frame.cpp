#include "source_frame.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace zub::cli {

const uint8_t* SourceFrame::HostFrame(std::vector<uint8_t>& made) const {
    if (!yuv) return data;
    made.resize(MaxBytes(width, height));
    ParallelBands(height, static_cast<std::size_t>(width),
                  [&](int first, int last) { Yuv420ToHostFrame(planes, *yuv, first, last, made.data()); });
    return made.data();
}

SourceFrame FrameSlot::Frame(int width, int height) const {
    if (!yuv) return {hostFrame, std::nullopt, {}, width, height};
    const AVFrame& f = *picture;
    // Decoders give the two chroma planes at one stride.
    const Yuv420Planes planes = {f.data[0], f.linesize[0], f.data[1], f.data[2], f.linesize[1], 1, width, height};
    return {f.data[0], yuv, planes, width, height};
}

}  // namespace zub::cli
