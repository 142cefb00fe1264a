// What the one-pass renderer keeps between frames: the composed map of each
// picture it draws, rebuilt only when that picture's geometry changes.
#ifndef ZUB_VIEWER_DIRECT_PICTURES_H
#define ZUB_VIEWER_DIRECT_PICTURES_H

#include <zubfisheye/engine.h>

#include <cstdint>
#include <optional>

#include "layout.h"

namespace zub {

// A composed map with the geometry and the lens law it was built for.
template <class Chain>
struct DirectPicture {
    DirectMap map;
    std::optional<Chain> builtFor;
    uint32_t lawBuild = 0;

    // The map for the chain under the law of that build, made again only
    // when either changed.
    DirectMap& For(const LensLaw& law, uint32_t build, const Chain& chain) {
        if (!builtFor || *builtFor != chain || lawBuild != build) {
            map.Build(law, chain);
            builtFor = chain;
            lawBuild = build;
        }
        return map;
    }
    void Clear() {
        map.Clear();
        builtFor.reset();
    }
};

// A view: the turned window it last took (a position its mode refuses leaves
// it where it was, as the cut of the chain of whole frames stays) and its map.
struct DirectView {
    std::optional<ViewWindow> window;
    DirectPicture<ViewChain> picture;
};

struct DirectPictures {
    LensLaw law;
    // Counts the laws configured, so that every map knows its own.
    uint32_t lawBuild = 0;
    DirectView view6, view1, view3, view4;
    DirectPicture<PanoramaChain> strip, upperHalf, lowerHalf;

    DirectView& operator[](View view) {
        switch (view) {
            case View::k1: return view1;
            case View::k3: return view3;
            case View::k4: return view4;
            default: return view6;
        }
    }
    // Every map and window dropped; the law stays until the next map tick.
    void ClearPictures() {
        for (DirectView* v : {&view6, &view1, &view3, &view4}) {
            v->window.reset();
            v->picture.Clear();
        }
        for (DirectPicture<PanoramaChain>* p : {&strip, &upperHalf, &lowerHalf}) p->Clear();
    }
};

}  // namespace zub

#endif
