/*
 * Builds bootstrap ensembles for three fixed site files and draws each as a chronology panel above
 * a curve panel. For each file boot_rcs reads the series, takes their span, lets study::boot_sums
 * fill the sums and envelopes with the replicate file open, and then derives the moments. Every
 * result slot is a base number plus k, which keeps the three files side by side for boot_rcsd. The
 * drawing depends on those slots, the labels and rcs_ready.
 */
#include "figures/plot/boot_rcs.h"

#include <algorithm>

#include "core/array.h"
#include "core/rng.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/boot.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace plot {

namespace {

using namespace detdata;

struct Site {
    const char* raw;
    const char* label;
    const char* boot;
};
// The order matters: position k selects the slots and the panels, and it decides which part of the
// random stream a file gets.
constexpr Site kSites[3] = {
    {"../../raw/scan/scand.raw", "SCAND.raw", "../../raw/scan/scand.boot"},
    {"../../raw/siberia/urals.raw", "URALS.raw", "../../raw/siberia/urals.boot"},
    {"../../raw/siberia/taimyr.raw", "TAIMYR.raw", "../../raw/siberia/taimyr.boot"},
};
// A fixed seed makes a rerun on the same input write the same replicate files.
constexpr std::uint32_t kSeed = 10;

// Filled boxes from position - 0.5 to + 0.5 between lo and hi, rows 1..n at positions
// first + r - 1 where ok(r) is set, in colour 7.
void envelope(int first, int n, int lo, int hi, core::Span1<const int> ok) {
    gfx::setclr(7);
    gfx::linwid(1);
    gfx::shdpat(16);
    // The mask may be longer than n, because boot_rcsd shares one between both panels; only its
    // first n rows are read.
    for (int r = 1; r <= n; ++r)
        if (ok(r) != 0) {
            const double at = first + r - 1;
            const double xs[4] = {at - 0.5, at + 0.5, at + 0.5, at - 0.5};
            const double ys[4] = {crn(r, lo), crn(r, lo), crn(r, hi), crn(r, hi)};
            gfx::rlarea(xs, ys, 4);
        }
}

} // namespace

void boot_rcs() {
    rcs_ready = false;
    // Created once, outside the loop over files, so a change in the number of draws for one file
    // also shifts the draws of the files after it.
    core::Rng rng(kSeed);
    for (int k = 1; k <= 3; ++k) {
        study::set_path(k, kSites[k - 1].raw);
        study::set_label(k, kSites[k - 1].label);
    }
    // Sums and squares start from zero over the full row capacity, so a shorter span leaves no
    // rows of an earlier run behind. Counts exist only for 21 to 26, as the squares in 27 to 32
    // share the counts of their sums.
    for (int s = 21; s <= 32; ++s)
        for (int r = 1; r <= kYearCap; ++r) {
            crn(r, s) = 0.0;
            if (s <= 26)
                num(r, s) = 0;
        }
    for (int k = 1; k <= 3; ++k) {
        if (!study::read_group(kSet, {std::string_view(kSites[k - 1].raw)}))
            return;
        cf = 1;
        stand::det_crnfy();
        study::Boot b;
        b.first = cfy(1);
        b.n = cyr(1);
        // The longest series sets the number of age rows: lengths of 15, 19 and 35 rings give 35.
        for (int s = 1; s <= nc; ++s)
            b.m = std::max(b.m, yr(s));
        b.age_from_first = true;
        b.longest = true;
        // Slot 1 is used again for the next file, so the span is copied to where boot_rcsd can
        // still find it. The curve needs only a length, as its ages start at 1.
        cfy(20 + k) = cfy(1);
        cly(20 + k) = cly(1);
        cyr(20 + k) = cyr(1);
        cyr(23 + k) = b.m;

        BootFile file;
        boot_open(file, kSites[k - 1].boot);
        // For k = 2 the slots are 22, 25, 28 and 31 for the sums and squares, then 62, 65, 68 and
        // 71 for the envelopes.
        study::boot_sums(b, rng, &file,
                         study::BootSlots{20 + k, 23 + k, 26 + k, 29 + k, 60 + k, 63 + k, 66 + k, 69 + k});
        boot_close(file);
        study::boot_moments(20 + k, 26 + k, b.n, 40 + k, 43 + k, true);
        study::boot_moments(23 + k, 29 + k, b.m, 46 + k, 49 + k, true);
    }
    // Reached only when all three files were read; a failure on the third leaves the figure
    // undrawn although the first two have results.
    rcs_ready = true;
}

void boot_rcsd() {
    if (!rcs_ready)
        return;
    grl = 200;
    grr = 2400;
    // Axis names stay from the figure drawn before: these panels have none.
    gfx::name("", "X");
    gfx::name("", "Y");
    // Per file, the chronology panel (260 high) with its year labels below it, then 80 lower the
    // curve panel (180 high), its ages and the file's label; 620 from one file to the next.
    constexpr int kTop[3] = {140, 760, 1380};
    for (int k = 1; k <= 3; ++k) {
        const int n = cyr(20 + k), m = cyr(23 + k);
        // Chronology: a year is drawn where some replicate covers it.
        core::Vec1<int> ok(std::max(n, m));
        for (int r = 1; r <= n; ++r)
            ok(r) = num(r, 20 + k) > 0 ? 1 : 0;
        grt = kTop[k - 1];
        grb = grt + 260;
        crcsutil::zibbox(cfy(20 + k), cly(20 + k), 0.0, 2.0);
        envelope(cfy(20 + k), n, 60 + k, 63 + k, core::Span1<const int>(ok));
        study::panel_grid(1);
        gfx::setclr(12);
        study::rows_line(cfy(20 + k), 1, n, core::Span1<const double>(&crn(1, 40 + k), n),
                         core::Span1<const int>(ok));
        gfx::endgrf();

        // The same mask is refilled for ages, which is why it was sized for the longer of the two
        // row counts.
        for (int a = 1; a <= m; ++a)
            ok(a) = num(a, 23 + k) > 0 ? 1 : 0;
        grt = kTop[k - 1] + 340;
        grb = grt + 180;
        crcsutil::zibbox(1, m, 0.0, 1.1);
        envelope(1, m, 66 + k, 69 + k, core::Span1<const int>(ok));
        // The mean curve sets no width of its own and is drawn with the 4 given here, against 1 in
        // the chronology panel.
        study::panel_grid(4);
        gfx::setclr(12);
        study::rows_line(1, 1, m, core::Span1<const double>(&crn(1, 46 + k), m), core::Span1<const int>(ok));
        gfx::linwid(1);
        gfx::setclr(15);
        gfx::messag(core::rtrim(wnam(k)), grl + 5, grb + 60);
        gfx::endgrf();
    }
    gfx::setclr(15);
    gfx::linwid(1);
}

} // namespace plot
