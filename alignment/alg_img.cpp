/*
 * Lets the user fit a circle over a scaled-down frame and hands the fit back in frame pixels.
 * SetImage and SetCircle must come before the dialog is shown, since OnInitDialog derives the
 * preview radius and the padded buffer from them. Pointer moves in a drag change only an offset
 * and a radius in preview pixels; UpdateResults divides these by the fit factor, and OnOK or
 * OnCancel leaves the answer in the m_nOut fields. Each move also picks the zone under the
 * pointer, which decides the cursor and what the next move of a drag does.
 */
#include "alg_img.h"

#include <platform/graphics.h>
#include <platform/system.h>
#include <resource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace zub {

using namespace platform;

namespace {

constexpr int32_t kPreviewWidth = static_cast<int32_t>(1280 * 0.375);
constexpr int32_t kPreviewHeight = static_cast<int32_t>(1024 * 0.375);
// A row of mid-grey: 4 pixels, so the row is whole 32-bit words.
constexpr int32_t kGreyWidth = 4;
constexpr uint8_t kGreyRow[kGreyWidth * 3] = {128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128};
// Both limits are in preview pixels: at a fit of 0.375 a radius of 50 stands for about 133 frame
// pixels.
constexpr int32_t kMinRadius = 50;
constexpr int32_t kRimHalfWidth = 5;

// Bytes per row of a 24-bit bitmap: whole 32-bit words.
std::size_t BitmapStride(int32_t width) { return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3}; }

// Nearest integer, held within the 32-bit range: drags may carry the circle
// arbitrarily far beyond the frame.
int32_t SaturatedRound(double value) {
    // Clamping comes before rounding because a value outside the range of long has no defined
    // result from lround.
    constexpr double kLow = std::numeric_limits<int32_t>::min(), kHigh = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::lround(std::clamp(value, kLow, kHigh)));
}

// The values index kCursorFiles and m_cursors, so the order here and in that table must stay the
// same.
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

// Keeps the caller's pointer without copying the pixels, so the buffer must outlive the dialog. A
// 2048 x 2048 frame gets the fit min(0.234, 0.1875) = 0.1875 and is shown 384 x 384 with 48 pixels
// free on the left and right.
void AlgImg::SetImage(const uint8_t* pixels, int32_t width, int32_t height) {
    m_pImage = pixels;
    m_nImageWidth = width;
    m_nImageHeight = height;
    if (width <= 0 || height <= 0) return;
    m_fFit = std::min(static_cast<double>(kPreviewWidth) / width, static_cast<double>(kPreviewHeight) / height);
    // The lower bound keeps a very flat frame visible: at 10000 x 3 the height would round to 0.
    const int32_t w = std::clamp(static_cast<int32_t>(std::lround(width * m_fFit)), 1, kPreviewWidth);
    const int32_t h = std::clamp(static_cast<int32_t>(std::lround(height * m_fFit)), 1, kPreviewHeight);
    const int32_t left = (kPreviewWidth - w) / 2, top = (kPreviewHeight - h) / 2;
    m_picture = {left, top, left + w, top + h};
    m_fAlgScale = static_cast<float>(1.0 / m_fFit);
}

void AlgImg::SetCircle(int32_t row, int32_t col, int32_t radius) {
    m_nRefRow = row;
    m_nRefCol = col;
    m_nRefRadius = radius;
}

bool AlgImg::OnInitDialog() {
    Dialog::OnInitDialog();
    // The layout changes the window's size, so it has to precede the centring.
    LayOutClientArea();
    CentreOverOwner();
    m_hDrawDib = DrawDibOpen();
    m_nAlgOffsetX = 0;
    m_nAlgOffsetY = 0;
    m_nAlgRadius = SaturatedRound(m_nRefRadius * m_fFit);
    m_nStartRadius = m_nAlgRadius;
    // OK before any pointer move keeps the circle the dialog opened on.
    UpdateResults();

    for (int i = 0; i < 4; ++i) {
        // The flag records which handles came from a file, as OnDestroy destroys only those and
        // leaves the standard cursors alone.
        m_cursors[i] = LoadCursorFromFile(kCursorFiles[i].file);
        m_cursorFromFile[i] = m_cursors[i] != nullptr;
        if (!m_cursors[i]) m_cursors[i] = LoadStandardCursor(kCursorFiles[i].standIn);
    }
    // Bitmap rows are whole 32-bit words; other widths are shown from a copy.
    const int32_t W = m_nImageWidth, H = m_nImageHeight;
    // A row of 5 pixels has 15 bytes and needs 16, so the copy is allocated here once; DrawPreview
    // fills it. Widths divisible by 4 need no copy, and the vector stays empty.
    const std::size_t stride = BitmapStride(W);
    if (stride != static_cast<std::size_t>(W) * 3 && m_pImage)
        m_paddedImage.assign(stride * static_cast<std::size_t>(H), 0);
    return true;
}

void AlgImg::LayOutClientArea() {
    // The buttons keep the size the dialog font gives them; the client area
    // is the preview with a row of OK and Cancel below it, as wide as needed.
    const Rect ok = GetItemRect(kIdOk), cancel = GetItemRect(kIdCancel);
    const int32_t okWidth = ok.right - ok.left, cancelWidth = cancel.right - cancel.left;
    const int32_t buttonHeight = std::max(ok.bottom - ok.top, cancel.bottom - cancel.top);
    const int32_t gap = std::max(buttonHeight / 2, 4);
    // Three gaps: left of OK, between the buttons and right of Cancel. With buttons 23 high the
    // gap is 11, the row starts at 395 and the client area is 429 high.
    const int32_t width = std::max(kPreviewWidth, okWidth + cancelWidth + 3 * gap);
    const int32_t top = kPreviewHeight + gap, height = top + buttonHeight + gap;
    const int32_t cancelLeft = width - gap - cancelWidth;
    platform::MoveWindow(GetDlgItem(kIdCancel), cancelLeft, top, cancelWidth, buttonHeight, true);
    platform::MoveWindow(GetDlgItem(kIdOk), cancelLeft - gap - okWidth, top, okWidth, buttonHeight, true);
    const Rect window = GetWindowRect(), client = GetClientRect();
    // MoveWindow takes the outer size, so the borders and caption are measured as window minus
    // client and added to the wanted client size.
    const int32_t frameWidth = (window.right - window.left) - (client.right - client.left);
    const int32_t frameHeight = (window.bottom - window.top) - (client.bottom - client.top);
    MoveWindow(window.left, window.top, width + frameWidth, height + frameHeight, true);
}

// Scales the reference centre, then adds the picture's corner and the dragged offset. Column 1024
// of a 2048 x 2048 frame lies at 48 + 192 = 240 before any drag.
Point AlgImg::PointerCentre() const {
    return {SaturatedRound(m_picture.left + m_nRefCol * m_fFit + m_nAlgOffsetX),
            SaturatedRound(m_picture.top + m_nRefRow * m_fFit + m_nAlgOffsetY)};
}

void AlgImg::UpdateResults() {
    // The circle moves and resizes in preview pixels; a radius the user left
    // alone stays exactly the one in force.
    m_nResultCol = SaturatedRound(m_nRefCol + m_nAlgOffsetX / m_fFit);
    m_nResultRow = SaturatedRound(m_nRefRow + m_nAlgOffsetY / m_fFit);
    // Converting back would lose precision: at a fit of 0.375 a radius of 481 shows as 180, which
    // would return as 480.
    m_nResultRadius = m_nAlgRadius == m_nStartRadius ? m_nRefRadius : SaturatedRound(m_nAlgRadius / m_fFit);
}

void AlgImg::DrawPreview() {
    WindowDC dc(GetSafeHwnd());
    const Rect& p = m_picture;
    // The side bars take the full height and the other two only the picture's width, so none
    // overlap. While m_picture is still all zero, the second bar covers the whole preview.
    const Rect bars[] = {{0, 0, p.left, kPreviewHeight},
                         {p.right, 0, kPreviewWidth, kPreviewHeight},
                         {p.left, 0, p.right, p.top},
                         {p.left, p.bottom, p.right, kPreviewHeight}};
    const BitmapInfoHeader greyHeader = Bitmap24Header(kGreyWidth, 1);
    for (const Rect& bar : bars) {
        if (bar.right <= bar.left || bar.bottom <= bar.top) continue;
        DrawDibDraw(m_hDrawDib, dc.Get(), bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top, &greyHeader,
                    kGreyRow, 0, 0, kGreyWidth, 1, 0);
    }
    const uint8_t* pixels = m_pImage;
    if (!pixels) return;
    const int32_t width = m_nImageWidth, height = m_nImageHeight;
    if (!m_paddedImage.empty()) {
        const std::size_t row = static_cast<std::size_t>(width) * 3, stride = BitmapStride(width);
        // Source rows are packed and target rows padded, hence the two step widths. The copy is
        // refreshed at each draw.
        for (int32_t r = 0; r < height; ++r) std::memcpy(m_paddedImage.data() + r * stride, pixels + r * row, row);
        pixels = m_paddedImage.data();
    }
    const BitmapInfoHeader header = Bitmap24Header(width, height);
    DrawDibDraw(m_hDrawDib, dc.Get(), p.left, p.top, p.right - p.left, p.bottom - p.top, &header, pixels, 0, 0, width,
                height, 0);
}

// Neighbouring dots lie radius * pi / 180 apart, about 3 pixels at radius 180, which makes the rim
// look dotted. The test on x and y keeps the circle from running on into the button row.
void AlgImg::DrawCircle(Hdc hdc, Point centre, int32_t radius) {
    const float r = static_cast<float>(radius);
    const uint32_t white = Rgb(255, 255, 255);
    // One-degree steps over two turns: the rim is traced twice.
    for (int i = 0; i < 720; ++i) {
        const float a = static_cast<float>(i) * 3.1416f / 180.0f;
        const int32_t x = static_cast<int32_t>(r * std::cos(a) + static_cast<float>(centre.x));
        const int32_t y = static_cast<int32_t>(r * std::sin(a) + static_cast<float>(centre.y));
        if (x < kPreviewWidth && y < kPreviewHeight) {
            SetPixel(hdc, x, y, white);
            SetPixel(hdc, x + 1, y + 1, white);
        }
    }
}

// The preview goes first because it paints over the previous circle; nothing else erases it.
void AlgImg::Redraw() {
    DrawPreview();
    WindowDC dc(GetSafeHwnd());
    DrawCircle(dc.Get(), PointerCentre(), m_nAlgRadius);
}

intptr_t AlgImg::OnPaint(const Message&) {
    // Held for the begin and end of painting only, since Redraw opens its own device contexts.
    PaintDC paint(GetSafeHwnd());
    Redraw();
    return 0;
}

// Does not choose between moving and resizing: the zone flags left by the last pointer move do
// that.
intptr_t AlgImg::OnLButtonDown(const Message&) {
    m_bAlgDragging = true;
    // A release outside the dialog still ends the drag.
    SetCapture();
    return Default();
}

intptr_t AlgImg::OnLButtonUp(const Message&) {
    m_bAlgDragging = false;
    ReleaseCapture();
    return Default();
}

intptr_t AlgImg::OnMouseMove(const Message& message) {
    const Point p = PointFromLParam(message.lParam);
    // Taken before the drag is applied, so the distance below refers to the circle as it was last
    // drawn.
    const Point centre = PointerCentre();
    const int32_t dx = std::abs(p.x - centre.x), dy = std::abs(p.y - centre.y);
    // The squares are summed in 64 bits: a point far off the dialog has a
    // distance beyond 32 bits squared.
    const int32_t d = static_cast<int32_t>(std::sqrt(static_cast<float>(int64_t{dx} * dx + int64_t{dy} * dy)));
    if (m_bAlgDragging) {
        // Both rim zones resize alike, as the circle has one radius; they differ only in the
        // cursor.
        if (m_bAlgSizeV || m_bAlgSizeH) {
            m_nAlgRadius = d;
        } else if (m_bAlgMove) {
            m_nAlgOffsetX += p.x - m_nAlgLastX;
            m_nAlgOffsetY += p.y - m_nAlgLastY;
        }
        // Applies to a plain move too: a circle that opened at a preview radius of 40 becomes 50
        // on its first drag.
        if (m_nAlgRadius < kMinRadius) m_nAlgRadius = kMinRadius;
        Redraw();
    }
    UpdateResults();

    const int32_t r = m_nAlgRadius;
    // For r = 180 the rim is d from 176 to 184 and the inside is d below 175. On the rim, dy below
    // 90 gives the horizontal cursor and dy above 90 the vertical one; exact boundary values such
    // as d = 175 fall in no zone.
    const bool onRim = d > r - kRimHalfWidth && d < r + kRimHalfWidth;
    Zone zone = kZoneNone;
    if (d < r - kRimHalfWidth) {
        zone = kZoneMove;
    } else if (onRim && dy < r * 0.5) {
        zone = kZoneSizeH;
    } else if (onRim && dy > r * 0.5) {
        zone = kZoneSizeV;
    }
    m_bAlgMove = zone == kZoneMove;
    m_bAlgSizeH = zone == kZoneSizeH;
    m_bAlgSizeV = zone == kZoneSizeV;
    const Hcursor replaced = SetClassCursor(GetSafeHwnd(), m_cursors[zone]);
    // Only the first call returns the cursor that was there before; later ones return the dialog's
    // own.
    if (!m_cursorInstalled) {
        m_previousCursor = replaced;
        m_cursorInstalled = true;
    }
    // Updated on moves without a button too, so that a drag starts from the pointer's latest
    // position and the circle does not jump.
    m_nAlgLastX = p.x;
    m_nAlgLastY = p.y;
    return Default();
}

void AlgImg::OnOK() {
    UpdateResults();
    // Callers read these fields after DoModal returns, so they are set before the base class ends
    // the dialog.
    m_nOutCol = m_nResultCol;
    m_nOutRow = m_nResultRow;
    m_nOutRadius = m_nResultRadius;
    Dialog::OnOK();
}

void AlgImg::OnCancel() {
    // The circle in force, unchanged.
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
