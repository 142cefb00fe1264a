// The panorama of a frame, made with the engine's kernels exactly as the
// viewer makes it: lens correction, then the unwrap of the corrected circle;
// written upright, the outermost ring on top as the M2 strip shows it.
#ifndef ZUB_CLI_PANORAMA_H
#define ZUB_CLI_PANORAMA_H

#include <zubfisheye/engine.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "circle.h"

namespace zub::cli {

class Panorama {
public:
    // outputSize scales the panorama; without it it is kPanoColumns x radius.
    Panorama(int width, int height, Circle circle, const std::optional<Size>& outputSize);

    int Width() const { return m_output.width; }
    int Height() const { return m_output.height; }
    // The panorama of a host frame into rgb: Width() x Height() pixels of
    // red, green, blue, the outermost ring in the top row.
    void Unwrap(const uint8_t* hostFrame, uint8_t* rgb);

private:
    Circle m_circle;
    Size m_output;
    FisheyePipeline m_pipeline;
    std::vector<uint8_t> m_corrected;
    std::vector<uint8_t> m_pano;
    std::vector<uint8_t> m_upright;  // empty at the panorama's own size
};

}  // namespace zub::cli

#endif
