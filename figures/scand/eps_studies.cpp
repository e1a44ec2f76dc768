// The EPS studies of RCS against 50-year spline indices: thirteen 50-year windows of the Yamal
// trees, and the running RBar and EPS report of the Tornetrask ring widths with one Yamal window.
// Each Yamal run keeps the per-year spread of its tree indices; the RCS indices of every ring are
// kept while the spline run replaces them.
#include <algorithm>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/scand/eps_windows.h"
#include "figures/scand/measured.h"
#include "figures/scand/methods.h"
#include "figures/scand/scand_data.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"
#include "utils/running_eps.h"

namespace scand {

using namespace detdata;

namespace {

constexpr const char* kYamal = "../../raw/yam/yamalad.raw";
constexpr const char* kTorn = "../../raw/torn/alltrw.raw";
constexpr const char* kReport = "EPS_TornTRW.prn";
// First window slot - 1 of each study, and the slot its window series must stay below.
constexpr int kYamalBase = 9, kYamalLimit = 98;
constexpr int kTornBase = 59, kTornLimit = kBankLimit + 1; // within the user's bank

// The per-year spread of the tree indices of the last run (column 12 of xcsd).
core::Span1<const double> spread() { return core::Span1<const double>(xcsd.column(12), kYearCap); }

// The RCS indices of every ring in the pool.
std::vector<double> keep_indices() {
    const int n = pool_used();
    return std::vector<double>(dx.data(), dx.data() + n);
}

// The window into the bank, as many trees kept as fit below `limit`; for the window the figure
// shows (`shown`) a message names the rest.
epsw::Window window(int y, const std::vector<double>& rcs, double s1, double s2, int base, int limit,
                    bool shown) {
    std::vector<std::string> left;
    const auto w = epsw::window(y, core::Span1<const double>(rcs.data(), static_cast<int>(rcs.size())), s1,
                                s2, base, (limit - 1 - base) / 3, left);
    if (shown && !left.empty()) {
        std::string text = "Trees of " + std::to_string(y) + " not in the figure:";
        for (const std::string& n : left) {
            text += ' ';
            text += core::rtrim(n);
        }
        stand::out_err(text);
    }
    return w;
}

// Three panels of the last window's trees (k of them in slots base + 1 onward): z-scores, spline
// and RCS indices, rows 2 to 20 against the years 701 to 719; boxes' left and right edges c, a, b.
void window_panels(int base, int k, const int edges[3][2]) {
    constexpr int colours[8] = {9, 12, 11, 2, 6, 15, 14, 8};
    struct Panel {
        int from;
        double lo, hi;
        const char* yname;
        bool ylabels;
        const char* title;
    };
    const Panel panels[3] = {
        {base + 1, -2.4, 3.8, "z-score", true, "c) 50-year Normalised RCS Indices"},
        {base + k + 1, 0.0, 3.0, "Index Values", true, "a) 50-year Spline Indices"},
        {base + 2 * k + 1, 0.0, 3.0, "", false, "b) RCS Indices"},
    };
    for (int p = 0; p < 3; ++p) {
        grl = edges[p][0];
        grr = edges[p][1];
        grt = 140;
        grb = 740;
        gfx::name("Year", "X");
        gfx::labels("FLOAT", "X");
        gfx::name(panels[p].yname, "Y");
        gfx::labels(panels[p].ylabels ? "FLOAT" : "NONE", "Y");
        // A panel standing close right of this one: the last year's label would stand at its
        // corner.
        bool crowded = false;
        for (int q = 0; q < 3; ++q)
            crowded = crowded || (edges[q][0] >= grr && edges[q][0] - grr < 2 * crcsutil::kBoxLabel);
        crcsutil::zibbox(700, 720, panels[p].lo, panels[p].hi, 0.0, 0.0,
                         crowded ? 2 * crcsutil::kBoxLabel : 0.0);
        study::panel_grid(1);
        for (int i = 1; i <= k; ++i) {
            const int s = panels[p].from + i - 1;
            gfx::setclr(colours[i % 8]);
            study::rows_line(700, 2, 20, study::slot_values(s), study::slot_flags(s));
        }
        gfx::setclr(15);
        gfx::messag(panels[p].title, grl + 15, grt - 40);
        gfx::endgrf();
    }
    gfx::labels("FLOAT", "Y");
}

// The trees the figure can show: nc, at most as many as the window slots hold.
int drawn_trees(int base, int limit) { return std::clamp(nc, 0, (limit - 1 - base) / 3); }

} // namespace

void yamaleps() {
    data.eps_ready = 0;
    study::set_path(1, kYamal);
    cf = 1;
    crcsutil::det_default();
    idt = -2;
    if (!study::read_group(kScandSet, {kYamal}))
        return;
    stand::detrend();
    const int n = std::min(cyr(1), kYearCap), first = cfy(1);
    for (int i = 1; i <= n; ++i)
        crn(i, 98) = spread()(i);
    const std::vector<double> rcs = keep_indices();
    idt = 50;
    cf = 2;
    stand::detrend();
    for (int i = 1; i <= n; ++i)
        crn(i, 99) = spread()(i);
    std::vector<std::string> report;
    epsw::Window w;
    for (int y = 100; y <= 700; y += 50) {
        const double s1 = epsw::mean_spread(study::slot_values(98), first, n, y);
        const double s2 = epsw::mean_spread(study::slot_values(99), first, n, y);
        w = window(y, rcs, s1, s2, kYamalBase, kYamalLimit, y == 700);
        report.push_back(epsw::line(w));
    }
    study::write_lines("zzz.prn", report);
    nc = std::min(w.m, (kYamalLimit - 1 - kYamalBase) / 3);
    data.eps_ready = 62;
}

void rcseps() {
    data.eps_ready = 0;
    cf = 5;
    crcsutil::det_default();
    sfo = 2;
    idt = -2;
    study::set_path(5, kTorn);
    study::set_label(5, "Tornetrask TRW");
    study::set_path(6, kReport);
    // Yamal read once first only to check it: the report is written while Tornetrask is in
    // store, and a run refused for want of Yamal must leave an earlier report as it was.
    study::set_path(49, kYamal);
    if (!study::read_group(kScandSet, {kYamal}))
        return;
    if (!study::read_group(kScandSet, {kTorn}))
        return;
    stand::OutFile out;
    study::open_table(out, kReport);
    src = 2;
    srcno = 2;
    idb = 1;
    study::set_path(60, "Tornetrask TRW");
    study::set_path(61, "Two-Curve, Signal-Free, Ratio RCS");
    // The report heading names the data set.
    study::set_label(61, "Tornetrask TRW");
    cf = 1;
    crcsutil::eps_prep1(50, out, kReport);
    study::put(out, kReport, "");
    study::set_path(49, kYamal);
    if (!study::read_group(kScandSet, {kYamal})) {
        // The study ended: the report is not written (an earlier one stays).
        out.discard();
        return;
    }
    crcsutil::det_default();
    idt = -2;
    cf = 51;
    stand::detrend();
    const int n = std::min(cyr(51), kYearCap), first = cfy(51);
    const double s1 = epsw::mean_spread(spread(), first, n, 700);
    const std::vector<double> rcs = keep_indices();
    idt = 50;
    cf = 52;
    stand::detrend();
    const double s2 = epsw::mean_spread(spread(), first, n, 700);
    const epsw::Window w = window(700, rcs, s1, s2, kTornBase, kTornLimit, true);
    study::put(out, kReport, epsw::line(w));
    out.close("Write", kReport);
    nc = std::min(w.m, (kTornLimit - 1 - kTornBase) / 3);
    data.eps_ready = 63;
}

void yamalepsd() {
    if (data.eps_ready != 62)
        return;
    constexpr int edges[3][2] = {{1970, 2750}, {240, 1020}, {1030, 1810}};
    window_panels(kYamalBase, drawn_trees(kYamalBase, kYamalLimit), edges);
}

void rcsepsd() {
    if (data.eps_ready != 63)
        return;
    constexpr int edges[3][2] = {{1720, 2400}, {200, 880}, {890, 1570}};
    window_panels(kTornBase, drawn_trees(kTornBase, kTornLimit), edges);

    // The Tornetrask windows: rows of the first to the one before the last valid centre.
    const int c1 = std::max(cfy(2), 1), c2 = std::min(cly(2) - 1, kYearCap);
    const bool curves = c2 - c1 + 1 >= 2;
    const int first = cfy(1);
    const int x1 = curves ? first + c1 - 1 : first,
              x2 = curves ? first + c2 - 1 : std::max(cly(1), first + 1);
    const auto curve = [&](int s, int colour) {
        gfx::setclr(colour);
        study::rows_line(first, c1, c2, study::slot_values(s), study::slot_flags(8));
    };
    // The RBar panel 150 under the window panels (bottom 740): its data-set names, 45 above it,
    // come under their "Year"; the EPS panel below keeps its bottom at 1750.
    grl = 200;
    grr = 2400;
    grt = 890;
    grb = 1190;
    gfx::name("", "X");
    gfx::labels("NONE", "X");
    gfx::name("RBar Values", "Y");
    crcsutil::zibbox(x1, x2, 0.1, 0.72);
    study::panel_grid(1);
    if (curves) {
        // The legends right of the frame, one above the other, as the running RBar figures have
        // them: inside it the grid line at 0.6 runs through the band under the frame's top.
        curve(8, 15);
        gfx::messag("Spline RBar", grr + 30, grt + 20);
        curve(11, 12);
        gfx::messag("RCS RBar", grr + 30, grt + 60);
    }
    gfx::setclr(15);
    gfx::messag(core::pad(cnam(60), 60), grl + 300, grt - 45);
    gfx::messag(core::pad(cnam(61), 60), grl + 1200, grt - 45);
    gfx::endgrf();

    grt = 1200;
    grb = 1750;
    if (curves)
        stand::plot_trees(c2 - c1 + 1, core::Span1<const int>(num.column(1) + c1 - 1, c2 - c1 + 1));
    gfx::name("Calendar Year", "X");
    gfx::labels("FLOAT", "X");
    gfx::name("EPS Values", "Y");
    // 10 under the RBar panel: its top label would touch that floor.
    crcsutil::zibbox(x1, x2, 0.7, 1.0, 0.0, crcsutil::kBoxLabel);
    study::panel_grid(1);
    if (curves) {
        curve(16, 15);
        curve(17, 12);
        curve(19, 9);
        // The legends right of the frame, past its depth scale: inside it the sample-depth bars
        // would lie under them.
        crcsutil::eps_legends("RCS Adjusted EPS");
    }
    gfx::setclr(15);
    gfx::endgrf();
}

} // namespace scand
