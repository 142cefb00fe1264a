/*
 * Passes a fixed set of buffers between a reading thread, which fills them from the source, and
 * the caller, who gives each one back by asking for the next.
 */
#include "read_ahead.h"

#include <exception>
#include <new>

namespace zub::cli {

ReadAhead::ReadAhead(FrameSource& source)
    : m_source(source), m_queue(kDepth, SourceFrame::MaxBytes(source.Width(), source.Height())) {
    for (int i = 0; i < kDepth; ++i) {
        m_pictures.emplace_back(av_frame_alloc());
        if (!m_pictures.back()) throw std::bad_alloc();
        m_slots.push_back({m_queue.Data(i), m_pictures.back().get(), std::nullopt});
    }
    // Started last, because Read uses the queue and the slots as soon as it runs.
    m_thread = std::thread(&ReadAhead::Read, this);
}

ReadAhead::~ReadAhead() {
    // Read may be waiting for a free buffer or inside the source, so both waits are ended before
    // the join.
    m_queue.Stop(nullptr);
    m_source.Cancel();
    m_thread.join();
}

void ReadAhead::Read() {
    for (;;) {
        const int buffer = m_queue.TakeFree();
        if (buffer < 0) return;
        try {
            if (!m_source.Next(m_slots[buffer])) {
                m_queue.Close(nullptr);
                return;
            }
        } catch (...) {
            // An exception cannot leave the thread, so the queue keeps it until Next finds no
            // filled buffer and rethrows it.
            m_queue.Close(std::current_exception());
            return;
        }
        m_queue.PutFilled(buffer);
    }
}

SourceFrame ReadAhead::Next() {
    if (m_taken >= 0) m_queue.PutUsed(m_taken);
    m_taken = m_queue.TakeFilled();
    if (m_taken >= 0) return m_slots[m_taken].Frame(m_source.Width(), m_source.Height());
    if (const std::exception_ptr error = m_queue.Error()) std::rethrow_exception(error);
    return {};
}

}  // namespace zub::cli
