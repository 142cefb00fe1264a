// The colour converter: packed top-down blue-green-red into surface format 6.
#ifndef ZUB_DDRAW_COLOR_CONVERTER_H
#define ZUB_DDRAW_COLOR_CONVERTER_H

#include <ZubDDrawV2.h>

namespace zub::ddraw {

class ZubColorConverter final : public ColorConverter {
public:
    // Negative for missing buffers or a size that is not positive.
    int32_t ZUBDDRAW_API Convert(const uint8_t* source, uint8_t* destination, int32_t width,
                                 int32_t height) override;
};

}  // namespace zub::ddraw

#endif
