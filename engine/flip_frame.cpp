#include <zubfisheye/engine.h>

#include <cstddef>

#include "flip.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZUB_FLIP_X86 1
#endif

namespace zub {

namespace {

void FlipRowPlain(const uint8_t* s, uint8_t* d, std::size_t first, std::size_t row) {
    for (std::size_t i = first; i < row; i += 3) {
        d[i] = s[i + 2];
        d[i + 1] = s[i + 1];
        d[i + 2] = s[i];
    }
}

#if ZUB_FLIP_X86

// Five pixels per 16 bytes: the shuffle turns them around and leaves the
// sixteenth byte as it was; the next store, 15 bytes on, overwrites it, and
// the plain tail overwrites the last one.
__attribute__((target("ssse3"))) void FlipRowSsse3(const uint8_t* s, uint8_t* d, std::size_t row) {
    const __m128i turn = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    std::size_t i = 0;
    for (; i + 16 <= row; i += 15) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_shuffle_epi8(v, turn));
    }
    FlipRowPlain(s, d, i, row);
}

// Ten pixels per step, five in each 128-bit lane, stored in order so that
// each store overwrites the byte the one before left unturned.
__attribute__((target("avx2"))) void FlipRowAvx2(const uint8_t* s, uint8_t* d, std::size_t row) {
    const __m256i turn = _mm256_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15,  //
                                          2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    std::size_t i = 0;
    for (; i + 31 <= row; i += 30) {
        const __m256i v = _mm256_shuffle_epi8(
            _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(s + i + 15), reinterpret_cast<const __m128i*>(s + i)),
            turn);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm256_castsi256_si128(v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 15), _mm256_extracti128_si256(v, 1));
    }
    FlipRowPlain(s, d, i, row);
}

#endif

void FlipRow(SamplePath path, const uint8_t* s, uint8_t* d, std::size_t row) {
#if ZUB_FLIP_X86
    if (path == SamplePath::Avx2) {
        FlipRowAvx2(s, d, row);
        return;
    }
    // Every processor with SSE4.1 has SSSE3.
    if (path == SamplePath::Sse41) {
        FlipRowSsse3(s, d, row);
        return;
    }
#endif
    FlipRowPlain(s, d, 0, row);
}

}  // namespace

void FlipFrameOn(SamplePath path, const uint8_t* src, uint8_t* dst, int width, int height, bool reverseRows) {
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    for (int k = 0; k < height; ++k) {
        const uint8_t* s = src + static_cast<std::size_t>(reverseRows ? height - 1 - k : k) * row;
        FlipRow(path, s, dst + static_cast<std::size_t>(k) * row, row);
    }
}

void FlipFrame(const uint8_t* src, uint8_t* dst, int width, int height, bool reverseRows) {
    FlipFrameOn(BestSamplePath(), src, dst, width, height, reverseRows);
}

}  // namespace zub
