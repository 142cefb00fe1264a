#include "write_behind.h"

#include <exception>
#include <utility>

namespace zub::cli {

WriteBehind::WriteBehind(std::size_t pictureBytes, std::function<void(int, const uint8_t*)> convert,
                         std::function<void(int)> encode)
    : m_convert(std::move(convert)), m_encode(std::move(encode)), m_queue(kDepth, pictureBytes), m_placeOf(kDepth) {
    try {
        for (int converter = 0; converter < kConverters; ++converter)
            m_threads.emplace_back(&WriteBehind::RunConverter, this, converter);
    } catch (...) {
        // A thread that cannot be started leaves those already running to be ended here.
        End();
        throw;
    }
}

WriteBehind::~WriteBehind() { End(); }

void WriteBehind::End() {
    Stop(nullptr);
    for (std::thread& thread : m_threads) thread.join();
}

void WriteBehind::RunConverter(int converter) {
    for (;;) {
        const int buffer = m_queue.TakeFilled();
        if (buffer < 0) return;
        const int64_t place = m_placeOf[buffer];
        // A failed conversion is reported at its picture's turn, so that the
        // pictures before it are still encoded and the error is the first
        // one in their order.
        std::exception_ptr error;
        try {
            m_convert(converter, m_queue.Data(buffer));
        } catch (...) {
            error = std::current_exception();
        }
        m_queue.PutUsed(buffer);
        if (!WaitForTurn(place)) return;
        try {
            if (error) std::rethrow_exception(error);
            m_encode(converter);
        } catch (...) {
            Stop(std::current_exception());
            return;
        }
        PassTurn();
    }
}

bool WriteBehind::WaitForTurn(int64_t place) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_turnChanged.wait(lock, [&] { return m_stopped || m_turn == place; });
    return !m_stopped;
}

void WriteBehind::PassTurn() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_turn;
    }
    m_turnChanged.notify_all();
}

void WriteBehind::Stop(std::exception_ptr error) {
    m_queue.Stop(error);
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
    }
    m_turnChanged.notify_all();
}

void WriteBehind::RethrowError() {
    if (const std::exception_ptr error = m_queue.Error()) std::rethrow_exception(error);
}

uint8_t* WriteBehind::Picture() {
    if (m_filling < 0) {
        m_filling = m_queue.TakeFree();
        // While this object lives the queue stops only for an error of convert or encode.
        if (m_filling < 0) RethrowError();
    }
    return m_queue.Data(m_filling);
}

void WriteBehind::Put() {
    RethrowError();
    if (m_filling < 0) return;
    m_placeOf[m_filling] = m_queued++;
    m_queue.PutFilled(m_filling);
    m_filling = -1;
}

void WriteBehind::Finish() {
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_turnChanged.wait(lock, [&] { return m_stopped || m_turn == m_queued; });
    }
    RethrowError();
}

}  // namespace zub::cli
