/*
 * A buffer travels as its index: TakeFree, PutFilled, TakeFilled, PutUsed, and round again. One
 * mutex guards both lists, the flags and the error, but not the bytes, which belong to whoever
 * took the index until it is put back. Both sides wait on one condition variable.
 */
#include "buffer_queue.h"

namespace zub::cli {

BufferQueue::BufferQueue(int count, std::size_t bytes) {
    for (int i = 0; i < count; ++i) {
        // Left unfilled: every user fills a buffer whole before passing it
        // on, and its pages are then first touched on the filling thread.
        m_buffers.emplace_back(new uint8_t[bytes]);
        m_free.push_back(i);
    }
}

int BufferQueue::TakeFree() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_stopped || !m_free.empty(); });
    // Stop wins even over a free buffer; Close alone does not end this wait.
    if (m_stopped) return -1;
    const int buffer = m_free.front();
    m_free.pop_front();
    return buffer;
}

void BufferQueue::PutFilled(int buffer) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_filled.push_back(buffer);
    }
    // Waking just one thread could pick a waiter whose own condition still fails.
    m_changed.notify_all();
}

void BufferQueue::Close(std::exception_ptr error) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
        // A null error leaves room for a later one.
        if (!m_error) m_error = error;
    }
    m_changed.notify_all();
}

int BufferQueue::TakeFilled() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_stopped || m_closed || !m_filled.empty(); });
    // With two buffers filled before Close, two calls still return them and the third gives -1.
    if (m_stopped || m_filled.empty()) return -1;
    const int buffer = m_filled.front();
    m_filled.pop_front();
    return buffer;
}

void BufferQueue::PutUsed(int buffer) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_free.push_back(buffer);
    }
    m_changed.notify_all();
}

void BufferQueue::Stop(std::exception_ptr error) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
        if (!m_error) m_error = error;
    }
    m_changed.notify_all();
}

std::exception_ptr BufferQueue::Error() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

}  // namespace zub::cli
