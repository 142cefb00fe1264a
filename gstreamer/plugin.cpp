// libgstzubfisheye.so: the plugin that provides the zubfisheye element.
#include <gst/gst.h>

#include "zubfisheye_element.h"

namespace {

gboolean PluginInit(GstPlugin* plugin) {
    // Rank none keeps autoplugging elements such as decodebin from choosing the filter, so a
    // pipeline must ask for it by its name, zubfisheye.
    return gst_element_register(plugin, "zubfisheye", GST_RANK_NONE, gst_zub_fisheye_get_type());
}

}  // namespace

GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, zubfisheye,
                  "The ZubFisheye viewer as a video filter: fisheye frames in, the display modes out", PluginInit,
                  ZUB_GST_VERSION, "Proprietary", "ZubFisheye", "ZubFisheye")
