/*
 * Defines the shared interaction values as plain globals with constant starting values, equal to
 * the defaults of the ViewerState members that name them; nothing here locks.
 */
#include "module_state.h"

namespace zub {

float g_fScaleX = 1.0f, g_fScaleY = 1.0f;
int32_t g_nInitCx = 0, g_nInitCy = 0;

int32_t g_nCurX = 320, g_nCurY = 550;
// At 640 units per turn, X of 90, 250, 400 and 570 puts views 6, 1, 4 and 3 near 51, 141, 225 and
// 321 degrees.
int32_t g_nAutoPanX = 90, g_nAutoPanY = 540;
int32_t g_nView1X = 250, g_nView1Y = 540;
int32_t g_nView4X = 400, g_nView4Y = 540;
int32_t g_nView3X = 570, g_nView3Y = 540;
int32_t g_nZoom6 = 0, g_nZoom4 = 0, g_nZoom1 = 0, g_nZoom3 = 0;

void ResetZoomSteps() { g_nZoom6 = g_nZoom4 = g_nZoom1 = g_nZoom3 = 0; }

bool g_bAutoPan = true;
bool g_bRebuildMap = false;
bool g_bMapReady = false;
bool g_bViewsInit = false;
bool g_bFirstTickDone = false;
bool g_bPanoPick = false;
int32_t g_nHitView = 0, g_nActiveView = 0;
int32_t g_nPanTimer = 0;

int32_t g_nSavedCenterRow = 0, g_nSavedCenterCol = 0, g_nSavedRadius = 0;

namespace {
platform::Rect g_rcDraw = {0, 0, 0, 0};
}
// Valid from load on; it points at static storage, which must not be freed.
platform::Rect* g_prcDraw = &g_rcDraw;

// The middle of a 320 x 240 view at scale 1.
int32_t g_nDownX = 160, g_nDownY = 120;
int32_t g_nLastX = 0, g_nLastY = 0;
bool g_bLButtonDown = false, g_bDragging = false;
int32_t g_nPickX = 0, g_nPickY = 0;
int32_t g_nOffsetX = 0, g_nOffsetY = 0;
int32_t g_nDrag1X = 0, g_nDrag1Y = 0, g_nDrag3X = 0, g_nDrag3Y = 0, g_nDrag4X = 0, g_nDrag4Y = 0, g_nDrag6X = 0,
        g_nDrag6Y = 0;

int32_t g_nAlgRadius = 0, g_nAlgOffsetX = 0, g_nAlgOffsetY = 0;
bool g_bAlgDragging = false, g_bAlgMove = false, g_bAlgSizeH = false, g_bAlgSizeV = false;
int32_t g_nAlgLastX = 0, g_nAlgLastY = 0;
float g_fAlgScale = 1.0f;

}  // namespace zub
