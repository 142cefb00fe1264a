/* How a viewer of the Linux component turns a camera frame into what it draws.
 *
 * The one-pass renderer (the default) samples every drawn pixel once, straight
 * from the host's frame, through maps composed of the whole chain: the view or
 * panorama geometry, the lens law and the host frame's bottom-up rows. The
 * exact renderer runs the chain of whole intermediate frames (corrected frame,
 * turned window, cut, zoom, panorama, halves), each resampled in turn, byte
 * for byte as it always has; it stays as the reference the one-pass picture is
 * held against. Both show the same geometry to a fraction of a pixel.
 *
 * A viewer takes its renderer when it is created: the one set here for its
 * component, or else ZUBFISHEYE_RENDER=exact or ZUBFISHEYE_RENDER=onepass in
 * the environment, or else the one-pass renderer. Hosts link the component or
 * find the function with dlsym on its handle. */
#ifndef ZUBFISHEYE_RENDER_H
#define ZUBFISHEYE_RENDER_H

#include <ZubFisheye.h>

#define ZUBFISHEYE_RENDER_API __attribute__((visibility("default")))

#define ZUBFISHEYE_RENDER_ONE_PASS 0
#define ZUBFISHEYE_RENDER_EXACT 1

#ifdef __cplusplus
extern "C" {
#endif

/* Chooses the renderer of the component's viewer, now if it has one and for
 * the viewers its CreateWnd makes later. Call it on the viewer's thread.
 * Returns false, changing nothing, for a null component or an unknown
 * renderer. */
ZUBFISHEYE_RENDER_API bool ZubFisheye_SetRenderer(IFishEye* fisheye, int renderer);

#ifdef __cplusplus
}
#endif

#endif
