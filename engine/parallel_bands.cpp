/*
 * Splits work held in a std::function into bands by calling ParallelRows.
 */
#include <zubfisheye/engine.h>

#include "parallel_rows.h"

namespace zub {

void ParallelBands(int count, std::size_t itemCost, const std::function<void(int first, int last)>& body) {
    ParallelRows(count, itemCost, body);
}

}  // namespace zub
