// Years and ages to array rows.
#pragma once

namespace core {

// Row of `year` on an axis starting at `first` (row 1) with `capacity` rows; 0 when the year
// lies outside the axis, which the caller reports or skips: it never indexes row 0.
inline int row(int year, int first, int capacity) {
    const long r = static_cast<long>(year) - static_cast<long>(first) + 1;
    return (r < 1 || r > capacity) ? 0 : static_cast<int>(r);
}

// An age or class number forced into 1 .. capacity (ages below 1 count as 1, beyond the
// tables as the last row).
inline int clamp_row(int i, int capacity) {
    if (i < 1)
        return 1;
    return i > capacity ? capacity : i;
}

} // namespace core
