// Repeated runs reported by their fastest, beside mean and median.
#ifndef ZUBFISHEYE_BENCH_BEST_OF_H
#define ZUBFISHEYE_BENCH_BEST_OF_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace zub::bench {

inline void BestOfFive(benchmark::internal::Benchmark* b) {
    b->Repetitions(5)->ReportAggregatesOnly(true)->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

}  // namespace zub::bench

#endif
