// Frames of a source read ahead on a thread of their own, through a small
// queue, so that decoding overlaps the viewer and the encoding.
#ifndef ZUB_CLI_READ_AHEAD_H
#define ZUB_CLI_READ_AHEAD_H

#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include "buffer_queue.h"
#include "ffmpeg_handles.h"
#include "frame_source.h"
#include "source_frame.h"

namespace zub::cli {

class ReadAhead {
public:
    // Starts reading at once; the source must outlive this object.
    explicit ReadAhead(FrameSource& source);
    // Stops the reading thread, cancelling a read that stalls.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next frame in the source's order, valid until the next call; its
    // data null at the end. Rethrows what the source threw.
    SourceFrame Next();

private:
    // Frames decoded but not yet taken: the one the caller holds and the one
    // decoded meanwhile. More would not go faster; they would push the frame
    // being read out of the processor's cache before it is copied.
    static constexpr int kDepth = 2;

    void Read();

    FrameSource& m_source;
    BufferQueue m_queue;
    // What each buffer holds: its host frame, or a decoded picture.
    std::vector<Frame> m_pictures;
    std::vector<FrameSlot> m_slots;
    int m_taken = -1;  // the buffer the caller holds
    std::thread m_thread;
};

}  // namespace zub::cli

#endif
