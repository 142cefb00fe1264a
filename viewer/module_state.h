// The viewer's interaction state, held once per process and shared by every
// viewer: a viewer created after another was destroyed starts with what the
// first one left. Only the viewer window's thread touches it.
#ifndef ZUB_VIEWER_MODULE_STATE_H
#define ZUB_VIEWER_MODULE_STATE_H

#include <platform/types.h>

#include <cstdint>

namespace zub {

// Window scale factors: current client size over the size at initialisation.
extern float g_fScaleX, g_fScaleY;
extern int32_t g_nInitCx, g_nInitCy;

// Panorama positions (X: 640 units per turn; Y: reach).
extern int32_t g_nCurX, g_nCurY;
extern int32_t g_nAutoPanX, g_nAutoPanY;
extern int32_t g_nView1X, g_nView1Y;
extern int32_t g_nView4X, g_nView4Y;
extern int32_t g_nView3X, g_nView3Y;
extern int32_t g_nZoom6, g_nZoom4, g_nZoom1, g_nZoom3;
// Every view back to the widest zoom step.
void ResetZoomSteps();

extern bool g_bAutoPan;
extern bool g_bRebuildMap;
extern bool g_bMapReady;
extern bool g_bViewsInit;
extern bool g_bFirstTickDone;
extern bool g_bPanoPick;
extern int32_t g_nHitView, g_nActiveView;
extern int32_t g_nPanTimer;

// The circle that OnResetView restores: the last circle a frame, an alignment
// or the host set on a viewer.
extern int32_t g_nSavedCenterRow, g_nSavedCenterCol, g_nSavedRadius;

// Destination rectangle of the surface path.
extern platform::Rect* g_prcDraw;

// Mouse state.
extern int32_t g_nDownX, g_nDownY;
extern int32_t g_nLastX, g_nLastY;
extern bool g_bLButtonDown, g_bDragging;
extern int32_t g_nPickX, g_nPickY;
extern int32_t g_nOffsetX, g_nOffsetY;
extern int32_t g_nDrag1X, g_nDrag1Y, g_nDrag3X, g_nDrag3Y, g_nDrag4X, g_nDrag4Y, g_nDrag6X, g_nDrag6Y;

// The alignment dialog's circle and pointer state.
extern int32_t g_nAlgRadius, g_nAlgOffsetX, g_nAlgOffsetY;
extern bool g_bAlgDragging, g_bAlgMove, g_bAlgSizeH, g_bAlgSizeV;
extern int32_t g_nAlgLastX, g_nAlgLastY;
extern float g_fAlgScale;

}  // namespace zub

#endif
