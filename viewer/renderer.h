// Which chain turns a camera frame into the pictures a viewer draws.
#ifndef ZUB_VIEWER_RENDERER_H
#define ZUB_VIEWER_RENDERER_H

#include <cstdint>
#include <optional>
#include <string_view>

namespace zub {

// kOnePass samples every drawn pixel once from the host frame through maps
// composed of the whole chain; kExact runs the chain of whole intermediate
// frames, each resampled in turn, and is the reference the other is held to.
enum class Renderer : uint8_t { kOnePass, kExact };

// "onepass" or "exact"; nothing for any other name.
std::optional<Renderer> RendererNamed(std::string_view name);
// ZUBFISHEYE_RENDER in the environment when it names a renderer, else one-pass.
Renderer DefaultRenderer();

}  // namespace zub

#endif
