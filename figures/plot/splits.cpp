// The split studies: the trees of the current raw file in two halves by growth rate, age or
// size, standardised apart (each half its own RCS curve) or together (one curve, then each half's
// indices averaged by year), and their figure.
#include <algorithm>
#include <string>
#include <vector>

#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/plot/plot.h"
#include "figures/plot/site_studies.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"
#include "utils/slopes.h"

namespace plot {

using namespace detdata;

namespace {

// The split table, tree by column (see crcsutil::ea_bfmsort).
core::Mat1<int>& split_flags() {
    // The table is allocated once at full capacity and refilled at each read, so its rows number
    // the series as they stood in the file last read.
    static core::Mat1<int> flags(kSeriesCap, crcsutil::kSplitCols);
    return flags;
}

// True when `k` must be refused. Its parity also picks the table columns: k and k + 1 for a
// separate split, k - 1 and k for a joint one, so both kinds work on columns 1-2, 3-4 or 5-6.
bool bad_split(int k, bool odd) {
    if (k >= 1 && k <= 6 && (k % 2 == 1) == odd)
        return false;
    stand::out_err("Split " + std::to_string(k) + " not one of " + (odd ? "1, 3, 5" : "2, 4, 6") +
                   " - study ended");
    return true;
}

// Reads the current raw file into the emptied store and fills the split table.
bool read_current(int file) {
    // The range is tested first because `file` then indexes the list of names.
    if (file < 1 || file > kListCap || core::rtrim(cnam(file)).empty()) {
        study::data_missing(kSet);
        return false;
    }
    if (!study::read_group(kSet, {core::rtrim(cnam(file))}))
        return false;
    crcsutil::ea_bfmsort(split_flags());
    return true;
}

// Keeps only the series flagged in column `col`, moved down in store order with their rings
// (values and present flags) packed from pool position 1.
void keep_column(int col) {
    // Packing in place works because a kept series moves only to its own or a lower place. With
    // flags 0, 1, 1 and 30, 40, 50 rings, series 2 moves from pool position 31 to 1 and series 3
    // from 71 to 41, leaving ad(3) = 91. The flags are not moved along, so afterwards the table no
    // longer matches the store.
    const core::Mat1<int>& flags = split_flags();
    int kept = 0;
    for (int i = 1; i <= nc; ++i) {
        if (flags(i, col) != 1)
            continue;
        const int k = ++kept;
        const int from = ad(i), n = yr(i);
        if (k == 1)
            ad(1) = 1;
        const int to = ad(k);
        if (k != i) {
            nam(k) = nam(i);
            fy(k) = fy(i);
            ly(k) = ly(i);
            yr(k) = n;
            pth(k) = pth(i);
            pthr(k) = pthr(i);
        }
        for (int j = 0; j < n; ++j) {
            x(to + j) = x(from + j);
            xok(to + j) = xok(from + j);
        }
        ad(k + 1) = to + n;
    }
    nc = kept;
    // The kept series are renumbered as one tree each.
    for (int k = 1; k <= nc; ++k)
        tre(k) = k;
}

void sp_clear_slot(int s) {
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, s) = 0.0;
        num(r, s) = 0;
        okc(r, s) = 0;
    }
    cfy(s) = cly(s) = cyr(s) = 0;
}

void smooth_split(int s) {
    if (cyr(s) >= 1)
        study::smooth_slot(s, s, split_stiffness(cyr(s)));
}

} // namespace

// One twentieth of the length in whole years, but at least 30: 400 years give 30, 1000 years give
// 50.
int split_stiffness(int years) { return std::max(years / 20, 30); }

// Each half is read afresh, since keep_column drops the other one. `cf` is the file number on
// entry but the target slot during the runs, so it is saved first and put back on the failing path
// too. The figure stays disabled until both slots are filled.
void fs_sep(int k) {
    data.splits_ready = false;
    if (bad_split(k, true))
        return;
    crcsutil::det_default();
    const int file = cf;
    cf = 1;
    idt = -2;
    for (int g = 0; g < 2; ++g) {
        if (!read_current(file)) {
            cf = file;
            return;
        }
        keep_column(k + g);
        // An empty half clears its slot, so that an earlier study's chronology is not drawn for
        // it.
        if (nc > 0)
            stand::detrend();
        else
            sp_clear_slot(cf);
        cf = 2;
    }
    smooth_split(1);
    smooth_split(2);
    cf = file;
    data.splits_ready = true;
}

// Both halves stay in the store for a single run, which goes to slot 8 and leaves slots 1 and 2
// for the two means by year. `cf` still holds the file number if the read fails, as it changes
// only afterwards.
void fs_tog(int k) {
    data.splits_ready = false;
    if (bad_split(k, false))
        return;
    crcsutil::det_default();
    for (int s = 1; s <= kBankLimit; ++s)
        sp_clear_slot(s);
    const int file = cf;
    if (!read_current(file))
        return;
    cf = 8;
    idt = -2;
    stand::detrend();
    const core::Mat1<int>& flags = split_flags();
    for (int g = 0; g < 2; ++g) {
        std::vector<int> members;
        for (int i = 1; i <= nc; ++i)
            if (flags(i, k - 1 + g) == 1)
                members.push_back(i);
        study::group_mean(dx, members, study::By::Year, 1 + g);
        if (members.empty())
            sp_clear_slot(1 + g);
        smooth_split(1 + g);
    }
    cf = file;
    data.splits_ready = true;
}

void fs_sepd(int k) {
    if (k < 1 || k > 6 || !data.splits_ready)
        return;
    const int kk = k % 2 == 1 ? k : k - 1;
    const bool one = cyr(1) >= 1, two = cyr(2) >= 1;
    if (!one && !two)
        return;
    // An empty slot has years 0 to 0, which would stretch the axis back to year 0, so only filled
    // slots count.
    const int first = !one ? cfy(2) : !two ? cfy(1) : std::min(cfy(1), cfy(2));
    const int last = !one ? cly(2) : !two ? cly(1) : std::max(cly(1), cly(2));
    grl = 200;
    grr = 2400;
    grt = 200;
    grb = 800;
    if (one)
        stand::plot_trees(cyr(1), core::Span1<const int>(num.column(1), cyr(1)));
    gfx::name("Calendar Year", "X");
    gfx::name("Index Value", "Y");
    // The axis spans at least one year even when the chronologies have a single one.
    crcsutil::zibbox(first, std::max(last, first + 1), 0.5, 1.5);
    study::panel_grid(4);
    const int w = grr - grl;
    const struct {
        int slot, colour, legend, dx;
    } groups[2] = {{1, 9, kk, 45 * w / 100}, {2, 12, kk + 1, 65 * w / 100}};
    for (const auto& g : groups) {
        gfx::setclr(g.colour);
        if (cyr(g.slot) >= 1)
            study::rows_line(cfy(g.slot), 1, cyr(g.slot), study::slot_values(g.slot),
                             study::slot_flags(g.slot));
        gfx::messag(kSplitLegend[g.legend - 1], grl + g.dx, grt - 60);
    }
    gfx::setclr(8);
    gfx::messag(kSplitLegend[kk - 1], grl + 85 * w / 100, grt - 60);
    gfx::setclr(15);
    gfx::messag(k % 2 == 1 ? "Separate RCS Chronologies  " : "Together RCS Chronologies  ",
                grl + 15 * w / 100, grt - 60);
    if (cf >= 1 && cf <= kListCap)
        gfx::messag(core::rtrim(wnam(cf)), grl + 5, grt - 60);
    gfx::endgrf();
    gfx::linwid(1);
}

} // namespace plot
