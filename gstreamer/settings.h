// What the element's properties ask of the viewer.
#ifndef ZUB_GST_SETTINGS_H
#define ZUB_GST_SETTINGS_H

#include <headless_host/viewer_handles.h>

#include <optional>
#include <string>

namespace zub::gst {

using host::Mode;

struct CircleSetting {
    enum Kind {
        kAuto,       // detected in the first frame
        kComponent,  // the component's own default: no alignment handed in
        kGiven
    };
    Kind kind = kAuto;
    int centreRow = 0;
    int centreCol = 0;
    int radius = 0;
    bool operator==(const CircleSetting&) const = default;
};

// "auto", "default" or "ROW,COL,RADIUS" with a positive radius; none for
// anything else.
std::optional<CircleSetting> ParseCircle(const std::string& text);
// The text ParseCircle reads back to the same setting.
std::string FormatCircle(const CircleSetting& circle);

struct Settings {
    Mode mode = Mode::kM1;
    CircleSetting circle;
    bool surface = false;
    bool operator==(const Settings&) const = default;
};

}  // namespace zub::gst

#endif
