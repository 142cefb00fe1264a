/* A host written in C: the component through lpVtbl, its callbacks as plain
 * functions in the host calling convention, linked as pkg-config says. */
#include <ZubFisheye.h>

#include <stdio.h>
#include <string.h>

#include "host_check.h"
#include "host_window.h"

enum { kWidth = 640, kHeight = 480 };

typedef struct TestHost {
    IFishEyeHost base;
    ZF_HWND target;
    int menuRequests;
    IFishEyeHost* seenThis;
    int seenReserved;
} TestHost;

FISHEYE_HOST_CALLBACKS_BEGIN
static void FISHEYE_HOSTCALL HostReserved(IFishEyeHost* This) { (void)This; }

/* No menu: the component then posts the result 0 to the target window. */
static ZF_HMENU FISHEYE_HOSTCALL HostGetContextMenu(IFishEyeHost* This, bool bReserved, ZF_HWND* phTarget) {
    TestHost* host = (TestHost*)This;
    ++host->menuRequests;
    host->seenThis = This;
    host->seenReserved = bReserved;
    *phTarget = host->target;
    return NULL;
}

static int32_t FISHEYE_HOSTCALL HostNotify(IFishEyeHost* This, int32_t nReserved, int32_t nKind, int32_t nLength,
                                           const FisheyeAlignInfo* pInfo) {
    (void)This, (void)nReserved, (void)nKind, (void)nLength, (void)pInfo;
    return 0;
}
FISHEYE_HOST_CALLBACKS_END

static const IFishEyeHostVtbl kHostVtbl = {HostReserved, HostGetContextMenu, HostNotify};

/* Whether the window shows the colour anywhere on a grid of its pixels: the
 * viewer's own fill (grey, where a view looks past the frame) never has it. */
static int ShowsColour(ZF_HWND window, const uint8_t bgr[3]) {
    for (int y = 0; y < kHeight; y += 16) {
        for (int x = 0; x < kWidth; x += 16) {
            uint8_t rgb[3];
            if (HostWindowPixel(window, x, y, rgb) && rgb[0] == bgr[2] && rgb[1] == bgr[1] && rgb[2] == bgr[0])
                return 1;
        }
    }
    return 0;
}

int main(void) {
    /* One colour everywhere, unlike anything the viewer draws of its own. */
    static const uint8_t kBgr[3] = {0x20, 0x60, 0xA0};
    static uint8_t frame[kWidth * kHeight * 3];
    for (size_t i = 0; i < sizeof frame; ++i) frame[i] = kBgr[i % 3];

    Check(!IFishEye_Release(NULL), "IFishEye_Release(NULL) is false");
    ZF_HWND parent = HostWindowCreate(kWidth, kHeight);
    IFishEye* fisheye = IFishEye_Create();
    ZF_HWND viewer = fisheye && parent ? fisheye->lpVtbl->CreateWnd(fisheye, 0, parent) : NULL;
    if (!viewer) {
        fprintf(stderr, "failed: no viewer window\n");
        return 1;
    }
    TestHost host = {{&kHostVtbl}, parent, 0, NULL, -1};
    Check(fisheye->lpVtbl->SetHost(fisheye, &host.base), "SetHost is true");
    Check(fisheye->lpVtbl->SetDDrawMode(fisheye, 0, 5), "SetDDrawMode(5) is true");
    Check(!fisheye->lpVtbl->SetDDrawMode(fisheye, 0, 0), "SetDDrawMode(0) is false");
    ZF_RECT rect = {0, 0, kWidth, kHeight};
    fisheye->lpVtbl->MoveWnd(fisheye, 0, &rect);
    Check(HostWindowHasClientSize(viewer, kWidth, kHeight), "MoveWnd sizes the viewer");

    /* The first frame builds the maps; the next ones are drawn. */
    for (int i = 0; i < 3; ++i) {
        fisheye->lpVtbl->InputFrame(fisheye, 0, frame, kWidth, kHeight, FISHEYE_FORMAT_BGR24);
        HostWindowRunTick(viewer);
    }
    Check(ShowsColour(viewer, kBgr), "the viewer shows the frame's colour");

    unsigned id = 1;
    const int before = HostWindowCommands(&id);
    HostWindowRightPress(viewer, 100, 100);
    const int after = HostWindowCommands(&id);
    Check(host.menuRequests == 1 && host.seenThis == &host.base && host.seenReserved == 0,
          "GetContextMenu is called once, on the host, with false");
    Check(after == before + 1 && id == 0, "the result 0 is posted to the host's window");

    fisheye->lpVtbl->DestroyWnd(fisheye, 0);
    Check(IFishEye_Release(fisheye), "IFishEye_Release is true");
    HostWindowDestroy(parent);
    return CheckResult("C host");
}
