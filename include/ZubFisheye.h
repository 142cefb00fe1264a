/* ZubFisheye public interface: the component a host video application loads
 * to dewarp a 360-degree fisheye camera into its own window.
 *
 * The host creates an IFishEye with IFishEye_Create, asks it for a viewer
 * child window (CreateWnd), feeds it frames (InputFrame) and finally calls
 * DestroyWnd and IFishEye_Release. Every call but InputFrame is made on the
 * thread that owns the host's window (see "Threads" at IFishEye). Any call may
 * come in any state and in any order: each operation below says what it does
 * with and without a viewer. Several IFishEye objects may have viewers at
 * once, side by side, each with its own state; a new viewer starts from the
 * positions, zoom steps and flags that the viewer destroyed last left. */
#ifndef ZUBFISHEYE_H
#define ZUBFISHEYE_H

#ifdef __cplusplus
#include <cstddef>
#include <cstdint>
#else
#include <assert.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#endif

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
/* 64-bit Windows has one calling convention, the Microsoft x64 convention
 * (the first four arguments in registers, the object pointer first, the
 * caller removes the stack arguments): the operations and the host callbacks
 * both use it, and the exports keep their plain names. */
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
typedef struct ZF_RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} ZF_RECT;
#define FISHEYE_API
#define FISHEYE_HOSTCALL
#define FISHEYE_EXPORT __attribute__((visibility("default")))
#endif

/* The fisheye circle as it travels between component and host, both ways.
 * Rows are counted from the top of the picture as shown. */
#pragma pack(push, 1)
typedef struct FisheyeAlignInfo {
    uint32_t dwReserved;      /* 0 in records the component sends; not read */
    int32_t nCenterRow;       /* circle centre, row (vertical), frame pixels */
    int32_t nCenterCol;       /* circle centre, column (horizontal) */
    int32_t nRadius;          /* radius: the number of panorama rings */
    int32_t nRadiusV;         /* second radius, vertical scale of the lens map */
    uint8_t byReserved[128];  /* 0 in records the component sends; not read */
} FisheyeAlignInfo;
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

#ifdef __cplusplus
/* Implemented by the host. Slot 0 is reserved: the component never calls it.
 * Inside either callback, and while the viewer's menu or alignment dialog is
 * up (from a timer, say), the host may call DestroyWnd or IFishEye_Release or
 * destroy its own window: the menu or dialog then ends as if the user had
 * dismissed or cancelled it, and the component calls the host no more. */
class IFishEyeHost {
public:
    virtual void FISHEYE_HOSTCALL Reserved() {}
    /* Called on every right press over the viewer while a host is set.
     * Returns a popup menu (or null); the component shows it with its own
     * "Fisheye Option" entry appended, and takes that entry out again once the
     * menu has closed. A choice of the component's own runs at once; any other
     * (0 when the menu was dismissed or is null) is posted as WM_COMMAND to
     * the window written to phTarget, if that is not null. */
    virtual ZF_HMENU FISHEYE_HOSTCALL GetContextMenu(bool bReserved, ZF_HWND* phTarget) = 0;
    /* Called when the user ends the alignment dialog with OK, with (0, 1, 148,
     * record) holding the circle now in force; never after Cancel. The record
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

/* The component. No virtual destructor: IFishEye_Release destroys it. The
 * nReserved arguments are ignored. */
class IFishEye {
public:
    /* Makes the viewer: a shown child window of hParent in mode M1, with the
     * host and drawing path of SetHost and SetDDrawMode, that draws each frame
     * at the next tick of its 33 ms timer. Returns the window; null, with
     * nothing made, for a null hParent; null, keeping the viewer object until
     * DestroyWnd, when the window could not be made. A viewer this object already has is destroyed
     * first. The layouts fill the window at any size. */
    virtual ZF_HWND FISHEYE_API CreateWnd(int32_t nReserved, ZF_HWND hParent) = 0;
    /* Destroys the viewer and its window; nothing without one. A menu or
     * alignment dialog open on it ends as if dismissed or cancelled. Called
     * from inside a host callback or while such a menu or dialog is up, the
     * window goes at once and the viewer object once that has returned. The
     * host and drawing path stay set for the next CreateWnd. */
    virtual void FISHEYE_API DestroyWnd(int32_t nReserved) = 0;
    /* Sets the host callback of this viewer and of those CreateWnd makes
     * later, with or without a viewer now; null removes it (no context menu,
     * no notification). Returns true. */
    virtual bool FISHEYE_API SetHost(IFishEyeHost* pHost) = 0;
    /* Moves and resizes the viewer to pRect in its parent's client
     * coordinates; the views follow the new size from the next drawn frame.
     * Nothing without a viewer, for a null pRect, or for a width or height
     * beyond 32 bits. */
    virtual void FISHEYE_API MoveWnd(int32_t nReserved, const ZF_RECT* pRect) = 0;
    /* Copies a frame (nFormat 1: FISHEYE_FORMAT_BGR24) for the next tick;
     * frames between two ticks replace one another. At that tick the first
     * frame, and a frame of another size, sets the frame size, a default
     * circle centred on the frame (radius half the width, at most twice the
     * height), and the working buffers; while the alignment dialog is up
     * frames wait. Ignored without a viewer, for another
     * format, a null pData, a side below 8 or more than 2^31 - 1 bytes. */
    virtual void FISHEYE_API InputFrame(int32_t nReserved, const uint8_t* pData, int32_t nWidth,
                                        int32_t nHeight, int32_t nFormat) = 0;
    /* Replaces the circle with the record's (nKind 1: FISHEYE_KIND_ALIGNINFO);
     * the maps follow at their next rebuild (the first frame's tick, an
     * alignment, a reset). Ignored without a viewer, before its first frame,
     * for another kind, a null pInfo, an nLength below 20 (the bytes read), or a circle no camera gives: a radius
     * below 0 or above twice the frame's larger side, a centre more than one
     * frame outside the frame. */
    virtual void FISHEYE_API SetAlignInfo(int32_t nReserved, int32_t nKind, int32_t nLength,
                                          const FisheyeAlignInfo* pInfo) = 0;
    /* Chooses the drawing path of this viewer and of those CreateWnd makes
     * later: bEnable != 0 the display library's surfaces, 0 the bitmap path.
     * Returns the path now in force: false for bEnable != 0 when the display
     * library ZubDDrawV2 is missing or lacks its functions, and the bitmap
     * path stays. A view for which the library can make no surface is drawn
     * on the bitmap path. */
    virtual bool FISHEYE_API SetDDrawMode(int32_t nReserved, int32_t bEnable) = 0;

protected:
    ~IFishEye() = default;
};
#else
/* The same interfaces for C: each object starts with lpVtbl, a pointer to
 * its table of operations in slot order, and every operation takes the
 * object pointer first.
 *
 * On 32-bit Windows the host callbacks are thiscall (the object pointer in
 * ECX, the other arguments on the stack, removed by the callee), as C++
 * compilers there call member functions. GCC and Clang declare them in C with
 * __attribute__((thiscall)), which FISHEYE_HOSTCALL expands to. GCC's
 * -Wpedantic warns of thiscall on a plain C function (-Wattributes); the
 * callbacks' definitions go between FISHEYE_HOST_CALLBACKS_BEGIN and
 * FISHEYE_HOST_CALLBACKS_END, which keep that one warning out, so that a host
 * built with -Wall -Wextra -Wpedantic -Werror compiles clean:
 *
 *   FISHEYE_HOST_CALLBACKS_BEGIN
 *   static void FISHEYE_HOSTCALL HostReserved(IFishEyeHost* This) { (void)This; }
 *   static ZF_HMENU FISHEYE_HOSTCALL HostGetContextMenu(IFishEyeHost* This, bool bReserved,
 *                                                       ZF_HWND* phTarget) {
 *       *phTarget = g_hMainWindow;
 *       return g_hHostMenu;
 *   }
 *   static int32_t FISHEYE_HOSTCALL HostNotify(IFishEyeHost* This, int32_t nReserved, int32_t nKind,
 *                                              int32_t nLength, const FisheyeAlignInfo* pInfo) {
 *       if (nKind == FISHEYE_KIND_ALIGNINFO) g_savedCircle = *pInfo;
 *       return 0;
 *   }
 *   FISHEYE_HOST_CALLBACKS_END
 *   static const IFishEyeHostVtbl kHostVtbl = {HostReserved, HostGetContextMenu, HostNotify};
 *   static IFishEyeHost g_host = {&kHostVtbl};
 *   ...
 *   pFishEye->lpVtbl->SetHost(pFishEye, &g_host);
 *
 * A C compiler without thiscall (such as Microsoft's) sees IFishEyeHost as
 * an opaque type; the host then implements it in a small C++ file: a class
 * deriving from IFishEyeHost whose three overrides call the host's C
 * functions, and an extern "C" function that returns a pointer to one such
 * object for SetHost. */
typedef struct IFishEye IFishEye;
typedef struct IFishEyeHost IFishEyeHost;

#if !defined(_WIN32) || !(defined(__i386__) || defined(_M_IX86)) || defined(__GNUC__) || defined(__clang__)
#if defined(__GNUC__) && !defined(__clang__)
/* GCC applies thiscall to plain C functions, and says so under -pedantic. */
#define FISHEYE_HOST_CALLBACKS_BEGIN \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wattributes\"")
#define FISHEYE_HOST_CALLBACKS_END _Pragma("GCC diagnostic pop")
#else
#define FISHEYE_HOST_CALLBACKS_BEGIN
#define FISHEYE_HOST_CALLBACKS_END
#endif
FISHEYE_HOST_CALLBACKS_BEGIN
typedef struct IFishEyeHostVtbl {
    void(FISHEYE_HOSTCALL* Reserved)(IFishEyeHost* This);
    ZF_HMENU(FISHEYE_HOSTCALL* GetContextMenu)(IFishEyeHost* This, bool bReserved, ZF_HWND* phTarget);
    int32_t(FISHEYE_HOSTCALL* Notify)(IFishEyeHost* This, int32_t nReserved, int32_t nKind, int32_t nLength,
                                      const FisheyeAlignInfo* pInfo);
} IFishEyeHostVtbl;
FISHEYE_HOST_CALLBACKS_END

struct IFishEyeHost {
    const IFishEyeHostVtbl* lpVtbl;
};
#endif

typedef struct IFishEyeVtbl {
    ZF_HWND(FISHEYE_API* CreateWnd)(IFishEye* This, int32_t nReserved, ZF_HWND hParent);
    void(FISHEYE_API* DestroyWnd)(IFishEye* This, int32_t nReserved);
    bool(FISHEYE_API* SetHost)(IFishEye* This, IFishEyeHost* pHost);
    void(FISHEYE_API* MoveWnd)(IFishEye* This, int32_t nReserved, const ZF_RECT* pRect);
    void(FISHEYE_API* InputFrame)(IFishEye* This, int32_t nReserved, const uint8_t* pData, int32_t nWidth,
                                  int32_t nHeight, int32_t nFormat);
    void(FISHEYE_API* SetAlignInfo)(IFishEye* This, int32_t nReserved, int32_t nKind, int32_t nLength,
                                    const FisheyeAlignInfo* pInfo);
    bool(FISHEYE_API* SetDDrawMode)(IFishEye* This, int32_t nReserved, int32_t bEnable);
} IFishEyeVtbl;

struct IFishEye {
    const IFishEyeVtbl* lpVtbl;
};
#endif

#ifdef __cplusplus
extern "C" {
#endif
/* Returns a new component, or null when it cannot be allocated. */
FISHEYE_EXPORT IFishEye* FISHEYE_API IFishEye_Create(void);
/* Destroys the component, and its viewer as DestroyWnd does if the host did
 * not; from then on the component calls the host no more. False for a null
 * pointer. */
FISHEYE_EXPORT bool FISHEYE_API IFishEye_Release(IFishEye* pFishEye);
#ifdef __cplusplus
}
#endif

#endif
