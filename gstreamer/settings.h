// What the element's properties ask of the viewer.
#ifndef ZUB_GST_SETTINGS_H
#define ZUB_GST_SETTINGS_H

#include <host_viewer/core_viewer.h>
#include <host_circle/circle_choice.h>
#include <host_viewer/view_aims.h>

#include <optional>
#include <string>
#include <vector>

namespace zub::gst {

using host::CircleChoice;
using host::FormatCircle;
using host::Mode;
using host::ParseCircle;
using zub::Renderer;

struct Settings {
    Mode mode = Mode::kM1;
    CircleChoice circle{CircleChoice::kAuto};
    bool surface = false;
    bool fill = false;
    std::optional<Renderer> renderer;  // empty until set: ZUBFISHEYE_RENDER's, else one-pass
    // Where the views look once placed: by the first frame, a mode or a circle.
    std::vector<host::AimRequest> aims;
    std::string aimsText;  // as the property was given
    bool operator==(const Settings&) const = default;
};

}  // namespace zub::gst

#endif
