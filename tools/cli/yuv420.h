// The planar 4:2:0 pictures the encoders take, from the host's colours.
// Pictures are made in ITU-R BT.601 studio range with each chroma sample
// where H.264 and MPEG-2 put it: beside the luma of an even column, midway
// between the two rows it covers. (The engine reads such pictures, in the
// colours their stream gives: Yuv420ToHostFrame.)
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

}  // namespace zub::cli

#endif
