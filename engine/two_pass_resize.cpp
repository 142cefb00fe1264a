#include "two_pass_resize.h"

#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "bilinear.h"
#include "resize.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZUB_TWO_PASS_X86 1
#endif

namespace zub {

namespace {

// Output column x reads source bytes offset..offset + 5 of a row with the
// word pair (1024 - fx, fx).
struct ColumnSample {
    int32_t offset;
    int32_t fraction;
};

// Column blends of one source row: four int32 per output pixel, the sums of
// its three bytes and a spare lane.
void ColumnSumsPlain(const uint8_t* row, const ColumnSample* columns, std::size_t first, std::size_t count,
                     int32_t* sums) {
    for (std::size_t x = first; x < count; ++x) {
        const uint8_t* p = row + columns[x].offset;
        const int32_t fx = columns[x].fraction;
        for (int c = 0; c < 3; ++c) sums[x * 4 + c] = p[c] * (1024 - fx) + p[c + 3] * fx;
        sums[x * 4 + 3] = 0;
    }
}

void RowBlendPlain(const int32_t* upper, const int32_t* lower, std::size_t first, std::size_t count, int32_t fy,
                   uint8_t* dst) {
    for (std::size_t x = first; x < count; ++x) {
        for (int c = 0; c < 3; ++c) {
            dst[x * 3 + c] = ClampByte(((1024 - fy) * upper[x * 4 + c] + fy * lower[x * 4 + c]) >> 20);
        }
    }
}

#if ZUB_TWO_PASS_X86

// Two columns per register: the 16-byte load at each column's offset holds
// its two pixels; `wide` columns from the left have those 16 bytes inside
// the row.
__attribute__((target("avx2"))) void ColumnSumsAvx2(const uint8_t* row, const ColumnSample* columns,
                                                    const int32_t* weights, std::size_t wide, std::size_t count,
                                                    int32_t* sums) {
    const __m256i pairs = _mm256_setr_epi8(0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1,  //
                                           0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1);
    const __m256i spread = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
    std::size_t x = 0;
    for (; x + 2 <= wide; x += 2) {
        const __m256i bytes = _mm256_shuffle_epi8(
            _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(row + columns[x + 1].offset),
                                reinterpret_cast<const __m128i*>(row + columns[x].offset)),
            pairs);
        const __m256i w = _mm256_permutevar8x32_epi32(
            _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights + x))), spread);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + x * 4), _mm256_madd_epi16(bytes, w));
    }
    ColumnSumsPlain(row, columns, x, count, sums);
}

// Pixels x + k and x + 4 + k of both rows blended in one register, so that
// the packs leave x..x+3 in the low lane and x+4..x+7 in the high lane.
__attribute__((target("avx2"), always_inline)) inline __m256i BlendSumsAvx2(const int32_t* upper,
                                                                           const int32_t* lower, std::size_t at,
                                                                           __m256i wu, __m256i wl) {
    const __m256i u = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(upper + (at + 4) * 4),
                                          reinterpret_cast<const __m128i*>(upper + at * 4));
    const __m256i l = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(lower + (at + 4) * 4),
                                          reinterpret_cast<const __m128i*>(lower + at * 4));
    return _mm256_srai_epi32(_mm256_add_epi32(_mm256_mullo_epi32(u, wu), _mm256_mullo_epi32(l, wl)), 20);
}

// Eight pixels per step; the last whole group goes through a scratch buffer
// because its second store reaches 4 bytes past it.
__attribute__((target("avx2"))) void RowBlendAvx2(const int32_t* upper, const int32_t* lower, std::size_t count,
                                                  int32_t fy, uint8_t* dst) {
    const __m256i compact = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                                             0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i wu = _mm256_set1_epi32(1024 - fy), wl = _mm256_set1_epi32(fy);
    uint8_t scratch[28];
    std::size_t x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i v01 = _mm256_packus_epi32(BlendSumsAvx2(upper, lower, x, wu, wl),
                                                BlendSumsAvx2(upper, lower, x + 1, wu, wl));
        const __m256i v23 = _mm256_packus_epi32(BlendSumsAvx2(upper, lower, x + 2, wu, wl),
                                                BlendSumsAvx2(upper, lower, x + 3, wu, wl));
        const __m256i bytes = _mm256_shuffle_epi8(_mm256_packus_epi16(v01, v23), compact);
        uint8_t* out = x + 10 <= count ? dst + x * 3 : scratch;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(bytes));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm256_extracti128_si256(bytes, 1));
        if (out == scratch) std::memcpy(dst + x * 3, scratch, 24);
    }
    RowBlendPlain(upper, lower, x, count, fy, dst);
}

#endif

void ColumnSums(SamplePath path, const uint8_t* row, const ColumnSample* columns,
                [[maybe_unused]] const int32_t* weights, [[maybe_unused]] std::size_t wide, std::size_t count,
                int32_t* sums) {
#if ZUB_TWO_PASS_X86
    if (path == SamplePath::Avx2) {
        ColumnSumsAvx2(row, columns, weights, wide, count, sums);
        return;
    }
#endif
    ColumnSumsPlain(row, columns, 0, count, sums);
}

void RowBlend(SamplePath path, const int32_t* upper, const int32_t* lower, std::size_t count, int32_t fy,
              uint8_t* dst) {
#if ZUB_TWO_PASS_X86
    if (path == SamplePath::Avx2) {
        RowBlendAvx2(upper, lower, count, fy, dst);
        return;
    }
#endif
    RowBlendPlain(upper, lower, 0, count, fy, dst);
}

}  // namespace

void ResizeTwoPass(SamplePath path, uint8_t* dst, const uint8_t* src, int srcStride, int srcWidth, int srcHeight,
                   int dstWidth, int dstHeight) {
    const int32_t stepX = ResizeStep(srcWidth, dstWidth);
    const int32_t stepY = ResizeStep(srcHeight, dstHeight);
    const std::size_t count = static_cast<std::size_t>(dstWidth);
    std::vector<ColumnSample> columns(count);
    std::vector<int32_t> weights(count);
    std::size_t wide = 0;  // the 16-byte loads stay inside the window's row
    for (std::size_t x = 0; x < count; ++x) {
        const ResizeSample sx = ResizeSampleAt(static_cast<int32_t>(x) * stepX, srcWidth);
        columns[x] = {sx.index * 3, sx.fraction};
        weights[x] = static_cast<int32_t>((static_cast<uint32_t>(sx.fraction) << 16) |
                                          (static_cast<uint32_t>(1024 - sx.fraction) & 0xFFFF));
        if (sx.index * 3 + 16 <= srcWidth * 3) wide = x + 1;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(srcStride) * 3;
    std::vector<int32_t> upper(count * 4), lower(count * 4);
    int upperRow = -1, lowerRow = -1;
    for (int y = 0; y < dstHeight; ++y) {
        const ResizeSample sy = ResizeSampleAt(y * stepY, srcHeight);
        if (upperRow != sy.index) {
            if (lowerRow == sy.index) {
                std::swap(upper, lower);
                std::swap(upperRow, lowerRow);
            } else {
                ColumnSums(path, src + sy.index * rowBytes, columns.data(), weights.data(), wide, count, upper.data());
                upperRow = sy.index;
            }
        }
        if (lowerRow != sy.index + 1) {
            ColumnSums(path, src + (sy.index + 1) * rowBytes, columns.data(), weights.data(), wide, count,
                       lower.data());
            lowerRow = sy.index + 1;
        }
        RowBlend(path, upper.data(), lower.data(), count, sy.fraction, dst + y * count * 3);
    }
}

}  // namespace zub
