// A writer fed through a queue: its colour conversion and encoding run on
// threads of their own, its pictures encoded in the order they were put.
#ifndef ZUB_CLI_QUEUED_OUTPUT_H
#define ZUB_CLI_QUEUED_OUTPUT_H

#include <cstdint>
#include <string>

#include "media_writer.h"
#include "write_behind.h"

namespace zub::cli {

class QueuedOutput {
public:
    // Opens the writer as MediaWriter does, with a converter for each of WriteBehind's threads.
    QueuedOutput(const std::string& path, const std::string& container, int width, int height, AVRational rate,
                 const EncoderChoice& choice = {});
    const MediaWriter& Writer() const { return m_writer; }
    // The buffer of the next picture, red, green, blue, rows top-down.
    uint8_t* Picture() { return m_behind.Picture(); }
    void Put() { m_behind.Put(); }
    // Writes every picture put and completes the file.
    void Finish();

private:
    MediaWriter m_writer;
    WriteBehind m_behind;  // ends before the writer, which removes a file left unfinished
};

}  // namespace zub::cli

#endif
