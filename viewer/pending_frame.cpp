/*
 * Passes the newest frame from whichever thread delivers it to the one that draws. Both forms of
 * Put, and Make, end in MakeAs, which fills the buffer under the lock; Take then swaps it for the
 * caller's used one. Recycle gives a buffer back, so frames of equal size can go round without new
 * allocations. The waiting flag ties these together: MakeAs sets it, Take clears it, and while it
 * is set Recycle leaves the stored frame alone.
 */
#include "pending_frame.h"

#include <zubfisheye/engine.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace zub {

namespace {

// The copy goes in pieces far below the size from which the C library's
// memcpy writes around the cache: the frame is sampled soon after, which
// takes up to four times as long from memory as from the cache.
constexpr std::size_t kCopyChunk = 64 * 1024;

}  // namespace

void PendingFrame::Put(const uint8_t* pixels, int32_t width, int32_t height) {
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    Make(width, height, [&](uint8_t* frame) {
        ParallelBands(height, static_cast<std::size_t>(width), [&](int first, int last) {
            const std::size_t end = last * row;
            for (std::size_t at = first * row; at < end; at += kCopyChunk)
                std::memcpy(frame + at, pixels + at, std::min(kCopyChunk, end - at));
        });
    });
}

void PendingFrame::Put(const Yuv420Planes& planes, YuvColours colours, std::shared_ptr<const void> lumaOwner) {
    // Noted before lumaOwner is moved from in the call below, because the lambda reads it only
    // later.
    const bool borrowed = lumaOwner != nullptr;
    MakeAs(
        planes.width, planes.height, Yuv420FrameBytes(planes.width, planes.height), colours,
        [&](uint8_t* frame) { PackYuv420Frame(planes, frame, !borrowed); },
        borrowed ? Yuv420Luma{planes.luma, planes.lumaStride} : Yuv420Luma{}, std::move(lumaOwner));
}

void PendingFrame::Make(int32_t width, int32_t height, const std::function<void(uint8_t* pixels)>& make) {
    MakeAs(width, height, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, std::nullopt, make);
}

void PendingFrame::MakeAs(int32_t width, int32_t height, std::size_t bytes, std::optional<YuvColours> colours,
                          const std::function<void(uint8_t* pixels)>& make, Yuv420Luma luma,
                          std::shared_ptr<const void> lumaOwner) {
    // Locals are destroyed in reverse order, so this one outlives the lock guard, and a deleter
    // run by the last reference does not hold up other threads.
    std::shared_ptr<const void> replaced;  // let go of once the lock is
    const std::lock_guard<std::mutex> hold(m_lock);
    if (m_pixels.size() != bytes) m_pixels.AllocateUnfilled(bytes);
    make(m_pixels.get());
    m_width = width;
    m_height = height;
    m_colours = colours;
    m_luma = luma;
    replaced = std::exchange(m_lumaOwner, std::move(lumaOwner));
    m_waiting = true;
}

bool PendingFrame::Take(ImageBuffer<uint8_t>& frame, int32_t& width, int32_t& height,
                        std::optional<YuvColours>& colours, Yuv420Luma& luma, std::shared_ptr<const void>& lumaOwner) {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (!m_waiting) return false;
    // The buffer received may have another size; MakeAs compares sizes before it writes.
    std::swap(frame, m_pixels);
    width = m_width;
    height = m_height;
    colours = m_colours;
    luma = std::exchange(m_luma, {});
    lumaOwner = std::move(m_lumaOwner);
    m_waiting = false;
    return true;
}

void PendingFrame::Recycle(ImageBuffer<uint8_t>&& buffer) {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (!m_waiting) m_pixels = std::move(buffer);
}

}  // namespace zub
