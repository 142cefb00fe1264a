// ViewerCore, the viewer without its window: the host's frame, the circle,
// the interaction state, the maps and the working buffers, driven by plain
// calls (a frame in, a tick, mouse and wheel events in client pixels, the
// commands) and drawing into the ViewerWindow it is given.
#ifndef ZUB_VIEWER_VIEWER_CORE_H
#define ZUB_VIEWER_VIEWER_CORE_H

#include <ZubFisheye.h>
#include <zubfisheye/engine.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "direct_pictures.h"
#include "image_buffer.h"
#include "layout.h"
#include "pending_frame.h"
#include "renderer.h"
#include "view_aim.h"
#include "viewer_state.h"
#include "viewer_window.h"

namespace zub {

using ByteBuffer = ImageBuffer<uint8_t>;

// Sizes of the fixed working buffers, in bytes.
inline constexpr std::size_t kViewBytes = 640 * 480 * 3;
inline constexpr std::size_t kRotatedBytes = 1280 * 960 * 3;
inline constexpr std::size_t kCutBytes = 320 * 240 * 3;
// The turned window a view is cut from; m_pRotated holds one for each view
// made at the same time.
inline constexpr std::size_t kViewWindowBytes = 320 * 480 * 3;
inline constexpr int kMaxViewsAtOnce = 4;
static_assert(kMaxViewsAtOnce * kViewWindowBytes <= kRotatedBytes);
// Bytes per ring of the radius-dependent buffers.
inline constexpr std::size_t kPanoMapBytesPerRing = 8640;
inline constexpr std::size_t kPanoBytesPerRing = 4320;
inline constexpr std::size_t kPanoRowBytes = kPanoColumns * 3;

class ViewerCore {
public:
    // The state starts from what the viewer destroyed last left.
    explicit ViewerCore(ViewerWindow& window);
    ViewerCore(const ViewerCore&) = delete;
    ViewerCore& operator=(const ViewerCore&) = delete;

    // The window is up: M1, no frame, AutoPan running, scale 1 at the
    // layouts' own extent.
    void Start();
    // The window is going: buffers and timers go, and the next viewer starts
    // from the state this one leaves.
    void End();

    // Frame and circle input from the host. InputFrame may be called from any
    // thread; everything else runs on the thread that drives the core.
    void InputFrame(const uint8_t* pData, int32_t nWidth, int32_t nHeight, int32_t nFormat);
    // A frame of blue, green, red pixels, rows bottom-up, that `make` writes
    // in place of a copy, for a host that makes its frames itself (make runs
    // on the calling thread and must not call the core).
    void InputFrame(int32_t width, int32_t height, const std::function<void(uint8_t* hostFrame)>& make);
    // A 4:2:0 picture, rows top-down, as decoders give it: the one-pass
    // pictures are sampled from it as it came, without a frame of host
    // colours made from it.
    void InputFrame(const Yuv420Planes& planes, YuvColours colours);
    // The same with its luma read where it lies, not copied: the owner keeps
    // it there, rows readable 16 bytes past the width, until the core lets go.
    void InputFrame(const Yuv420Planes& planes, YuvColours colours, std::shared_ptr<const void> lumaOwner);
    void SetAlignInfo(int32_t nKind, const FisheyeAlignInfo* pInfo);
    // A tick of either frame timer: processes the waiting frame, if any.
    void Tick();
    // Draws with the renderer from the next processed frame on, whose maps it builds.
    void SetRenderer(Renderer renderer);
    bool OnePass() const { return m_renderer == Renderer::kOnePass; }

    // Mouse input in client pixels; each returns whether the message goes on
    // to the window's default processing.
    bool LButtonDown(int32_t x, int32_t y);
    bool LButtonUp();
    bool MouseMove(int32_t x, int32_t y);
    bool MouseWheel(int32_t delta);

    // The commands.
    void EnterMode(Mode mode);
    void OnFullScreen();
    void OnAutoPanOn();
    void OnAutoPanOff();
    void OnResetView();
    // Fill_Window: the layouts stretched to the whole window, each axis on
    // its own, from the next processed frame; off, one factor and centred.
    void SetFillWindow(bool fill);
    // The window's background was painted over the client area.
    void MarginsErased() { m_margined = {}; }
    // What Open File and the buffer release do to the viewer itself.
    void OpenFileReset();
    void ReleaseViewBuffers();
    // The circle and the frame after an alignment that fitted a circle.
    void ApplyAlignment(const Circle& circle);
    // Hosts aim the views their mode lets them (DisplayMode::AimRows), the
    // tilt held to the rows the view's drags reach at that zoom step; false,
    // changing nothing, for any other view, a zoom step outside 0..28 or a
    // tilt that is no number. AimOf reads back where a shown view is aimed.
    bool AimView(View view, const ViewAim& aim);
    std::optional<ViewAim> AimOf(View view) const;

    // The frame size and the circle, in frame pixels.
    int32_t m_nFrameWidth = 0;
    int32_t m_nFrameHeight = 0;
    int32_t m_nCenterRow = 0;
    int32_t m_nCenterCol = 0;
    int32_t m_nRadius = 0;
    int32_t m_nRadiusV = 0;

    // The working buffer set.
    // The lens and panorama maps, and the host frame to the corrected frame
    // and the panorama.
    FisheyePipeline m_pipeline;
    ByteBuffer m_pCorrected;
    // m_pCorrected is made from the frame only as far as the views and the
    // panorama read it; a frame adopted before that is done leaves the one
    // it is made from here until the next frame is processed.
    CorrectedFrame m_correction;
    ByteBuffer m_correctionSource;
    ByteBuffer m_pPano;
    ByteBuffer m_pPanoRev;
    ByteBuffer m_pHalfLeft;
    ByteBuffer m_pHalfRight;
    ByteBuffer m_pView1;
    ByteBuffer m_pView6;
    ByteBuffer m_pView3;
    ByteBuffer m_pView4;
    ByteBuffer m_pRotated;
    ByteBuffer m_pBlock;
    ByteBuffer m_pCut0;
    ByteBuffer m_pCut1;
    ByteBuffer m_pCut2;
    ByteBuffer m_pCut3;

    ByteBuffer m_pFrame;
    // A frame that came as 4:2:0 stays here as PackYuv420Frame lays it out,
    // and the one-pass pictures are sampled from it; m_pFrame then holds its
    // host colours only once something reads them (EnsureHostFrame).
    ByteBuffer m_pFrameYuv;
    // Where its luma lies when it was read in place of a copy, and what
    // keeps it there.
    Yuv420Luma m_frameLuma;
    std::shared_ptr<const void> m_frameLumaOwner;
    std::optional<YuvColours> m_frameColours;
    bool m_hostFrameDue = false;
    // A host-colours buffer kept for the next 4:2:0 frame.
    ByteBuffer m_spareHostFrame;
    // The host's latest frame until the core's thread takes it over.
    PendingFrame m_pending;
    bool m_bSurfaceMode = false;
    // The chain this viewer draws with; see SetRenderer.
    Renderer m_renderer = DefaultRenderer();
    bool m_bNewFrame = false;
    // Scale, positions, zoom steps, AutoPan, map and mouse state and the mode:
    // what the viewer destroyed last left, at construction.
    ViewerState m_state;
    // The alignment dialog is up and shows m_pFrame.
    bool m_bAligning = false;
    // Reordered copies of the image being drawn, kept between draws so that
    // the frame path does not allocate.
    ByteBuffer m_presentScratch;
    // What m_pView6 holds: the view size it was made at (zero: nothing) and
    // the position it shows.
    Size m_view6Size = {0, 0};
    Position m_view6At = {0, 0};
    // Where AutoPan moved view 6 this frame, made with the frame's other views.
    std::optional<Position> m_view6Due;
    // The one-pass renderer's lens law and composed maps.
    DirectPictures m_direct;

    // The number of rings the radius-dependent buffers hold.
    int32_t BufferRadius() const { return static_cast<int32_t>(m_pPano.size() / kPanoBytesPerRing); }

    // View extraction and AutoPan. A view is cut through `window`, a scratch
    // of kViewWindowBytes.
    void ExtractView(uint8_t* cut, uint8_t* window, int32_t x, int32_t y);
    // The turned window of the view at a pan position, none where the mode
    // takes no view.
    std::optional<ViewWindow> ViewWindowAt(Position at) const;
    // Takes over a frame waiting in m_pending: sizes the viewer for it when
    // it is the first or of another size, and flags it for the pipeline.
    void AdoptPendingFrame();
    // Makes m_pFrame's host colours from the 4:2:0 frame, if still due.
    void EnsureHostFrame();
    // Keeps a host-colours frame buffer for the next frame.
    void RecycleHostFrame(ByteBuffer&& buffer);
    void SetCircle(int32_t row, int32_t col, int32_t radius, int32_t radiusV);
    // The standard view size at the current scale.
    Size ViewSize() const;

    // For the display modes (display_mode.h), which lay out and draw the
    // pictures and take the presses and drags of their mode.
    void InvalidateAll() { m_window.InvalidateAll(); }
    // A view to cut out at a position and zoom into its image.
    struct ViewRequest {
        View view;
        ByteBuffer* cut;
        ByteBuffer* image;
        Position at;
        int32_t zoom;
        bool made = false;
    };
    // Makes up to three views side by side on the engine's threads, and view
    // 6 at m_view6Due when that is set; `made` tells which ones ZoomView
    // made. Returns whether view 6 was due and made.
    bool MakeViews(std::span<ViewRequest> others);
    // True when view 6 holds a picture of the current view size, made again
    // at its last position when it does not.
    bool View6Ready();
    void InitViewsM1();
    void InitViewsM2();
    // Drawing into the window: an image at its own size, or an image of the
    // standard view size stretched into width x height.
    void DrawView(const uint8_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y, bool surface);
    void DrawStretchedView(const uint8_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y, bool surface);
    // Draws src scaled to the placement, or mid-grey where src is not usable;
    // `scaled` holds the scaled image where the drawing needs it.
    void DrawScaled(ByteBuffer& scaled, const uint8_t* src, Size source, Placement at, bool usable);
    // The one-pass renderer (direct_drawing.cpp): the view takes the window
    // of the position, where its mode accepts it.
    void AimDirectView(View view, Position at);
    // Aims view 6 where it is due, or where it is when it has no window yet.
    void AimDirectView6();
    // A view's picture, zoomed from an image of the given size and drawn into the placement.
    void DrawDirectView(View view, Size image, Placement at);
    // A panorama picture from the chain; mid-grey when the radius is too small for it.
    void DrawDirectPanorama(DirectPicture<PanoramaChain>& picture, const PanoramaChain& chain, Placement at,
                            bool usable);
    // The panorama rings from the outermost, 360 or 720 columns from the first, drawn into the placement.
    PanoramaChain PanoramaPicture(int32_t firstColumn, Size source, Placement at) const;
    // The drag of the view pressed on; see mouse.cpp.
    Position TakeDrag(View v, int32_t dx, int32_t dy, Position home, int32_t lowest, int32_t highest);

private:
    // Extracts and zooms view 6 at the position; false when it could not be made.
    bool RenderView6(Position at);
    void AutoPanTick();

    // The 4:2:0 frame and its luma go.
    void ReleaseYuvFrame();
    void AllocWorkingBuffers();
    void AllocRadiusBuffers(int32_t radius);
    void AllocMissingFixedBuffers();
    void ReleaseWorkingBuffers();

    // The frame pipeline.
    // Whether a frame of that size is taken at all.
    static bool FrameSizeTaken(int32_t width, int32_t height);
    void UpdateScale();
    void ProcessFrame();
    // Starts making m_pCorrected from the frame; makes the rest of what may
    // be read of the frame before (whose maps are about to change); and ends
    // without making more (the buffers go).
    void StartCorrection();
    void FinishCorrection();
    void DropCorrection();
    // The buffer, grown to hold an image of the size.
    static uint8_t* Target(ByteBuffer& buffer, Size size);
    // Zooms a cut into a view image of the standard view size; false when
    // there is no cut or no view size.
    bool ZoomView(ByteBuffer& view, const ByteBuffer& cut, int32_t zoom);
    void Present(const uint8_t* pixels, Size source, int32_t x, int32_t y, Size destination, bool surface);
    void ConfigureDirectLaw();
    void PresentDirect(DirectMap& map, Placement at);
    // The placement filled with one byte value.
    void PresentFill(Placement at, uint8_t value);
    // The same at client coordinates.
    void FillClient(Placement at, uint8_t value);
    // The window's drawing at layout coordinates.
    void ShowBitmap(const uint8_t* bits, int32_t srcWidth, int32_t srcHeight, int32_t x, int32_t y, int32_t dstWidth,
                    int32_t dstHeight);
    bool ShowSurface(const uint8_t* bgr, Size source, int32_t x, int32_t y, Size destination);

    void RedrawDraggedView(View view);

    // The client area, and where in it the layout stands and what it covers.
    struct LayoutBox {
        Size client;
        Position origin;
        Size covered;
        bool operator==(const LayoutBox&) const = default;
    };
    // Paints the client area around the layout black when the layout moved.
    void FillMargins(const LayoutBox& box);

    ViewerWindow& m_window;
    // The layout whose margins were painted last.
    LayoutBox m_margined{};
};

}  // namespace zub

#endif
