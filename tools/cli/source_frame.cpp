#include "source_frame.h"

namespace zub::cli {

const uint8_t* SourceFrame::HostFrame(std::vector<uint8_t>& made) const {
    if (!yuv) return data;
    made.resize(MaxBytes(width, height));
    ParallelBands(height, static_cast<std::size_t>(width),
                  [&](int first, int last) { Yuv420ToHostFrame(Planes(), *yuv, first, last, made.data()); });
    return made.data();
}

}  // namespace zub::cli
