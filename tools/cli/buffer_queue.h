// Buffers of one size passed in order from the thread that fills them to the
// thread or threads that use them, and back to be filled again: the
// reading-ahead and the writing-behind of the host's frame loop.
#ifndef ZUB_CLI_BUFFER_QUEUE_H
#define ZUB_CLI_BUFFER_QUEUE_H

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace zub::cli {

class BufferQueue {
public:
    BufferQueue(int count, std::size_t bytes);
    BufferQueue(const BufferQueue&) = delete;
    BufferQueue& operator=(const BufferQueue&) = delete;

    uint8_t* Data(int buffer) { return m_buffers[buffer].get(); }

    // The filling side. A buffer to fill, waiting while none is free; -1 once stopped.
    int TakeFree();
    // Passes a filled buffer on, behind those filled before it.
    void PutFilled(int buffer);
    // Nothing more is filled (after a failure, error says why): the using
    // side gets what was filled, then the end.
    void Close(std::exception_ptr error);

    // The using side. The next filled buffer, waiting for one; -1 at the
    // end or once stopped.
    int TakeFilled();
    // Gives a used buffer back to be filled again.
    void PutUsed(int buffer);

    // Ends both sides at once: waiting calls return -1 and what was filled
    // is dropped. error, if any, says why.
    void Stop(std::exception_ptr error);
    // The first error given to Close or Stop; null without one.
    std::exception_ptr Error();

private:
    std::vector<std::unique_ptr<uint8_t[]>> m_buffers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<int> m_free;
    std::deque<int> m_filled;  // in the order they were filled
    bool m_closed = false;
    bool m_stopped = false;
    std::exception_ptr m_error;
};

}  // namespace zub::cli

#endif
