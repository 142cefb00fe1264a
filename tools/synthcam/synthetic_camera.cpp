/*
 * Renders frames in two stages. The constructor paints the room and the rim glow into m_scene
 * once; Render then copies that scene row by row and adds the ball, the noise and the text, in
 * that order. Both public layouts go through Render and differ only in row order and byte order.
 * Render changes no member, so calls that write to separate buffers do not disturb each other.
 */
#include <synthcam/synthetic_camera.h>

#include "overlays.h"
#include "room.h"

#include <algorithm>
#include <cstring>

namespace zub::synth {

namespace {

uint64_t SplitMix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Adds the noise of one picture row; every row has its own stream, so the
// noise of a pixel does not depend on the layout it is written in.
void AddNoise(uint8_t* rgbRow, std::size_t bytes, const CameraParams& params, int32_t frameIndex,
              int32_t row) {
    const int32_t a = params.noiseAmplitude;
    const auto span = static_cast<uint64_t>(2 * a + 1);
    // Hashing between the inputs keeps their roles apart: a plain XOR of frame and row would give
    // frame 1, row 2 the same noise as frame 2, row 1.
    uint64_t state = SplitMix64(SplitMix64(SplitMix64(params.noiseSeed) ^ static_cast<uint32_t>(frameIndex)) ^
                                static_cast<uint32_t>(row));
    uint64_t bits = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        // One 64-bit state serves four bytes, 16 bits each.
        if (i % 4 == 0) bits = state = SplitMix64(state);
        // Scales 16 bits to 0..2a and shifts down by a. For a = 3 the span is 7, so 0 gives -3 and
        // 65535 gives 6 - 3 = 3.
        const auto n = static_cast<int32_t>(((bits & 0xFFFF) * span) >> 16) - a;
        bits >>= 16;
        rgbRow[i] = static_cast<uint8_t>(std::clamp(rgbRow[i] + n, 0, 255));
    }
}

}  // namespace

SyntheticCamera::SyntheticCamera(const CameraParams& params)
    : m_params(params), m_scene(static_cast<std::size_t>(params.width) * params.height * 3, 0) {
    uint8_t* p = m_scene.data();
    for (int32_t row = 0; row < params.height; ++row) {
        // p advances in the loop header so that the continue for pixels outside the circle still
        // moves it on.
        for (int32_t col = 0; col < params.width; ++col, p += 3) {
            const PixelRay ray = RayOf(params, row, col);
            if (!ray.inside) {
                if (params.rimGlowWidth > 0) AddRimGlow(params, row, col, p);
                continue;
            }
            const Rgb c = RoomColour(params, row, col, ray);
            std::copy(c.begin(), c.end(), p);
        }
    }
}

std::vector<uint8_t> SyntheticCamera::HostFrame(int32_t frameIndex) const {
    std::vector<uint8_t> frame(FrameBytes());
    RenderHostFrame(frameIndex, frame.data());
    return frame;
}

// The caller's buffer must hold FrameBytes() bytes.
void SyntheticCamera::RenderHostFrame(int32_t frameIndex, uint8_t* out) const {
    Render(frameIndex, Layout::HostBgrBottomUp, out);
}

std::vector<uint8_t> SyntheticCamera::RgbFrame(int32_t frameIndex) const {
    std::vector<uint8_t> frame(FrameBytes());
    RenderRgbFrame(frameIndex, frame.data());
    return frame;
}

void SyntheticCamera::RenderRgbFrame(int32_t frameIndex, uint8_t* out) const {
    Render(frameIndex, Layout::RgbTopDown, out);
}

void SyntheticCamera::Render(int32_t frameIndex, Layout layout, uint8_t* out) const {
    const std::size_t rowBytes = static_cast<std::size_t>(m_params.width) * 3;
    const PixelBox box = ObjectBox(m_params, frameIndex);
    // The host layout needs a row to work in, since ball, noise and text are all applied in RGB
    // order; the RGB layout works directly in the output.
    std::vector<uint8_t> scratch(layout == Layout::HostBgrBottomUp ? rowBytes : 0);
    for (int32_t row = 0; row < m_params.height; ++row) {
        uint8_t* rgb = layout == Layout::RgbTopDown ? out + row * rowBytes : scratch.data();
        std::memcpy(rgb, m_scene.data() + row * rowBytes, rowBytes);
        if (row >= box.top && row <= box.bottom) {
            // The box is only a bound, so each pixel in it is still tested. An empty box, with
            // right below left, runs no iteration.
            for (int32_t col = box.left; col <= box.right; ++col) {
                const PixelRay ray = RayOf(m_params, row, col);
                if (ray.inside && HitsObject(ray, frameIndex)) std::memset(rgb + col * 3, kObjectValue, 3);
            }
        }
        // Noise follows the ball so that it covers it too, and precedes the stamps so that the
        // text keeps its exact colours.
        if (m_params.noiseAmplitude > 0) AddNoise(rgb, rowBytes, m_params, frameIndex, row);
        DrawStamps(m_params, row, rgb);
        if (layout == Layout::HostBgrBottomUp) {
            // Picture row 0 of a 1024-row frame lands in host row 1023.
            uint8_t* bgr = out + static_cast<std::size_t>(m_params.height - 1 - row) * rowBytes;
            for (std::size_t i = 0; i < rowBytes; i += 3) {
                bgr[i] = rgb[i + 2];
                bgr[i + 1] = rgb[i + 1];
                bgr[i + 2] = rgb[i];
            }
        }
    }
}

}  // namespace zub::synth
