/*
 * Maps numbers to 1-based rows, rejecting or clamping those outside.
 */
#include "core/row.h"

namespace core {

int row(int year, int first, int capacity) {
    // With first 1950, year 1952 gives row 3 and 1949 gives 0.
    long r = static_cast<long>(year) - static_cast<long>(first) + 1;
    return (r < 1 || r > capacity) ? 0 : static_cast<int>(r);
}

int clamp_row(int i, int capacity) {
    if (i < 1)
        return 1;
    return i > capacity ? capacity : i;
}

} // namespace core
