/*
 * Adds the lens glow and the burnt-in text to RGB pixels the caller already holds. Glow is added
 * to what is there and stops at 255, while text dots replace it. DrawStamps handles a single
 * picture row, so the caller runs it once per row.
 */
#include "overlays.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zub::synth {

double RimGlowAt(const CameraParams& params, double distance) {
    if (params.rimGlowWidth <= 0 || distance <= params.radius) return 0.0;
    // Halfway through the glow t is 0.5, so a peak of 200 gives 200 * 0.5 * 0.5 = 50.
    const double t = (distance - params.radius) / params.rimGlowWidth;
    return t >= 1.0 ? 0.0 : params.rimGlowPeak * (1.0 - t) * (1.0 - t);
}

void AddRimGlow(const CameraParams& params, int32_t row, int32_t col, uint8_t* rgb) {
    const double glow = RimGlowAt(params, std::hypot(row - params.centreRow, col - params.centreCol));
    const double tint[3] = {1.0, 1.0, 0.7};
    for (int k = 0; k < 3; ++k) rgb[k] = static_cast<uint8_t>(std::min(255L, rgb[k] + std::lround(glow * tint[k])));
}

void DrawStamps(const CameraParams& params, int32_t row, uint8_t* rgbRow) {
    for (const TextStamp& stamp : params.stamps) {
        if (stamp.scale <= 0 || row < stamp.row) continue;
        const int32_t dotRow = (row - stamp.row) / stamp.scale;
        if (dotRow >= kGlyphHeight) continue;
        // The search is bounded by the array, so a text that fills all 32 characters needs no
        // terminator.
        const char* end = std::find(std::begin(stamp.text), std::end(stamp.text), '\0');
        for (const char* c = stamp.text; c != end; ++c) {
            const uint8_t dots = GlyphRow(*c, dotRow);
            for (int32_t dot = 0; dot < kGlyphWidth; ++dot) {
                if (!(dots & (0x10 >> dot))) continue;
                // With scale 2, dot 3 of the second character starts (1 * 6 + 3) * 2 = 18 pixels
                // right of stamp.col.
                const int32_t left =
                    stamp.col + (static_cast<int32_t>(c - stamp.text) * (kGlyphWidth + 1) + dot) * stamp.scale;
                for (int32_t col = std::max(0, left); col < std::min(params.width, left + stamp.scale); ++col) {
                    uint8_t* p = rgbRow + static_cast<std::size_t>(col) * 3;
                    p[0] = stamp.red;
                    p[1] = stamp.green;
                    p[2] = stamp.blue;
                }
            }
        }
    }
}

}  // namespace zub::synth
