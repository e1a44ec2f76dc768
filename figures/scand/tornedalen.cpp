/*
 * Computes and draws two comparisons: June to August temperatures against their 10-year high-pass,
 * and the Tornetrask chronology against the Finnish-Lapland one, as index values or first
 * differences. The temperature pair works in climate series 1 to 4, the tree-ring pair in
 * chronology slots 1 to 6, and the drawings read those shared arrays directly. Each study clears
 * its ready flag on entry and sets it as its last step, so a drawing does nothing after a study
 * that stopped early. A drawing must follow its study before other work overwrites the series or
 * slots.
 */
#include "figures/scand/tornedalen.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "figures/common/panel.h"
#include "figures/common/season.h"
#include "figures/common/study.h"
#include "figures/scand/methods.h"
#include "figures/scand/scand_data.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/climate.h"
#include "utils/graph.h"

namespace scand {

namespace {

using namespace detdata;

constexpr std::string_view kTemps = "../../clim/swetemp.raw";
constexpr std::string_view kTornedalenTorn = "../../raw/tornetrask.raw";
constexpr std::string_view kFinn = "../../raw/advance.raw";
constexpr int kLowest = 20;
constexpr double kMissing = -999.0;

// Views into the shared climate arrays, not copies: the z-scores in plot7000t are written back
// through them.
core::Span1<double> mcol(int k) { return core::Span1<double>(met.column(k), kMetYears); }
core::Span1<int> mflags(int k) { return core::Span1<int>(okm.column(k), kMetYears); }

// Rows 1..n of climate series k from series `from`'s values where present, -999.0 elsewhere.
void copy_present(int from, int k, int n) {
    for (int r = 1; r <= n; ++r) {
        okm(r, k) = okm(r, from);
        met(r, k) = okm(r, k) == 1 ? met(r, from) : kMissing;
    }
}

// Clears up to kYearCap, not just the rows in use, because the flags are later derived from the
// counts over that whole range and lowest searches all of it; an old count would bring back a
// stale row.
void clear_slot(int s) {
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, s) = 0.0;
        num(r, s) = 0;
        okc(r, s) = 0;
    }
}

// The lowest flagged rows of slot k not yet marked in slot k + 2, lowest first (the first row of
// equal values); fewer than 20 when fewer rows are flagged.
std::vector<int> lowest(int k) {
    std::vector<int> rows;
    for (int rank = 1; rank <= kLowest; ++rank) {
        int j = 0;
        for (int r = 1; r <= kYearCap; ++r)
            if (okc(r, k) == 1 && okc(r, k + 2) == 1 && (j == 0 || crn(r, k) < crn(j, k)))
                j = r;
        if (j == 0)
            break;
        // Clearing the flag keeps the row out of the later ranks, and it outlasts the call:
        // plot7000 prints it as T or F in the table and plot7000d circles the year.
        okc(j, k + 2) = 0;
        rows.push_back(j);
    }
    return rows;
}

// Characters from..to (1-based) of s, blank-padded.
std::string columns(const std::string& s, int from, int to) {
    // A string shorter than `from` gives all blanks, which also keeps substr from starting past
    // the end and throwing.
    return core::pad(s.size() >= static_cast<std::size_t>(from) ? s.substr(static_cast<std::size_t>(from - 1))
                                                                : std::string(),
                     to - from + 1)
        .substr(0, static_cast<std::size_t>(to - from + 1));
}

// Overwrites in place, so the line must already reach past the text or the columns after it would
// shift.
void put_at(std::string& line, int column, const std::string& text) {
    line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
}

} // namespace

void plot7000t() {
    data.torn_ready = false;
    met.fill(0.0);
    okm.fill(0);
    mcf = 0;
    crcsutil::read_metf(kTemps);
    // The season is built from series 6 to 8 as months, so anything but twelve series counts as
    // missing data.
    if (mcf != 12) {
        study::data_missing(kScandSet);
        return;
    }
    study::months_mean(1, 6, 8, 10.0, "June-August Temp");
    const int n = myr(1);
    if (n < 1) {
        stand::out_err(study::file_part(kTemps) + " has no June to August values");
        return;
    }
    for (int r = 1; r <= kYearCap; ++r)
        num(r, 1) = 0;
    // Counts how many of the three months each summer has, 0 to 3. Months may start in different
    // years, so rows are matched by calendar year: a month starting two years after series 1 has
    // its i = 1 in row 3.
    for (int m = 6; m <= 8; ++m)
        for (int i = 1; i <= myr(m); ++i) {
            const int r = mfy(m) - mfy(1) + i;
            if (okm(i, m) == 1 && r >= 1 && r <= n)
                ++num(r, 1);
        }

    // The high-pass: series 1 less its 10-year spline over the present summers.
    copy_present(1, 2, n);
    // The spline is subtracted only in flagged rows, so missing summers keep -999.0 in series 2
    // instead of a shifted value.
    core::Vec1<double> fit(n);
    stand::spline_miss(n, mcol(1), 10, core::Span1<double>(fit), mflags(1));
    for (int r = 1; r <= n; ++r)
        if (okm(r, 2) == 1)
            met(r, 2) = met(r, 1) - fit(r);
    // Series 3 and 4 are copies to be normalised in place, which leaves 1 and 2 in their own units
    // for the printed table. Series 4 must be copied after the subtraction above, or it would
    // repeat series 3.
    copy_present(1, 3, n);
    copy_present(2, 4, n);
    // Under two summers or no spread there is no z-score: those rows read 0 rather than degrees.
    for (int k : {3, 4})
        if (!study::zscore(mcol(k), mflags(k), 1, n, mfy(1), mfy(1), mly(1)))
            for (int r = 1; r <= n; ++r)
                if (okm(r, k) == 1)
                    met(r, k) = 0.0;

    std::vector<std::string> lines = {"June to August temperature", "10-year High Pass",
                                      "Normalised June to Aug", "Normalised 10-year"};
    for (int r = 1; r <= n; ++r)
        lines.push_back(study::year_row(mfy(1) + r - 1, {met(r, 1), met(r, 2), met(r, 3), met(r, 4)}));
    study::write_lines("Tornedalen.prn", lines);
    data.torn_ready = true;
}

void plot7000td() {
    if (!data.torn_ready)
        return;
    // The end year is at least one past the start, so a record of a single summer still gives an
    // axis with some width.
    const int n = myr(1), y1 = mfy(1), y2 = std::max(mly(1), mfy(1) + 1);
    grl = 200;
    grr = 2400;
    struct Panel {
        int top, bottom, series, from;
        double lo, hi;
    };
    // The frames stand only 20 apart, so the year labels and axis name go under the lower one
    // alone. The upper line starts at row 2, the lower at row 1.
    const Panel panels[] = {{200, 600, 3, 2, -3.5, 2.5}, {620, 1020, 4, 1, -3.0, 3.0}};
    for (const Panel& p : panels) {
        const bool last = p.series == 4;
        grt = p.top;
        grb = p.bottom;
        gfx::labels(last ? "FLOAT" : "NONE", "X");
        gfx::name(last ? "Calendar Year" : "", "X");
        gfx::name(last ? "" : "z-score", "Y");
        crcsutil::zibbox(y1, y2, p.lo, p.hi);
        study::panel_grid(1);
        gfx::setclr(15);
        study::rows_line(y1, p.from, n, mcol(p.series), mflags(p.series));
        // The upper panel's name above its frame, beside the figure's title (inside, the grid
        // line at 2.0, 33 below the top, leaves it no room); the lower one's above its grid line
        // at 2.0, 67 below the top.
        if (!last)
            gfx::messag("Tornedalen June to August", grl + 200, grt - 45);
        gfx::messag(last ? "10-year High Pass" : "All Frequencies", grl + 1500, grt + (last ? 30 : -45));
        gfx::endgrf();
        gfx::linwid(1);
    }
}

// Variant 2 works on first differences, any other value on the indices themselves. Both
// chronologies end up on the Finnish calendar, row r being year cfy(2) + r - 1 in slots 3 to 6.
void plot7000(int variant) {
    data.torn_finn_ready = 0;
    const bool diff = variant == 2;
    study::set_path(1, kTornedalenTorn);
    study::set_path(2, kFinn);
    study::set_label(1, "Tornetrask");
    study::set_label(2, "Finnish-Lapland");
    study::spline_options(10);
    if (!study::read_group(kScandSet, {kTornedalenTorn}))
        return;
    study::detrend_into(1);
    if (!study::read_group(kScandSet, {kFinn}))
        return;
    study::detrend_into(2);
    cf = 2;

    for (int s = 3; s <= 6; ++s)
        clear_slot(s);
    const int n2 = std::clamp(cyr(2), 0, kYearCap);
    for (int r = 1; r <= n2; ++r) {
        // The first row has no year before it, so its difference is set to 0.
        crn(r, 4) = diff ? (r > 1 ? crn(r, 2) - crn(r - 1, 2) : 0.0) : crn(r, 2);
        num(r, 4) = num(r, 2);
    }
    // Tornetrask rows outside the Finnish grid have no place in the table: they are left out.
    const int o = cfy(1) - cfy(2) + 1;
    int dropped = 0;
    for (int i = 1; i <= std::clamp(cyr(1), 0, kYearCap); ++i) {
        // If Tornetrask began three years before the Finnish series, o would be -2: i = 1 to 3
        // give rows -2 to 0 and are dropped, and i = 4 lands in row 1.
        const int r = o + i - 1;
        if (r < 1 || r > n2) {
            ++dropped;
            continue;
        }
        // The difference is taken in slot 1's own rows, so the first row kept can still use a year
        // that was dropped.
        crn(r, 3) = diff ? (i > 1 ? crn(i, 1) - crn(i - 1, 1) : 0.0) : crn(i, 1);
        num(r, 3) = num(i, 1);
    }
    if (dropped > 0)
        stand::out_err(core::fmt_i(dropped, 0) +
                       " Tornetrask years lie outside the Finnish-Lapland years: left out");
    for (int r = 1; r <= kYearCap; ++r) {
        // A value counts only with at least three series behind it. Rows never filled have a count
        // of 0 and so stay unflagged.
        okc(r, 3) = num(r, 3) > 2 ? 1 : 0;
        okc(r, 4) = num(r, 4) > 2 ? 1 : 0;
        // In slots 5 and 6 a flag of 1 means not yet picked; lowest(3) marks slot 5 and lowest(4)
        // slot 6. This must precede the ranking, and the ranking must precede the table that
        // prints the marks.
        okc(r, 5) = okc(r, 6) = 1;
    }

    std::vector<std::string> lines;
    for (int k = 3; k <= 4; ++k) {
        // Column 11 skips the ten characters of "../../raw/" and leaves the file name.
        lines.push_back("20 Lowest " + columns(cnam(k - 2), 11, 60));
        int rank = 0;
        for (int j : lowest(k))
            lines.push_back(core::fmt_i(k, 6) + core::fmt_i(++rank, 6) + core::fmt_i(cfy(2) + j - 1, 6) +
                            core::fmt_f(crn(j, k), 9, 3) + core::fmt_i(num(j, k), 6));
    }
    for (int s = 1; s <= 2; ++s)
        lines.push_back(core::fmt_i(cfy(s), 6) + core::fmt_i(cly(s), 6) + "  " + columns(wnam(s), 1, 20));
    lines.push_back("  Year    Tornetrask   Finnish-Lapland");
    for (int r = 1; r <= n2; ++r) {
        // The blank runs reserve the places filled below: 13 to 20 and 29 to 36 for the two
        // values, 39 and 41 for the marks. The widths add up to 41, so the last mark just fits.
        std::string line = core::fmt_i(cfy(2) + r - 1, 6) + core::fmt_i(num(r, 3), 6) + std::string(8, ' ') +
                           core::fmt_i(num(r, 4), 8) + std::string(13, ' ');
        if (okc(r, 3) == 1)
            put_at(line, 13, core::fmt_f(crn(r, 3), 8, 2, core::Ovf::stars));
        if (okc(r, 4) == 1)
            put_at(line, 29, core::fmt_f(crn(r, 4), 8, 2, core::Ovf::stars));
        if (okc(r, 5) == 0)
            put_at(line, 39, "T");
        if (okc(r, 6) == 0)
            put_at(line, 41, "F");
        lines.push_back(line);
    }
    study::write_lines("Torn_Finn.prn", lines);
    data.torn_finn_ready = diff ? 2 : 1;
}

// The variant sets only the scale and caption, while the curves are whatever slots 3 and 4 hold,
// so it must match the one last given to plot7000.
void plot7000d(int variant) {
    if (data.torn_finn_ready == 0)
        return;
    const bool index = variant == 1;
    const double lo = index ? 0.0 : -1.0, hi = index ? 2.0 : 1.0;
    const int n2 = std::clamp(cyr(2), 0, kYearCap);
    grl = 200;
    grr = 2400;
    struct Panel {
        int top, bottom, y1, y2;
    };
    // Three stretches of 2500 years, the latest at the top. The tops 150 and 1250 also serve to
    // recognise the first and last panel, so moving a panel means changing those tests too.
    const Panel panels[] = {{150, 620, -500, 2000}, {700, 1170, -3000, -500}, {1250, 1720, -5500, -3000}};
    for (const Panel& p : panels) {
        const bool first = p.top == 150, last = p.top == 1250;
        grt = p.top;
        grb = p.bottom;
        gfx::labels("FLOAT", "X");
        gfx::name(last ? "Calendar Year" : "", "X");
        gfx::name("Index", "Y");
        crcsutil::zibbox(p.y1, p.y2, lo, hi);
        study::panel_grid(1);
        if (first) {
            gfx::setclr(15);
            gfx::messag(index ? "Index Values" : "First Difference", grl + 1800, grt - 40);
        }
        // Starts as an empty range, 0 to -1, over which the circle loop would make no pass.
        int from = 0, to = -1;
        study::rows_in(cfy(2), n2, p.y1, p.y2, from, to);
        gfx::setclr(9);
        study::rows_line(cfy(2), from, to, study::slot_values(3), study::slot_flags(3));
        if (first)
            gfx::messag("Tornetrask", grl + 400, grt - 40);
        gfx::setclr(12);
        study::rows_line(cfy(2), from, to, study::slot_values(4), study::slot_flags(4));
        if (first)
            gfx::messag("Finnish-Lapland", grl + 1100, grt - 40);
        // A year among the lowest of either series is circled on both curves, so a low in one can
        // be compared with the other in the same year.
        for (int r = from; r <= to; ++r)
            if (okc(r, 5) == 0 || okc(r, 6) == 0) {
                const double year = cfy(2) + r - 1;
                gfx::setclr(9);
                gfx::rlcirc(year, crn(r, 3), 4.0);
                gfx::setclr(12);
                gfx::rlcirc(year, crn(r, 4), 4.0);
            }
        gfx::setclr(15);
        gfx::endgrf();
        gfx::linwid(1);
    }
}

} // namespace scand
