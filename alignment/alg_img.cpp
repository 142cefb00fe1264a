#include "alg_img.h"

#include <platform/graphics.h>
#include <platform/system.h>
#include <resources/resource.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "../viewer/module_state.h"

namespace zub {

using namespace platform;

namespace {

constexpr int32_t kPreviewWidth = static_cast<int32_t>(1280 * 0.375);
constexpr int32_t kPreviewHeight = static_cast<int32_t>(1024 * 0.375);
constexpr int32_t kMinRadius = 50;
constexpr int32_t kRimHalfWidth = 5;

// Bytes per row of a 24-bit bitmap: whole 32-bit words.
std::size_t BitmapStride(int32_t width) { return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3}; }

enum Zone { kZoneMove, kZoneSizeH, kZoneSizeV, kZoneNone };

struct CursorChoice {
    const char* file;
    StandardCursor standIn;
};
constexpr CursorChoice kCursorFiles[] = {
    {"C:\\WINDOWS\\Cursors\\move_rm.cur", StandardCursor::Move},
    {"C:\\WINDOWS\\Cursors\\size3_r.cur", StandardCursor::SizeHorizontal},
    {"C:\\WINDOWS\\Cursors\\size4_r.cur", StandardCursor::SizeVertical},
    {"C:\\WINDOWS\\Cursors\\arrow_m.cur", StandardCursor::Arrow},
};

}  // namespace

AlgImg::AlgImg(Dialog* parent) : Dialog(IDD_IMAGE_ALIGNMENT, parent) {}

void AlgImg::SetImage(const uint8_t* pixels, int32_t width, int32_t height) {
    m_pImage = pixels;
    m_nImageWidth = width;
    m_nImageHeight = height;
    m_nRefWidth = 1280;
    m_nRefHeight = 1024;
    g_fAlgScale = static_cast<float>(width / 1280.0);
}

bool AlgImg::OnInitDialog() {
    Dialog::OnInitDialog();
    m_hDrawDib = DrawDibOpen();
    g_nAlgRadius = 0;
    g_nAlgOffsetX = 0;
    g_nAlgOffsetY = 0;
    m_nRefRow = 485;
    m_nRefCol = 597;
    m_nRefRadius = 500;
    const int32_t W = m_nImageWidth, H = m_nImageHeight;
    m_fFactorX = static_cast<float>(W / static_cast<double>(static_cast<float>(W * 0.375)));
    m_fFactorY = static_cast<float>(H / static_cast<double>(static_cast<float>(H * 0.375)));
    const float f0 = static_cast<float>(W) / static_cast<float>(static_cast<int32_t>(W * 0.375));
    g_nAlgRadius = static_cast<int32_t>(static_cast<float>(m_nRefRadius) / f0);
    // OK before any pointer move applies the starting circle, as a first move
    // at the start would.
    UpdateResults(PointerCentre());

    for (int i = 0; i < 4; ++i) {
        m_cursors[i] = LoadCursorFromFile(kCursorFiles[i].file);
        m_cursorFromFile[i] = m_cursors[i] != nullptr;
        if (!m_cursors[i]) m_cursors[i] = LoadStandardCursor(kCursorFiles[i].standIn);
    }
    // Bitmap rows are whole 32-bit words; other widths are shown from a copy.
    const std::size_t stride = BitmapStride(W);
    if (stride != static_cast<std::size_t>(W) * 3 && m_pImage)
        m_paddedImage.assign(stride * static_cast<std::size_t>(H), 0);
    return true;
}

Point AlgImg::PointerCentre() const {
    return {static_cast<int32_t>(m_nRefCol / m_fFactorX + g_nAlgOffsetX),
            static_cast<int32_t>(m_nRefRow / m_fFactorY + g_nAlgOffsetY)};
}

void AlgImg::UpdateResults(Point centre) {
    const double F = m_fFactorX, Fy = m_fFactorY, s = g_fAlgScale;
    m_nResultCol = static_cast<int32_t>(centre.x * F * s);
    // Rows scale with the frame height, so frames other than 5:4 get the
    // circle the user fitted.
    m_nResultRow = static_cast<int32_t>(centre.y * Fy * m_nImageHeight / 1024.0);
    m_nResultRadius = static_cast<int32_t>(g_nAlgRadius * F * s);
}

void AlgImg::DrawPreview(const uint8_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y, int32_t dstWidth,
                         int32_t dstHeight) {
    if (!pixels) return;
    if (!m_paddedImage.empty()) {
        const std::size_t row = static_cast<std::size_t>(width) * 3, stride = BitmapStride(width);
        for (int32_t r = 0; r < height; ++r) std::memcpy(m_paddedImage.data() + r * stride, pixels + r * row, row);
        pixels = m_paddedImage.data();
    }
    const BitmapInfoHeader header = Bitmap24Header(width, height);
    WindowDC dc(GetSafeHwnd());
    DrawDibDraw(m_hDrawDib, dc.Get(), x, y, dstWidth, dstHeight, &header, pixels, 0, 0, width, height, 0);
}

void AlgImg::DrawCircle(Hdc hdc, int32_t radius, int32_t offsetX, int32_t offsetY, int32_t refWidth, int32_t refHeight,
                        int32_t refRow, int32_t refCol) {
    const int32_t pw = static_cast<int32_t>(refWidth * 0.375), ph = static_cast<int32_t>(refHeight * 0.375);
    const float fd = static_cast<float>(refWidth) / static_cast<float>(pw);
    const float fdy = static_cast<float>(refHeight) / static_cast<float>(ph);
    const int32_t cx = static_cast<int32_t>(refCol / fd + offsetX);
    const int32_t cy = static_cast<int32_t>(refRow / fdy + offsetY);
    const float r = static_cast<float>(radius);
    const uint32_t white = Rgb(255, 255, 255);
    // One-degree steps over two turns: the rim is traced twice.
    for (int i = 0; i < 720; ++i) {
        const float a = static_cast<float>(i) * 3.1416f / 180.0f;
        const int32_t x = static_cast<int32_t>(r * std::cos(a) + static_cast<float>(cx));
        const int32_t y = static_cast<int32_t>(r * std::sin(a) + static_cast<float>(cy));
        if (x < pw && y < ph) {
            SetPixel(hdc, x, y, white);
            SetPixel(hdc, x + 1, y + 1, white);
        }
    }
}

void AlgImg::Redraw() {
    DrawPreview(m_pImage, m_nImageWidth, m_nImageHeight, 0, 0, kPreviewWidth, kPreviewHeight);
    WindowDC dc(GetSafeHwnd());
    DrawCircle(dc.Get(), g_nAlgRadius, g_nAlgOffsetX, g_nAlgOffsetY, m_nRefWidth, m_nRefHeight, m_nRefRow, m_nRefCol);
}

intptr_t AlgImg::OnPaint(const Message&) {
    PaintDC paint(GetSafeHwnd());
    Redraw();
    return 0;
}

intptr_t AlgImg::OnLButtonDown(const Message&) {
    g_bAlgDragging = true;
    // A release outside the dialog still ends the drag.
    SetCapture();
    return Default();
}

intptr_t AlgImg::OnLButtonUp(const Message&) {
    g_bAlgDragging = false;
    ReleaseCapture();
    return Default();
}

intptr_t AlgImg::OnMouseMove(const Message& message) {
    const Point p = PointFromLParam(message.lParam);
    const Point centre = PointerCentre();
    const int32_t dx = std::abs(p.x - centre.x), dy = std::abs(p.y - centre.y);
    // The squares are summed in 64 bits: a point far off the dialog has a
    // distance beyond 32 bits squared.
    const int32_t d = static_cast<int32_t>(std::sqrt(static_cast<float>(int64_t{dx} * dx + int64_t{dy} * dy)));
    if (g_bAlgDragging) {
        if (g_bAlgSizeV || g_bAlgSizeH) {
            g_nAlgRadius = d;
        } else if (g_bAlgMove) {
            g_nAlgOffsetX += p.x - g_nAlgLastX;
            g_nAlgOffsetY += p.y - g_nAlgLastY;
        }
        if (g_nAlgRadius < kMinRadius) g_nAlgRadius = kMinRadius;
        Redraw();
    }
    UpdateResults(centre);

    const int32_t r = g_nAlgRadius;
    const bool onRim = d > r - kRimHalfWidth && d < r + kRimHalfWidth;
    Zone zone = kZoneNone;
    if (d < r - kRimHalfWidth) {
        zone = kZoneMove;
    } else if (onRim && dy < r * 0.5) {
        zone = kZoneSizeH;
    } else if (onRim && dy > r * 0.5) {
        zone = kZoneSizeV;
    }
    g_bAlgMove = zone == kZoneMove;
    g_bAlgSizeH = zone == kZoneSizeH;
    g_bAlgSizeV = zone == kZoneSizeV;
    const Hcursor replaced = SetClassCursor(GetSafeHwnd(), m_cursors[zone]);
    if (!m_cursorInstalled) {
        m_previousCursor = replaced;
        m_cursorInstalled = true;
    }
    g_nAlgLastX = p.x;
    g_nAlgLastY = p.y;
    return Default();
}

void AlgImg::OnOK() {
    m_nOutCol = m_nResultCol;
    m_nOutRow = m_nResultRow;
    m_nOutRadius = m_nResultRadius;
    Dialog::OnOK();
}

void AlgImg::OnCancel() {
    // The reference circle, in frame pixels whatever the frame size.
    m_nOutCol = m_nRefCol;
    m_nOutRow = m_nRefRow;
    m_nOutRadius = m_nRefRadius;
    Dialog::OnCancel();
}

intptr_t AlgImg::OnDestroy(const Message&) {
    DrawDibClose(m_hDrawDib);
    m_hDrawDib = nullptr;
    // The class is shared with every dialog of the process.
    if (m_cursorInstalled) SetClassCursor(GetSafeHwnd(), m_previousCursor);
    for (int i = 0; i < 4; ++i)
        if (m_cursorFromFile[i]) DestroyCursor(m_cursors[i]);
    return Default();
}

intptr_t AlgImg::WindowProc(const Message& message) {
    static constexpr MessageEntry<AlgImg> kMessageTable[] = {
        OnMessage(kWmPaint, &AlgImg::OnPaint),         OnMessage(kWmLButtonDown, &AlgImg::OnLButtonDown),
        OnMessage(kWmLButtonUp, &AlgImg::OnLButtonUp), OnMessage(kWmMouseMove, &AlgImg::OnMouseMove),
        OnMessage(kWmDestroy, &AlgImg::OnDestroy),
    };
    return Dispatch(*this, kMessageTable, message);
}

}  // namespace zub
