#include "write_behind.h"

#include <exception>
#include <utility>

namespace zub::cli {

WriteBehind::WriteBehind(std::size_t pictureBytes, std::function<void(const uint8_t*)> write)
    : m_write(std::move(write)), m_queue(kDepth, pictureBytes) {
    m_thread = std::thread(&WriteBehind::Write, this);
}

WriteBehind::~WriteBehind() {
    m_queue.Stop(nullptr);
    m_thread.join();
}

void WriteBehind::Write() {
    for (;;) {
        const int buffer = m_queue.TakeFilled();
        if (buffer < 0) return;
        try {
            m_write(m_queue.Data(buffer));
        } catch (...) {
            m_queue.Stop(std::current_exception());
            return;
        }
        m_queue.PutUsed(buffer);
    }
}

void WriteBehind::RethrowError() {
    if (const std::exception_ptr error = m_queue.Error()) std::rethrow_exception(error);
}

uint8_t* WriteBehind::Picture() {
    if (m_filling < 0) {
        m_filling = m_queue.TakeFree();
        // While this object lives the queue stops only for an error of write.
        if (m_filling < 0) RethrowError();
    }
    return m_queue.Data(m_filling);
}

void WriteBehind::Put() {
    RethrowError();
    if (m_filling < 0) return;
    m_queue.PutFilled(m_filling);
    m_filling = -1;
}

void WriteBehind::Finish() {
    m_queue.WaitUntilUsed();
    RethrowError();
}

}  // namespace zub::cli
