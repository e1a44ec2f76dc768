// Test support of the China climate studies: monthly climate files written from a function of
// year and month.
#pragma once

#include <functional>
#include <string>

#include "core/fields.h"
#include "core/text.h"
#include "testing/fixtures.h"

namespace chtest {

// A monthly climate file: a header of `name` padded to 56 columns, first and last year in
// columns 57-64, then a line a year (I4,12I5) of v(year, month); -999 is a missing month.
inline void write_met(const std::string& path, int first, int last, const std::function<int(int, int)>& v,
                      const std::string& name = "station") {
    std::string t = core::pad(name, 56) + core::fmt_i(first, 4) + core::fmt_i(last, 4) + "\n";
    for (int y = first; y <= last; ++y) {
        t += core::fmt_i(y, 4);
        for (int m = 1; m <= 12; ++m)
            t += core::fmt_i(v(y, m), 5);
        t += "\n";
    }
    fixtures::write_file(path, t);
}

} // namespace chtest
