#include "write_behind.h"

#include <utility>

namespace zub::cli {

WriteBehind::WriteBehind(std::size_t pictureBytes, std::function<void(const uint8_t*)> write)
    : m_write(std::move(write)) {
    for (int i = 0; i < kDepth; ++i) {
        m_buffers.emplace_back(pictureBytes);
        m_free.push_back(i);
    }
    m_thread = std::thread(&WriteBehind::Write, this);
}

WriteBehind::~WriteBehind() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void WriteBehind::Write() {
    for (;;) {
        int slot;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stop || !m_queued.empty(); });
            if (m_stop) return;
            slot = m_queued.front();
            m_queued.pop_front();
            m_writing = true;
        }
        std::exception_ptr error;
        try {
            m_write(m_buffers[slot].data());
        } catch (...) {
            error = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_free.push_back(slot);
            m_writing = false;
            m_error = error;
        }
        m_changed.notify_all();
        if (error) return;
    }
}

void WriteBehind::RethrowLocked() {
    if (m_error) std::rethrow_exception(m_error);
}

uint8_t* WriteBehind::Picture() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_filling < 0) {
        m_changed.wait(lock, [&] { return !m_free.empty() || m_error; });
        RethrowLocked();
        m_filling = m_free.front();
        m_free.pop_front();
    }
    return m_buffers[m_filling].data();
}

void WriteBehind::Put() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        RethrowLocked();
        if (m_filling < 0) return;
        m_queued.push_back(m_filling);
        m_filling = -1;
    }
    m_changed.notify_all();
}

void WriteBehind::Finish() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return (m_queued.empty() && !m_writing) || m_error; });
    RethrowLocked();
}

}  // namespace zub::cli
