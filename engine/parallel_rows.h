// Splitting a kernel's rows into bands on the engine's worker threads. Each
// row lies in exactly one band and every band computes its rows as a run on
// one thread would, so the result does not depend on the thread count.
#ifndef ZUBFISHEYE_ENGINE_PARALLEL_ROWS_H
#define ZUBFISHEYE_ENGINE_PARALLEL_ROWS_H

#include <cstddef>

namespace zub {

// Runs run(context, first, last) over bands of rows 0..rows - 1, on the
// calling thread and the workers, and returns when all are done; rowCost is
// about the pixels one row touches, so small jobs stay on the caller. An
// exception from a band is passed on once every band has ended.
void RunBands(int rows, std::size_t rowCost, void (*run)(const void* context, int first, int last),
              const void* context);

template <typename Body>
void ParallelRows(int rows, std::size_t rowCost, const Body& body) {
    RunBands(
        rows, rowCost,
        [](const void* context, int first, int last) { (*static_cast<const Body*>(context))(first, last); }, &body);
}

}  // namespace zub

#endif
