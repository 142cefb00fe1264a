// The module's dialog templates and the conversion of dialog units to pixels.
#ifndef ZUB_PLATFORM_HEADLESS_TEMPLATES_H
#define ZUB_PLATFORM_HEADLESS_TEMPLATES_H

#include <cstdint>
#include <span>

namespace zub::platform::headless {

struct ControlTemplate {
    int id;
    const char* text;
    uint32_t style;
    int x, y, cx, cy;  // dialog units
};

struct DialogTemplate {
    int id;
    uint32_t style;
    const char* caption;
    const char* font;
    int points;
    int cx, cy;  // client size in dialog units
    std::span<const ControlTemplate> controls;
};

// Null for an id the module has no template for.
const DialogTemplate* FindDialogTemplate(int id);

struct BaseUnits {
    int x;  // pixels per 4 horizontal dialog units
    int y;  // pixels per 8 vertical dialog units
};
// Base units of the template's font at 96 dpi; those of the first table entry
// for a font the table lacks.
BaseUnits BaseUnitsOf(const char* font, int points);

// The window system's MulDiv: a * b / c in 64 bits, rounded half away from
// zero; -1 when c is 0 or the result overflows.
int MulDiv(int a, int b, int c);
int DialogUnitsToPixelsX(int units, BaseUnits base);
int DialogUnitsToPixelsY(int units, BaseUnits base);

}  // namespace zub::platform::headless

#endif
