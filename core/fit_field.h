// A real value in a fixed field of a file layout that must stay readable as a number: the
// value keeps its columns and gives up decimals rather than turning into asterisks.
#pragma once

#include <string>

namespace core {

// v right-justified in w columns with at most d decimals: the F edit (halves away from zero)
// with the most decimals, from d down to 0, that fits; when none fits, the E edit with the
// most digits that fits; asterisks only when not even that fits.
std::string fmt_fit(double v, int w, int d);

} // namespace core
