// Every GStreamer test program finds the built plugin, and only through a
// registry of its own, scanned in the process itself (a sanitized plugin
// cannot load into the separate scanner program).
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("GST_PLUGIN_PATH", ZUB_GST_PLUGIN_DIR, 1);
    setenv("GST_REGISTRY", ZUB_GST_REGISTRY, 1);
    setenv("GST_REGISTRY_FORK", "no", 1);
    testing::InitGoogleTest(&argc, argv);
    gst_init(&argc, &argv);
    return RUN_ALL_TESTS();
}
