// Where the host's frames come from: a decoded file or stream, or the
// synthetic camera.
#ifndef ZUB_CLI_FRAME_SOURCE_H
#define ZUB_CLI_FRAME_SOURCE_H

#include <synthcam/synthetic_camera.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "circle.h"
#include "ffmpeg_handles.h"
#include "media_reader.h"
#include "options.h"
#include "source_frame.h"

namespace zub::cli {

class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual AVRational FrameRate() const = 0;
    // Frames the source has by itself, when it knows.
    virtual std::optional<int64_t> Length() const = 0;
    // The circle the source knows to be true, if any.
    virtual std::optional<Circle> KnownCircle() const = 0;
    // The next frame into the slot; false at the end.
    virtual bool Next(FrameSlot& slot) = 0;
    // Asks a Next blocked on a stalled stream, from another thread, to end.
    virtual void Cancel() {}
};

// A video or still image file. With repeatStill a file of a single picture
// gives that picture again and again.
class FileSource : public FrameSource {
public:
    // From startUs on, if given.
    FileSource(const std::string& path, bool repeatStill, std::optional<int64_t> startUs = std::nullopt,
               const InputChoice& choice = {});
    int Width() const override { return m_reader.Width(); }
    int Height() const override { return m_reader.Height(); }
    AVRational FrameRate() const override { return m_reader.FrameRate(); }
    std::optional<int64_t> Length() const override;
    std::optional<Circle> KnownCircle() const override { return std::nullopt; }
    bool Next(FrameSlot& slot) override;
    void Cancel() override { m_reader.Cancel(); }

private:
    MediaReader m_reader;
    bool m_repeatStill;
    int64_t m_read = 0;
    bool m_ended = false;
    // Kept while the file may turn out to be a still.
    std::vector<uint8_t> m_first;
    Frame m_firstPicture;
    std::optional<YuvColours> m_firstYuv;
};

// The built-in synthetic camera at the given frame size, 30 frames a second.
class CameraSource : public FrameSource {
public:
    // From startUs on, if given.
    explicit CameraSource(Size size, std::optional<int64_t> startUs = std::nullopt);
    int Width() const override { return m_camera.Params().width; }
    int Height() const override { return m_camera.Params().height; }
    AVRational FrameRate() const override { return {30, 1}; }
    std::optional<int64_t> Length() const override { return std::nullopt; }
    std::optional<Circle> KnownCircle() const override;
    bool Next(FrameSlot& slot) override;

private:
    synth::SyntheticCamera m_camera;
    int32_t m_index = 0;
};

}  // namespace zub::cli

#endif
