// Pictures written behind the frame loop on threads of their own, through a
// small queue, so that colour conversion and encoding overlap the viewer.
// Several threads convert different pictures at once; each then waits for
// its picture's turn to be encoded, so the pictures are encoded in the order
// they were queued, one at a time.
#ifndef ZUB_CLI_WRITE_BEHIND_H
#define ZUB_CLI_WRITE_BEHIND_H

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "buffer_queue.h"

namespace zub::cli {

class WriteBehind {
public:
    // Converting threads, each with a converter of its own. Converting a
    // 1300 x 838 picture to 4:2:0 takes about half as long as encoding it,
    // so two converters keep the encoder busy while one waits for its turn;
    // more would only add memory and take cores from the viewer, the
    // decoder and the encoder's own threads.
    static constexpr int kConverters = 2;

    // Starts the converting threads. Every queued picture of pictureBytes
    // bytes is given to convert(converter, picture), on the thread of that
    // converter (0 to kConverters - 1), and then to encode(converter), in the
    // order the pictures were queued, one at a time; the converter holds its
    // result until it is encoded.
    WriteBehind(std::size_t pictureBytes, std::function<void(int, const uint8_t*)> convert,
                std::function<void(int)> encode);
    // Stops the converting threads; pictures still queued are dropped.
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // The buffer for the next picture, waiting while every buffer is queued.
    // Rethrows what convert or encode threw; nothing more is encoded after that.
    uint8_t* Picture();
    // Queues the picture filled since Picture().
    void Put();
    // Returns once every queued picture is encoded; rethrows what convert or
    // encode threw.
    void Finish();

private:
    // Pictures made but not yet converted: one being filled, one for each
    // converter and one more to ride out a slow frame.
    static constexpr int kDepth = kConverters + 2;

    // The loop of one converting thread.
    void RunConverter(int converter);
    // Waits until the picture of the given place in the queue's order is the
    // next to be encoded; false once stopped.
    bool WaitForTurn(int64_t place);
    void PassTurn();
    void Stop(std::exception_ptr error);
    // Stops and joins the converting threads.
    void End();
    void RethrowError();

    std::function<void(int, const uint8_t*)> m_convert;
    std::function<void(int)> m_encode;
    BufferQueue m_queue;
    std::vector<int64_t> m_placeOf;  // by buffer: the place of its picture in the order queued
    int m_filling = -1;              // the buffer the caller holds
    int64_t m_queued = 0;            // pictures put so far
    std::mutex m_mutex;              // guards the turn and the stop
    std::condition_variable m_turnChanged;
    int64_t m_turn = 0;  // the place of the next picture to encode
    bool m_stopped = false;
    std::vector<std::thread> m_threads;
};

}  // namespace zub::cli

#endif
