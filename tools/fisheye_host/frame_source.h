// Where the demo host's frames come from: the synthetic camera, a 24-bit
// bitmap file shown over and over, or a video file through the system's AVI
// file services, looping. Every frame is in the host frame layout: packed
// 24-bit rows, bottom-up, bytes blue, green, red.
#ifndef ZUB_FISHEYE_HOST_FRAME_SOURCE_H
#define ZUB_FISHEYE_HOST_FRAME_SOURCE_H

#include <ZubFisheye.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zub::host {

class FrameSource {
public:
    virtual ~FrameSource() = default;
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    // What the source's alignment record is kept under: kSyntheticSourceName,
    // or the file's full path.
    const std::string& Name() const { return m_name; }
    // The next frame, Width() x Height() x 3 bytes; false when none can be read.
    virtual bool Next(std::vector<uint8_t>& frame) = 0;
    // The fisheye circle, when the source knows it.
    virtual std::optional<FisheyeAlignInfo> KnownCircle() const { return std::nullopt; }

protected:
    int32_t m_width = 0;
    int32_t m_height = 0;

private:
    friend std::unique_ptr<FrameSource> OpenFrameSource(const std::string& path, std::string& error);
    std::string m_name;
};

// Not a file name: no file name is without a folder once made full.
inline constexpr const char* kSyntheticSourceName = "synthetic camera";

// The synthetic camera for an empty path; a .bmp or .avi file otherwise.
// Null, with a message in `error`, when the file cannot be used.
std::unique_ptr<FrameSource> OpenFrameSource(const std::string& path, std::string& error);

}  // namespace zub::host

#endif
