/*
 * Counts the rings present in each year for twelve data sets, puts the counts on one common year
 * axis, writes them as a table and draws them. yam_num reads the sets one by one into slots 1 to
 * 12, then shifts slots 1 to 11 in place so that a row means the same year in every slot. yam_numd
 * reads only what yam_num left in the store, so it can draw again without reading a file.
 * data.counts_ready links the two: it is false from the start of yam_num until the table has been
 * handed over for writing.
 */
#include "figures/polar_urals_uncertainty/yam_num.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/polar_urals_uncertainty/yamal2_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace yamal2 {

namespace {

using namespace detdata;

constexpr int kYamNumSets = 12;
constexpr int kFrameFirst = 601; // first year of every panel's frame
constexpr int kLow = 9;          // mean-tree counts marked as low
constexpr int kMaxStretches = 50;

struct DataSet {
    const char* path;
    const char* label;
};
// The order matters: row i fills slot i + 1, the panel table in yam_numd refers to sets by slot
// number, and the last row supplies the year axis.
const DataSet kData[kYamNumSets] = {
    {"../../raw/yam/yamalad.raw", "YamalAD"},
    {"../../raw/yam/yamaladm.raw", "YamalAD Mean"},
    {"../../raw/polar/spruce/pou_pc.raw", "Polar Spruce"},
    {"../../raw/polar/spruce/pou_pcm.raw", "Polar Spruce Mean"},
    {"../../raw/polar/poula/pou_la_modc.raw", "Polar Recent"},
    {"../../raw/polar/poula/pou_la_mod.raw", "Polar Recent Mean"},
    {"../../raw/polar/poula/pou_la_subc.raw", "Polar Sub-fossil"},
    {"../../raw/polar/poula/pou_la_sub.raw", "Polar Sub-fossil Mean"},
    {"../../raw/polar/poula/polurula.raw", "Polurula Sub-fossil"},
    {"../../raw/polar/poula/larch.raw", "Polar Larch"},
    {"../../raw/polar/poula/larchm.raw", "Polar Larch Mean"},
    {"../../raw/yam/yml-all.raw", "Yamal 2012"},
};

// Counts of slot k from row `from` to `to` (positions on the common axis).
core::Span1<const int> counts(int k, int from, int to) {
    return core::Span1<const int>(num.column(k) + from - 1, to - from + 1);
}

} // namespace

// With n = 1 the three points share one x, so a single year gives a polygon without width. The
// early return is needed because years(1) and years(n) are read outside the loop.
void rlsolid(int n, core::Span1<const int> c, core::Span1<const double> years) {
    if (n < 1)
        return;
    core::Vec1<double> x(n + 2), y(n + 2);
    x(1) = years(1);
    y(1) = 0.0;
    for (int i = 1; i <= n; ++i) {
        x(i + 1) = years(i);
        y(i + 1) = c(i);
    }
    x(n + 2) = years(n);
    y(n + 2) = 0.0;
    gfx::rlarea(x.data(), y.data(), n + 2);
}

void yam_num() {
    data.counts_ready = false;
    for (int k = 1; k <= kYamNumSets; ++k) {
        study::set_path(k, kData[k - 1].path);
        study::set_path(20 + k, kData[k - 1].label);
    }
    crcsutil::det_default();
    idt = -2;
    std::vector<std::string> lines;
    for (int k = 1; k <= kYamNumSets; ++k) {
        if (!study::read_group("Polar Urals", {std::string_view(kData[k - 1].path)}))
            return;
        cf = k;
        stand::det_crnfy();
        lines.push_back(core::fmt_i(k, 2) + "  " + core::pad(kData[k - 1].label, 20).substr(0, 20) + "  " +
                        core::pad(kData[k - 1].path, 40).substr(0, 40));
    }

    // Every count onto slot 12's years; rows outside them are left out.
    const int axis = std::clamp(cyr(kYamNumSets), 0, kYearCap);
    std::string early;
    for (int k = 1; k < kYamNumSets; ++k) {
        // o is the position of the set's first year on the axis. A set from 540 on an axis from
        // 550 has o = -9, so its row 11, the year 550, lands at -9 + 11 - 1 = 1 and rows 1 to 10
        // are dropped.
        const int o = cfy(k) - cfy(kYamNumSets) + 1, n = std::clamp(cyr(k), 0, kYearCap);
        // Source and target are the same column and may overlap, so the rows pass through a
        // buffer. Its zeros also clear the positions the set does not cover, which the table and
        // the fills read.
        core::Vec1<int> moved(kYearCap, 0);
        for (int r = 1; r <= n; ++r)
            if (o + r - 1 >= 1 && o + r - 1 <= axis)
                moved(o + r - 1) = num(r, k);
        for (int p = 1; p <= kYearCap; ++p)
            num(p, k) = moved(p);
        if (o < 1)
            early += (early.empty() ? "" : ", ") + std::string(kData[k - 1].label);
        // From here slots 1 to 11 hold positions, while slot 12 keeps calendar years. A set of 700
        // to 900 on an axis of 550 to 1000 gets 151 and 351. A set wholly off the axis ends with
        // cly below cfy, which makes its fills empty.
        cfy(k) = std::max(o, 1);
        cly(k) = std::min(o + n - 1, axis);
    }
    if (!early.empty())
        stand::out_err(std::string("Years before ") + core::fmt_i(cfy(kYamNumSets), 1) +
                       " left out: " + early);

    lines.push_back("");
    std::string head = "     ";
    for (int k = 1; k <= kYamNumSets; ++k)
        head += core::fmt_i(k, 5);
    lines.push_back(head);
    for (int p = 1; p <= axis; ++p) {
        std::string row = core::fmt_i(cfy(kYamNumSets) + p - 1, 5);
        for (int k = 1; k <= kYamNumSets; ++k)
            row += core::fmt_i(num(p, k), 5);
        lines.push_back(row);
    }
    study::write_lines("zzz.prn", lines);
    data.counts_ready = true;
}

void yam_numd() {
    if (!data.counts_ready)
        return;
    const int n = std::clamp(cyr(kYamNumSets), 0, kYearCap);
    if (n < 1)
        return;
    core::Vec1<double> years(n);
    for (int p = 1; p <= n; ++p)
        years(p) = cfy(kYamNumSets) + p - 1;
    // On an axis from 550 this is 601 + 1 - 550 = 52, and position 52 is the year 550 + 52 - 1 =
    // 601.
    const int start = std::max(1, kFrameFirst + 1 - cfy(kYamNumSets)); // the position of 601, at least 1
    const int frame_last = cfy(kYamNumSets) + n - 1;

    // Filled counts of slot k over positions a..b.
    auto fill = [&](int k, int a, int b) {
        if (b >= a)
            rlsolid(b - a + 1, counts(k, a, b), core::Span1<const double>(years.data() + a - 1, b - a + 1));
    };
    // Stretches of mean-tree counts of 9 or less over a..b, the first 50.
    auto mark = [&](int k, int a, int b) {
        // Each pass skips counts above kLow, then extends the stretch to its last low position.
        // Counts 12, 9, 8, 15 give one fill over positions 2 to 3. Testing p + 1 against b first
        // keeps the stretch inside the range.
        int p = a;
        for (int marked = 0; marked < kMaxStretches; ++marked) {
            while (p <= b && num(p, k) > kLow)
                ++p;
            if (p > b)
                return;
            const int s = p;
            while (p + 1 <= b && num(p + 1, k) <= kLow)
                ++p;
            fill(k, s, p);
            ++p;
        }
    };
    struct Panel {
        const char* tag;
        int cores, means; // 0: none
        bool low;
    };
    const Panel panels[7] = {{"a) ", 3, 4, false}, {"b) ", 7, 8, false},  {"c) ", 5, 6, false},
                             {"d) ", 0, 9, false}, {"e) ", 10, 11, true}, {"f) ", 1, 2, true},
                             {"g) ", 0, 12, false}};
    gfx::ticks(0, "Y");
    gfx::labdig(-2, "Y");
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    gfx::name("Count", "Y");
    for (int i = 0; i < 7; ++i) {
        const Panel& pn = panels[i];
        const bool last = i == 6;
        grl = 200;
        grr = 2000;
        // Frames are 200 high with a gap of 10: panel e runs from 950 to 1150 and panel f starts
        // at 1160. The last is twice as high for twice the count range, so one count has the same
        // height in all panels.
        grt = 110 + 210 * i;
        grb = grt + (last ? 400 : 200);
        if (last) {
            gfx::labels("FLOAT", "X");
            gfx::name("Calendar year", "X");
        }
        crcsutil::zibbox(kFrameFirst, frame_last, 0.0, last ? 80.0 : 40.0);
        const int first_set = pn.cores != 0 ? pn.cores : pn.means;
        // Slot 12 still holds calendar years in cfy and cly, so the last panel takes its range
        // from start and n. The others hold positions that can be compared with start and n
        // directly.
        const int a = last ? start : std::max(cfy(first_set), start);
        const int b = last ? n : std::min(cly(first_set), n);
        // Later fills cover earlier ones: mean trees go over cores and low stretches over mean
        // trees. In reverse order the core area would hide the mean counts wherever it is higher.
        if (pn.cores != 0) {
            gfx::setclr(7);
            fill(pn.cores, a, b);
        }
        gfx::setclr(11);
        fill(pn.means, a, b);
        if (pn.low) {
            gfx::setclr(12);
            mark(pn.means, a, b);
        }
        gfx::setclr(8);
        gfx::grid(1, 1);
        gfx::linwid(1);
        gfx::height(22);
        if (i == 0) {
            gfx::setclr(7);
            gfx::messag("Core Counts", grl + 600, grt - 45);
            gfx::setclr(11);
            gfx::messag("Mean Tree Counts", grl + 1000, grt - 45);
        }
        // The panel's name and its mark's legend right of the frame, clear of every line.
        if (pn.low) {
            gfx::setclr(12);
            gfx::messag("< 10 trees", grr + 30, grt + 68);
        }
        gfx::setclr(15);
        gfx::messag(std::string(pn.tag) + core::rtrim(cnam(20 + first_set)), grr + 30, grt + 28);
        if (last) {
            gfx::labdig(1, "Y");
            gfx::ticks(5, "Y");
        }
        gfx::endgrf();
    }
}

} // namespace yamal2
