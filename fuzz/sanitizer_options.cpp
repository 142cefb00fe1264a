// The sanitizer runtime is a shared library here (the component is one too)
// and is loaded after the C++ library; its check that it comes first would
// stop every run.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "verify_asan_link_order=0";
}
