/*
 * Turns a filled slot into a frame, which can then be read in host colours or have its luma kept
 * alive by a reference of its own.
 */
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
    return {f.data[0], yuv, planes, width, height, &f};
}

std::shared_ptr<const void> SourceFrame::LumaOwner() const {
    // A stride below the width is refused, and with it the negative stride of a picture stored
    // bottom-up.
    if (!yuv || !picture || planes.lumaStride < width) return nullptr;
    // The wide sampling reads each row's neighbourhoods 16 bytes at a time.
    const AVBufferRef* buffer = av_frame_get_plane_buffer(const_cast<AVFrame*>(picture), 0);
    // With height 4, stride 64 and width 50, the end lies 3 * 64 + 50 + 16 = 258 bytes past the
    // first luma byte.
    const uint8_t* end = planes.luma + static_cast<std::ptrdiff_t>(height - 1) * planes.lumaStride + width + 16;
    if (!buffer || planes.luma < buffer->data || end > buffer->data + buffer->size) return nullptr;
    // The clone shares the picture's buffers without copying pixels, and the deleter below gives
    // that reference back.
    AVFrame* reference = av_frame_clone(picture);
    if (!reference) return nullptr;
    return std::shared_ptr<const void>(reference, [](const void* held) {
        AVFrame* frame = static_cast<AVFrame*>(const_cast<void*>(held));
        av_frame_free(&frame);
    });
}

}  // namespace zub::cli
