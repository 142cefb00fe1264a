// AlgImg, the "Image Alignment" dialog: the frame in a 480 x 384 preview with
// a dotted circle that the user moves and resizes to fit the fisheye circle.
#ifndef ZUB_ALIGNMENT_ALG_IMG_H
#define ZUB_ALIGNMENT_ALG_IMG_H

#include <platform/dialog.h>

#include <cstdint>
#include <vector>

namespace zub {

class AlgImg : public platform::Dialog {
public:
    explicit AlgImg(platform::Dialog* parent);

    // The frame to show, as the host delivered it (bottom-up, blue-green-red).
    void SetImage(const uint8_t* pixels, int32_t width, int32_t height);

    platform::Hdrawdib m_hDrawDib = nullptr;
    int32_t m_nRefRow = 0;
    int32_t m_nRefCol = 0;
    int32_t m_nRefRadius = 0;
    int32_t m_nImageWidth = 0;
    int32_t m_nRefWidth = 0;
    int32_t m_nImageHeight = 0;
    int32_t m_nRefHeight = 0;
    const uint8_t* m_pImage = nullptr;
    int32_t m_nOutRow = 0;
    int32_t m_nOutCol = 0;
    int32_t m_nOutRadius = 0;
    int32_t m_nResultRow = 0;
    int32_t m_nResultCol = 0;
    int32_t m_nResultRadius = 0;

    // The circle and the pointer: radius and offset of the circle in preview
    // pixels, the button and the zone under the pointer, the last pointer
    // point, and the frame width over the reference width.
    int32_t m_nAlgRadius = 0;
    int32_t m_nAlgOffsetX = 0;
    int32_t m_nAlgOffsetY = 0;
    bool m_bAlgDragging = false;
    bool m_bAlgMove = false;
    bool m_bAlgSizeH = false;
    bool m_bAlgSizeV = false;
    int32_t m_nAlgLastX = 0;
    int32_t m_nAlgLastY = 0;
    float m_fAlgScale = 1.0f;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    intptr_t WindowProc(const platform::Message& message) override;

private:
    intptr_t OnPaint(const platform::Message& message);
    intptr_t OnLButtonDown(const platform::Message& message);
    intptr_t OnLButtonUp(const platform::Message& message);
    intptr_t OnMouseMove(const platform::Message& message);
    intptr_t OnDestroy(const platform::Message& message);

    void DrawPreview(const uint8_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y, int32_t dstWidth,
                     int32_t dstHeight);
    void DrawCircle(platform::Hdc hdc, int32_t radius, int32_t offsetX, int32_t offsetY, int32_t refWidth,
                    int32_t refHeight, int32_t refRow, int32_t refCol);
    void Redraw();
    // The circle centre in preview pixels, from the pointer factors.
    platform::Point PointerCentre() const;
    void UpdateResults(platform::Point centre);

    float m_fFactorX = 0.0f;  // F = W / (W * 0.375)
    float m_fFactorY = 0.0f;  // Fy = H / (H * 0.375)
    // A row-padded copy of frames whose rows are not whole 32-bit words.
    std::vector<uint8_t> m_paddedImage;
    platform::Hcursor m_cursors[4] = {};
    bool m_cursorFromFile[4] = {};
    // The class cursor before the dialog installed its own, put back at the end.
    platform::Hcursor m_previousCursor = nullptr;
    bool m_cursorInstalled = false;
};

}  // namespace zub

#endif
