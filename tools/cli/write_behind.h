// Pictures written behind the frame loop on a thread of their own, through a
// small queue, so that colour conversion and encoding overlap the viewer.
#ifndef ZUB_CLI_WRITE_BEHIND_H
#define ZUB_CLI_WRITE_BEHIND_H

#include <cstdint>
#include <functional>
#include <thread>

#include "buffer_queue.h"

namespace zub::cli {

class WriteBehind {
public:
    // Starts the writing thread, which hands every queued picture of
    // pictureBytes bytes to write, in the order they were queued.
    WriteBehind(std::size_t pictureBytes, std::function<void(const uint8_t*)> write);
    // Stops the writing thread; pictures still queued are dropped.
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // The buffer for the next picture, waiting while every buffer is queued.
    // Rethrows what write threw; nothing more is written after that.
    uint8_t* Picture();
    // Queues the picture filled since Picture().
    void Put();
    // Returns once every queued picture is written; rethrows what write threw.
    void Finish();

private:
    // Pictures made but not yet written: enough to ride out a slow frame.
    static constexpr int kDepth = 4;

    void Write();
    void RethrowError();

    std::function<void(const uint8_t*)> m_write;
    BufferQueue m_queue;
    int m_filling = -1;  // the buffer the caller holds
    std::thread m_thread;
};

}  // namespace zub::cli

#endif
