// Frames and circles handed in by the host, and the working buffer set sized
// from them.
#include <algorithm>
#include <cstring>
#include <limits>

#include "fisheye_dlg.h"
#include "module_state.h"

namespace zub {

namespace {

// Frames smaller than this leave no room for the 2 x 2 neighbourhoods and the
// edge clamps of the maps.
constexpr int32_t kMinFrameSide = 8;

}  // namespace

void CFishEyeDlg::SetCircle(int32_t row, int32_t col, int32_t radius, int32_t radiusV) {
    m_nCenterRow = row;
    m_nCenterCol = col;
    m_nRadius = radius;
    m_nRadiusV = radiusV;
    g_nSavedCenterRow = row;
    g_nSavedCenterCol = col;
    g_nSavedRadius = radius;
    // The panorama buffers must hold every ring before they are next used.
    if (m_pFrame && radius > BufferRadius()) AllocRadiusBuffers(radius);
}

void CFishEyeDlg::InputFrame(const uint8_t* pData, int32_t nWidth, int32_t nHeight, int32_t nFormat) {
    if (nFormat != FISHEYE_FORMAT_BGR24 || !pData) return;
    if (nWidth < kMinFrameSide || nHeight < kMinFrameSide) return;
    const uint64_t bytes = static_cast<uint64_t>(nWidth) * static_cast<uint64_t>(nHeight) * 3;
    if (bytes > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return;

    if (!m_pFrame || nWidth != m_nFrameWidth || nHeight != m_nFrameHeight) {
        // A frame of another size than the last one starts the viewer afresh.
        const bool resized = static_cast<bool>(m_pFrame);
        m_pFrame.Release();
        m_nFrameWidth = nWidth;
        m_nFrameHeight = nHeight;
        const int32_t radius = static_cast<int32_t>(nWidth * 0.5);
        SetCircle(static_cast<int32_t>(nHeight * 0.5), static_cast<int32_t>(nWidth * 0.5), radius, radius);
        m_pFrame.Allocate(bytes);
        AllocWorkingBuffers();
        if (resized) g_bMapReady = false;
    } else {
        AllocMissingFixedBuffers();
    }
    std::memcpy(m_pFrame.get(), pData, bytes);
    m_bNewFrame = true;
}

void CFishEyeDlg::SetAlignInfo(int32_t nKind, const FisheyeAlignInfo* pInfo) {
    if (nKind != FISHEYE_KIND_ALIGNINFO || !pInfo) return;
    const bool hasCircle = m_nCenterRow > 0 || m_nCenterCol > 0 || m_nRadius != 0 || m_nRadiusV != 0;
    if (!hasCircle) return;
    if (!CircleFits(pInfo->nCenterRow, pInfo->nCenterCol, pInfo->nRadius, pInfo->nRadiusV)) return;
    SetCircle(pInfo->nCenterRow, pInfo->nCenterCol, pInfo->nRadius, pInfo->nRadiusV);
}

bool CFishEyeDlg::CircleFits(int64_t row, int64_t col, int64_t radius, int64_t radiusV) const {
    // No camera gives other circles; they would overflow the index arithmetic
    // or the allocator.
    const int64_t W = m_nFrameWidth, H = m_nFrameHeight;
    const int64_t maxRadius = 2 * std::max(W, H);
    const auto radiusOk = [&](int64_t r) { return r >= 0 && r <= maxRadius; };
    return radiusOk(radius) && radiusOk(radiusV) && row >= -H && row < 2 * H && col >= -W && col < 2 * W;
}

void CFishEyeDlg::AllocRadiusBuffers(int32_t radius) {
    const std::size_t rings = static_cast<std::size_t>(radius);
    m_pPanoMap.Allocate(rings * kPanoColumns);
    m_pPano.Allocate(rings * kPanoBytesPerRing);
    m_pPanoRev.Allocate(rings * kPanoMapBytesPerRing);
    m_pHalfLeft.Allocate(rings * kPanoMapBytesPerRing);
    m_pHalfRight.Allocate(rings * kPanoMapBytesPerRing);
}

void CFishEyeDlg::AllocWorkingBuffers() {
    const std::size_t pixels = static_cast<std::size_t>(m_nFrameWidth) * static_cast<std::size_t>(m_nFrameHeight);
    m_pFlipped.Allocate(pixels * 3);
    m_pCorrected.Allocate(pixels * 3);
    m_pLensMap.Allocate(pixels);
    AllocRadiusBuffers(m_nRadius);
    AllocMissingFixedBuffers();
}

void CFishEyeDlg::AllocMissingFixedBuffers() {
    const auto allocate = [](ByteBuffer& buffer, std::size_t bytes) {
        if (!buffer) buffer.Allocate(bytes);
    };
    for (ByteBuffer* view : {&m_pView1, &m_pView6, &m_pView3, &m_pView4}) allocate(*view, kViewBytes);
    allocate(m_pRotated, kRotatedBytes);
    allocate(m_pBlock, kRotatedBytes);
    for (ByteBuffer* cut : {&m_pCut0, &m_pCut1, &m_pCut2, &m_pCut3}) allocate(*cut, kCutBytes);
}

void CFishEyeDlg::ReleaseWorkingBuffers() {
    for (ByteBuffer* buffer :
         {&m_pFlipped, &m_pCorrected, &m_pPano, &m_pPanoRev, &m_pHalfLeft, &m_pHalfRight, &m_pView1, &m_pView6,
          &m_pView3, &m_pView4, &m_pRotated, &m_pBlock, &m_pCut0, &m_pCut1, &m_pCut2, &m_pCut3})
        buffer->Release();
    m_pLensMap.Release();
    m_pPanoMap.Release();
}

}  // namespace zub
