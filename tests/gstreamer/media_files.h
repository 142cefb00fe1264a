// Videos of the synthetic camera on disk, and the pictures of a video read
// back, through GStreamer's own elements.
#ifndef ZUB_TESTS_GST_MEDIA_FILES_H
#define ZUB_TESTS_GST_MEDIA_FILES_H

#include <synthcam/synthetic_camera.h>

#include <string>
#include <vector>

#include "component/pixels.h"

namespace zub::test {

// Writes frames of the camera, 30 a second, as a lossless Matroska video.
void WriteCameraVideo(const synth::SyntheticCamera& camera, int frames, const std::string& path);

// Every picture of a video file, decoded.
std::vector<Pixels> ReadVideo(const std::string& path);

}  // namespace zub::test

#endif
