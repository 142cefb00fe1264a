#include "read_ahead.h"

#include <exception>

namespace zub::cli {

ReadAhead::ReadAhead(FrameSource& source)
    : m_source(source), m_queue(kDepth, SourceFrame::MaxBytes(source.Width(), source.Height())), m_kinds(kDepth) {
    m_thread = std::thread(&ReadAhead::Read, this);
}

ReadAhead::~ReadAhead() {
    m_queue.Stop(nullptr);
    m_source.Cancel();
    m_thread.join();
}

void ReadAhead::Read() {
    for (;;) {
        const int buffer = m_queue.TakeFree();
        if (buffer < 0) return;
        try {
            if (!m_source.Next(m_queue.Data(buffer), m_kinds[buffer])) {
                m_queue.Close(nullptr);
                return;
            }
        } catch (...) {
            m_queue.Close(std::current_exception());
            return;
        }
        m_queue.PutFilled(buffer);
    }
}

SourceFrame ReadAhead::Next() {
    if (m_taken >= 0) m_queue.PutUsed(m_taken);
    m_taken = m_queue.TakeFilled();
    if (m_taken >= 0) return {m_queue.Data(m_taken), m_kinds[m_taken], m_source.Width(), m_source.Height()};
    if (const std::exception_ptr error = m_queue.Error()) std::rethrow_exception(error);
    return {};
}

}  // namespace zub::cli
