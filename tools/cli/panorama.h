// The raw panorama of a frame, made with the engine's kernels exactly as the
// viewer makes it: lens correction, then the unwrap of the corrected circle.
#ifndef ZUB_CLI_PANORAMA_H
#define ZUB_CLI_PANORAMA_H

#include <zubfisheye/engine.h>

#include <cstdint>
#include <vector>

#include "circle.h"

namespace zub::cli {

class Panorama {
public:
    Panorama(int width, int height, Circle circle);

    int Width() const { return kPanoColumns; }
    int Height() const { return m_circle.radius; }
    // The panorama of a host frame: kPanoColumns x radius pixels of red,
    // green, blue, ring 0 (the centre) in the top row.
    const uint8_t* Unwrap(const uint8_t* hostFrame);

private:
    Circle m_circle;
    FisheyePipeline m_pipeline;
    std::vector<uint8_t> m_corrected;
    std::vector<uint8_t> m_pano;
};

}  // namespace zub::cli

#endif
