// Pictures written behind the frame loop on a thread of their own, through a
// small queue, so that colour conversion and encoding overlap the viewer.
#ifndef ZUB_CLI_WRITE_BEHIND_H
#define ZUB_CLI_WRITE_BEHIND_H

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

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
    void RethrowLocked();

    std::function<void(const uint8_t*)> m_write;
    std::vector<std::vector<uint8_t>> m_buffers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<int> m_free;    // buffers the caller may fill
    std::deque<int> m_queued;  // buffers in picture order
    bool m_writing = false;    // the thread holds a buffer
    bool m_stop = false;
    std::exception_ptr m_error;
    int m_filling = -1;  // the buffer the caller holds
    std::thread m_thread;
};

}  // namespace zub::cli

#endif
