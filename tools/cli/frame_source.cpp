/*
 * Fills one frame slot per Next call, from a decoded file or a rendered camera. When yuv is set
 * the picture is in slot.picture, otherwise in slot.hostFrame. A file's first picture is held
 * until a second arrives, so that a lone one can be repeated; the camera counts its index up and
 * never ends.
 */
#include "frame_source.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace zub::cli {

FileSource::FileSource(const std::string& path, bool repeatStill, std::optional<int64_t> startUs,
                       const InputChoice& choice)
    : m_reader(path, choice), m_repeatStill(repeatStill) {
    if (startUs) m_reader.StartAt(*startUs);
}

std::optional<int64_t> FileSource::Length() const {
    if (m_reader.FrameCount() > 0) return m_reader.FrameCount();
    return std::nullopt;
}

bool FileSource::Next(FrameSlot& slot) {
    const std::size_t bytes = SourceFrame::MaxBytes(Width(), Height());
    if (!m_ended && m_reader.Read(slot)) {
        ++m_read;
        if (m_repeatStill && m_read == 1) {
            m_firstYuv = slot.yuv;
            if (slot.yuv) {
                // The clone references the decoder's buffers instead of copying pixels, and
                // outlives the slot's reuse.
                m_firstPicture.reset(av_frame_clone(slot.picture));
                if (!m_firstPicture) throw std::bad_alloc();
            } else {
                m_first.assign(slot.hostFrame, slot.hostFrame + bytes);
            }
        }
        // A second picture proves this is no still; the swap frees the memory, which clear() would
        // keep.
        if (m_read == 2) {
            std::vector<uint8_t>().swap(m_first);
            m_firstPicture.reset();
        }
        return true;
    }
    m_ended = true;
    // m_read stays 1 for a still, so each later call repeats it; 0 or 2 and more end here.
    if (!m_repeatStill || m_read != 1) return false;
    slot.yuv = m_firstYuv;
    if (m_firstYuv) {
        // av_frame_ref needs an empty destination, or the old buffers leak.
        av_frame_unref(slot.picture);
        if (av_frame_ref(slot.picture, m_firstPicture.get()) < 0) throw std::bad_alloc();
    } else {
        std::memcpy(slot.hostFrame, m_first.data(), bytes);
    }
    return true;
}

namespace {

// The camera's own circle belongs to its default frame size; other sizes get
// it scaled.
synth::CameraParams CameraFor(Size size) {
    synth::CameraParams params;
    // Taken before width and height are overwritten below. The radius uses the smaller factor, so
    // doubling only the width leaves it unchanged.
    const double sx = static_cast<double>(size.width) / params.width;
    const double sy = static_cast<double>(size.height) / params.height;
    params.centreRow = static_cast<int32_t>(params.centreRow * sy);
    params.centreCol = static_cast<int32_t>(params.centreCol * sx);
    params.radius = static_cast<int32_t>(params.radius * std::min(sx, sy));
    params.width = size.width;
    params.height = size.height;
    return params;
}

}  // namespace

// The division truncates: 1,520,000 us gives 45.6, so frame 45.
CameraSource::CameraSource(Size size, std::optional<int64_t> startUs)
    : m_camera(CameraFor(size)),
      // The frame that starts there, at 30 a second.
      m_index(static_cast<int32_t>(startUs.value_or(0) * 30 / 1'000'000)) {}

std::optional<Circle> CameraSource::KnownCircle() const {
    const synth::CameraParams& p = m_camera.Params();
    return Circle{p.centreRow, p.centreCol, p.radius, p.radius};
}

bool CameraSource::Next(FrameSlot& slot) {
    slot.yuv.reset();
    m_camera.RenderHostFrame(m_index++, slot.hostFrame);
    return true;
}

}  // namespace zub::cli
