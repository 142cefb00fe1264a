/*
 * Holds the dialog templates as constant tables and turns their dialog units into pixels. A caller
 * finds a template by id, gets the base units for its font and point size, and passes both to the
 * conversion functions, which share the rounding of MulDiv. Nothing here changes at run time.
 */
#include "templates.h"

#include <platform/types.h>
#include <resource.h>

#include <cstdint>
#include <cstring>

#include "window_styles.h"

namespace zub::platform::headless {

namespace {

// Dialog base units per template font at 96 dpi, as the dialog manager of the
// Win32 build reports them (MapDialogRect of a 4 x 8 rectangle, checked by the
// Win32 tests); they are the only place the headless sizes come from.
struct FontBaseUnits {
    const char* face;
    int points;
    BaseUnits units;
};
constexpr FontBaseUnits kFontBaseUnits[] = {
    {IDD_FISHEYE_VIEWER_FONT, IDD_FISHEYE_VIEWER_FONT_POINTS, {IDD_FISHEYE_VIEWER_BASE_X, IDD_FISHEYE_VIEWER_BASE_Y}},
    {IDD_IMAGE_ALIGNMENT_FONT, IDD_IMAGE_ALIGNMENT_FONT_POINTS,
     {IDD_IMAGE_ALIGNMENT_BASE_X, IDD_IMAGE_ALIGNMENT_BASE_Y}},
};

// The style lacks kWsVisible, unlike the alignment buttons below, so a window given this style
// stays hidden until it is shown.
constexpr ControlTemplate kViewerControls[] = {
    {IDC_FISHEYE_OK, "OK", kWsChild | kWsTabStop | kBsPushButton, IDC_FISHEYE_OK_X, IDC_FISHEYE_OK_Y, IDC_FISHEYE_OK_CX,
     IDC_FISHEYE_OK_CY},
};

constexpr ControlTemplate kAlignmentControls[] = {
    {kIdOk, "OK", kWsChild | kWsVisible | kWsTabStop | kBsDefPushButton, IDC_ALIGNMENT_OK_X, IDC_ALIGNMENT_BUTTON_Y,
     IDC_ALIGNMENT_BUTTON_CX, IDC_ALIGNMENT_BUTTON_CY},
    {kIdCancel, "Cancel", kWsChild | kWsVisible | kWsTabStop | kBsPushButton, IDC_ALIGNMENT_CANCEL_X,
     IDC_ALIGNMENT_BUTTON_Y, IDC_ALIGNMENT_BUTTON_CX, IDC_ALIGNMENT_BUTTON_CY},
};

// Each entry refers to a control array above; these have static storage, so a pointer from
// FindDialogTemplate stays valid for the whole run.
constexpr DialogTemplate kTemplates[] = {
    {IDD_FISHEYE_VIEWER, kWsChild | kWsSysMenu | kDsSetFont, "", IDD_FISHEYE_VIEWER_FONT,
     IDD_FISHEYE_VIEWER_FONT_POINTS, IDD_FISHEYE_VIEWER_CX, IDD_FISHEYE_VIEWER_CY, kViewerControls},
    {IDD_IMAGE_ALIGNMENT, kWsPopup | kWsCaption | kWsSysMenu | kDsModalFrame | kDsSetFont, IDD_IMAGE_ALIGNMENT_CAPTION,
     IDD_IMAGE_ALIGNMENT_FONT, IDD_IMAGE_ALIGNMENT_FONT_POINTS, IDD_IMAGE_ALIGNMENT_CX, IDD_IMAGE_ALIGNMENT_CY,
     kAlignmentControls},
};

}  // namespace

const DialogTemplate* FindDialogTemplate(int id) {
    for (const DialogTemplate& t : kTemplates) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

BaseUnits BaseUnitsOf(const char* font, int points) {
    for (const FontBaseUnits& entry : kFontBaseUnits) {
        // Both the size and the exact, case-sensitive face name must match.
        if (entry.points == points && std::strcmp(entry.face, font) == 0) return entry.units;
    }
    // The fallback needs the table to keep at least one entry, and reordering it changes the
    // fallback.
    return kFontBaseUnits[0].units;
}

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    if (c < 0) {
        a = -a;
        c = -c;
    }
    const int64_t product = static_cast<int64_t>(a) * b;
    const int64_t half = c / 2;
    // Division truncates towards zero, so half the divisor is added with the sign of the product:
    // 7 * 6 / 4 gives (42 + 2) / 4 = 11, and -7 * 6 / 4 gives (-42 - 2) / 4 = -11.
    const int64_t result = product >= 0 ? (product + half) / c : (product - half) / c;
    // -1 can also be a true quotient, as for -4 * 1 / 4, so the result alone does not prove a
    // failure.
    return result > INT32_MAX || result < INT32_MIN ? -1 : static_cast<int>(result);
}

// With a horizontal base of 6, 50 units become 300 / 4 = 75 pixels.
int DialogUnitsToPixelsX(int units, BaseUnits base) { return MulDiv(units, base.x, 4); }
int DialogUnitsToPixelsY(int units, BaseUnits base) { return MulDiv(units, base.y, 8); }

}  // namespace zub::platform::headless
