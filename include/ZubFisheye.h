/* ZubFisheye public interface: the component a host video application loads
 * to dewarp a 360-degree fisheye camera into its own window.
 *
 * The host creates an IFishEye with IFishEye_Create, asks it for a viewer
 * child window (CreateWnd), feeds it frames (InputFrame) and finally calls
 * DestroyWnd and IFishEye_Release. Every call is made on the thread that owns
 * the host's window. */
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
#else
/* The same interfaces for C: each object starts with lpVtbl, a pointer to
 * its table of operations in slot order, and every operation takes the
 * object pointer first.
 *
 * On 32-bit Windows the host callbacks are thiscall (the object pointer in
 * ECX, the other arguments on the stack, removed by the callee), as C++
 * compilers there call member functions. GCC and Clang declare them in C with
 * __attribute__((thiscall)), which FISHEYE_HOSTCALL expands to:
 *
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
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#endif
typedef struct IFishEyeHostVtbl {
    void(FISHEYE_HOSTCALL* Reserved)(IFishEyeHost* This);
    ZF_HMENU(FISHEYE_HOSTCALL* GetContextMenu)(IFishEyeHost* This, bool bReserved, ZF_HWND* phTarget);
    int32_t(FISHEYE_HOSTCALL* Notify)(IFishEyeHost* This, int32_t nReserved, int32_t nKind, int32_t nLength,
                                      const FisheyeAlignInfo* pInfo);
} IFishEyeHostVtbl;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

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
/* Destroys the component (and its viewer, if the host did not destroy it);
 * false for a null pointer. */
FISHEYE_EXPORT bool FISHEYE_API IFishEye_Release(IFishEye* pFishEye);
#ifdef __cplusplus
}
#endif

#endif
