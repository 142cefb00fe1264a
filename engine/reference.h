// Plain loops that read like the algorithms; the fast paths of the engine are
// proven bit-identical against them.
#ifndef ZUBFISHEYE_ENGINE_REFERENCE_H
#define ZUBFISHEYE_ENGINE_REFERENCE_H

#include <zubfisheye/engine.h>

namespace zub::reference {

// src and dst must be separate buffers of width * height * 3 bytes.
void FlipFrame(const uint8_t* src, uint8_t* dst, int width, int height, bool reverseRows);
// map receives width * height entries in row order.
void BuildLensMap(int centreRow, int centreCol, int Rh, int Rv, int width, int height, MapEntry* map);
void RemapFrame(const uint8_t* src, uint8_t* dst, const MapEntry* map, int width, int height);
// map receives kPanoColumns * radius entries, or none if radius is not positive.
void BuildPanoMap(int centreRow, int centreCol, int radius, int width, int height, MapEntry* map);
void UnwrapPanorama(const uint8_t* src, uint8_t* dst, const MapEntry* map, int width, int height, int radius);
void ResizeBilinear(uint8_t* dst, const uint8_t* src, int srcWidth, int srcHeight, int dstWidth, int dstHeight);
// src is a square of n x n pixels; output pixels that fall outside it are grey.
void RotateCrop(uint8_t* dst, const uint8_t* src, int n, int outWidth, int outHeight, float angle, int radial);
// Writes rows firstRow to firstRow + rowCount - 1 of the output that starts at dst.
void SampleViewWindow(uint8_t* dst, const uint8_t* src, int srcWidth, int srcHeight, const ViewWindow& window,
                      int outWidth, int firstRow, int rowCount);

}  // namespace zub::reference

#endif
