// The dewarping engine: pure functions over packed 24-bit images.
//
// Every image is 3 bytes per pixel with rows packed without a gap (a row of a
// w-pixel image is w * 3 bytes). Kernels treat the three bytes of a pixel
// alike; only FlipFrame moves bytes between positions. Positions are fixed
// point with 10 fractional bits (1024 = one pixel).
#ifndef ZUBFISHEYE_ENGINE_H
#define ZUBFISHEYE_ENGINE_H

#include <algorithm>
#include <cmath>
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
// first, leaving out the innerRings innermost rings.
void SplitPanorama(const uint8_t* pano, uint8_t* left, uint8_t* right, int radius, int innerRings);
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

    bool operator==(const ViewWindow&) const = default;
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

// The fisheye circle in frame pixels, rows counted from the top of the
// picture as shown. radius scales the columns and the lens law, radiusV the
// rows; a detected circle has radiusV == radius.
struct Circle {
    int32_t centreRow;
    int32_t centreCol;
    int32_t radius;
    int32_t radiusV;
    bool operator==(const Circle&) const = default;
};

// Whether the maps and buffers can take a circle for a width x height frame:
// radii from 0 to twice the larger side, the centre at most one frame outside
// the frame. No camera gives other circles; they would overflow the index
// arithmetic or the allocator.
bool CircleFitsFrame(const Circle& circle, int width, int height);

// The frame chain every host runs: a host frame (rows bottom-up, as FlipFrame
// with reverseRows takes them) corrected for the lens into the top-down
// corrected frame, and that unwrapped into the panorama. The corrected frame
// is FlipFrame followed by RemapFrame through BuildLensMap's map, byte for
// byte, without the flipped copy: the lens map is kept pointing into the host
// frame's rows.
class FisheyePipeline {
public:
    // Builds the maps for the circle on a width x height frame; the panorama
    // has circle.radius rings. Returns false, leaving the pipeline
    // unconfigured, when CircleFitsFrame refuses the circle or the maps cannot
    // be allocated.
    bool Configure(const Circle& circle, int width, int height);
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

// Pictures drawn in one sampling pass straight from the host frame: every
// drawn pixel is followed back through the whole chain (the stretch of the
// drawing, the zoom, the cut, the turned window or the panorama, the lens law
// and the host frame's bottom-up rows) to one position in the host frame,
// kept to 1/1024 pixel, and sampled there once. The geometry is that of the
// chain of whole frames above; only its intermediate roundings go.

// The lens law of BuildLensMap at any point of the corrected frame, in double
// precision: where the point lies in the flipped frame, held to the rows and
// columns the map holds its entries to (0 .. height - 5, 0 .. width - 5).
// The ratios of source to destination distance depend on the distance alone;
// they are tabulated every kLensTableStep pixel out past the frame's farthest
// corner and interpolated between, within a thousandth of a pixel of the law.
class LensLaw {
public:
    static constexpr double kLensTableStep = 0.25;
    // False, leaving the law unconfigured, where CircleFitsFrame refuses the
    // circle or the frame is under 5 pixels a side. Radii of 0 or less give the
    // identity, as they give BuildLensMap's identity map.
    bool Configure(const Circle& circle, int width, int height);
    bool Configured() const { return m_width > 0; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int CentreRow() const { return m_centreRow; }
    int CentreCol() const { return m_centreCol; }
    // The law's numbers for a run over many points, copied out so that the
    // run's own stores cannot change them under it.
    struct Numbers {
        const double* rowRatios;
        const double* colRatios;  // the rows' where both radii are one
        std::size_t lastStep;     // the last table step that has one after it
        double centreRow, centreCol, lastRow, lastCol;
        bool identity;

        // Flipped-frame position of the corrected-frame point (row, col).
        void Source(double row, double col, double* sourceRow, double* sourceCol) const {
            double r = row, c = col;
            if (!identity) {
                const double u = row - centreRow, v = col - centreCol;
                const double t = std::sqrt(u * u + v * v) / kLensTableStep;
                const std::size_t i = std::min(static_cast<std::size_t>(t), lastStep);
                const double f = t - static_cast<double>(i);
                r = centreRow + (rowRatios[i] + (rowRatios[i + 1] - rowRatios[i]) * f) * u;
                c = centreCol + (colRatios[i] + (colRatios[i + 1] - colRatios[i]) * f) * v;
            }
            *sourceRow = std::clamp(r, 0.0, lastRow);
            *sourceCol = std::clamp(c, 0.0, lastCol);
        }
    };
    Numbers Run() const;
    void Source(double row, double col, double* sourceRow, double* sourceCol) const {
        Run().Source(row, col, sourceRow, sourceCol);
    }

private:
    std::vector<double> m_rowRatios;  // by distance, every kLensTableStep
    std::vector<double> m_colRatios;  // empty where Rv == Rh: the rows' serve
    int m_width = 0;
    int m_height = 0;
    int m_centreRow = 0;
    int m_centreCol = 0;
    bool m_identity = false;
};

// A view as the viewer draws it: the turned 320 x 480 window, every other row
// of it cut into 320 x 240, cropped by ZoomCrop's zoom step and scaled into the
// imageWidth x imageHeight view image, which is drawn stretched (nearest) to
// drawnWidth x drawnHeight. Samples outside the window's box or the frame are
// mid-grey, as the window's are.
struct ViewChain {
    ViewWindow window;
    int zoom;
    int imageWidth, imageHeight;
    int drawnWidth, drawnHeight;

    bool operator==(const ViewChain&) const = default;
};

// A panorama picture: sourceWidth x sourceHeight panorama samples scaled by
// ResizeBilinear to drawnWidth x drawnHeight. Sample (row k, column a) is ring
// firstRing + ringStep k at the angle (firstColumn + a) / 2 degrees about
// (centreRow, centreCol); the M2 strip reads rings outermost first (ringStep
// -1), each M3 half 360 columns from its first. Rings whose neighbourhood
// leaves the frame are mid-grey, as UnwrapPanorama's are.
struct PanoramaChain {
    int centreRow, centreCol;
    int sourceWidth, sourceHeight;
    int firstColumn;
    int firstRing, ringStep;
    int drawnWidth, drawnHeight;

    bool operator==(const PanoramaChain&) const = default;
};

// How the luma and chroma of a 4:2:0 picture stand for colours: the weights
// of ITU-R BT.601 or BT.709, studio range (luma 16 to 235, chroma 16 to 240)
// or full range, and chroma beside the luma of even columns, as H.264 and
// MPEG-2 site it, or centred between two columns, as in JPEG. A chroma row
// lies midway between the two luma rows it covers.
struct YuvColours {
    bool bt709;
    bool fullRange;
    bool centredChroma;
};

// The planes of a width x height 4:2:0 picture, rows top-down: luma, and
// (width + 1) / 2 x (height + 1) / 2 samples of blue- and red-difference
// chroma, chromaStep bytes apart along a row (1 planar, 2 interleaved).
struct Yuv420Planes {
    const uint8_t* luma;
    int lumaStride;
    const uint8_t* blue;
    const uint8_t* red;
    int chromaStride;
    int chromaStep;
    int width, height;
};

// Rows first..end - 1 of a 4:2:0 picture into a host frame of its size: blue,
// green, red, the rows bottom-up, each level rounded to the nearest. Chroma is
// interpolated between its sites and held past the first and last. Different
// rows may be converted at once on different threads.
void Yuv420ToHostFrame(const Yuv420Planes& in, YuvColours colours, int first, int end, uint8_t* hostFrame);

// A 4:2:0 frame as DirectMap::SampleYuv420 reads it: one block of
// Yuv420FrameBytes bytes holding the luma rows packed top-down, then the
// chroma pairs (blue, red) interleaved, rows top-down, with a border of one
// pair all round that repeats the edge, so that the chroma of every point of
// the frame is read without a test.
std::size_t Yuv420FrameBytes(int width, int height);
// Packs a picture into that layout, in bands of rows on the kernels' threads;
// withLuma false leaves the luma rows as they are, for a frame whose luma is
// read where it lies (Yuv420Luma).
void PackYuv420Frame(const Yuv420Planes& in, uint8_t* frame, bool withLuma = true);
// Where the luma of such a frame is read instead of its own rows: rows
// `stride` bytes apart, each readable 16 bytes past the frame's width, the
// last one too.
struct Yuv420Luma {
    const uint8_t* rows = nullptr;
    int32_t stride = 0;
};
// The planes of such a block.
Yuv420Planes Yuv420FramePlanes(const uint8_t* frame, int width, int height);

// A drawn pixel's place in a 4:2:0 frame, as DirectMap::SampleYuv420 keeps it:
// the offsets of the top-left of its luma neighbourhood and of its chroma
// one, and the fractions of both: the luma's column and row in 1/1024 in bits
// 0-9 and 10-19, the chroma's column and row in 1/64 of a chroma sample in
// bits 20-25 and 26-31.
struct Yuv420Entry {
    int32_t luma, chroma;
    uint32_t fractions;
};

// The composed map of one drawn picture: an entry per drawn pixel, row-major
// from the top row, holding the 2 x 2 host-frame neighbourhood it blends.
// Host rows are bottom-up, so the entry's lower neighbour row is the host row
// before its own; index -1 marks a mid-grey pixel.
class DirectMap {
public:
    // Build the map for a host frame of the law's size; an unconfigured law or
    // an empty picture leaves an empty map. Rows are built in bands on the
    // kernels' threads, each as one thread would build it.
    void Build(const LensLaw& law, const ViewChain& view);
    void Build(const LensLaw& law, const PanoramaChain& panorama);
    void Clear();
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The host frame size the map reads.
    int FrameWidth() const { return m_frameWidth; }
    int FrameHeight() const { return m_frameHeight; }
    bool Empty() const { return m_width <= 0; }
    const MapEntry* Row(int y) const { return m_entries.data() + static_cast<std::size_t>(y) * m_width; }
    // Samples the picture from a host frame of the size the map was built for
    // (rows bottom-up, bytes as the host gives them), writing drawn row y at
    // rows + y * stride bytes in the host's byte order: a negative stride from
    // the last row gives a bottom-up bitmap. Bands of rows on the kernels'
    // threads; the bytes do not depend on the thread count. With redFirst
    // the pixels' blue and red are exchanged.
    void Sample(const uint8_t* hostFrame, uint8_t* rows, std::ptrdiff_t stride, bool redFirst = false) const;
    // The same from the 4:2:0 frame (PackYuv420Frame) of a host frame of that
    // size, in the host's byte order: each drawn pixel takes the luma and the
    // chroma at its point, each blended from its own 2 x 2 neighbourhood, and
    // then its colour, with no whole frame of colours made. The places of the
    // pixels in such a frame are worked out at the first call after a build
    // and kept.
    // A luma with rows gives the frame's luma in its place.
    void SampleYuv420(const uint8_t* frame, YuvColours colours, uint8_t* rows, std::ptrdiff_t stride,
                      bool redFirst = false, Yuv420Luma luma = {});

private:
    // Sizes the map for a width x height picture of the law's frame; false,
    // leaving it empty, for an unconfigured law or a picture without area.
    bool Resize(const LensLaw& law, int width, int height);

    std::vector<MapEntry> m_entries;
    // The places in a 4:2:0 frame, for the chroma siting m_yuvBias (0: none
    // made) and luma rows m_yuvLumaStride apart.
    std::vector<Yuv420Entry> m_yuvEntries;
    int32_t m_yuvBias = 0;
    int32_t m_yuvLumaStride = 0;
    // A view's position of each drawn column and row, kept between builds.
    std::vector<double> m_columns, m_rows;
    int m_width = 0;
    int m_height = 0;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
};

// Finds the image circle of a fisheye frame, a bright picture inside a dark
// surround, possibly cut by the frame edges, inside a glowing lens rim or
// with text burnt in, in a top-down packed 24-bit image; the circle found has
// radiusV == radius. Returns false (and leaves *circle untouched) when no
// circle is found.
bool DetectCircle(const uint8_t* image, int width, int height, Circle* circle);

// Runs body(first, last) over bands of the items 0 .. count - 1 on the
// kernels' worker threads and returns when all have ended; itemCost is about
// the pixels one item touches, so that small jobs stay on the calling thread.
// Kernels called inside a band run on the band's thread. The first exception
// of a band is passed on once every band has ended.
void ParallelBands(int count, std::size_t itemCost, const std::function<void(int first, int last)>& body);

}  // namespace zub

#endif
