// ZubDDrawV2, the maker's display library: a surface presenter that shows
// uploaded frames in a window, and a colour converter that prepares them.
// Objects are made and released by kind code; their operations take the
// object as the first argument, in the manner of component-object interfaces.
#ifndef ZUBDDRAWV2_H
#define ZUBDDRAWV2_H

#include <cstdint>

// The window a presenter draws into and rectangles in its client pixels: the
// system's own types on Windows.
#ifdef _WIN32
#include <windows.h>
typedef HWND ZB_HWND;
typedef RECT ZB_RECT;
#else
typedef struct ZB_HWND__* ZB_HWND;
// Left, top, right, bottom, as four signed 32-bit values.
struct ZB_RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
#endif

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

// Surface format 6: packed 24-bit pixels, rows top-down, bytes red, green, blue.
enum : int32_t { kZubSurfaceRgb24 = 6 };

// Upload modes; both upload the same pixels.
enum : int32_t { kZubUploadMode10 = 10, kZubUploadMode11 = 11 };

// Shows frames uploaded to its surface in the window it is attached to.
// Statuses: negative is failure.
//
// Order of use: AttachWindow, Initialize, CreateSurface, then any number of
// UploadFrame and Present, then DestroySurface and Shutdown.
// - CreateSurface takes format 6 and a positive size.
// - UploadFrame copies the source rectangle of the pixels, a packed image of
//   source->right pixels per row in the surface format, into the surface,
//   reduced by the level code: columns x rows of the rectangle W x H become
//   0: W x H, 5: W x H/2, 3: W/2 x H, 1: W/2 x H/2, 4: W/4 x H/2,
//   2: W/4 x H/4, 7: W/8 x H/4, 6: W/8 x H/8 (divisions toward zero). The
//   reduction keeps the first pixel of every block, so every k-th column of
//   every m-th row from the top-left; the reduced frame must be at least one
//   pixel and fit in the surface. The window must be the attached one.
// - Present stretches the uploaded (reduced) frame into the destination
//   rectangle of the window, in client pixels, as the platform's bitmap
//   drawing stretches a bitmap; the source rectangle must be the one of the
//   last upload.
class DDrawPresenter {
public:
    virtual int32_t ZUBDDRAW_API Shutdown() = 0;
    virtual int32_t ZUBDDRAW_API Initialize() = 0;
    virtual int32_t ZUBDDRAW_API CreateSurface(int32_t format, int32_t width, int32_t height, int32_t reserved) = 0;
    virtual int32_t ZUBDDRAW_API DestroySurface(int32_t reserved) = 0;
    virtual int32_t ZUBDDRAW_API UploadFrame(ZB_HWND window, const uint8_t* pixels, int32_t level, int32_t mode,
                                             const ZB_RECT* source, int32_t reserved) = 0;
    virtual int32_t ZUBDDRAW_API Present(ZB_HWND window, const ZB_RECT* source, const ZB_RECT* destination,
                                         int32_t reserved) = 0;
    // Nonzero when the presenter must be shut down before release.
    virtual int32_t ZUBDDRAW_API IsInitialized(int32_t reserved) = 0;
    // Nonzero on success.
    virtual int32_t ZUBDDRAW_API AttachWindow(ZB_HWND window) = 0;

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

// Test hooks. Any one operation can be made to fail on purpose until the
// hook is set back to kZubDDrawFailNone, so that every error path of a caller
// can be exercised against the real library.
enum : int32_t {
    kZubDDrawFailNone = 0,
    kZubDDrawFailCreate = 1,         // ZubDDraw_Create returns null
    kZubDDrawFailAttachWindow = 2,   // AttachWindow returns 0
    kZubDDrawFailInitialize = 3,     // Initialize returns a negative status
    kZubDDrawFailCreateSurface = 4,  // CreateSurface returns a negative status
    kZubDDrawFailUploadFrame = 5,    // UploadFrame returns a negative status
    kZubDDrawFailPresent = 6,        // Present returns a negative status
};

// What the library has done since it was loaded or its statistics were reset.
// The counts of live objects are never reset.
struct ZubDDrawStats {
    int32_t presentersCreated;
    int32_t presentersAlive;
    int32_t convertersCreated;
    int32_t convertersAlive;
    int32_t surfacesCreated;
    int32_t surfaceFormat;  // of the last surface created; 0 before the first
    int32_t surfaceWidth;
    int32_t surfaceHeight;
    int32_t shutdownCalls;
    int32_t destroySurfaceCalls;
    int32_t uploadCalls;     // successful uploads
    int32_t uploadLevel;     // level code of the last successful upload; -1 before the first
    int32_t uploadMode;      // 10 or 11; 0 before the first
    int32_t uploadedWidth;   // size of the last uploaded frame after its reduction
    int32_t uploadedHeight;
    int32_t presentCalls;    // successful presentations
    ZB_RECT presentDestination;  // destination of the last successful presentation
};

// Exported only by a library built with the test hooks.
#ifdef ZUB_TEST_HOOKS
extern "C" {
ZUBDDRAW_EXPORT void ZUBDDRAW_API ZubDDraw_SetFailingOperation(int32_t operation);
ZUBDDRAW_EXPORT void ZUBDDRAW_API ZubDDraw_GetStats(ZubDDrawStats* stats);
ZUBDDRAW_EXPORT void ZUBDDRAW_API ZubDDraw_ResetStats(void);
}
#endif

// Function types of the four exports, as the component resolves them.
using ZubDDrawCreateFn = DDrawPresenter*(ZUBDDRAW_API*)(int32_t);
using ZubDDrawReleaseFn = int32_t(ZUBDDRAW_API*)(DDrawPresenter*, int32_t);
using ZBColorCreateFn = ColorConverter*(ZUBDDRAW_API*)(int32_t);
using ZBColorReleaseFn = int32_t(ZUBDDRAW_API*)(ColorConverter*, int32_t);
#ifdef ZUB_TEST_HOOKS
using ZubDDrawSetFailingOperationFn = void(ZUBDDRAW_API*)(int32_t);
using ZubDDrawGetStatsFn = void(ZUBDDRAW_API*)(ZubDDrawStats*);
using ZubDDrawResetStatsFn = void(ZUBDDRAW_API*)(void);
#endif

#endif
