#include "read_ahead.h"

namespace zub::cli {

ReadAhead::ReadAhead(FrameSource& source) : m_source(source) {
    const std::size_t bytes = static_cast<std::size_t>(source.Width()) * source.Height() * 3;
    for (int i = 0; i < kDepth; ++i) {
        m_buffers.emplace_back(bytes);
        m_free.push_back(i);
    }
    m_thread = std::thread(&ReadAhead::Read, this);
}

ReadAhead::~ReadAhead() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_source.Cancel();
    m_changed.notify_all();
    m_thread.join();
}

void ReadAhead::Read() {
    for (;;) {
        int slot;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stop || !m_free.empty(); });
            if (m_stop) return;
            slot = m_free.front();
            m_free.pop_front();
        }
        bool got = false;
        std::exception_ptr error;
        try {
            got = m_source.Next(m_buffers[slot].data());
        } catch (...) {
            error = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (got) {
                m_filled.push_back(slot);
            } else {
                m_free.push_back(slot);
                m_ended = true;
                m_error = error;
            }
        }
        m_changed.notify_all();
        if (!got) return;
    }
}

const uint8_t* ReadAhead::Next() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_taken >= 0) m_free.push_back(m_taken);
    m_taken = -1;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return !m_filled.empty() || m_ended; });
    if (m_filled.empty()) {
        if (m_error) std::rethrow_exception(m_error);
        return nullptr;
    }
    m_taken = m_filled.front();
    m_filled.pop_front();
    return m_buffers[m_taken].data();
}

}  // namespace zub::cli
