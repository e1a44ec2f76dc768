/*
 * Standardises the twelve sites in two ways and draws the results. yml_sep100 and yml_sep run all
 * sites together for yml_sepd; yml_sep3r and yml_sepr run each site file alone, for yml_sepr3d and
 * yml_seprd respectively. The runs reuse the same slots with different meanings of cfy and cly, so
 * a drawing must follow its own run: yml_sepr3d takes them for calendar years, yml_seprd for rows
 * of a common axis. Each run holds data.sep_ended true until its last step, which keeps the
 * drawings from using a half-finished result.
 */
#include "figures/yamal1/site_sep.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/site_template.h"
#include "figures/common/study.h"
#include "figures/yamal1/sites.h"
#include "figures/yamal1/yamal1.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace yamal1 {

namespace {

using namespace detdata;

constexpr int kSiteSepAll = kSites + 1; // slot 13: the chronology of all sites, the axis of slots 1-12
constexpr int kSmooth = 24;             // slots 25-36: the 10-year smooths of slots 1-12
constexpr int kSiteSepAxis = 35;        // entry 64's common year axis of slots 13-24
constexpr int kSiteSepThick = 3;        // thick where more rings than this stand behind a point

core::Span1<const int> site_sep_counts_of(int s) { return core::Span1<const int>(num.column(s), kYearCap); }

void text15(std::string_view t, int x, int y) {
    gfx::setclr(15);
    gfx::messag(t, x, y);
}

void site_sep_close_panel() {
    gfx::endgrf();
    gfx::linwid(1);
}

// The site codes above the upper panel, each in its site's colour.
void site_codes() {
    // The codes run from x 250 for site 1 to x 1900 for site 12.
    for (int k = 1; k <= kSites; ++k) {
        gfx::setclr(k);
        gfx::messag(core::cut(wnam(20 + k), 3), 250 + 150 * (k - 1), 105);
    }
}

// The largest last age of slots 1-12 (at least 2, so a frame has a width).
int oldest_age() {
    int a = 2;
    // Sites without rows are skipped, and ages past kYearCap do not count because a slot holds no
    // more rows.
    for (int k = 1; k <= kSites; ++k)
        if (cyr(k) >= 1)
            a = std::max(a, std::min(cly(k), kYearCap));
    return a;
}

// Entries 61 and 63: the sites standardised together, then each site's mean smoothed by a
// 10-year spline over its years with rings.
void sep_common(const char* title, int idt_code) {
    data.sep_ended = true;
    // yml_sepd reads its upper title back from name 30, so the title must be set by the run.
    study::set_path(30, title);
    // The defaults come first, then the options this run changes; the other way round the defaults
    // could undo them.
    crcsutil::det_default();
    sfo = 2;
    idt = idt_code;
    if (!yml_sepx(kSites))
        return;
    for (int k = 1; k <= kSites; ++k) {
        // The span is cut to the rows a slot has, and a site with nothing left is skipped so that
        // the spline never gets an empty range.
        const int lo = std::max(cfy(k), 1), hi = std::min(cly(k), kYearCap);
        if (cyr(k) < 1 || lo > hi)
            continue;
        const int n = hi - lo + 1;
        // The offset lo - 1 makes row lo the first element of each span: rows 101 to 400 give n =
        // 300 and an offset of 100. The smooth lands on the same rows in slot 24 + k, so it shares
        // the span of slot k.
        stand::spline_miss(n, core::Span1<const double>(crn.column(k) + lo - 1, n), 10,
                           core::Span1<double>(crn.column(kSmooth + k) + lo - 1, n),
                           core::Span1<const int>(okc.column(k) + lo - 1, n));
    }
    data.sep_ended = false;
}

// Entries 62 and 64: each site file alone under one RCS curve with signal-free code sf: slot k
// its smoothed all-series curve by age (other rows 0), slot 12 + k its chronology. False when
// the study ended.
bool separate(int sf) {
    core::Vec1<int> count;
    // All sites are read once at the start, so a failed read ends the study before any run; the
    // loop then empties the store and reads the files one by one.
    if (!read_yml(kSites, count))
        return false;
    crcsutil::det_default();
    sfo = sf;
    idt = -2;
    src = 1;
    for (int k = 1; k <= kSites; ++k) {
        // Without emptying the store, the series of earlier sites would join this site's curve.
        study::empty_store();
        cf = kSites + k;
        if (!study::read_more(kSet, {core::rtrim(cnam(k))}))
            return false;
        stand::detrend();
        const int first = std::max(sfy(kCols), 1), last = std::min({sly(kCols), kYearCap, kClassCap});
        // Every row is written, also those outside the curve, so nothing from an earlier run stays
        // in the slot.
        for (int a = 1; a <= kYearCap; ++a) {
            const bool in = a >= first && a <= last;
            crn(a, k) = in ? msmo(a, kCols) : 0.0;
            num(a, k) = in ? mcnt(a, kCols) : 0;
            okc(a, k) = in && mcnt(a, kCols) > 0 ? 1 : 0;
        }
        cfy(k) = sfy(kCols);
        cly(k) = last;
        cyr(k) = last - sfy(kCols) + 1;
    }
    return true;
}

// Site label cut or filled to exactly eight characters, which keeps the report's columns in line.
std::string site8(int k) { return core::pad(core::cut(core::rtrim(wnam(20 + k)), 8), 8); }

} // namespace

void yml_sep100() { sep_common("a) 100-year Spline, Sig free ON", 100); }

void yml_sep() { sep_common("a) One-curve Signal-free RCS", -2); }

void yml_sepd() {
    if (data.sep_ended)
        return;
    // Rows of slots 1-12 count from the first year of slot 13, so every site is drawn on that one
    // axis.
    const int axis = cfy(kSiteSepAll);
    site_frame(150, 550, 1601, 2005, 3.0, "NONE", "", "Index Value");
    for (int k = 1; k <= kSites; ++k) {
        gfx::setclr(k);
        if (cyr(k) >= 1)
            study::depth_rows(cfy(k), cly(k), axis, study::slot_values(k), site_sep_counts_of(k),
                              kSiteSepThick);
    }
    site_codes();
    text15(core::rtrim(cnam(30)), 700, 180);
    site_sep_close_panel();
    site_frame(560, 960, 1601, 2005, 2.7, "FLOAT", "Calendar Year", nullptr);
    // The smooths in slots 25-36 are drawn with the spans and counts of slots 1-12, having none of
    // their own.
    for (int k = 1; k <= kSites; ++k) {
        gfx::setclr(k);
        if (cyr(k) >= 1)
            study::depth_rows(cfy(k), cly(k), axis, study::slot_values(kSmooth + k), site_sep_counts_of(k),
                              kSiteSepThick);
    }
    text15("b) As above but 10-year Smoothed", 700, 590);
    site_sep_close_panel();
}

void yml_sep3r(int sf) {
    data.sep_ended = true;
    if (!separate(sf))
        return;
    // The chronologies are smoothed in place, so slots 13-24 no longer hold the raw values
    // afterwards.
    for (int k = 1; k <= kSites; ++k)
        study::smooth_slot(kSites + k, kSites + k, 20);
    study::set_path(41, "a) Separate RCS Curves");
    study::set_path(40, "b) Separate Chronologies");
    study::set_path(43, sf == 1 ? "Sig-free Off" : "Sig-free On");
    std::vector<std::string> lines{"Name    Start  End"};
    // Each label appears twice: first with the site's span of ages, then with the calendar years
    // of its chronology.
    for (int s = 1; s <= 2 * kSites; ++s)
        lines.push_back(site8(s > kSites ? s - kSites : s) + core::fmt_i(cfy(s), 6, core::Ovf::stars) +
                        core::fmt_i(cly(s), 6, core::Ovf::stars) + core::fmt_i(cyr(s), 6, core::Ovf::stars));
    study::write_lines("zzz.prn", lines);
    data.sep_ended = false;
}

void yml_sepr() {
    data.sep_ended = true;
    if (!separate(2))
        return;
    // The chronologies' common year axis, and their sample depths moved onto it.
    int first = 0, last = 0;
    bool any = false;
    for (int s = kSites + 1; s <= 2 * kSites; ++s)
        if (cyr(s) >= 1) {
            first = any ? std::min(first, cfy(s)) : cfy(s);
            last = any ? std::max(last, cly(s)) : cly(s);
            any = true;
        }
    // The depths are moved onto one axis of at most kYearCap rows; a longer span, or no chronology
    // at all, ends the study with sep_ended still true.
    if (!any || last - first + 1 > kYearCap) {
        stand::out_err("Span of the site chronologies over " + core::fmt_i(kYearCap, 1) +
                       " years - study ended");
        return;
    }
    cfy(kSiteSepAxis) = first;
    cly(kSiteSepAxis) = last;
    cyr(kSiteSepAxis) = last - first + 1;
    const int rows = cyr(kSiteSepAxis);
    for (int s = kSites + 1; s <= 2 * kSites; ++s) {
        // p is the axis row of the site's first year. With the axis from 1500 and a site of
        // 1620-1900, n is 281 and p is 121, so the site takes rows 121 to 401.
        const int n = std::clamp(cyr(s), 0, kYearCap), p = cfy(s) - first + 1;
        // The counts move within their own column, so they are copied first; otherwise counts not
        // yet read could be overwritten.
        core::Vec1<int> depth(std::max(n, 1));
        for (int r = 1; r <= n; ++r)
            depth(r) = num(r, s);
        for (int r = 1; r <= std::max(rows, n); ++r)
            num(r, s) = r >= p && r - p + 1 <= n ? depth(r - p + 1) : 0;
        // From here cfy and cly are axis rows, and only num has moved: the values in crn still
        // start at row 1 with the site's own first year.
        cfy(s) = p;
        cly(s) = p + n - 1;
    }

    const auto i4 = [](int v) { return core::fmt_i(v, 4, core::Ovf::stars); };
    const auto i6 = [](int v) { return core::fmt_i(v, 6, core::Ovf::stars); };
    std::vector<std::string> lines{"Name    Start  End"};
    for (int k = 1; k <= kSites; ++k)
        lines.push_back(site8(k) + core::fmt_i(cfy(k), 5, core::Ovf::stars) +
                        core::fmt_i(cly(k), 5, core::Ovf::stars));
    lines.insert(lines.end(), {"", "Column 1     = Ring Age", "Column 2-13  = Site RCS sample counts",
                               "Column 14-25 = Site smoothed RCS curve"});
    int ages = 0;
    for (int k = 1; k <= kSites; ++k)
        if (cyr(k) >= 1)
            ages = std::max(ages, std::min(cly(k), kYearCap));
    for (int a = 1; a <= ages; ++a) {
        std::string l = i4(a);
        for (int k = 1; k <= kSites; ++k)
            l += i4(num(a, k));
        for (int k = 1; k <= kSites; ++k)
            l += core::fmt_f(crn(a, k), 7, 3, core::Ovf::stars);
        lines.push_back(l);
    }
    lines.insert(lines.end(), {"", "Column 1     = Calendar Year", "Column 2-13  = Site sample counts",
                               i6(cfy(kSiteSepAxis)) + i6(cly(kSiteSepAxis)) + i6(cyr(kSiteSepAxis)) +
                                   i6(cyr(kSiteSepAxis))});
    for (int r = 1; r <= rows; ++r) {
        // Turns the axis row back into its calendar year.
        std::string l = i6(first + r - 1);
        for (int s = kSites + 1; s <= 2 * kSites; ++s)
            l += i4(num(r, s));
        lines.push_back(l);
    }
    study::write_lines("zzz.prn", lines);
    data.sep_ended = false;
}

void yml_sepr3d() {
    if (data.sep_ended)
        return;
    site_frame(150, 550, 1, oldest_age(), 1.8, "FLOAT", "Ring Age", "Ring Width");
    for (int k = 1; k <= kSites; ++k) {
        gfx::setclr(k);
        if (cyr(k) >= 1)
            study::depth_rows(cfy(k), cly(k), 1, study::slot_values(k), site_sep_counts_of(k), kSiteSepThick);
    }
    site_codes();
    text15(core::rtrim(cnam(41)), 700, 180);
    site_sep_close_panel();
    site_frame(700, 1100, 1600, 2006, 2.7, "FLOAT", "Calendar Year", "Index Values");
    for (int k = 1; k <= kSites; ++k) {
        const int s = kSites + k;
        gfx::setclr(k);
        if (cyr(s) >= 1) {
            // Row 1 of each chronology is its own first year, so years become rows site by site: a
            // site from 1550 to 1990 is drawn from row 51 (1600) to row 441.
            const int y1 = std::max(1600, cfy(s)), y2 = std::min(cly(s), 2006);
            study::depth_rows(y1 - cfy(s) + 1, y2 - cfy(s) + 1, cfy(s), study::slot_values(s),
                              site_sep_counts_of(s), kSiteSepThick);
        }
    }
    text15(core::rtrim(cnam(40)), 700, 730);
    text15(core::rtrim(cnam(43)), 1400, 730);
    site_sep_close_panel();
}

void yml_seprd() {
    if (data.sep_ended)
        return;
    // A slot's counts as the values drawn.
    core::Vec1<double> v(kYearCap);
    // All calls fill the same array v and return a view of it, so a curve must be drawn before
    // counts is called for the next one.
    const auto counts = [&](int s) {
        for (int r = 1; r <= kYearCap; ++r)
            v(r) = num(r, s);
        return core::Span1<const double>(v.data(), kYearCap);
    };
    // Counts of series: whole numbers on the axes.
    gfx::labdig(-1, "Y");
    // The age axis ends at 400 whatever the data, and the curves below are cut at the same age.
    site_frame(150, 650, 1, 400, 30.0, "FLOAT", "Ring Age", "Sample Counts");
    for (int k = 1; k <= kSites; ++k) {
        gfx::setclr(k);
        if (cyr(k) >= 1)
            study::depth_rows(cfy(k), std::min(cly(k), 400), 1, counts(k), site_sep_counts_of(k),
                              kSiteSepThick);
    }
    site_codes();
    text15("b) Counts by Age", 800, 180);
    site_sep_close_panel();
    site_frame(800, 1300, 1600, 2006, 30.0, "FLOAT", "Calendar Year", "Sample Counts");
    // The label digits go back to 1 only when both frames are drawn, so the setting covers both
    // and does not carry over to later figures.
    gfx::labdig(1, "Y");
    for (int k = 1; k <= kSites; ++k) {
        const int s = kSites + k;
        gfx::setclr(k);
        if (cyr(s) >= 1)
            study::depth_rows(std::max(cfy(s), 1601 - cfy(kSiteSepAxis)), cly(s), cfy(kSiteSepAxis),
                              counts(s), site_sep_counts_of(s), kSiteSepThick);
    }
    text15("c) Counts by Year", 800, 830);
    site_sep_close_panel();
}

} // namespace yamal1
