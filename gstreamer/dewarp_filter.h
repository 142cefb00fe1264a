// The element's work without the GObject around it: the requested settings,
// the pointer events from the video window and the viewer that turns each
// input frame into an output picture.
//
// Properties and pointer events arrive on any thread; they are taken over at
// the next frame, on the streaming thread. The viewer is a viewer core of the
// element's own, drawing into memory on its own clock: elements share no lock
// and run in parallel, each on its streaming thread. The engine's thread count
// is one for the process: the count an element was given last reaches it at
// that element's next frame, and the last count to arrive wins.
#ifndef ZUB_GST_DEWARP_FILTER_H
#define ZUB_GST_DEWARP_FILTER_H

#include <host_viewer/core_viewer.h>
#include <zubfisheye/engine.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "frame_clock.h"
#include "frame_layout.h"
#include "pointer.h"
#include "settings.h"

namespace zub::gst {

struct FrameTime {
    std::optional<uint64_t> timestamp;  // nanoseconds
    std::optional<uint64_t> duration;
};

// What a frame brought that the element posts on its bus.
struct FrameReport {
    std::optional<Circle> detected;  // circle=auto found this circle
    std::vector<std::string> warnings;
};

class DewarpFilter {
public:
    DewarpFilter() = default;
    ~DewarpFilter() { Stop(); }
    DewarpFilter(const DewarpFilter&) = delete;
    DewarpFilter& operator=(const DewarpFilter&) = delete;

    Settings Requested() const;
    void Request(const Settings& settings);
    int RequestedThreads() const;
    // 0: the engine's default count.
    void RequestThreads(int count);
    void QueuePointer(const PointerEvent& event);

    // The input picture's layout (and a 4:2:0 one's colours) and the output
    // size, from the negotiated caps; a new size opens a new viewer at the
    // next frame.
    void Configure(PixelLayout layout, YuvColours colours, int inWidth, int inHeight, int outWidth, int outHeight);
    // Dewarps one frame and hands the viewer's picture (red, green, blue, rows
    // top-down and packed) to `write`. Throws host::ViewerError when no viewer
    // opens.
    FrameReport Process(const ImageView& input, FrameTime time, const std::function<void(const uint8_t* rgb)>& write);
    // Closes the viewer.
    void Stop();

private:
    void Open(const Settings& settings);
    void Apply(const Settings& settings, bool fresh, FrameReport* report);
    // The settings a viewer takes as it runs: drawing path, fill and mode.
    void ApplyViewSettings(const Settings& settings);
    std::optional<Circle> ResolveCircle(const CircleChoice& setting, FrameReport* report);
    void Prime();

    mutable std::mutex m_mutex;  // guards the four members below
    Settings m_requested;
    int m_threads = 0;
    bool m_threadsPending = false;  // a count was given since the last frame
    std::vector<PointerEvent> m_pointerQueue;

    // The viewer, closed by Stop on whichever thread stops the element.
    std::mutex m_viewerMutex;
    std::unique_ptr<host::CoreViewer> m_viewer;

    // Used on the streaming thread only.
    PixelLayout m_layout = PixelLayout::kBgr;
    YuvColours m_colours = {false, false, false};
    Extent m_input{0, 0};
    Extent m_output{0, 0};
    Settings m_applied;
    // The views were placed afresh (a viewer, a mode, a circle): the aims
    // are due again.
    bool m_aimsDue = true;
    std::vector<host::AimRequest> m_aimedWith;
    FrameClock m_clock;
    PointerTranslator m_pointer;
    std::vector<uint8_t> m_hostFrame;
};

}  // namespace zub::gst

#endif
