// The lens map in the layout of the frame it is read from.
#ifndef ZUBFISHEYE_ENGINE_LENS_MAP_H
#define ZUBFISHEYE_ENGINE_LENS_MAP_H

#include <zubfisheye/engine.h>

namespace zub {

// TopDown is BuildLensMap's map into the flipped frame. BottomUp points the
// same entries straight into the host frame, whose rows are stored last
// first: the entry of flipped row r indexes host row height - 1 - r, and its
// neighbourhood's lower row lies one row before that in memory.
enum class MapRows { TopDown, BottomUp };

void BuildLensMapFor(MapRows layout, int centreRow, int centreCol, int Rh, int Rv, int width, int height,
                     MapEntry* map);

}  // namespace zub

#endif
