// Frames of a source read ahead on a thread of their own, through a small
// queue, so that decoding overlaps the viewer and the encoding.
#ifndef ZUB_CLI_READ_AHEAD_H
#define ZUB_CLI_READ_AHEAD_H

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "frame_source.h"

namespace zub::cli {

class ReadAhead {
public:
    // Starts reading at once; the source must outlive this object.
    explicit ReadAhead(FrameSource& source);
    // Stops the reading thread, cancelling a read that stalls.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next host frame in the source's order, valid until the next call;
    // null at the end. Rethrows what the source threw.
    const uint8_t* Next();

private:
    // Frames decoded but not yet taken: enough to ride out a slow frame.
    static constexpr int kDepth = 4;

    void Read();

    FrameSource& m_source;
    std::vector<std::vector<uint8_t>> m_buffers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<int> m_free;    // buffers the reader may fill
    std::deque<int> m_filled;  // buffers in frame order
    bool m_ended = false;      // the reader has put its last frame
    bool m_stop = false;
    std::exception_ptr m_error;
    int m_taken = -1;  // the buffer the caller holds
    std::thread m_thread;
};

}  // namespace zub::cli

#endif
