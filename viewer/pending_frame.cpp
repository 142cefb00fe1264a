/*
 * A one-slot exchange under a mutex: Put overwrites the slot, Take swaps its buffer out and
 * Recycle gives one back, so frames of a steady size can reuse the same memory.
 */
#include "pending_frame.h"

#include <zubfisheye/engine.h>

#include <cstring>
#include <utility>

namespace zub {

void PendingFrame::Put(const uint8_t* pixels, int32_t width, int32_t height) {
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    const std::lock_guard<std::mutex> hold(m_lock);
    // Allocating comes first: if it throws, the old block, its size and m_waiting still agree.
    if (m_pixels.size() != bytes) m_pixels.AllocateUnfilled(bytes);
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    ParallelBands(height, static_cast<std::size_t>(width), [&](int first, int last) {
        std::memcpy(m_pixels.get() + first * row, pixels + first * row, (last - first) * row);
    });
    m_width = width;
    m_height = height;
    m_waiting = true;
}

bool PendingFrame::Take(ImageBuffer<uint8_t>& frame, int32_t& width, int32_t& height) {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (!m_waiting) return false;
    // m_pixels now holds the caller's old buffer, which clearing m_waiting keeps from being taken
    // as a frame.
    std::swap(frame, m_pixels);
    width = m_width;
    height = m_height;
    m_waiting = false;
    return true;
}

void PendingFrame::Recycle(ImageBuffer<uint8_t>&& buffer) {
    const std::lock_guard<std::mutex> hold(m_lock);
    // While a frame waits, m_pixels holds it and must not be replaced.
    if (!m_waiting) m_pixels = std::move(buffer);
}

}  // namespace zub
