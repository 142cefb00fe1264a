#include "output_pace.h"

extern "C" {
#include <libavutil/mathematics.h>
}

namespace zub::cli {

int64_t OutputPace::PicturesOf(int64_t frames) const {
    // Picture j starts at j / output; the frames end at frames / input.
    return av_rescale_q_rnd(frames, av_inv_q(m_input), av_inv_q(m_output), AV_ROUND_UP);
}

int64_t OutputPace::Next() {
    const int64_t due = PicturesOf(++m_frames);
    const int64_t pictures = due - m_pictures;
    m_pictures = due;
    return pictures;
}

}  // namespace zub::cli
