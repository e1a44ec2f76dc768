// The two series stores the comparison tools work on, seen through one view: the climate store
// (360 series of 360 years, missing value -999.0) and the chronology bank (120 slots of 10000
// years, with sample depths). Row 1 of a series holds its first year.
#pragma once

#include <string>

#include "compare/chrondata.h"
#include "core/array.h"
#include "series/store.h"

namespace chron {

struct StoreView {
    bool climate;                  // true: climate store, false: chronology bank
    core::Mat1<double>& val;       // values (year row, series column)
    core::Mat1<int>& ok;           // presence flags
    core::Mat1<int>* depth;        // sample depths (bank only)
    core::Vec1<int>& first;        // first year
    core::Vec1<int>& last;         // last year
    core::Vec1<int>& len;          // length in years
    core::Vec1<std::string>& name; // names (20 characters)
    int& count;                    // series in use
    int cap;                       // series capacity
    int rows;                      // years a series can hold
    double missing;                // value written at missing positions of a new series
    core::Vec1<int>& made;         // 1: made or changed by the tools and not saved since
    bool& edited;                  // the tools changed the store since it was read from its files
};

// kind 1: the climate store; 0: the chronology bank.
inline StoreView store_view(int kind) {
    using namespace detdata;
    if (kind == 1)
        return {true,
                met,
                okm,
                nullptr,
                mfy,
                mly,
                myr,
                mnam,
                mcf,
                kMetSeries,
                kMetYears,
                -999.0,
                chrondata::data.made_met,
                chrondata::data.edited_met};
    return {false,
            crn,
            okc,
            &num,
            cfy,
            cly,
            cyr,
            wnam,
            icf,
            kBankLimit,
            kYearCap,
            1.0,
            chrondata::data.made_bank,
            chrondata::data.edited_bank};
}

// Earliest first and latest last year over the climate store (0, 0 when it is empty).
inline void met_range() {
    using namespace detdata;
    fm = lm = 0;
    for (int s = 1; s <= mcf; ++s) {
        if (s == 1 || mfy(s) < fm)
            fm = mfy(s);
        if (s == 1 || mly(s) > lm)
            lm = mly(s);
    }
}

} // namespace chron
