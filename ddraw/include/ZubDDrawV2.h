// ZubDDrawV2, the maker's display library: a surface presenter that shows
// uploaded frames in a window, and a colour converter that prepares them.
// Objects are made and released by kind code; their operations take the
// object as the first argument, in the manner of component-object interfaces.
#ifndef ZUBDDRAWV2_H
#define ZUBDDRAWV2_H

#include <ZubFisheye.h>

#include <cstdint>

#if defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
#define ZUBDDRAW_API __stdcall
#else
#define ZUBDDRAW_API
#endif
#ifdef _WIN32
#define ZUBDDRAW_EXPORT __declspec(dllexport)
#else
#define ZUBDDRAW_EXPORT __attribute__((visibility("default")))
#endif

// Object kinds; the same code goes to the creation and the release of one object.
enum : int32_t {
    kZubDDrawPresenterKind = 0x83006,
    kZubColorConverterKind = 0x83001,
};

// Shows frames uploaded to its surface in the window it is attached to.
// Statuses: negative is failure.
class DDrawPresenter {
public:
    virtual int32_t ZUBDDRAW_API Shutdown() = 0;
    virtual int32_t ZUBDDRAW_API Initialize() = 0;
    virtual int32_t ZUBDDRAW_API CreateSurface(int32_t format, int32_t width, int32_t height, int32_t reserved) = 0;
    virtual int32_t ZUBDDRAW_API DestroySurface(int32_t reserved) = 0;
    virtual int32_t ZUBDDRAW_API UploadFrame(ZF_HWND window, const uint8_t* pixels, int32_t level, int32_t mode,
                                             const ZF_RECT* source, int32_t reserved) = 0;
    virtual int32_t ZUBDDRAW_API Present(ZF_HWND window, const ZF_RECT* source, const ZF_RECT* destination,
                                         int32_t reserved) = 0;
    // Nonzero when the presenter must be shut down before release.
    virtual int32_t ZUBDDRAW_API IsInitialized(int32_t reserved) = 0;
    // Nonzero on success.
    virtual int32_t ZUBDDRAW_API AttachWindow(ZF_HWND window) = 0;

protected:
    ~DDrawPresenter() = default;
};

// Converts a packed top-down blue-green-red image into the presenter's surface
// format (width * height * 3 bytes).
class ColorConverter {
public:
    virtual int32_t ZUBDDRAW_API Convert(const uint8_t* source, uint8_t* destination, int32_t width,
                                         int32_t height) = 0;

protected:
    ~ColorConverter() = default;
};

extern "C" {
// Null for any other kind than kZubDDrawPresenterKind.
ZUBDDRAW_EXPORT DDrawPresenter* ZUBDDRAW_API ZubDDraw_Create(int32_t kind);
ZUBDDRAW_EXPORT int32_t ZUBDDRAW_API ZubDDraw_Release(DDrawPresenter* presenter, int32_t kind);
// Null for any other kind than kZubColorConverterKind.
ZUBDDRAW_EXPORT ColorConverter* ZUBDDRAW_API ZBColor_Create(int32_t kind);
ZUBDDRAW_EXPORT int32_t ZUBDDRAW_API ZBColor_Release(ColorConverter* converter, int32_t kind);
}

// Function types of the four exports, as the component resolves them.
using ZubDDrawCreateFn = DDrawPresenter*(ZUBDDRAW_API*)(int32_t);
using ZubDDrawReleaseFn = int32_t(ZUBDDRAW_API*)(DDrawPresenter*, int32_t);
using ZBColorCreateFn = ColorConverter*(ZUBDDRAW_API*)(int32_t);
using ZBColorReleaseFn = int32_t(ZUBDDRAW_API*)(ColorConverter*, int32_t);

#endif
