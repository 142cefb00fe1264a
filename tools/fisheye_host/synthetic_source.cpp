// Frames of the synthetic camera, its ball moving on with every frame.
#include <synthcam/synthetic_camera.h>

#include "frame_sources.h"

namespace zub::host {

namespace {

// Each call to Next gives the following frame of one camera, numbered from 0, and always succeeds,
// so this source never runs out.
class SyntheticSource : public FrameSource {
public:
    SyntheticSource() {
        m_width = m_camera.Params().width;
        m_height = m_camera.Params().height;
    }
    bool Next(std::vector<uint8_t>& frame) override {
        // The buffer gets exactly one frame's size first, because the renderer is handed a bare
        // pointer and cannot grow it.
        frame.resize(m_camera.FrameBytes());
        m_camera.RenderHostFrame(m_index++, frame.data());
        return true;
    }
    std::optional<FisheyeAlignInfo> KnownCircle() const override {
        const synth::CameraParams& p = m_camera.Params();
        // The camera's single radius fills both radius fields.
        return FisheyeAlignInfo{0, p.centreRow, p.centreCol, p.radius, p.radius, {}};
    }

private:
    synth::SyntheticCamera m_camera;
    int32_t m_index = 0;
};

}  // namespace

std::unique_ptr<FrameSource> OpenSyntheticSource() { return std::make_unique<SyntheticSource>(); }

}  // namespace zub::host
