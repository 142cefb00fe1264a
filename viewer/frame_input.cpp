// Frames and circles handed in by the host, and the working buffer set sized
// from them.
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "viewer_core.h"

namespace zub {

namespace {

// Frames smaller than this leave no room for the 2 x 2 neighbourhoods and the
// edge clamps of the maps.
constexpr int32_t kMinFrameSide = 8;

// Half the width, but no more than twice the height: frames up to four times
// as wide as tall keep the half-width circle, and a short, wide strip gets no
// panorama buffers of far more rings than it has rows.
int32_t DefaultRadius(int32_t width, int32_t height) {
    return static_cast<int32_t>(std::min<int64_t>(static_cast<int32_t>(width * 0.5), int64_t{height} * 2));
}

}  // namespace

void ViewerCore::SetCircle(int32_t row, int32_t col, int32_t radius, int32_t radiusV) {
    // The panorama buffers must hold every ring before they are next used; if
    // they cannot grow, the circle in force stays.
    if (m_pFrame && radius > BufferRadius()) AllocRadiusBuffers(radius);
    m_nCenterRow = row;
    m_nCenterCol = col;
    m_nRadius = radius;
    m_nRadiusV = radiusV;
    m_state.savedCircle = {row, col, radius, radius};
}

bool ViewerCore::FrameSizeTaken(int32_t width, int32_t height) {
    if (width < kMinFrameSide || height < kMinFrameSide) return false;
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 3;
    return bytes <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
}

void ViewerCore::InputFrame(const uint8_t* pData, int32_t nWidth, int32_t nHeight, int32_t nFormat) {
    if (nFormat != FISHEYE_FORMAT_BGR24 || !pData || !FrameSizeTaken(nWidth, nHeight)) return;
    // Any thread may call this: the copy is all it does; the window's thread
    // takes the frame over at its next tick.
    m_pending.Put(pData, nWidth, nHeight);
}

void ViewerCore::InputFrame(int32_t width, int32_t height, const std::function<void(uint8_t* hostFrame)>& make) {
    if (FrameSizeTaken(width, height)) m_pending.Make(width, height, make);
}

void ViewerCore::InputFrame(const Yuv420Planes& planes, YuvColours colours) { InputFrame(planes, colours, nullptr); }

void ViewerCore::InputFrame(const Yuv420Planes& planes, YuvColours colours, std::shared_ptr<const void> lumaOwner) {
    const int chromaWidth = (planes.width + 1) / 2;
    const bool planesGiven = planes.luma && planes.blue && planes.red && planes.chromaStep >= 1 &&
                             planes.lumaStride >= planes.width &&
                             planes.chromaStride >= (chromaWidth - 1) * planes.chromaStep + 1;
    if (planesGiven && FrameSizeTaken(planes.width, planes.height))
        m_pending.Put(planes, colours, std::move(lumaOwner));
}

void ViewerCore::ReleaseYuvFrame() {
    m_pFrameYuv.Release();
    m_frameLuma = {};
    m_frameLumaOwner.reset();
}

void ViewerCore::AdoptPendingFrame() {
    // The alignment dialog shows the frame copy itself: it stays while the dialog is up.
    if (m_bAligning) return;
    ByteBuffer frame;
    int32_t width = 0, height = 0;
    std::optional<YuvColours> colours;
    Yuv420Luma luma;
    std::shared_ptr<const void> lumaOwner;
    if (!m_pending.Take(frame, width, height, colours, luma, lumaOwner)) return;
    if (colours) {
        // The 4:2:0 frame is kept as it came; its host colours go to a buffer of their own.
        std::swap(m_pFrameYuv, frame);
        m_frameLuma = luma;
        m_frameLumaOwner = std::move(lumaOwner);
        if (frame) m_pending.Recycle(std::move(frame));
        frame = std::move(m_spareHostFrame);
    } else {
        ReleaseYuvFrame();
        m_spareHostFrame.Release();
    }
    const bool resized = m_pFrame && (width != m_nFrameWidth || height != m_nFrameHeight);
    try {
        if (!m_pFrame || resized) {
            // A frame of another size than the last one starts the viewer afresh.
            ReleaseWorkingBuffers();
            m_pFrame.Release();
            m_nFrameWidth = width;
            m_nFrameHeight = height;
            const int32_t radius = DefaultRadius(width, height);
            SetCircle(static_cast<int32_t>(height * 0.5), static_cast<int32_t>(width * 0.5), radius, radius);
            AllocWorkingBuffers();
            if (resized) m_state.mapReady = false;
        } else {
            AllocMissingFixedBuffers();
        }
        const std::size_t hostBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
        if (colours && frame.size() != hostBytes) frame.AllocateUnfilled(hostBytes);
    } catch (const std::bad_alloc&) {
        // No memory for this frame size: the viewer is left without a frame,
        // as before its first one.
        ReleaseWorkingBuffers();
        m_pFrame.Release();
        ReleaseYuvFrame();
        m_frameColours.reset();
        m_bNewFrame = false;
        return;
    }
    std::swap(m_pFrame, frame);
    // The copy this replaces goes back to hold the next frame, unless the
    // corrected frame is still made from it.
    if (m_correction.Reads(frame.get())) {
        std::swap(m_correctionSource, frame);
        if (frame) RecycleHostFrame(std::move(frame));
    } else {
        RecycleHostFrame(std::move(frame));
    }
    m_frameColours = colours;
    m_hostFrameDue = colours.has_value();
    // The chain of whole frames reads the host colours of every frame.
    if (!OnePass()) EnsureHostFrame();
    m_bNewFrame = true;
}

void ViewerCore::EnsureHostFrame() {
    if (!m_hostFrameDue || !m_pFrame || !m_pFrameYuv) return;
    // A corrected frame still made from the colours there is made whole first.
    if (m_correction.Reads(m_pFrame.get())) FinishCorrection();
    Yuv420Planes planes = Yuv420FramePlanes(m_pFrameYuv.get(), m_nFrameWidth, m_nFrameHeight);
    if (m_frameLuma.rows) {
        planes.luma = m_frameLuma.rows;
        planes.lumaStride = m_frameLuma.stride;
    }
    ParallelBands(m_nFrameHeight, static_cast<std::size_t>(m_nFrameWidth), [&](int first, int last) {
        Yuv420ToHostFrame(planes, *m_frameColours, first, last, m_pFrame.get());
    });
    m_hostFrameDue = false;
}

void ViewerCore::RecycleHostFrame(ByteBuffer&& buffer) {
    if (m_pFrameYuv) {
        m_spareHostFrame = std::move(buffer);
    } else {
        m_pending.Recycle(std::move(buffer));
    }
}

void ViewerCore::SetAlignInfo(int32_t nKind, const FisheyeAlignInfo* pInfo) {
    if (nKind != FISHEYE_KIND_ALIGNINFO || !pInfo) return;
    // A record that follows the first frame applies even before the next tick.
    AdoptPendingFrame();
    const bool hasCircle = m_nCenterRow > 0 || m_nCenterCol > 0 || m_nRadius != 0 || m_nRadiusV != 0;
    if (!hasCircle) return;
    if (!CircleFitsFrame({pInfo->nCenterRow, pInfo->nCenterCol, pInfo->nRadius, pInfo->nRadiusV}, m_nFrameWidth,
                         m_nFrameHeight))
        return;
    SetCircle(pInfo->nCenterRow, pInfo->nCenterCol, pInfo->nRadius, pInfo->nRadiusV);
    // The views follow the circle at once; the maps are made for it at the
    // next tick, so that a restored circle is never shown through the maps of
    // the one it replaced.
    m_state.rebuildMap = true;
}

void ViewerCore::AllocRadiusBuffers(int32_t radius) {
    // All four are made before any is replaced, so a failure leaves the set as it was.
    const std::size_t rings = static_cast<std::size_t>(radius);
    ByteBuffer pano, panoRev, halfLeft, halfRight;
    pano.Allocate(rings * kPanoBytesPerRing);
    panoRev.Allocate(rings * kPanoMapBytesPerRing);
    halfLeft.Allocate(rings * kPanoMapBytesPerRing);
    halfRight.Allocate(rings * kPanoMapBytesPerRing);
    m_pPano = std::move(pano);
    m_pPanoRev = std::move(panoRev);
    m_pHalfLeft = std::move(halfLeft);
    m_pHalfRight = std::move(halfRight);
}

void ViewerCore::AllocWorkingBuffers() {
    const std::size_t pixels = static_cast<std::size_t>(m_nFrameWidth) * static_cast<std::size_t>(m_nFrameHeight);
    m_pCorrected.Allocate(pixels * 3);
    AllocRadiusBuffers(m_nRadius);
    AllocMissingFixedBuffers();
}

void ViewerCore::AllocMissingFixedBuffers() {
    const auto allocate = [](ByteBuffer& buffer, std::size_t bytes) {
        if (!buffer) buffer.Allocate(bytes);
    };
    for (ByteBuffer* view : {&m_pView1, &m_pView6, &m_pView3, &m_pView4}) allocate(*view, kViewBytes);
    allocate(m_pRotated, kRotatedBytes);
    allocate(m_pBlock, kRotatedBytes);
    for (ByteBuffer* cut : {&m_pCut0, &m_pCut1, &m_pCut2, &m_pCut3}) allocate(*cut, kCutBytes);
}

void ViewerCore::ReleaseWorkingBuffers() {
    for (ByteBuffer* buffer :
         {&m_pCorrected, &m_pPano, &m_pPanoRev, &m_pHalfLeft, &m_pHalfRight, &m_pView1, &m_pView6,
          &m_pView3, &m_pView4, &m_pRotated, &m_pBlock, &m_pCut0, &m_pCut1, &m_pCut2, &m_pCut3})
        buffer->Release();
    DropCorrection();
    m_pipeline = {};
    m_direct = {};
    m_view6Size = {0, 0};
}

}  // namespace zub
