// The dewarping engine: pure functions over packed 24-bit images.
//
// Every image is 3 bytes per pixel with rows packed without a gap (a row of a
// w-pixel image is w * 3 bytes). Kernels treat the three bytes of a pixel
// alike; only FlipFrame moves bytes between positions. Positions are fixed
// point with 10 fractional bits (1024 = one pixel).
#ifndef ZUBFISHEYE_ENGINE_H
#define ZUBFISHEYE_ENGINE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zub {

// One entry of the lens map and of the panorama map: the fractional parts of
// the source row and column in 1/1024 pixel, and the pixel index of the
// top-left pixel of the 2 x 2 neighbourhood that is interpolated.
struct MapEntry {
    int32_t rowFraction;
    int32_t colFraction;
    int32_t index;
};
static_assert(sizeof(MapEntry) == 12, "MapEntry is three int32");

// Panorama geometry: one column per half degree, one row per ring.
inline constexpr int kPanoColumns = 720;

// Copies a width x height image, exchanging bytes 0 and 2 of every pixel and,
// with reverseRows, writing the rows last first (bottom-up <-> top-down).
void FlipFrame(const uint8_t* src, uint8_t* dst, int width, int height, bool reverseRows);

// Lens correction map: for every pixel of the corrected frame, where it lies in
// the flipped frame. Rh scales columns and the field-of-view law, Rv rows.
void BuildLensMap(int centreRow, int centreCol, int Rh, int Rv, int width, int height, MapEntry* map);
// Bilinear resampling of a width x height frame through a lens map.
void RemapFrame(const uint8_t* src, uint8_t* dst, const MapEntry* map, int width, int height);

// Panorama map: 720 x radius entries, ring k at angle a / 2 degrees. Samples
// outside the usable frame get pixel index -1.
void BuildPanoMap(int centreRow, int centreCol, int radius, int width, int height, MapEntry* map);
// Fills the 720 x radius panorama; entries outside the frame give mid-grey.
void UnwrapPanorama(const uint8_t* src, uint8_t* dst, const MapEntry* map, int width, int height, int radius);

// Fixed-point bilinear scaling of any image to dstWidth x dstHeight.
void ResizeBilinear(uint8_t* dst, const uint8_t* src, int srcWidth, int srcHeight, int dstWidth, int dstHeight);
// ResizeBilinear written as the bottom-up bitmap FlipFrame(..., true) makes of
// its result, without the pass over a copy.
void ResizeBilinearToBitmap(uint8_t* dst, const uint8_t* src, int srcWidth, int srcHeight, int dstWidth, int dstHeight);
// Crops a 320 x 240 view by zoom step `zoom` and scales it to the display size.
void ZoomCrop(uint8_t* dst, const uint8_t* src, int zoom, int dstWidth, int dstHeight);
// Cuts the 720-column panorama into two 360-column halves, outermost ring
// first, leaving out the 40 innermost rings.
void SplitPanorama(const uint8_t* pano, uint8_t* left, uint8_t* right, int radius);
// Copies a blockWidth x blockHeight block whose top-left is source pixel
// startPixel; block pixels outside the source are mid-grey.
void CopyBlock(const uint8_t* src, int srcWidth, int srcHeight, int startPixel, uint8_t* dst, int blockWidth,
               int blockHeight);
// Cuts an outWidth x outHeight window out of the n x n source turned by
// `angle` radians, placing the source centre |radial - 100| rows down.
void RotateCrop(uint8_t* dst, const uint8_t* src, int n, int outWidth, int outHeight, float angle, int radial);

// A turned window of a frame, sampled on a grid of any spacing. Output pixel
// (r, c) samples the frame at
//   row    = row + r * stepCos + c * stepSin,
//   column = col - r * stepSin + c * stepCos,
// positions in 1 / 2^kViewFractionBits pixel, of whose fraction the upper 10
// bits weigh the bilinear blend. A sample whose 2 x 2 neighbourhood leaves the
// box (boxSide pixels square, top-left at frame pixel (boxTop, boxLeft)) is
// mid-grey, and so is every pixel of the box outside the frame.
inline constexpr int kViewFractionBits = 16;
struct ViewWindow {
    int64_t row, col;
    int64_t stepCos, stepSin;
    int64_t boxTop, boxLeft, boxSide;
};

// The window of a view of the fisheye circle (centreRow, centreCol, radius):
// the geometry of RotateCrop of a 960 x 960 block centred on a circle of
// radius 480, scaled about the circle centre by radius / 480. The turn is
// about the circle centre, which falls on the window's row |radial - 100| and
// column 120 at every radius; the block, the reach and the spacing of the
// samples grow with the radius. At radius 480, for a block that does not
// start above or left of the frame, the bytes are those of CopyBlock of the
// block at (centreRow - 480, centreCol - 480) followed by RotateCrop. Radii
// are held to 0 .. kMaxViewRadius.
inline constexpr int kMaxViewRadius = 1 << 20;
ViewWindow ViewWindowForCircle(int centreRow, int centreCol, int radius, float angle, int radial);

// Writes rows firstRow .. firstRow + rowCount - 1 of the outWidth-wide window
// into dst, which holds the whole window (row r at dst + r * outWidth * 3).
// A row depends on nothing but its index, so bands of rows can be made apart
// and in any order.
void SampleViewWindow(uint8_t* dst, const uint8_t* src, int srcWidth, int srcHeight, const ViewWindow& window,
                      int outWidth, int firstRow, int rowCount);

// The kernels split their rows over worker threads shared by everything in
// the module that holds the engine, started on first use. Results do not
// depend on the thread count. By default there is one thread per core, at
// most eight, or N with ZUBFISHEYE_THREADS=N in the environment; 1 runs
// everything on the calling thread and starts no worker. (A host that links
// the engine has a copy of its own; the Linux component's count is set
// through zubfisheye/threads.h.)
inline constexpr int kMaxEngineThreads = 64;
int EngineThreads();
// Sets the thread count for the kernels that follow, held to 0 ..
// kMaxEngineThreads; 0 gives the default again. Any thread may call it, also
// while a kernel runs on another: it waits until that kernel's job has ended,
// and kernels started meanwhile run on their own threads. Not to be called
// from inside a band of a kernel.
void SetEngineThreads(int count);
// Ends the worker threads; the next kernel starts them again. Called from an
// ordinary thread, never from a library's load or unload hook, before the
// library that holds the engine is unloaded; it waits as SetEngineThreads.
void StopEngineThreads();

// Whether the maps and buffers can take a circle for a width x height frame:
// radii from 0 to twice the larger side, the centre at most one frame outside
// the frame. No camera gives other circles; they would overflow the index
// arithmetic or the allocator.
bool CircleFitsFrame(int centreRow, int centreCol, int radius, int radiusV, int width, int height);

// The frame chain every host runs: a host frame (rows bottom-up, as FlipFrame
// with reverseRows takes them) corrected for the lens into the top-down
// corrected frame, and that unwrapped into the panorama. The corrected frame
// is FlipFrame followed by RemapFrame through BuildLensMap's map, byte for
// byte, without the flipped copy: the lens map is kept pointing into the host
// frame's rows.
class FisheyePipeline {
public:
    // Builds the maps for the circle on a width x height frame; the panorama
    // has Rh rings. Returns false, leaving the pipeline unconfigured, when
    // CircleFitsFrame refuses the circle or the maps cannot be allocated.
    bool Configure(int centreRow, int centreCol, int Rh, int Rv, int width, int height);
    bool Configured() const { return m_width > 0; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Radius() const { return m_radius; }
    int CentreRow() const { return m_centreRow; }
    int CentreCol() const { return m_centreCol; }
    // What Process corrects: the whole frame, or only the square about the
    // circle that the panorama and ViewWindowForCircle's windows of this
    // circle read (side 2 Radius() and a pixel of neighbourhood around it),
    // leaving the rest of the corrected frame as it was.
    enum class Coverage { kWholeFrame, kCircleSquare };
    // corrected takes Width() x Height() pixels, panorama 720 x Radius(); a
    // null panorama is not unwrapped, for a picture that shows none.
    void Process(const uint8_t* hostFrame, uint8_t* corrected, uint8_t* panorama,
                 Coverage coverage = Coverage::kWholeFrame) const;

private:
    friend class CorrectedFrame;
    // Frame rows first..end - 1 and columns first..end - 1.
    struct Area {
        int rowFirst, rowEnd, colFirst, colEnd;
    };
    Area AreaOf(Coverage coverage) const;
    // Corrects `count` pixels of frame row `row` from column `first` on.
    void CorrectRun(const uint8_t* hostFrame, uint8_t* corrected, int row, int first, int count) const;

    // Entries are left as they are when a map grows: the build writes every
    // one, so the first touch of new pages falls in its bands on the workers
    // instead of in a zero fill before it.
    template <class T>
    struct UnfilledAllocator : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = UnfilledAllocator<U>;
        };
        template <class U, class... Args>
        void construct(U* at, Args&&... args) {
            if constexpr (sizeof...(Args) == 0) {
                ::new (static_cast<void*>(at)) U;
            } else {
                ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
            }
        }
    };
    using Map = std::vector<MapEntry, UnfilledAllocator<MapEntry>>;

    Map m_lensMap;
    Map m_panoMap;
    int m_width = 0;
    int m_height = 0;
    int m_radius = 0;
    int m_centreRow = 0;
    int m_centreCol = 0;
};

// The corrected frame of one host frame, made only as far as something reads
// it: in tiles of 16 x 16 pixels, each made at most once, the first time a
// view window, the panorama or Finish needs it. The pixels made are those
// FisheyePipeline::Process makes; the others are left as they were.
class CorrectedFrame {
public:
    // Starts on a host frame with nothing of `corrected` made. The pipeline
    // and both frames must stay unchanged until Finish, Reset or the next Start.
    void Start(const FisheyePipeline& pipeline, const uint8_t* hostFrame, uint8_t* corrected);
    // Whether the corrected frame is still being made from this host frame.
    bool Reads(const uint8_t* hostFrame) const { return m_host && m_host == hostFrame; }
    // Makes what SampleViewWindow reads for rows 0..rows - 1 of each window,
    // outWidth samples wide.
    void Cover(const ViewWindow* windows, int count, int outWidth, int rows);
    // Unwraps the panorama (720 x the pipeline's radius) after making the
    // disk about the circle that it reads.
    void Unwrap(uint8_t* panorama);
    // Makes what Process makes with this coverage, and ends.
    void Finish(FisheyePipeline::Coverage coverage);
    // Ends without making more.
    void Reset();

private:
    void Want(int rowFirst, int rowEnd, int colFirst, int colEnd);
    void WantWindow(const ViewWindow& window, int outWidth, int rows);
    void MakeWanted();

    const FisheyePipeline* m_pipeline = nullptr;
    const uint8_t* m_host = nullptr;
    uint8_t* m_corrected = nullptr;
    int m_tileRows = 0, m_tileCols = 0;
    std::vector<uint8_t> m_tiles;  // row by row, each not made, wanted or made
    std::size_t m_wanted = 0;
};

// The image circle of a fisheye frame: a bright picture inside a dark
// surround, possibly cut by the frame edges. Rows counted from the top.
struct DetectedCircle {
    int centreRow;
    int centreCol;
    int radius;
};
// Finds the circle in a top-down packed 24-bit image. Returns false (and
// leaves *circle untouched) when no circle is found.
bool DetectCircle(const uint8_t* image, int width, int height, DetectedCircle* circle);

// Runs body(first, last) over bands of the items 0 .. count - 1 on the
// kernels' worker threads and returns when all have ended; itemCost is about
// the pixels one item touches, so that small jobs stay on the calling thread.
// Kernels called inside a band run on the band's thread. The first exception
// of a band is passed on once every band has ended.
void ParallelBands(int count, std::size_t itemCost, const std::function<void(int first, int last)>& body);

}  // namespace zub

#endif
