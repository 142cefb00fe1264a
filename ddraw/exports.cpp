// The library's four factory and release functions.
#include "color_converter.h"
#include "presenter.h"
#include "test_hooks.h"

#include <new>

using zub::ddraw::Stats;
using zub::ddraw::ZubColorConverter;
using zub::ddraw::ZubDDrawPresenter;

extern "C" {

// A refused kind or a failure set by the test hook returns before anything is counted, and so does
// a failed allocation.
ZUBDDRAW_EXPORT DDrawPresenter* ZUBDDRAW_API ZubDDraw_Create(int32_t kind) {
    if (kind != kZubDDrawPresenterKind || zub::ddraw::ShouldFail(kZubDDrawFailCreate)) return nullptr;
    DDrawPresenter* presenter = new (std::nothrow) ZubDDrawPresenter;
    if (presenter) {
        ++Stats().presentersCreated;
        ++Stats().presentersAlive;
    }
    return presenter;
}

ZUBDDRAW_EXPORT int32_t ZUBDDRAW_API ZubDDraw_Release(DDrawPresenter* presenter, int32_t kind) {
    if (!presenter || kind != kZubDDrawPresenterKind) return -1;
    // The interface's destructor is protected and not virtual, so the delete must go through the
    // concrete class.
    delete static_cast<ZubDDrawPresenter*>(presenter);
    --Stats().presentersAlive;
    return 0;
}

// Unlike presenter creation, this has no failure hook: null means a wrong kind or no memory.
ZUBDDRAW_EXPORT ColorConverter* ZUBDDRAW_API ZBColor_Create(int32_t kind) {
    if (kind != kZubColorConverterKind) return nullptr;
    ColorConverter* converter = new (std::nothrow) ZubColorConverter;
    if (converter) {
        ++Stats().convertersCreated;
        ++Stats().convertersAlive;
    }
    return converter;
}

// On -1 the converter is not deleted and the live count stays, so the caller still owns it.
ZUBDDRAW_EXPORT int32_t ZUBDDRAW_API ZBColor_Release(ColorConverter* converter, int32_t kind) {
    if (!converter || kind != kZubColorConverterKind) return -1;
    delete static_cast<ZubColorConverter*>(converter);
    --Stats().convertersAlive;
    return 0;
}
}
