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
    // The circle in force, in frame pixels: the dialog opens on it.
    void SetCircle(int32_t row, int32_t col, int32_t radius);

    platform::Hdrawdib m_hDrawDib = nullptr;
    int32_t m_nRefRow = 0;
    int32_t m_nRefCol = 0;
    int32_t m_nRefRadius = 0;
    int32_t m_nImageWidth = 0;
    int32_t m_nImageHeight = 0;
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

    // Grows the client area to the preview with the buttons in a row below it.
    void LayOutClientArea();
    // The frame centred in the preview at the fit factor, mid-grey around it.
    void DrawPreview();
    void DrawCircle(platform::Hdc hdc, platform::Point centre, int32_t radius);
    void Redraw();
    // The circle centre in preview pixels.
    platform::Point PointerCentre() const;
    void UpdateResults();

    // Preview pixels per frame pixel: the one factor that fits the whole
    // frame into the preview, for both directions.
    double m_fFit = 1.0;
    // Where the frame lies in the preview.
    platform::Rect m_picture = {0, 0, 0, 0};
    // The preview radius the dialog opened with.
    int32_t m_nStartRadius = 0;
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
