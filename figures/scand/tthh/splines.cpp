// The TTHH 200-year spline studies: the signal-free chronology of the mean trees detrended by
// 200-year splines, with the mean indices of the original and update trees; and the same
// chronology scaled to a Dawson June-August temperature and to its 200-year high-pass.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/season.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/climate.h"
#include "figures/scand/tthh/climate_util.h"
#include "figures/scand/tthh/common.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace scand {

namespace {

using namespace detdata;

constexpr int kSplinesThick = 5;

// The mean-tree chronology by 200-year splines with signal-free processing into slot 1.
bool spline_chronology() {
    crcsutil::det_default();
    sfo = 2;
    idt = 200;
    study::set_path(27, tthh::kMeanTrees);
    if (!tthh::read_set(core::rtrim(cnam(27))))
        return false;
    cf = 1;
    stand::detrend();
    return true;
}

// Slot s := the mean index of the original (or update) trees at each position of slot 1; its
// first and last fields the first and last position with a ring, 0 for no ring at all.
void origin_mean(int s, bool originals) {
    const int n = std::min(cyr(1), kYearCap);
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, s) = 0.0;
        num(r, s) = 0;
        okc(r, s) = 0;
    }
    int first = 0, last = 0;
    for (int i = 1; i <= nc; ++i) {
        if (tthh::original(i) != originals)
            continue;
        for (int t = 1; t <= yr(i); ++t) {
            const int p = fy(i) - cfy(1) + t, q = ad(i) + t - 1;
            if (p < 1 || p > n || xok(q) != 1)
                continue;
            crn(p, s) += dx(q);
            ++num(p, s);
            first = first == 0 ? p : std::min(first, p);
            last = std::max(last, p);
        }
    }
    for (int p = 1; p <= n; ++p) {
        okc(p, s) = num(p, s) > 0;
        if (num(p, s) > 1)
            crn(p, s) /= num(p, s);
    }
    cfy(s) = first;
    cly(s) = last;
    cyr(s) = first == 0 ? 0 : last - first + 1;
}

// Slot `to` at positions p1..p2 := the 20-year spline of slot `from` there, over present rows.
void smooth_positions(int from, int to, int p1, int p2) {
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, to) = 0.0;
        okc(r, to) = 0;
        num(r, to) = 0;
    }
    const int n = p2 - p1 + 1;
    if (p1 < 1 || n < 1)
        return;
    stand::spline_miss(n, core::Span1<const double>(&crn(p1, from), n), 20,
                       core::Span1<double>(&crn(p1, to), n), core::Span1<const int>(&okc(p1, from), n));
    for (int p = p1; p <= p2; ++p)
        okc(p, to) = okc(p, from);
}

// Positions p1..p2 of slot v against the years of slot 1, thick and thin by the counts of slot c.
void thickthin(int v, int c, int p1, int p2) {
    p1 = std::max(p1, 1);
    p2 = std::min(p2, kYearCap);
    if (p1 > p2)
        return;
    const int n = p2 - p1 + 1;
    core::Vec1<double> x(n);
    for (int j = 1; j <= n; ++j)
        x(j) = cfy(1) + p1 + j - 2;
    crcsutil::thickthin(n, x, core::Span1<const double>(&crn(p1, v), n),
                        core::Span1<const int>(&num(p1, c), n), kSplinesThick);
}

void splin_temperature(std::string_view path, const char* label) {
    data.tthh_ready = TthhReady::none;
    metn(1) = core::pad(path, 60);
    wnam(20) = core::pad(label, 5) + core::pad(wnam(20), 20).substr(5);
    mcf = 0;
    if (!tthh::read_climate(path))
        return;
    // June-August mean in degrees (13), its 200-year spline less the spline's mean (14), and the
    // high-pass keeping the mean's level (15).
    study::season_mean(1, 6, 8, 13);
    tthh::scale_met(13, 0.1);
    tthh::highpass_met(13, 15, 200);
    double mean = 0.0;
    int present = 0;
    for (int r = 1; r <= myr(13); ++r)
        if (okm(r, 13) == 1) {
            met(r, 14) = met(r, 13) - met(r, 15);
            mean += met(r, 14);
            ++present;
        }
    mean /= std::max(present, 1);
    for (int r = 1; r <= kMetYears; ++r) {
        okm(r, 14) = okm(r, 13);
        met(r, 14) = okm(r, 13) == 1 ? met(r, 14) - mean : -999.0;
        met(r, 15) = okm(r, 13) == 1 ? met(r, 13) - met(r, 14) : -999.0;
        okm(r, 15) = okm(r, 13);
    }
    for (int k : {14, 15}) {
        mfy(k) = mfy(13);
        mly(k) = mly(13);
        myr(k) = myr(13);
    }
    if (!spline_chronology())
        return;

    // The common end cuts the later of the two series.
    if (mly(13) <= cly(1)) {
        cly(1) = mly(13);
        cyr(1) = std::max(cly(1) - cfy(1) + 1, 0);
    } else {
        for (int k : {13, 14, 15}) {
            mly(k) = cly(1);
            myr(k) = std::max(mly(k) - mfy(k) + 1, 0);
        }
    }
    // Moments over the years both hold, from the later first year.
    const int lo = std::max(mfy(13), cfy(1)), hi = std::min(mly(13), cly(1));
    std::vector<double> vt, vh, vc;
    for (int year = lo; year <= hi; ++year) {
        double t = 0.0, c = 0.0, h = 0.0;
        if (!tthh::met_at(13, year, t) || !tthh::met_at(15, year, h) || !tthh::slot_at(1, year, c))
            continue;
        vt.push_back(t);
        vh.push_back(h);
        vc.push_back(c);
    }
    const int n = static_cast<int>(vc.size());
    // A temperature series without spread scales the chronology to its level alone (sd 0).
    double mt = 0.0, sdt = 0.0, mh = 0.0, sdh = 0.0, mc = 0.0, sdc = 0.0;
    study::mean_sd(vt, mt, sdt);
    study::mean_sd(vh, mh, sdh);
    const bool spread = study::mean_sd(vc, mc, sdc);
    const int j2 = std::min(hi - cfy(1) + 1, std::min(cyr(1), kYearCap));
    for (int s : {2, 3})
        for (int r = 1; r <= kYearCap; ++r) {
            crn(r, s) = 0.0;
            okc(r, s) = 0;
            num(r, s) = 0;
        }
    if (!spread) {
        stand::out_err("TTHH spline chronology and temperature: " +
                       std::string(n < 2 ? "fewer than two common years" : "no spread"));
    } else {
        for (int p = 1; p <= j2; ++p) {
            for (int s : {2, 3}) {
                okc(p, s) = okc(p, 1);
                num(p, s) = num(p, 1);
            }
            if (okc(p, 1) != 1)
                continue;
            crn(p, 2) = (crn(p, 1) - mc) * sdt / sdc + mt;
            crn(p, 3) = (crn(p, 1) - mc) * sdh / sdc + mh;
        }
    }
    for (int s : {2, 3}) {
        cfy(s) = cfy(1);
        cyr(s) = spread ? std::max(j2, 0) : 0;
        cly(s) = cfy(s) + cyr(s) - 1;
    }
    data.tthh_ready = TthhReady::splin2;
}

} // namespace

void tthh_splin() {
    data.tthh_ready = TthhReady::none;
    if (!spline_chronology())
        return;
    origin_mean(2, true);
    origin_mean(3, false);
    smooth_positions(1, 4, 1, std::min(cyr(1), kYearCap));
    smooth_positions(2, 5, cfy(2), cly(2));
    smooth_positions(3, 6, cfy(3), cly(3));
    data.tthh_ready = TthhReady::splin;
}

void tthh_splind() {
    if (data.tthh_ready != TthhReady::splin)
        return;
    const int n = std::min(cyr(1), kYearCap), p0 = std::max(1, 1302 - cfy(1));
    struct Text {
        const char* text;
        int colour, dx, dy;
    };
    struct Curve {
        int colour, slot, counts;
        bool own_span; // positions cfy..cly of the count slot, else p0..cyr(1)
    };
    struct Panel {
        int top, bars;
        std::vector<Curve> curves;
        std::vector<Text> texts;
    };
    // The counts' legends right of the frame, under the count scale's labels (which end 250 below
    // the top): inside, the grid line at 0.5 and the year ticks along the floor would strike them.
    constexpr int kCountDx = 2200 + 8, kCountDy = 310 - 45;
    const Panel panels[] = {
        {150,
         1,
         {{15, 1, 1, false}},
         {{"Full count", 8, kCountDx, kCountDy}, {"a) 200yr Spline All Trees", 15, 5, 30}}},
        {470,
         2,
         {{9, 2, 2, true}},
         {{"Original Count", 8, kCountDx, kCountDy}, {"b) 200yr Spline Original Trees", 9, 5, 30}}},
        {790,
         3,
         {{12, 3, 3, false}},
         {{"Update Count", 8, kCountDx, kCountDy}, {"c) 200yr Spline Update Trees", 12, 5, 30}}},
        {1110,
         0,
         {{15, 4, 1, false}, {9, 5, 2, true}, {12, 6, 3, false}},
         {{"All Trees", 15, 100, 25}, {"Original Trees", 9, 800, 25}, {"Update Trees", 12, 1500, 25}}},
    };
    gfx::name("Index Values", "Y");
    for (const Panel& p : panels) {
        const bool last = p.bars == 0;
        grl = 200;
        grr = 2400;
        grt = p.top;
        grb = p.top + 310;
        if (!last && n >= p0)
            stand::plot_trees(n - p0 + 1, core::Span1<const int>(&num(p0, p.bars), n - p0 + 1));
        gfx::name(last ? "Calendar Year" : "", "X");
        gfx::labels(last ? "FLOAT" : "NONE", "X");
        crcsutil::zibbox(1301, cly(1), 0.3, 1.9);
        study::panel_grid(1);
        for (const Curve& c : p.curves) {
            gfx::setclr(c.colour);
            if (c.own_span)
                thickthin(c.slot, c.counts, cfy(c.counts), cly(c.counts));
            else
                thickthin(c.slot, c.counts, p0, n);
        }
        for (const Text& t : p.texts) {
            gfx::setclr(t.colour);
            gfx::messag(t.text, grl + t.dx, grt + t.dy);
        }
        gfx::setclr(15);
        gfx::endgrf();
    }
}

void tthh_splin2() { splin_temperature(tthh::kGhcn, "GHCN "); }
void tthh_splin3() { splin_temperature(tthh::kChtd, "CHTD "); }

void tthh_splin2d() {
    if (data.tthh_ready != TthhReady::splin2)
        return;
    struct Panel {
        int top, slot, column;
        const char* text;
    };
    const std::string station = core::pad(wnam(20), 20).substr(0, 5) + "Jun-Aug Temperature";
    const Panel panels[] = {{150, 2, 13, nullptr}, {570, 3, 15, "200-year High-Pass Temperature"}};
    gfx::name("Temperature", "Y");
    const int n = std::min(myr(13), kMetYears);
    for (const Panel& p : panels) {
        const bool last = p.slot == 3;
        grl = 200;
        grr = 2400;
        grt = p.top;
        grb = p.top + 400;
        gfx::name(last ? "Calendar Year" : "", "X");
        gfx::labels(last ? "FLOAT" : "NONE", "X");
        crcsutil::zibbox(mfy(13) - 1, mly(13) + 1, 6.0, 17.0);
        study::panel_grid(1);
        // The chronology copy over the temperature's years.
        int r1 = 0, r2 = 0;
        gfx::setclr(15);
        if (tthh::rows_of(p.slot, mfy(13), mly(13), r1, r2))
            study::rows_line(cfy(p.slot), r1, r2, study::slot_values(p.slot), study::slot_flags(p.slot));
        gfx::setclr(12);
        study::rows_line(mfy(p.column), 1, n, core::Span1<const double>(&met(1, p.column), n),
                         core::Span1<const int>(&okm(1, p.column), n));
        // The legends along the panel's floor: the summer temperatures run high in the fixed 6-17.
        gfx::setclr(15);
        gfx::messag("Tree Ring Chronology", grl + 100, grb - 45);
        gfx::setclr(12);
        gfx::messag(p.text != nullptr ? std::string(p.text) : core::pad(station, 24), grl + 1000, grb - 45);
        gfx::setclr(15);
        gfx::endgrf();
    }
}

} // namespace scand
