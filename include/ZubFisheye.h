/* ZubFisheye public interface: the component a host video application loads
 * to dewarp a 360-degree fisheye camera into its own window.
 *
 * The host creates an IFishEye with IFishEye_Create, asks it for a viewer
 * child window (CreateWnd), feeds it frames (InputFrame) and finally calls
 * DestroyWnd and IFishEye_Release. Every call but InputFrame is made on the
 * thread that owns the host's window (see "Threads" at IFishEye). */
#ifndef ZUBFISHEYE_H
#define ZUBFISHEYE_H

#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
typedef HWND ZF_HWND;
typedef HMENU ZF_HMENU;
typedef RECT ZF_RECT;
#if defined(__i386__) || defined(_M_IX86)
/* The interface operations are stdcall with the object pointer first (COM
 * style); the host callbacks are ordinary member functions (thiscall). */
#define FISHEYE_API __stdcall
#define FISHEYE_HOSTCALL __thiscall
#else
#define FISHEYE_API
#define FISHEYE_HOSTCALL
#endif
#ifdef ZUBFISHEYE_BUILDING
#define FISHEYE_EXPORT __declspec(dllexport)
#else
#define FISHEYE_EXPORT __declspec(dllimport)
#endif
#else
typedef struct ZF_HWND__* ZF_HWND;
typedef struct ZF_HMENU__* ZF_HMENU;
/* Left, top, right, bottom, as four signed 32-bit values. */
struct ZF_RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
#define FISHEYE_API
#define FISHEYE_HOSTCALL
#define FISHEYE_EXPORT __attribute__((visibility("default")))
#endif

/* The fisheye circle as it travels between component and host, both ways.
 * Rows are counted from the top of the picture as shown. */
#pragma pack(push, 1)
struct FisheyeAlignInfo {
    uint32_t dwReserved;      /* 0 in records the component sends; not read */
    int32_t nCenterRow;       /* circle centre, row (vertical), frame pixels */
    int32_t nCenterCol;       /* circle centre, column (horizontal) */
    int32_t nRadius;          /* radius: the number of panorama rings */
    int32_t nRadiusV;         /* second radius, vertical scale of the lens map */
    uint8_t byReserved[128];  /* 0 in records the component sends; not read */
};
#pragma pack(pop)

static_assert(sizeof(FisheyeAlignInfo) == 148, "FisheyeAlignInfo is 148 bytes");
static_assert(offsetof(FisheyeAlignInfo, dwReserved) == 0, "layout");
static_assert(offsetof(FisheyeAlignInfo, nCenterRow) == 4, "layout");
static_assert(offsetof(FisheyeAlignInfo, nCenterCol) == 8, "layout");
static_assert(offsetof(FisheyeAlignInfo, nRadius) == 12, "layout");
static_assert(offsetof(FisheyeAlignInfo, nRadiusV) == 16, "layout");
static_assert(offsetof(FisheyeAlignInfo, byReserved) == 20, "layout");

/* Frame format code accepted by InputFrame: packed 24-bit pixels, rows
 * bottom-up, bytes blue, green, red, no gap between rows. */
enum { FISHEYE_FORMAT_BGR24 = 1 };

/* Record kind of SetAlignInfo and IFishEyeHost::Notify. */
enum { FISHEYE_KIND_ALIGNINFO = 1 };

/* Implemented by the host. Slot 0 is reserved: the component never calls it. */
class IFishEyeHost {
public:
    virtual void FISHEYE_HOSTCALL Reserved() {}
    /* Called on every right press over the viewer. Returns a popup menu the
     * component may append its "Fisheye Option" entry to (or null), and writes
     * the window that receives the commands the component does not handle. */
    virtual ZF_HMENU FISHEYE_HOSTCALL GetContextMenu(bool bReserved, ZF_HWND* phTarget) = 0;
    /* Called after each applied alignment with (0, 1, 148, record); the record
     * is valid during the call only. The result is not used. */
    virtual int32_t FISHEYE_HOSTCALL Notify(int32_t nReserved, int32_t nKind, int32_t nLength,
                                            const FisheyeAlignInfo* pInfo) = 0;

protected:
    ~IFishEyeHost() = default;
};

/* Threads. InputFrame may be called from any thread, also while the viewer's
 * timers run: it copies the frame, under a lock, into a pending frame that
 * holds the latest one, and does nothing else. The window's thread takes the
 * pending frame over at its next timer tick (or at a SetAlignInfo call) and
 * only then adapts to a new frame size, allocates and builds the maps; while
 * the alignment dialog is open, frames wait. Frames arriving after DestroyWnd
 * has returned are dropped. The host's thread must stop calling InputFrame
 * before IFishEye_Release. Every other operation is called on the window's
 * thread. */

/* The component. No virtual destructor: IFishEye_Release destroys it. */
class IFishEye {
public:
    virtual ZF_HWND FISHEYE_API CreateWnd(int32_t nReserved, ZF_HWND hParent) = 0;
    virtual void FISHEYE_API DestroyWnd(int32_t nReserved) = 0;
    virtual bool FISHEYE_API SetHost(IFishEyeHost* pHost) = 0;
    virtual void FISHEYE_API MoveWnd(int32_t nReserved, const ZF_RECT* pRect) = 0;
    virtual void FISHEYE_API InputFrame(int32_t nReserved, const uint8_t* pData, int32_t nWidth,
                                        int32_t nHeight, int32_t nFormat) = 0;
    virtual void FISHEYE_API SetAlignInfo(int32_t nReserved, int32_t nKind, int32_t nLength,
                                          const FisheyeAlignInfo* pInfo) = 0;
    virtual bool FISHEYE_API SetDDrawMode(int32_t nReserved, int32_t bEnable) = 0;

protected:
    ~IFishEye() = default;
};

extern "C" {
/* Returns a new component, or null when it cannot be allocated. */
FISHEYE_EXPORT IFishEye* FISHEYE_API IFishEye_Create(void);
/* Destroys the component (and its viewer, if the host did not destroy it);
 * false for a null pointer. */
FISHEYE_EXPORT bool FISHEYE_API IFishEye_Release(IFishEye* pFishEye);
}

#endif
