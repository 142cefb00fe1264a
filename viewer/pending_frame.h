// The latest frame handed in by the host, waiting for the window's thread.
#ifndef ZUB_VIEWER_PENDING_FRAME_H
#define ZUB_VIEWER_PENDING_FRAME_H

#include <zubfisheye/engine.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "image_buffer.h"

namespace zub {

// Put may be called from any thread; Take and Recycle belong to the window's
// thread. Each holds the lock only for its copy or exchange.
class PendingFrame {
public:
    // Copies a frame of width x height packed 24-bit pixels in, replacing one
    // still waiting. On an allocation failure nothing changes.
    void Put(const uint8_t* pixels, int32_t width, int32_t height);
    // The same for a 4:2:0 picture, kept in the layout of PackYuv420Frame;
    // with an owner its luma is not copied but read where it lies, which the
    // owner keeps until the frame goes (its rows readable 16 bytes past the
    // width).
    void Put(const Yuv420Planes& planes, YuvColours colours, std::shared_ptr<const void> lumaOwner = nullptr);
    // The same with `make` writing the packed pixels in place of a copy; it
    // runs under the lock and must not call back into the viewer.
    void Make(int32_t width, int32_t height, const std::function<void(uint8_t* pixels)>& make);
    // Exchanges the waiting frame with `frame`, whose buffer it keeps for the
    // next Put; false (and nothing changed) when no frame waits. `colours`
    // says how a 4:2:0 frame stands for colours, and is empty for packed
    // pixels.
    // A 4:2:0 frame whose luma was not copied gives where it lies and its
    // owner; the others no rows and no owner.
    bool Take(ImageBuffer<uint8_t>& frame, int32_t& width, int32_t& height, std::optional<YuvColours>& colours,
              Yuv420Luma& luma, std::shared_ptr<const void>& lumaOwner);
    // Hands back a buffer that a Take gave away, to hold the next frame
    // without an allocation; dropped when a frame came in meanwhile.
    void Recycle(ImageBuffer<uint8_t>&& buffer);

private:
    void MakeAs(int32_t width, int32_t height, std::size_t bytes, std::optional<YuvColours> colours,
                const std::function<void(uint8_t* pixels)>& make, Yuv420Luma luma = {},
                std::shared_ptr<const void> lumaOwner = nullptr);

    std::mutex m_lock;
    ImageBuffer<uint8_t> m_pixels;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::optional<YuvColours> m_colours;
    Yuv420Luma m_luma;
    std::shared_ptr<const void> m_lumaOwner;
    bool m_waiting = false;
};

}  // namespace zub

#endif
