// The zubfisheye element: a video filter from a fisheye camera's frames to
// what the component's viewer shows, at the size downstream asks for.
#ifndef ZUB_GST_ZUBFISHEYE_ELEMENT_H
#define ZUB_GST_ZUBFISHEYE_ELEMENT_H

#include <gst/gst.h>

G_BEGIN_DECLS

GType gst_zub_fisheye_get_type(void);
GType gst_zub_fisheye_mode_get_type(void);
GType gst_zub_fisheye_render_get_type(void);

G_END_DECLS

#endif
