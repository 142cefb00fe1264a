/*
 * Wraps DewarpFilter and FormatBridge as a GStreamer video filter element. Caps negotiation runs
 * through TransformCaps and FixateCaps to SetInfo, which sets up the formats and then the filter;
 * after that TransformFrame takes each frame through the formats to the filter and back into the
 * output frame. Properties and pointer events come in beside that path and are left with the
 * filter, which takes them over at its next frame. What a frame reports, and an exception it
 * throws, goes out as bus messages.
 */
#include "zubfisheye_element.h"

#include <gst/video/gstvideofilter.h>
#include <display_mode.h>
#include <gst/video/video.h>
#include <zubfisheye/threads.h>

#include <exception>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "dewarp_filter.h"
#include "format_bridge.h"

namespace {

using zub::gst::DewarpFilter;

// Pointer positions travel as signed 16-bit values: no wider picture.
constexpr int kMaxOutputSide = 32767;
// The component takes no smaller frame.
constexpr int kMinInputSide = 8;
constexpr int kDefaultWidth = 650;
constexpr int kDefaultHeight = 530;
constexpr int kMaxThreads = ZUBFISHEYE_MAX_ENGINE_THREADS;

// GObject casts between this struct and its parent, so parent has to come first. It also allocates
// the instance as zeroed memory and runs no C++ constructors, which is why the two C++ objects are
// held by pointer: made in gst_zub_fisheye_init, deleted in Finalize.
struct GstZubFisheye {
    GstVideoFilter parent;
    DewarpFilter* filter;
    zub::gst::FormatBridge* formats;
};

// The formats taken and given, the viewer's own first.
constexpr const char* kInputFormats[] = {"BGR", "RGB", "BGRx", "RGBA", "I420", "NV12", "YUY2"};
// Both lists are repeated as text in the pad templates below; a format added to one place only
// would not be negotiated.
constexpr const char* kOutputFormats[] = {"BGR", "BGRx", "RGBx", "I420"};

struct GstZubFisheyeClass {
    GstVideoFilterClass parent_class;
};

// GObject reserves property id 0, so the real ones start at 1.
enum { PROP_0, PROP_MODE, PROP_CIRCLE, PROP_SURFACE, PROP_FILL, PROP_RENDER, PROP_THREADS, PROP_VIEWS };

GstStaticPadTemplate sink_template = GST_STATIC_PAD_TEMPLATE(
    "sink", GST_PAD_SINK, GST_PAD_ALWAYS,
    GST_STATIC_CAPS("video/x-raw, format = (string) { BGR, RGB, BGRx, RGBA, I420, NV12, YUY2 }, "
                    "width = (int) [ 8, MAX ], height = (int) [ 8, MAX ], framerate = (fraction) [ 0, MAX ]"));
GstStaticPadTemplate src_template = GST_STATIC_PAD_TEMPLATE(
    "src", GST_PAD_SRC, GST_PAD_ALWAYS,
    GST_STATIC_CAPS("video/x-raw, format = (string) { BGR, BGRx, RGBx, I420 }, width = (int) [ 1, 32767 ], "
                    "height = (int) [ 1, 32767 ], "
                    "framerate = (fraction) [ 0, MAX ], pixel-aspect-ratio = (fraction) 1/1"));

GstZubFisheye* Self(gpointer object) { return reinterpret_cast<GstZubFisheye*>(object); }

}  // namespace

// Declares the init and class_init functions defined at the end of the file and the parent class
// pointer that the overrides below chain up through. It stands outside the unnamed namespace so
// that gst_zub_fisheye_get_type can be linked to from other files.
G_DEFINE_TYPE(GstZubFisheye, gst_zub_fisheye, GST_TYPE_VIDEO_FILTER)

GType gst_zub_fisheye_mode_get_type(void) {
    static GType type = 0;
    // The viewer's own table of modes: its menu labels and names. GLib keeps
    // the array for the life of the process.
    static const std::vector<GEnumValue> values = [] {
        std::vector<GEnumValue> rows;
        // Only the pointers to label and name are copied, so the table's strings have to live as
        // long as the type.
        for (const zub::DisplayModeEntry& mode : zub::DisplayModes())
            rows.push_back({static_cast<gint>(mode.mode), mode.label, mode.name});
        // GLib finds the end of the array by this row of zeros.
        rows.push_back({0, nullptr, nullptr});
        return rows;
    }();
    // One thread registers the type while others wait here; a second registration under the same
    // name would fail.
    if (g_once_init_enter(&type))
        g_once_init_leave(&type, g_enum_register_static("GstZubFisheyeMode", values.data()));
    return type;
}

GType gst_zub_fisheye_render_get_type(void) {
    static GType type = 0;
    static const GEnumValue values[] = {
        {static_cast<gint>(zub::gst::Renderer::kOnePass), "One sampling pass from the camera frame", "onepass"},
        {static_cast<gint>(zub::gst::Renderer::kExact), "The chain of whole frames", "exact"},
        {0, nullptr, nullptr},
    };
    if (g_once_init_enter(&type)) g_once_init_leave(&type, g_enum_register_static("GstZubFisheyeRender", values));
    return type;
}

namespace {

// A bad value is said where a user sees it, not only in the debug log: on
// the bus, or on the console before the element is in a pipeline.
void WarnOfSetting(GObject* object, const std::string& said) {
    if (GST_ELEMENT_BUS(object)) {
        // The text goes in as an argument to %s, since it can quote the user's own value and a
        // percent sign there must not be read as a format.
        GST_ELEMENT_WARNING(Self(object), LIBRARY, SETTINGS, ("%s", said.c_str()), (nullptr));
    } else {
        g_warning("zubfisheye: %s", said.c_str());
    }
}

// Takes a copy of the requested settings, changes one field and hands the whole back through
// Request. A value that does not parse returns before that call, so the settings stay as they
// were.
void SetProperty(GObject* object, guint id, const GValue* value, GParamSpec* spec) {
    DewarpFilter& filter = *Self(object)->filter;
    zub::gst::Settings settings = filter.Requested();
    switch (id) {
        case PROP_MODE: settings.mode = static_cast<zub::gst::Mode>(g_value_get_enum(value)); break;
        case PROP_CIRCLE: {
            const char* text = g_value_get_string(value);
            // A null string is parsed as an empty one.
            const auto circle = zub::gst::ParseCircle(text ? text : "");
            if (!circle) {
                // The circle before stays.
                WarnOfSetting(object, "circle wants ROW,COL,RADIUS, auto or default, not '" +
                                          std::string(text ? text : "") + "'; it stays " +
                                          zub::gst::FormatCircle(settings.circle));
                return;
            }
            settings.circle = *circle;
            break;
        }
        case PROP_SURFACE: settings.surface = g_value_get_boolean(value); break;
        case PROP_FILL: settings.fill = g_value_get_boolean(value); break;
        case PROP_RENDER: settings.renderer = static_cast<zub::gst::Renderer>(g_value_get_enum(value)); break;
        // The count is not part of Settings, so it goes in by its own call and skips Request. The
        // cast to int loses nothing, as the property's range ends at kMaxThreads.
        case PROP_THREADS: filter.RequestThreads(static_cast<int>(g_value_get_uint(value))); return;
        case PROP_VIEWS: {
            const std::string text = g_value_get_string(value) ? g_value_get_string(value) : "";
            std::string error;
            const std::optional<std::vector<zub::host::AimRequest>> aims = zub::host::ParseAims(text, &error);
            if (!aims) {
                WarnOfSetting(object, "views: " + error + "; they stay '" + settings.aimsText + "'");
                return;
            }
            settings.aims = *aims;
            // The text is kept beside the parsed aims so that the property reads back just as it
            // was given.
            settings.aimsText = text;
            break;
        }
        default: G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, spec); return;
    }
    filter.Request(settings);
}

void GetProperty(GObject* object, guint id, GValue* value, GParamSpec* spec) {
    const DewarpFilter& filter = *Self(object)->filter;
    // Reads what was last requested, not what the viewer runs with, so a new value reads back
    // before the next frame has applied it.
    const zub::gst::Settings settings = filter.Requested();
    switch (id) {
        case PROP_MODE: g_value_set_enum(value, static_cast<gint>(settings.mode)); break;
        case PROP_CIRCLE: g_value_set_string(value, zub::gst::FormatCircle(settings.circle).c_str()); break;
        case PROP_SURFACE: g_value_set_boolean(value, settings.surface); break;
        case PROP_FILL: g_value_set_boolean(value, settings.fill); break;
        case PROP_RENDER:
            // Until it is set, the property reads as its registered default, while the stored
            // setting stays empty and leaves the choice to the component.
            g_value_set_enum(value, static_cast<gint>(settings.renderer.value_or(zub::gst::Renderer::kOnePass)));
            break;
        case PROP_THREADS: g_value_set_uint(value, static_cast<guint>(filter.RequestedThreads())); break;
        case PROP_VIEWS: g_value_set_string(value, settings.aimsText.c_str()); break;
        default: G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, spec); break;
    }
}

void Finalize(GObject* object) {
    // Deleting the filter closes its viewer too, as its destructor calls Stop. The parent's
    // finalize has to come last, because it goes on to take down the instance that holds these
    // pointers.
    delete Self(object)->filter;
    delete Self(object)->formats;
    G_OBJECT_CLASS(gst_zub_fisheye_parent_class)->finalize(object);
}

// A list of format names as a caps field.
void SetFormats(GstStructure* s, const char* const* names, std::size_t count) {
    GValue formats = G_VALUE_INIT, format = G_VALUE_INIT;
    gst_value_list_init(&formats, static_cast<guint>(count));
    g_value_init(&format, G_TYPE_STRING);
    for (std::size_t i = 0; i < count; ++i) {
        g_value_set_static_string(&format, names[i]);
        gst_value_list_append_value(&formats, &format);
    }
    // The structure takes over the list's contents, so only the single format value is left to
    // unset.
    gst_structure_take_value(s, "format", &formats);
    g_value_unset(&format);
}

// Any size and layout in, any output format at any size out; everything else passes.
GstCaps* TransformCaps(GstBaseTransform*, GstPadDirection direction, GstCaps* caps, GstCaps* filter) {
    GstCaps* result = gst_caps_new_empty();
    // For caps of the sink pad the result describes what can come out, and for caps of the source
    // pad what can go in.
    for (guint i = 0; i < gst_caps_get_size(caps); ++i) {
        GstStructure* s = gst_structure_copy(gst_caps_get_structure(caps, i));
        // These fields describe one side's picture and do not carry across. What is left, such as
        // the framerate, has to be the same on both sides.
        gst_structure_remove_fields(s, "format", "width", "height", "pixel-aspect-ratio", "colorimetry", "chroma-site",
                                    nullptr);
        if (direction == GST_PAD_SINK) {
            SetFormats(s, kOutputFormats, std::size(kOutputFormats));
            gst_structure_set(s, "width", GST_TYPE_INT_RANGE, 1, kMaxOutputSide, "height", GST_TYPE_INT_RANGE, 1,
                              kMaxOutputSide, "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
        } else {
            SetFormats(s, kInputFormats, std::size(kInputFormats));
            gst_structure_set(s, "width", GST_TYPE_INT_RANGE, kMinInputSide, G_MAXINT, "height", GST_TYPE_INT_RANGE,
                              kMinInputSide, G_MAXINT, nullptr);
        }
        // Merging takes ownership of s and drops it when the result already covers it: BGR and
        // I420 inputs that differ in nothing but format and size give one output structure, not
        // two.
        result = gst_caps_merge_structure(result, s);
    }
    if (filter) {
        // Intersecting in this mode keeps the filter's order, and so its preference among formats.
        GstCaps* both = gst_caps_intersect_full(filter, result, GST_CAPS_INTERSECT_FIRST);
        gst_caps_unref(result);
        result = both;
    }
    return result;
}

// The output is 650 x 530 unless downstream says otherwise.
GstCaps* FixateCaps(GstBaseTransform* trans, GstPadDirection direction, GstCaps* caps, GstCaps* othercaps) {
    // Only the output size has defaults of its own; when the input is to be fixed from the output,
    // the parent decides alone.
    if (direction == GST_PAD_SINK) {
        // Only the first structure is kept, the most preferred one. Both calls take over the
        // reference they are given, so othercaps has to be reassigned.
        othercaps = gst_caps_truncate(gst_caps_make_writable(othercaps));
        GstStructure* s = gst_caps_get_structure(othercaps, 0);
        // Takes the nearest width allowed: a range of 1 to 32767 gives 650, a range of 1 to 320
        // gives 320, and a width that is already fixed stays.
        gst_structure_fixate_field_nearest_int(s, "width", kDefaultWidth);
        gst_structure_fixate_field_nearest_int(s, "height", kDefaultHeight);
        // An output rate that is still open settles as near the input's as it can: 25/1 in gives
        // 25/1 out where the range allows it.
        const GValue* rate = gst_structure_get_value(gst_caps_get_structure(caps, 0), "framerate");
        if (rate && GST_VALUE_HOLDS_FRACTION(rate))
            gst_structure_fixate_field_nearest_fraction(s, "framerate", gst_value_get_fraction_numerator(rate),
                                                        gst_value_get_fraction_denominator(rate));
    }
    // The parent fixes whatever is still open, such as the format, and takes over othercaps.
    return GST_BASE_TRANSFORM_CLASS(gst_zub_fisheye_parent_class)->fixate_caps(trans, direction, caps, othercaps);
}

gboolean SetInfo(GstVideoFilter* video, GstCaps*, GstVideoInfo* in, GstCaps*, GstVideoInfo* out) {
    zub::gst::FormatBridge& formats = *Self(video)->formats;
    // The formats come first because Layout below gives their result: for YUY2 input the filter
    // has to be told I420. Returning FALSE refuses the caps.
    if (!formats.Configure(*in, *out)) return FALSE;
    // Caps that do not say are taken for BT.601 in studio range with chroma
    // beside even columns, as H.264 and MPEG-2 make it.
    const GstVideoColorimetry& c = GST_VIDEO_INFO_COLORIMETRY(in);
    const GstVideoChromaSite site = GST_VIDEO_INFO_CHROMA_SITE(in);
    // The first two flags need a stated BT.709 matrix and a stated full range; other values,
    // unknown included, leave them false. The third is true only for a siting that is known and
    // not cosited horizontally: JPEG's gives true, MPEG-2's false.
    const zub::YuvColours colours = {
        c.matrix == GST_VIDEO_COLOR_MATRIX_BT709, c.range == GST_VIDEO_COLOR_RANGE_0_255,
        site != GST_VIDEO_CHROMA_SITE_UNKNOWN && !(site & GST_VIDEO_CHROMA_SITE_H_COSITED)};
    Self(video)->filter->Configure(formats.Layout(), colours, GST_VIDEO_INFO_WIDTH(in), GST_VIDEO_INFO_HEIGHT(in),
                                   GST_VIDEO_INFO_WIDTH(out), GST_VIDEO_INFO_HEIGHT(out));
    return TRUE;
}

std::optional<uint64_t> ClockTime(GstClockTime time) {
    // GStreamer marks a missing time with the largest 64-bit value, which would otherwise pass for
    // a real and enormous timestamp.
    if (!GST_CLOCK_TIME_IS_VALID(time)) return std::nullopt;
    return time;
}

void PostReport(GstZubFisheye* self, const zub::gst::FrameReport& report) {
    if (const auto& c = report.detected) {
        // The same ROW,COL,RADIUS form that the circle property takes, so an application can store
        // the text and set it again later.
        const std::string text =
            std::to_string(c->centreRow) + "," + std::to_string(c->centreCol) + "," + std::to_string(c->radius);
        GstStructure* s =
            gst_structure_new("zubfisheye-circle", "row", G_TYPE_INT, c->centreRow, "col", G_TYPE_INT, c->centreCol,
                              "radius", G_TYPE_INT, c->radius, "circle", G_TYPE_STRING, text.c_str(), nullptr);
        // The message takes over the structure and posting takes over the message, so neither is
        // freed here.
        gst_element_post_message(GST_ELEMENT(self), gst_message_new_element(GST_OBJECT(self), s));
    }
    for (const std::string& warning : report.warnings)
        GST_ELEMENT_WARNING(self, STREAM, FORMAT, ("%s", warning.c_str()), (nullptr));
}

GstFlowReturn TransformFrame(GstVideoFilter* video, GstVideoFrame* in, GstVideoFrame* out) {
    GstZubFisheye* self = Self(video);
    zub::gst::FormatBridge& formats = *self->formats;
    const zub::gst::FrameTime time = {ClockTime(GST_BUFFER_PTS(in->buffer)),
                                      ClockTime(GST_BUFFER_DURATION(in->buffer))};
    // An exception must not unwind into GStreamer's C code. It becomes an error on the bus, and
    // the flow return stops the stream.
    try {
        // Process calls the lambda while out is still mapped, so the picture is written straight
        // into the output frame. The report is posted only once Process has returned.
        PostReport(self, self->filter->Process(formats.Input(in), time,
                                               [&](const uint8_t* rgb) { formats.Output(rgb, out); }));
    } catch (const std::exception& error) {
        GST_ELEMENT_ERROR(self, LIBRARY, FAILED, ("%s", error.what()), (nullptr));
        return GST_FLOW_ERROR;
    }
    return GST_FLOW_OK;
}

// Pointer events from the video window go to the viewer; upstream has no use
// for positions in the dewarped picture.
gboolean SrcEvent(GstBaseTransform* trans, GstEvent* event) {
    if (GST_EVENT_TYPE(event) == GST_EVENT_NAVIGATION) {
        if (const auto pointer = zub::gst::ParseNavigation(event)) {
            Self(trans)->filter->QueuePointer(*pointer);
            // This handler owns the event: one used here is released here. All others, including
            // navigation events that carry no pointer event, go on to the parent, which takes them
            // over.
            gst_event_unref(event);
            return TRUE;
        }
    }
    return GST_BASE_TRANSFORM_CLASS(gst_zub_fisheye_parent_class)->src_event(trans, event);
}

gboolean Stop(GstBaseTransform* trans) {
    // Only the viewer is closed; the filter and formats objects remain until Finalize.
    Self(trans)->filter->Stop();
    return TRUE;
}

}  // namespace

static void gst_zub_fisheye_class_init(GstZubFisheyeClass* klass) {
    GObjectClass* object = G_OBJECT_CLASS(klass);
    object->set_property = SetProperty;
    object->get_property = GetProperty;
    object->finalize = Finalize;
    // The names and descriptions are literals, which GLib may point to instead of copying. Changes
    // are allowed in the playing state because they wait in the filter for the next frame.
    const auto flags = static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | GST_PARAM_MUTABLE_PLAYING);
    // GObject does not call SetProperty with the defaults given in these specs, so they have to
    // match the initial values in Settings by hand.
    g_object_class_install_property(
        object, PROP_MODE,
        g_param_spec_enum("mode", "Display mode", "The viewer's display mode", gst_zub_fisheye_mode_get_type(),
                          static_cast<gint>(zub::gst::Mode::kM1), flags));
    g_object_class_install_property(
        object, PROP_CIRCLE,
        g_param_spec_string("circle", "Fisheye circle",
                            "ROW,COL,RADIUS in frame pixels (rows from the top); auto: found in the first frame and "
                            "posted as a zubfisheye-circle element message; default: the component's own",
                            "auto", flags));
    g_object_class_install_property(
        object, PROP_SURFACE,
        g_param_spec_boolean("surface", "Surface drawing",
                             "Draw through the viewer's surface path instead of its bitmap path (the same picture)",
                             FALSE, flags));
    g_object_class_install_property(
        object, PROP_FILL,
        g_param_spec_boolean("fill", "Fill the picture",
                             "Stretch the layout to the whole picture, each axis on its own; off, one factor keeps "
                             "the pictures' proportions and centres the layout, the rest black",
                             FALSE, flags));
    g_object_class_install_property(
        object, PROP_RENDER,
        g_param_spec_enum("render", "Renderer",
                          "How the viewer makes its pictures; a change opens a new viewer at the next frame. Until "
                          "set, the component's own choice: onepass, or the one ZUBFISHEYE_RENDER names",
                          gst_zub_fisheye_render_get_type(), static_cast<gint>(zub::gst::Renderer::kOnePass), flags));
    // GObject holds the value to 0 up to kMaxThreads before SetProperty sees it. The limit is
    // pasted into the text by G_STRINGIFY, so it has to remain a macro.
    g_object_class_install_property(
        object, PROP_THREADS,
        g_param_spec_uint("threads", "Engine threads",
                          "Threads of the dewarping engine, one count for the whole process: the last one set on "
                          "any element, from its next frame on, at most " G_STRINGIFY(ZUBFISHEYE_MAX_ENGINE_THREADS)
                          " (0: one per core, at most 8, or ZUBFISHEYE_THREADS)",
                          0, kMaxThreads, 0, flags));

    g_object_class_install_property(
        object, PROP_VIEWS,
        g_param_spec_string(
            "views", "Aimed views",
            "Where views look, as N:pan=DEG,tilt=DEG,zoom=STEP separated by ';' or spaces, any of the three: view N "
            "of the mode in reading order (m1: 1 AutoPan's, which then stops, to 4; m2: 2, the right; view: 1); pan "
            "in whole degrees round the circle, tilt in degrees down from the horizon (the circle's edge 0, its "
            "centre 90), zoom step 0 to 28. Applied whenever the views are placed afresh (the first frame, a mode, "
            "a circle); a view the mode has not is a warning on the bus when the property is set",
            "", flags));

    GstElementClass* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_set_static_metadata(
        element, "ZubFisheye viewer", "Filter/Effect/Video",
        "Dewarps a 360-degree fisheye camera into the viewer's display modes, with mouse pan and zoom", "ZubFisheye");
    gst_element_class_add_static_pad_template(element, &sink_template);
    gst_element_class_add_static_pad_template(element, &src_template);

    GstBaseTransformClass* base = GST_BASE_TRANSFORM_CLASS(klass);
    base->transform_caps = TransformCaps;
    base->fixate_caps = FixateCaps;
    base->src_event = SrcEvent;
    base->stop = Stop;
    // Input and output caps can be equal, as with BGR at 650 x 530 on both sides. Passing such
    // buffers through would hand out the camera picture without dewarping it.
    base->passthrough_on_same_caps = FALSE;

    GstVideoFilterClass* filter = GST_VIDEO_FILTER_CLASS(klass);
    // The parent class maps both buffers and calls transform_frame with the frames, once set_info
    // has accepted the caps.
    filter->set_info = SetInfo;
    filter->transform_frame = TransformFrame;
    // Makes the two enum types known as part of the plugin's interface, so that tools can document
    // them along with the properties.
    gst_type_mark_as_plugin_api(gst_zub_fisheye_mode_get_type(), static_cast<GstPluginAPIFlags>(0));
    gst_type_mark_as_plugin_api(gst_zub_fisheye_render_get_type(), static_cast<GstPluginAPIFlags>(0));
}

static void gst_zub_fisheye_init(GstZubFisheye* self) {
    // GObject runs this before it sets properties, so SetProperty and GetProperty find a filter in
    // place.
    self->filter = new DewarpFilter;
    self->formats = new zub::gst::FormatBridge;
}
