// The two series stores the comparison tools work on, seen through one view: the climate store
// (360 series of 360 years, missing value -999.0) and the chronology bank (120 slots of 10000
// years, with sample depths). Row 1 of a series holds its first year.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "compare/chrondata.h"
#include "core/array.h"
#include "core/text.h"
#include "series/names.h"
#include "series/store.h"
#include "series/unique_name.h"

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

// The name a series made by the tools in slot `self` gets: `name`, or where another series of
// the store holds it already, the one name rule's "_2", "_3", ... within the store's 20
// characters. The slots of one operation made before `self` count too, also while the store's
// count does not hold them yet. The change is said by name, or added to `renamed` when given,
// for the caller to say once for the whole operation.
inline std::string made_name(const StoreView& st, int self, const std::string& name,
                             std::vector<rawfmt::Renamed>* renamed = nullptr) {
    const std::string want = core::rtrim(core::cut(name, 20));
    const int last = std::max(st.count, self - 1);
    const std::string unique = stand::unique_name(want, 20, [&](const std::string& s) {
        for (int k = 1; k <= last; ++k)
            if (k != self && core::rtrim(st.name(k)) == s)
                return true;
        return false;
    });
    if (unique != want) {
        if (renamed != nullptr)
            renamed->push_back({want, unique});
        else
            rawfmt::say_renamed("names that would repeat made unique", {{want, unique}});
    }
    return unique;
}

// How full a store is, and what makes room in it: parts of the messages on series that do not fit.
inline std::string store_held(const StoreView& st) {
    return fmt::format("the store holds {} of its {} series", st.count, st.cap);
}
inline std::string store_make_room(const StoreView& st) {
    return fmt::format("make room with \"{}\" (\"Save Files\" keeps them first)",
                       st.climate ? "Delete File" : "Delete");
}

// What an operation says when the series it would store after the store's last series do not
// fit: how many chosen series a run can take now, and what makes room. `what` names the
// operation, `made` what it stores: one for each chosen series ("a copy") when `each`, else one
// of all of them ("the mean"); `least` is the fewest chosen series the operation runs on.
inline std::string no_room(const std::string& what, const StoreView& st, int chosen, const std::string& made,
                           bool each, int least) {
    const int room = std::max(st.cap - st.count, 0);
    if (!each)
        return fmt::format("{}: {}, stored beside the chosen series, does not fit; {}: {}", what, made,
                           store_held(st), store_make_room(st));
    return fmt::format(
        "{}: {} series chosen, each giving {} stored beside them; {}, so a run takes at most {} "
        "now: {}{}",
        what, chosen, made, store_held(st), room, room >= least ? "choose fewer, or " : "",
        store_make_room(st));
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
