/*
 * Ties the writer to the queue: each picture put comes back through the two callbacks, Convert and
 * then Encode with the same converter index.
 */
#include "queued_output.h"

namespace zub::cli {

QueuedOutput::QueuedOutput(const std::string& path, const std::string& container, int width, int height,
                           AVRational rate, const EncoderChoice& choice)
    : m_writer(path, container, width, height, rate, WriteBehind::kConverters, choice),
      m_behind(
          static_cast<std::size_t>(width) * height * 3,
          [this](int converter, const uint8_t* rgb) { m_writer.Convert(converter, rgb); },
          [this](int converter) { m_writer.Encode(converter); }) {}

void QueuedOutput::Finish() {
    // The queue drains first, because its threads still call into the writer.
    m_behind.Finish();
    m_writer.Finish();
}

}  // namespace zub::cli
