// The Python module zubfisheye: Viewer over FrameViewer, NumPy frames in and
// out. Frames are processed without the interpreter's lock held, so viewers
// on several threads run at once.
#include <display_mode.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <tuple>

#include "frame_viewer.h"

namespace py = pybind11;

namespace zub::python {
namespace {

// Joins the names of the mode table for error messages: entries a, b and c give "a, b or c". The
// first-entry test comes first, so a table of one gets no " or ".
std::string ModeNames() {
    std::string names;
    const std::span<const DisplayModeEntry> modes = DisplayModes();
    for (std::size_t i = 0; i < modes.size(); ++i)
        names += std::string(i == 0 ? "" : i + 1 == modes.size() ? " or " : ", ") + modes[i].name;
    return names;
}

// Looks the name up in the table that also supplies the error text, so a mode added there is
// accepted and listed without a change here.
Mode ParseMode(const std::string& name) {
    if (const DisplayModeEntry* entry = DisplayModeNamed(name)) return entry->mode;
    throw py::value_error("mode wants " + ModeNames() + ", not '" + name + "'");
}

// Accepts two words or three integers. Other strings, other types and sequences of another length
// all fall through to the error at the end, which shows the value as Python would print it.
host::CircleChoice ParseCircle(const py::object& circle) {
    if (py::isinstance<py::str>(circle)) {
        const std::string text = circle.cast<std::string>();
        if (text == "auto") return {host::CircleChoice::kAuto};
        if (text == "default") return {host::CircleChoice::kComponent};
    } else if (py::isinstance<py::tuple>(circle) || py::isinstance<py::list>(circle)) {
        const py::sequence items = circle.cast<py::sequence>();
        bool integers = items.size() == 3;
        // Stops at the first item that is not an integer. Python's bool is a subclass of int, so
        // True would otherwise pass as 1; NumPy integers are not Python ints and are refused.
        for (std::size_t i = 0; integers && i < items.size(); ++i)
            integers = py::isinstance<py::int_>(items[i]) && !py::isinstance<py::bool_>(items[i]);
        if (integers) {
            host::CircleChoice given{host::CircleChoice::kGiven, items[0].cast<int>(), items[1].cast<int>(),
                                     items[2].cast<int>()};
            // Only the radius's sign can be judged here. The limits that depend on the frame's
            // size are applied by ChooseCircle when the first frame arrives.
            if (given.radius <= 0) throw py::value_error("the circle's radius must be positive");
            return given;
        }
    }
    throw py::value_error("circle wants (row, col, radius) in whole pixels, \"auto\" or \"default\", not " +
                          py::repr(circle).cast<std::string>());
}

std::optional<Renderer> ParseRenderer(const std::optional<std::string>& name) {
    // None leaves the renderer unset, and the choice is then the core's.
    if (!name) return std::nullopt;
    if (const std::optional<Renderer> renderer = RendererNamed(*name)) return renderer;
    throw py::value_error("render wants onepass or exact, not '" + *name + "'");
}

host::Size ParseSize(const std::optional<std::tuple<int, int>>& size, Mode mode) {
    // Without a size the picture is the mode's own layout at scale 1, as the
    // command-line host's is.
    if (!size) return host::CoreViewer::LayoutExtent(mode);
    // Passed on unchecked: FrameViewer's constructor refuses an empty or oversized picture, which
    // Python sees as a ValueError.
    return {std::get<0>(*size), std::get<1>(*size)};
}

// The factory behind Viewer(...): each argument is parsed before the viewer is built, so a bad one
// raises without creating anything. The Python object takes over ownership of the result.
std::unique_ptr<FrameViewer> MakeViewer(const std::string& mode, const std::optional<std::tuple<int, int>>& size,
                                        const py::object& circle, const std::optional<std::string>& render, bool fill) {
    ViewerOptions options;
    options.mode = ParseMode(mode);
    // The mode has to be parsed first, because the default size is that mode's layout.
    options.picture = ParseSize(size, options.mode);
    options.circle = ParseCircle(circle);
    options.renderer = ParseRenderer(render);
    options.fill = fill;
    return std::make_unique<FrameViewer>(options);
}

// Checks the array, makes it contiguous, and runs the viewer into a new array with the
// interpreter's lock released.
py::array_t<uint8_t> Process(FrameViewer& viewer, const py::array& frame) {
    // The type must match exactly: a float frame raises an error instead of being converted
    // silently.
    if (!frame.dtype().is(py::dtype::of<uint8_t>()))
        throw py::type_error("frames must be uint8, not " + py::str(frame.dtype()).cast<std::string>());
    // The number of dimensions is tested first, so that shape(2) is asked only of an array that
    // has it.
    if (frame.ndim() != 3 || frame.shape(2) != 3)
        throw py::value_error("frames must be height x width x 3 (blue, green, red), not of shape " +
                              py::str(py::cast(std::vector<py::ssize_t>(frame.shape(), frame.shape() + frame.ndim())))
                                  .cast<std::string>());
    // Slices and other strided views are copied into rows of their own.
    const auto rows = py::array_t<uint8_t, py::array::c_style>::ensure(frame);
    if (!rows) throw py::error_already_set();
    // The picture's size is fixed at construction, so it is read without the viewer's lock.
    const host::Size picture = viewer.PictureSize();
    // A new array for each call, height first, so a picture returned earlier is never overwritten.
    py::array_t<uint8_t> shown({picture.height, picture.width, 3});
    // Both pointers are taken while the interpreter's lock is held; rows and shown keep the memory
    // alive after it is released. A frame that is already contiguous is not copied, so this can be
    // the caller's own memory, which no other thread may write during the call.
    const uint8_t* in = rows.data();
    uint8_t* out = shown.mutable_data();
    // A side beyond int's range is cut to INT32_MAX instead of wrapping to a small or negative
    // number; FrameViewer::Process then refuses the frame.
    const auto width = static_cast<int>(std::min<py::ssize_t>(rows.shape(1), INT32_MAX));
    const auto height = static_cast<int>(std::min<py::ssize_t>(rows.shape(0), INT32_MAX));
    {
        // The lock is taken back at the end of this block, also when Process throws, so the
        // exception is translated and the arrays are released with it held.
        const py::gil_scoped_release unlocked;
        viewer.Process(in, width, height, out);
    }
    return shown;
}

py::object HandedCircle(const FrameViewer& viewer) {
    // Declared outside the block because the Python objects below may be made only after the
    // interpreter's lock is held again.
    std::optional<Circle> circle;
    {
        // The viewer's lock may be held by a frame in process: other threads
        // go on meanwhile.
        const py::gil_scoped_release unlocked;
        circle = viewer.HandedCircle();
    }
    if (!circle) return py::none();
    return py::make_tuple(circle->centreRow, circle->centreCol, circle->radius);
}

}  // namespace
}  // namespace zub::python

// The name given here must match the file name of the built extension, or Python cannot import it.
PYBIND11_MODULE(zubfisheye, module) {
    using namespace zub::python;
    module.doc() = "Fisheye dewarping: the viewer of ZubFisheye over NumPy frames.";
    // Binds the methods of the C++ class and the helpers above. Of the exceptions FrameViewer
    // throws, std::invalid_argument reaches Python as ValueError, while std::logic_error and
    // std::runtime_error arrive as RuntimeError, so aiming before the first frame raises the
    // latter.
    py::class_<FrameViewer>(module, "Viewer", R"(A viewer of 360-degree fisheye frames.

mode: "m1", "m2", "m3" or "view" (one view filling the picture). size: (width, height) of the picture; by default
the mode's own layout. circle: (row, col, radius) in frame pixels, rows from
the top; "auto" to find it in the first frame; "default" for the
component's own. render: "onepass" or "exact"; by default the one
ZUBFISHEYE_RENDER names, else "onepass". fill: stretch the layout to the
whole picture instead of keeping its proportions.)")
        .def(py::init(&MakeViewer), py::arg("mode") = "m1", py::arg("size") = py::none(), py::arg("circle") = "auto",
             py::arg("render") = py::none(), py::arg("fill") = false)
        .def("process", &Process, py::arg("frame"),
             "Takes a height x width x 3 uint8 BGR frame, rows top-down, and returns the picture the viewer shows "
             "then, in the same layout. Every frame must have the first one's size.")
        .def(
            "set_mode",
            [](FrameViewer& viewer, const std::string& name) {
                // An unknown name raises here, before the call waits for the viewer.
                const zub::Mode mode = ParseMode(name);
                const py::gil_scoped_release unlocked;
                viewer.SetMode(mode);
            },
            py::arg("mode"))
        // The viewer's lock may be held by a frame in process: the calls that
        // wait for it let other threads go on meanwhile.
        .def("press", &FrameViewer::Press, py::arg("x"), py::arg("y"), py::call_guard<py::gil_scoped_release>(),
             "The left button pressed and released at a point of the picture: the view there is the one the wheel "
             "zooms.")
        .def("drag", &FrameViewer::Drag, py::arg("x0"), py::arg("y0"), py::arg("x1"), py::arg("y1"),
             py::arg("steps") = 1, py::call_guard<py::gil_scoped_release>(),
             "The left button held from (x0, y0) to (x1, y1), points of the picture.")
        .def("wheel", &FrameViewer::Wheel, py::arg("clicks"), py::call_guard<py::gil_scoped_release>(),
             "Wheel clicks, positive away from the user.")
        .def(
            "aim",
            [](FrameViewer& viewer, int view, std::optional<int> pan, std::optional<double> tilt,
               std::optional<int> zoom) {
                // The braces fill the request in the order view, pan, tilt, zoom; an argument left
                // at None arrives as an empty optional. The guard releases the interpreter's lock
                // for this body, so it must touch no Python object.
                viewer.Aim({view, pan, tilt, zoom});
            },
            py::arg("view"), py::arg("pan") = py::none(), py::arg("tilt") = py::none(), py::arg("zoom") = py::none(),
            py::call_guard<py::gil_scoped_release>(),
            R"(Aims view `view` of the mode (numbered from 1 in reading order: m1's top-left, AutoPan's, which then
stops, top-right, bottom-left, bottom-right; m2's left, AutoPan's, which cannot be aimed, and right; the single
view) from the next frame on; what is not given stays. pan: whole degrees round the circle, 0 toward the frame's
right, 90 down it. tilt: degrees down from the horizon, the circle's edge 0 and its centre 90, held to what the
view's drags reach. zoom: step 0 (the widest) to 28. After the first frame.)")
        .def(
            "view_aim",
            [](const FrameViewer& viewer, int view) {
                const zub::ViewAim aim = viewer.AimOf(view);
                // A C++ tuple, because the interpreter's lock is not held here; pybind11 turns it
                // into a Python one once the guard has ended.
                return std::make_tuple(aim.pan, aim.tilt, aim.zoom);
            },
            py::arg("view"), py::call_guard<py::gil_scoped_release>(),
            "Where view `view` looks now: (pan, tilt, zoom).")
        .def_property_readonly("views", &FrameViewer::Views, py::call_guard<py::gil_scoped_release>(),
                               "How many views the mode shows.")
        .def_property_readonly("mode",
                               [](const FrameViewer& viewer) {
                                   // Declared outside the inner block so that the lookup and the
                                   // conversion to a Python string happen with the interpreter's
                                   // lock held again.
                                   zub::Mode mode;
                                   {
                                       const py::gil_scoped_release unlocked;
                                       mode = viewer.CurrentMode();
                                   }
                                   // The mode came in through ParseMode, in the constructor or
                                   // set_mode, so the table has an entry for it.
                                   return zub::DisplayModeEntryOf(mode)->name;
                               })
        .def_property_readonly("size",
                               [](const FrameViewer& viewer) {
                                   // Width first, as the size argument is given, whereas the
                                   // arrays of process are height first. PictureSize takes no
                                   // lock, so there is no wait to release the interpreter for.
                                   return std::make_tuple(viewer.PictureSize().width, viewer.PictureSize().height);
                               })
        .def_property_readonly("circle", &HandedCircle,
                               "The circle handed to the viewer, (row, col, radius): None before the first frame "
                               "and for \"default\".");
}
