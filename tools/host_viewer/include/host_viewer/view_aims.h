// Aimed views as the hosts' options spell them: "N:pan=DEG,tilt=DEG,zoom=STEP"
// for view N of the mode, any of the three in any order; the others stay
// where the view looks.
#ifndef ZUB_HOST_VIEWER_VIEW_AIMS_H
#define ZUB_HOST_VIEWER_VIEW_AIMS_H

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host_viewer/core_viewer.h"

namespace zub::host {

struct AimRequest {
    int view = 0;  // numbered from 1, as CoreViewer numbers them
    std::optional<int> pan;
    std::optional<double> tilt;
    std::optional<int> zoom;

    bool operator==(const AimRequest&) const = default;
};

// One view's aim; none, with the reason in *error, for anything else.
std::optional<AimRequest> ParseAim(std::string_view text, std::string* error);
// Aims separated by ';' or spaces; an empty text is none.
std::optional<std::vector<AimRequest>> ParseAims(std::string_view text, std::string* error);

// Aims the viewer's views in order, each from where it looks now; false at
// the first the mode refuses, with the reason in *error.
bool ApplyAims(CoreViewer& viewer, std::span<const AimRequest> aims, std::string* error);

}  // namespace zub::host

#endif
