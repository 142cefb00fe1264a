/*
 * Maps names to renderers, matching them exactly, case included; an unset variable or an unknown
 * name ends in one-pass.
 */
#include "renderer.h"

#include <cstdlib>

namespace zub {

std::optional<Renderer> RendererNamed(std::string_view name) {
    if (name == "onepass") return Renderer::kOnePass;
    if (name == "exact") return Renderer::kExact;
    return std::nullopt;
}

Renderer DefaultRenderer() {
    const char* name = std::getenv("ZUBFISHEYE_RENDER");
    return name ? RendererNamed(name).value_or(Renderer::kOnePass) : Renderer::kOnePass;
}

}  // namespace zub
