// The display library ZubDDrawV2, loaded once from the component's own folder
// and kept for the life of the process. Its functions are null when the
// library is missing; the bitmap path does not need it.
#ifndef ZUB_DISPLAY_DISPLAY_LIBRARY_H
#define ZUB_DISPLAY_DISPLAY_LIBRARY_H

#include <ZubDDrawV2.h>
#include <platform/types.h>

namespace zub {

struct DisplayLibrary {
    platform::Hmodule module = nullptr;
    ZubDDrawCreateFn createPresenter = nullptr;
    ZubDDrawReleaseFn releasePresenter = nullptr;
    ZBColorCreateFn createColor = nullptr;
    ZBColorReleaseFn releaseColor = nullptr;

    // Presenters and colour converters can be made: the surface path can draw.
    bool HasSurfacePath() const { return createPresenter && releasePresenter && createColor && releaseColor; }

    static const DisplayLibrary& Instance();
};

// The viewer's colour converter, released with ZBColor_Release when it goes.
class ColorConverterHandle {
public:
    ColorConverterHandle();  // ZBColor_Create(0x83001)
    ~ColorConverterHandle() { Release(); }
    ColorConverterHandle(const ColorConverterHandle&) = delete;
    ColorConverterHandle& operator=(const ColorConverterHandle&) = delete;
    void Release();
    ColorConverter* get() const { return m_converter; }

private:
    ColorConverter* m_converter = nullptr;
};

}  // namespace zub

#endif
