/*
 * Loads the display library on first use and looks up its four functions, then makes and releases
 * colour converters through them. The outcome of that one load is kept, a failed one included, so
 * a missing library is not looked for again.
 */
#include "display_library.h"

#include <platform/system.h>

namespace zub {

namespace {

template <class Fn>
Fn Resolve(platform::Hmodule module, const char* name) {
    // A missing module turns each function into null, which callers test before calling.
    return module ? reinterpret_cast<Fn>(platform::GetProcAddress(module, name)) : nullptr;
}

DisplayLibrary Load() {
    DisplayLibrary lib;
    lib.module = platform::LoadModuleBesideComponent("ZubDDrawV2.dll");
    lib.createPresenter = Resolve<ZubDDrawCreateFn>(lib.module, "ZubDDraw_Create");
    lib.releasePresenter = Resolve<ZubDDrawReleaseFn>(lib.module, "ZubDDraw_Release");
    lib.createColor = Resolve<ZBColorCreateFn>(lib.module, "ZBColor_Create");
    lib.releaseColor = Resolve<ZBColorReleaseFn>(lib.module, "ZBColor_Release");
    return lib;
}

}  // namespace

const DisplayLibrary& DisplayLibrary::Instance() {
    // A function-local static is initialized once, even when several threads arrive together.
    static const DisplayLibrary lib = Load();
    return lib;
}

ColorConverterHandle::ColorConverterHandle() {
    const DisplayLibrary& lib = DisplayLibrary::Instance();
    if (lib.createColor) m_converter = lib.createColor(kZubColorConverterKind);
}

// Can be called early and again by the destructor: the pointer is cleared, so the converter is
// released once.
void ColorConverterHandle::Release() {
    if (!m_converter) return;
    const DisplayLibrary& lib = DisplayLibrary::Instance();
    if (lib.releaseColor) lib.releaseColor(m_converter, kZubColorConverterKind);
    m_converter = nullptr;
}

}  // namespace zub
