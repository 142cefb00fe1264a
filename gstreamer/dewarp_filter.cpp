#include "dewarp_filter.h"

#include <host_circle/host_frame_circle.h>

#include <utility>

namespace zub::gst {

Settings DewarpFilter::Requested() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_requested;
}

void DewarpFilter::Request(const Settings& settings) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_requested = settings;
}

int DewarpFilter::RequestedThreads() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_threads;
}

// The flag, not the value, marks a request, so 0 or a repeated count is also handed on at the next
// frame.
void DewarpFilter::RequestThreads(int count) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_threads = count;
    m_threadsPending = true;
}

void DewarpFilter::QueuePointer(const PointerEvent& event) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_pointerQueue.push_back(event);
}

void DewarpFilter::Configure(PixelLayout layout, YuvColours colours, int inWidth, int inHeight, int outWidth,
                             int outHeight) {
    m_layout = layout;
    m_colours = colours;
    if (inWidth == m_input.width && inHeight == m_input.height && outWidth == m_output.width &&
        outHeight == m_output.height)
        return;
    m_input = {inWidth, inHeight};
    m_output = {outWidth, outHeight};
    m_hostFrame.assign(static_cast<std::size_t>(inWidth) * inHeight * 3, 0);
    Stop();
}

void DewarpFilter::Stop() {
    const std::lock_guard<std::mutex> lock(m_viewerMutex);
    m_viewer.reset();
}

FrameReport DewarpFilter::Process(const ImageView& input, FrameTime time,
                                  const std::function<void(const uint8_t* rgb)>& write) {
    Settings settings;
    std::optional<int> threads;
    std::vector<PointerEvent> pointer;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        settings = m_requested;
        if (std::exchange(m_threadsPending, false)) threads = m_threads;
        pointer.swap(m_pointerQueue);
    }
    FrameReport report;
    if (threads) SetEngineThreads(*threads);
    const std::lock_guard<std::mutex> lock(m_viewerMutex);
    const bool fresh = !m_viewer;
    if (fresh || settings.renderer != m_applied.renderer || settings.circle != m_applied.circle) {
        // A new viewer or circle reads the frame more than once: it is kept.
        ToHostFrame(input, m_layout, m_colours, m_hostFrame.data());
        if (fresh) Open(settings);
        Apply(settings, fresh, &report);
    } else {
        ApplyViewSettings(settings);
        if (IsYuv420(m_layout)) {
            // Sampled as it is, with no frame of host colours made.
            m_viewer->InputFrame(PlanesOf(input, m_layout), m_colours);
        } else {
            // Made in the viewer's own buffer: one pass over the frame.
            m_viewer->InputFrame(m_input.width, m_input.height,
                                 [&](uint8_t* hostFrame) { ToHostFrame(input, m_layout, m_colours, hostFrame); });
        }
        m_applied = settings;
    }
    if (m_aimsDue || settings.aims != m_aimedWith) {
        // Each view the mode has is aimed; the others are said when the
        // property is set, not at every mode they do not fit.
        for (const host::AimRequest& aim : settings.aims) {
            if (std::string error; !host::ApplyAims(*m_viewer, {&aim, 1}, &error) && settings.aims != m_aimedWith)
                report.warnings.push_back("views: " + error);
        }
        m_aimedWith = settings.aims;
        m_aimsDue = false;
    }
    for (const PointerEvent& event : pointer)
        for (const MouseMessage& message : m_pointer.Translate(event, m_output))
            m_viewer->Send(message.message, message.wParam, message.lParam);
    m_viewer->Advance(m_clock.Step(time.timestamp, time.duration));
    write(m_viewer->Pixels());
    return report;
}

void DewarpFilter::Open(const Settings& settings) {
    // The old viewer and its buffers go before the new one is made.
    m_viewer.reset();
    m_viewer = std::make_unique<host::CoreViewer>(host::Size{m_output.width, m_output.height}, settings.mode,
                                                  settings.surface, settings.renderer);
    m_viewer->SetFillWindow(settings.fill);
    m_aimsDue = true;
    m_clock.Restart();
    m_pointer.Reset();
}

void DewarpFilter::Apply(const Settings& settings, bool fresh, FrameReport* report) {
    if (!fresh && settings.renderer != m_applied.renderer) {
        // A viewer takes its renderer when it is made.
        Open(settings);
        Apply(settings, true, report);
        return;
    }
    if (!fresh) ApplyViewSettings(settings);
    m_viewer->InputFrame(m_hostFrame.data(), m_input.width, m_input.height);
    if (!fresh && settings.circle == m_applied.circle) {
        m_applied = settings;
        return;
    }
    if (!fresh && settings.circle.kind == CircleChoice::kComponent) {
        // Only a new viewer goes back to the component's own circle.
        Open(settings);
        Apply(settings, true, report);
        return;
    }
    if (const std::optional<Circle> circle = ResolveCircle(settings.circle, report)) m_viewer->SetAlignInfo(*circle);
    if (!fresh) {
        m_viewer->ResetViews(settings.mode);
        m_aimsDue = true;
    }
    Prime();
    m_applied = settings;
}

void DewarpFilter::ApplyViewSettings(const Settings& settings) {
    if (settings.surface != m_applied.surface) m_viewer->SetSurface(settings.surface);
    if (settings.fill != m_applied.fill) m_viewer->SetFillWindow(settings.fill);
    if (settings.mode != m_applied.mode) {
        m_viewer->SetMode(settings.mode);
        m_aimsDue = true;
    }
}

std::optional<Circle> DewarpFilter::ResolveCircle(const CircleChoice& setting, FrameReport* report) {
    switch (setting.kind) {
        case CircleChoice::kComponent: return std::nullopt;
        case CircleChoice::kUnset:  // the property's default is auto
        case CircleChoice::kAuto:
            report->detected = host::DetectHostFrameCircle(m_hostFrame.data(), m_input.width, m_input.height);
            if (!report->detected)
                report->warnings.push_back("no fisheye circle found in the first frame; the component's own is used");
            return report->detected;
        case CircleChoice::kGiven: break;
    }
    if (!CircleFitsFrame(setting.Given(), m_input.width, m_input.height)) {
        report->warnings.push_back("circle " + FormatCircle(setting) + " does not fit a " +
                                   std::to_string(m_input.width) + "x" + std::to_string(m_input.height) +
                                   " frame; the component's own is used");
        return std::nullopt;
    }
    return setting.Given();
}

void DewarpFilter::Prime() {
    // The viewer builds its maps on the first frame it processes and shows
    // views from the next one on: it is shown this frame once before.
    m_viewer->Advance(FrameClock::kFramePeriodMs);
    m_viewer->InputFrame(m_hostFrame.data(), m_input.width, m_input.height);
}

}  // namespace zub::gst
