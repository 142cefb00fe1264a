// Every GStreamer test program finds the zubfisheye element through a registry
// of its own, scanned in the process itself (a sanitized plugin cannot load
// into the separate scanner program). The element is the built plugin's,
// unless the program is built with ZUB_GST_LINKED_ELEMENT: then it is the one
// linked into the program, which shares the program's engine and so its
// thread count.
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <cstdlib>

#ifdef ZUB_GST_LINKED_ELEMENT
#include "zubfisheye_element.h"
#endif

// What GLib and GStreamer allocate for the life of the process (types, the
// registry, the plugins a scan loads) is no leak of these tests; the leak
// checker of the sanitized build takes this list.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libglib-2.0.so\nleak:libgobject-2.0.so\n";
}

int main(int argc, char** argv) {
#ifndef ZUB_GST_LINKED_ELEMENT
    setenv("GST_PLUGIN_PATH", ZUB_GST_PLUGIN_DIR, 1);
#endif
    setenv("GST_REGISTRY", ZUB_GST_REGISTRY, 1);
    setenv("GST_REGISTRY_FORK", "no", 1);
    testing::InitGoogleTest(&argc, argv);
    gst_init(&argc, &argv);
#ifdef ZUB_GST_LINKED_ELEMENT
    if (!gst_element_register(nullptr, "zubfisheye", GST_RANK_NONE, gst_zub_fisheye_get_type())) return 1;
#endif
    return RUN_ALL_TESTS();
}
