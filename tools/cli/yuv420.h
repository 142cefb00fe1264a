// The planar 4:2:0 pictures the codecs take and give, to and from the host's
// colours. Pictures are made in ITU-R BT.601 studio range with each chroma
// sample where H.264 and MPEG-2 put it: beside the luma of an even column,
// midway between the two rows it covers. They are read in the colours their
// stream gives.
#ifndef ZUB_CLI_YUV420_H
#define ZUB_CLI_YUV420_H

#include <cstdint>

namespace zub::cli {

// A 4:2:0 picture: planes and strides of luma, blue-difference and
// red-difference chroma, the chroma (width + 1) / 2 x (height + 1) / 2.
struct Yuv420 {
    uint8_t* const* planes;
    const int* strides;
    int width;
    int height;
};

// width x height pixels of red, green, blue, both sides even, rows top-down
// and packed, into studio range: luma of each pixel and chroma of the
// weighted 3 x 2 block about its site, each rounded to the nearest level.
void RgbToYuv420(const uint8_t* rgb, const Yuv420& out);

// How luma and chroma stand for colours: the weights of ITU-R BT.601 or
// BT.709, in studio range (luma 16 to 235, chroma 16 to 240) or full range,
// and chroma beside even columns or, as in JPEG, centred between two.
struct YuvColours {
    bool bt709;
    bool fullRange;
    bool centredChroma;
};

// Rows first..end - 1 of the picture into a host frame of its size: blue,
// green, red, the rows bottom-up. Chroma is interpolated between its sites.
// Different rows may be converted at once on different threads.
void Yuv420ToHostFrame(const Yuv420& in, YuvColours colours, int first, int end, uint8_t* hostFrame);

}  // namespace zub::cli

#endif
