/*
 * Reads the text of view aims into AimRequests and carries them out on a CoreViewer. ParseAims
 * cuts the text into single aims and ParseAim reads each one, leaving a field the text does not
 * name unset. ApplyAims later fills those unset fields from where the view looks at that moment.
 * Every failure stops the work at once and, if the caller passed an error string, leaves the
 * reason there.
 */
#include "host_viewer/view_aims.h"

#include <charconv>
#include <cmath>

namespace zub::host {

namespace {

// Serves both int and double. The whole text must be used up, so "10deg" fails, and so does "1.5"
// read as an int.
template <class Number>
bool ParseNumber(std::string_view text, Number* value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, *value);
    return ec == std::errc() && ptr == end;
}

// Lets a parser store the reason and return none in one statement.
std::optional<AimRequest> Refuse(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

}  // namespace

std::optional<AimRequest> ParseAim(std::string_view text, std::string* error) {
    const std::string given(text);
    const std::size_t colon = text.find(':');
    AimRequest aim;
    // The view number has only its lower bound checked here, since the text does not tell the
    // mode; ApplyAims finds out whether the mode has such a view.
    if (colon == std::string_view::npos || !ParseNumber(text.substr(0, colon), &aim.view) || aim.view < 1)
        return Refuse(error, "a view is aimed as N:pan=DEG,tilt=DEG,zoom=STEP, not '" + given + "'");
    std::string_view rest = text.substr(colon + 1);
    if (rest.empty()) return Refuse(error, "'" + given + "' says nothing of view " + std::to_string(aim.view));
    // Takes one item off the front per round. "2:tilt=30.5,zoom=4" yields tilt 30.5, then zoom 4,
    // and pan stays unset. A doubled comma gives an empty item, refused below as an unknown key.
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        const std::size_t equals = item.find('=');
        const std::string_view key = item.substr(0, equals);
        // An item without '=' gets an empty value, which no number parser accepts.
        const std::string_view value = equals == std::string_view::npos ? std::string_view{} : item.substr(equals + 1);
        const std::string what = "'" + std::string(item) + "' in '" + given + "'";
        if (key == "pan") {
            int pan = 0;
            if (aim.pan || !ParseNumber(value, &pan)) return Refuse(error, what + ": pan wants whole degrees, once");
            aim.pan = pan;
        } else if (key == "tilt") {
            double tilt = 0;
            // from_chars reads "inf" and "nan" as doubles, so they are turned away separately.
            if (aim.tilt || !ParseNumber(value, &tilt) || !std::isfinite(tilt))
                return Refuse(error, what + ": tilt wants degrees, once");
            aim.tilt = tilt;
        } else if (key == "zoom") {
            int zoom = 0;
            if (aim.zoom || !ParseNumber(value, &zoom) || zoom < 0 || zoom > kMaxZoomStep)
                return Refuse(error, what + ": zoom wants a step from 0 to " + std::to_string(kMaxZoomStep) + ", once");
            aim.zoom = zoom;
        } else {
            return Refuse(error, what + ": a view takes pan, tilt and zoom");
        }
    }
    return aim;
}

std::optional<std::vector<AimRequest>> ParseAims(std::string_view text, std::string* error) {
    std::vector<AimRequest> aims;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("; ");
        const std::string_view one = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Neighbouring separators leave empty pieces, so "1:pan=10; 2:zoom=3" gives two aims.
        if (one.empty()) continue;
        const std::optional<AimRequest> aim = ParseAim(one, error);
        // One bad aim drops the whole list, including those already read.
        if (!aim) return std::nullopt;
        aims.push_back(*aim);
    }
    return aims;
}

bool ApplyAims(CoreViewer& viewer, std::span<const AimRequest> aims, std::string* error) {
    for (const AimRequest& request : aims) {
        // Asked anew for each request, so a second request for the same view starts from what the
        // viewer then reports.
        const std::optional<ViewAim> now = viewer.AimOf(request.view);
        const std::string which = "view " + std::to_string(request.view);
        // Checked again because a request need not come from ParseAim.
        if (request.zoom && (*request.zoom < 0 || *request.zoom > kMaxZoomStep)) {
            if (error) *error = which + ": zoom wants a step from 0 to " + std::to_string(kMaxZoomStep);
            return false;
        }
        if (request.tilt && !std::isfinite(*request.tilt)) {
            if (error) *error = which + ": tilt wants degrees";
            return false;
        }
        if (!now) {
            if (error) *error = which + ": the mode shows " + std::to_string(viewer.Views()) + " view(s)";
            return false;
        }
        const ViewAim aim{request.pan.value_or(now->pan), request.tilt.value_or(now->tilt),
                          request.zoom.value_or(now->zoom)};
        // Aims applied before a refusal stay in force; nothing is rolled back.
        if (!viewer.AimView(request.view, aim)) {
            if (error) *error = which + " cannot be aimed in this mode (AutoPan turns it)";
            return false;
        }
    }
    return true;
}

}  // namespace zub::host
