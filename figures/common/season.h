// The mean of a season's months of one monthly climate file in the climate store (detdata::met):
// the file's twelve series stand January to December from series `jan` on, each with its own
// first and last year (the reader drops each month's leading and trailing missing years).
#pragma once

#include <string_view>

namespace study {

// Climate series `out` := the mean of months m1..m2 (1..12, m1 <= m2) of the file whose January
// is series `jan`, year by year over the years that every one of those months spans. A year
// with any of the months missing is missing (-999.0, okm 0), so it enters no mean, deviation or
// curve. `out` may be one of the file's series; its rows past the span are cleared. mfy, mly,
// myr of `out` are the span (myr 0 when the months share no year). Returns the years present.
int season_mean(int jan, int m1, int m2, int out);

// Climate series k := per year the mean of the values present among the month series
// first..last, divided by `divisor`, over the union of their years (first year the earliest,
// last year the latest); -999.0 and flag 0 in a year without any of them. Named `name`
// (blank-padded to 20). Rows after its length are cleared. k may be one of the series read.
void months_mean(int k, int first, int last, double divisor, std::string_view name);

} // namespace study
