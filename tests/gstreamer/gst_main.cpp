// Every GStreamer test program finds the built plugin, and only through a
// registry of its own, scanned in the process itself (a sanitized plugin
// cannot load into the separate scanner program).
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <cstdlib>

// What GLib and GStreamer allocate for the life of the process (types, the
// registry, the plugins a scan loads) is no leak of these tests; the leak
// checker of the sanitized build takes this list.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libglib-2.0.so\nleak:libgobject-2.0.so\n";
}

int main(int argc, char** argv) {
    setenv("GST_PLUGIN_PATH", ZUB_GST_PLUGIN_DIR, 1);
    setenv("GST_REGISTRY", ZUB_GST_REGISTRY, 1);
    setenv("GST_REGISTRY_FORK", "no", 1);
    testing::InitGoogleTest(&argc, argv);
    gst_init(&argc, &argv);
    return RUN_ALL_TESTS();
}
