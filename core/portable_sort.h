// A sort whose order of equal elements is the same under every standard library: std::sort
// leaves ties in an order of each library's own choosing, so generated data sorted by a key with
// ties (demo trees by first year) would differ between builds. This is introsort as libstdc++
// does it (median-of-three quicksort down to runs of 16, then one insertion sort), so data
// first made with libstdc++'s std::sort keeps its order. Where the partition depth runs out
// (2 log2 n levels, rare outside crafted input) the rest is sorted stably.
#pragma once

#include <algorithm>
#include <bit>
#include <iterator>
#include <utility>

namespace core {

namespace detail {

inline constexpr long kSortRun = 16;

template <class It, class Less> void move_median_to_first(It result, It a, It b, It c, Less less) {
    if (less(*a, *b)) {
        if (less(*b, *c))
            std::iter_swap(result, b);
        else if (less(*a, *c))
            std::iter_swap(result, c);
        else
            std::iter_swap(result, a);
    } else if (less(*a, *c)) {
        std::iter_swap(result, a);
    } else if (less(*b, *c)) {
        std::iter_swap(result, c);
    } else {
        std::iter_swap(result, b);
    }
}

// Moves *last back over the larger elements before it; something not larger stands before.
template <class It, class Less> void linear_insert(It last, Less less) {
    auto val = std::move(*last);
    It next = last;
    --next;
    while (less(val, *next)) {
        *last = std::move(*next);
        last = next;
        --next;
    }
    *last = std::move(val);
}

template <class It, class Less> void insertion_sort(It first, It last, Less less) {
    if (first == last)
        return;
    for (It i = first + 1; i != last; ++i) {
        if (less(*i, *first)) {
            auto val = std::move(*i);
            std::move_backward(first, i, i + 1);
            *first = std::move(val);
        } else {
            linear_insert(i, less);
        }
    }
}

template <class It, class Less> It partition_pivot(It first, It last, Less less) {
    const It mid = first + (last - first) / 2;
    move_median_to_first(first, first + 1, mid, last - 1, less);
    It lo = first + 1, hi = last;
    for (;;) {
        while (less(*lo, *first))
            ++lo;
        --hi;
        while (less(*first, *hi))
            --hi;
        if (!(lo < hi))
            return lo;
        std::iter_swap(lo, hi);
        ++lo;
    }
}

template <class It, class Less> void introsort_loop(It first, It last, long depth, Less less) {
    while (last - first > kSortRun) {
        if (depth == 0) {
            std::stable_sort(first, last, less);
            return;
        }
        --depth;
        const It cut = partition_pivot(first, last, less);
        introsort_loop(cut, last, depth, less);
        last = cut;
    }
}

} // namespace detail

// Sorts [first, last) by `less` (a strict weak order), ties in the same order everywhere.
template <class It, class Less> void portable_sort(It first, It last, Less less) {
    const long n = static_cast<long>(last - first);
    if (n < 2)
        return;
    const long log2n = static_cast<long>(std::bit_width(static_cast<unsigned long>(n))) - 1;
    detail::introsort_loop(first, last, 2 * log2n, less);
    if (n > detail::kSortRun) {
        detail::insertion_sort(first, first + detail::kSortRun, less);
        for (It i = first + detail::kSortRun; i != last; ++i)
            detail::linear_insert(i, less);
    } else {
        detail::insertion_sort(first, last, less);
    }
}

} // namespace core
