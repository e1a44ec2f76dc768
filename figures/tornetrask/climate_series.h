// Seasonal series of the climate studies, formed from the monthly series of the climate store.
#pragma once

#include <string_view>

namespace vantle {

// Climate series k := per year the mean of the values present among the month series
// first..last, divided by `divisor`, over the union of their years (first year the earliest,
// last year the latest); -999.0 and flag 0 in a year without any of them. Named `name`
// (blank-padded to 20). Rows after its length are cleared. k may be one of the series read.
void months_mean(int k, int first, int last, double divisor, std::string_view name);

} // namespace vantle
