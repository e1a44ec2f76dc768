/*
 * Turns monthly grid-box data into regional temperature series, writes tables and a chronology
 * file of them, and draws the regions in four rows of two panels. For region k, the months of each
 * box are averaged into seasons in slots 1 upwards, and the boxes into a regional mean in slot 40
 * + k. That mean is then adjusted for its changing number of boxes in slot 48 + k and normalised
 * in slot 56 + k. The steps pass data through the shared detdata bank: cf is the region number
 * while boxes are read and the slot number while series are written, and chs and chc name the
 * slots to correlate. met_reg has to reach its end before met_regd draws anything, which
 * data.met_ready records.
 */
#include "figures/nat98/gridmean.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <string>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "engine/stats.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "figures/nat98/nat98_data.h"
#include "figures/nat98/sites.h"
#include "platform/gfx.h"
#include "series/crn_write.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/raw_format.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/climate.h"
#include "utils/graph.h"

namespace nat98 {

namespace {

// A longer span is turned down before its values are added to a slot, so clearing and scanning
// rows 1 to 360 covers both box and regional series.
constexpr int kGridmeanRows = 360;     // rows of a regional series
constexpr double kGridmeanGap = -9.99; // a year without data in the mean and normalised slots

// Mean and SD (divisor count - 1) of slot s over its flagged rows among lo..hi; the count, and
// whether they have spread (the SD is 0 where they have none).
struct Moments {
    int count = 0;
    double mean = 0, sd = 0;
    bool spread = false;
};
Moments gridmean_moments(int s, int lo, int hi) {
    using namespace detdata;
    std::vector<double> v;
    for (int r = lo; r <= hi; ++r)
        if (okc(r, s) > 0)
            v.push_back(crn(r, s));
    Moments m;
    m.count = static_cast<int>(v.size());
    m.spread = study::mean_spread(core::Span1<const double>(v.data(), m.count), m.count, m.mean, m.sd);
    return m;
}

// Resets values, depths and flags but not the span: cfy, cly and cyr keep their old contents until
// the caller sets them.
void clear_rows(int s, int rows) {
    using namespace detdata;
    for (int r = 1; r <= rows; ++r) {
        crn(r, s) = 0.0;
        num(r, s) = okc(r, s) = 0;
    }
}

// Rows 1..rows of slot `to` := those of slot `from` (values, depths, flags) and its span.
void copy_slot(int from, int to, int rows) {
    using namespace detdata;
    for (int r = 1; r <= rows; ++r) {
        crn(r, to) = crn(r, from);
        num(r, to) = num(r, from);
        okc(r, to) = okc(r, from);
    }
    cfy(to) = cfy(from);
    cly(to) = cly(from);
    cyr(to) = cyr(from);
}

// The region's three slots without a present year (1990-1999).
void empty_region(int r) {
    using namespace detdata;
    for (const int s : {r, r + 8, r + 16}) {
        clear_rows(s, kGridmeanRows);
        for (int y = 1; y <= 10; ++y)
            crn(y, s) = kGridmeanGap;
        cfy(s) = 1990;
        cly(s) = 1999;
        cyr(s) = 10;
    }
}

// Box j's seasonal means into slot j: each year the mean of the season's months present
// (values in hundredths). Returns false when no month of the season has a year.
bool gridmean_box_season(int j, int m1, int m2) {
    using namespace detdata;
    // The months may cover different periods, so row 1 becomes the earliest first year among them.
    // Series without years are passed over; if that is all of them, last stays below first and the
    // test below ends the work.
    int first = 99999, last = -99999;
    for (int m = m1; m <= m2; ++m) {
        const int i = 12 * (j - 1) + m;
        if (myr(i) > 0) {
            first = std::min(first, mfy(i));
            last = std::max(last, mly(i));
        }
    }
    // A span of more than 360 years is refused here as well, with the slot still untouched.
    if (last < first || last - first + 1 > kGridmeanRows)
        return false;
    for (int m = m1; m <= m2; ++m) {
        const int i = 12 * (j - 1) + m;
        for (int k = 1; k <= myr(i); ++k)
            if (okm(k, i) > 0) {
                // With first = 1850, a month series that begins in 1856 puts its value k = 1 into
                // row 7. The values are added to what the slot holds, so the caller must clear it
                // beforehand.
                const int row = mfy(i) + k - 1 - first + 1;
                crn(row, j) += met(k, i) / 100;
                num(row, j) += 1;
            }
    }
    // At this point num counts the months present in the year: with two of three present the sum
    // is divided by 2, and a single month is enough to flag the year.
    for (int r = 1; r <= kGridmeanRows; ++r)
        if (num(r, j) > 0) {
            okc(r, j) = 1;
            crn(r, j) /= num(r, j);
        }
    cfy(j) = first;
    cly(j) = last;
    cyr(j) = last - first + 1;
    return true;
}

} // namespace

// Loads the monthly series of region cf from the files named in its "clim.fil". The result is true
// only with at least 12 series, the months of one box.
bool read_metn98() {
    using namespace detdata;
    const std::string list = core::pad(region_folder(cf) + "clim.fil", 60);
    std::ifstream in;
    if (!stand::read_open(in, core::rtrim(list)))
        return false;
    for (int i = 1; i <= kMetSeries; ++i)
        for (int y = 1; y <= kMetYears; ++y) {
            met(y, i) = 0.0;
            okm(y, i) = 0;
        }
    mcf = 0;
    int lines = 0;
    std::string line;
    // Lines beyond kMetFiles are not read. mcf starts from 0 above and has to grow with each file
    // read here, as the return value and the box count in met_reg are taken from it.
    while (lines < kMetFiles) {
        if (!stand::read_line(in, line)) {
            // An ios of -1 is the plain end of the list and passes silently; another value is
            // reported. Either way the files read so far are kept and ios is cleared for later
            // reads.
            if (ios != -1) {
                stand::io_err("Read", core::rtrim(list));
            }
            ios = 0;
            break;
        }
        ++lines;
        metn(lines) = core::pad(core::str_field(line, 1, 40), 60);
        crcsutil::read_metf(core::rtrim(metn(lines)));
    }
    mfil = lines;
    // Overall first and last year of the series that have years. The starting values lie outside
    // real years, so that the first such series replaces both; with none, lm is still below fm and
    // both become 0.
    fm = 99999;
    lm = -99999;
    for (int i = 1; i <= mcf; ++i)
        if (myr(i) > 0) {
            fm = std::min(fm, mfy(i));
            lm = std::max(lm, mly(i));
        }
    if (lm < fm)
        fm = lm = 0;
    chs = 1;
    chc(1) = 1;
    return mcf >= 12;
}

// Mean correlation over the pairs of slots listed in chc(1) to chc(chs), with a report line for
// each pair that was computed. Returns -2.0, outside the range of a correlation, when no pair
// counts, as with a single slot.
double rbarm(std::vector<std::string>& report) {
    using namespace detdata;
    report.push_back("RBar" + core::fmt_i(chs, 4));
    double sum = 0;
    int pairs = 0;
    for (int i = 1; i <= chs; ++i)
        for (int j = i + 1; j <= chs; ++j) {
            const int a = chc(i), b = chc(j);
            const int y1 = std::max(cfy(a), cfy(b)), y2 = std::min(cly(a), cly(b));
            if (y2 < y1)
                continue;
            const int n = y2 - y1 + 1;
            // Rows of the first common year in each slot: with a starting in 1850 and b in 1860,
            // y1 is 1860, a1 is 11 and b1 is 1.
            const int a1 = y1 - cfy(a) + 1, b1 = y1 - cfy(b) + 1;
            core::Vec1<double> x(n), y(n);
            core::Vec1<int> ok(n);
            int usable = 0;
            for (int k = 1; k <= n; ++k) {
                x(k) = crn(a1 + k - 1, a);
                y(k) = crn(b1 + k - 1, b);
                ok(k) = okc(a1 + k - 1, a) > 0 && okc(b1 + k - 1, b) > 0 ? 1 : 0;
                usable += ok(k);
            }
            // A pair needs at least 4 years flagged in both slots; the length of the common period
            // alone does not qualify it.
            if (usable <= 3)
                continue;
            double r = 0;
            int flag = 0;
            stand::covmiss(x, y, ok, n, r, flag);
            report.push_back(core::fmt_i(a, 5) + core::fmt_i(b, 5) + core::fmt_i(y1, 5) + core::fmt_i(y2, 5) +
                             core::fmt_i(a1, 5) + core::fmt_i(a1 + n - 1, 5) + core::fmt_i(b1, 5) +
                             core::fmt_i(b1 + n - 1, 5) + core::fmt_i(usable, 5) + core::fmt_f(r, 8, 3) +
                             (flag != 0 ? " T" : " F"));
            if (flag != 0) {
                sum += r;
                ++pairs;
            }
        }
    report.emplace_back();
    return pairs > 0 ? sum / pairs : -2.0;
}

// Writes to slot + offset the series of `slot` with its spread evened out between years resting on
// few and on many boxes. chs and chc must already list the box slots, as the strength of the
// correction comes from their mean correlation.
void stabvarm(int offset, int slot, std::vector<std::string>& report) {
    using namespace detdata;
    const int s = slot, t = slot + offset;
    const double rbar = rbarm(report);
    const int len = cyr(s);
    const Moments m0 = gridmean_moments(s, 1, len);
    // The -2.0 of rbarm fails this test too, so a region without a usable pair gets a plain copy,
    // as does one whose mean correlation is not positive.
    if (m0.count >= 2 && rbar >= 1e-9) {
        for (int r = 1; r <= len; ++r) {
            okc(r, t) = okc(r, s);
            num(r, t) = num(r, s);
            if (okc(r, s) > 0) {
                const int n = std::max(num(r, s), 1);
                // Number of independent boxes that n correlated ones are worth. With n = 4 and
                // rbar = 0.5 it is 4 / 2.5 = 1.6, so the departure from the mean grows by a factor
                // of about 1.26; with n = 1 it is 1 and the value stays as it was.
                const double neff = n / ((n - 1) * rbar + 1);
                crn(r, t) = m0.mean + std::sqrt(neff) * (crn(r, s) - m0.mean);
            } else {
                crn(r, t) = 0.0;
            }
        }
        cfy(t) = cfy(s);
        cly(t) = cly(s);
        cyr(t) = len;
        const Moments m1 = gridmean_moments(t, 1, len);
        if (m1.spread) {
            // Brings the adjusted series back to the mean and SD it had before, so only the
            // relative weight of the years changes. Rows without data are rescaled too: the flag,
            // not the value, marks a gap in this slot.
            for (int r = 1; r <= len; ++r)
                crn(r, t) = (crn(r, t) - m1.mean) / m1.sd * m0.sd + m0.mean;
            report.push_back(core::fmt_i(s, 4) + "  Var stab   " + core::fmt_i(m0.count, 4) +
                             core::fmt_f(rbar, 8, 3) + core::fmt_f(m0.mean, 8, 3) + core::fmt_f(m0.sd, 8, 3) +
                             core::fmt_f(m1.mean, 8, 3) + core::fmt_f(m1.sd, 8, 3));
            return;
        }
    }
    report.push_back(core::fmt_i(s, 4) + "  No var stab" + core::fmt_i(m0.count, 4) +
                     core::fmt_f(rbar, 8, 3));
    // Also reached when the adjusted series has no spread; the copy then replaces the rows and
    // span already written to t.
    copy_slot(s, t, len);
}

// Computes the regional series of one season, June to August for entry 66 and April to September
// otherwise, then writes the tables and the series file.
void met_reg(int entry) {
    using namespace detdata;
    // Cleared first, so that a return because a table cannot be opened leaves met_regd with
    // nothing to draw.
    data.met_ready = false;
    const bool trw = entry == 66;
    const std::string type = trw ? "TRW" : "MXD";
    const int m1 = trw ? 6 : 4, m2 = trw ? 8 : 9;
    stand::OutFile mean_out, type_out;
    const std::string mean_name = "Grid_mean.prn", type_name = "Grid_" + type + ".prn";
    if (!study::open_table(mean_out, mean_name))
        return;
    if (!study::open_table(type_out, type_name)) {
        mean_out.discard(); // nothing written to it yet: the earlier table stays
        return;
    }
    for (int s = 41; s <= 64; ++s)
        clear_rows(s, kGridmeanRows);
    // cf serves below as region number and then as slot number, so the caller's value is put back
    // at the end.
    const int keep_cf = cf;
    std::vector<std::string> rep, months;
    for (int k = 1; k <= kRegions98; ++k) {
        // Region 3, for example, has its mean in slot 43, the adjusted series in 51 and the
        // normalised one in 59.
        const int r = 40 + k;
        const std::string code(kCodes98[static_cast<std::size_t>(k - 1)]);
        const std::string name = core::rtrim(code);
        study::set_label(r, name + " Mean Anom");
        study::set_label(r + 8, name + " Mean Norm");
        study::set_label(r + 16, name + " Var Norm");
        if (k == 1 || k == 6)
            rep.push_back("Reg     Grid box      fy    ly    yr count    mean    SDev");
        // read_metn98 returns before resetting mcf when the list cannot be opened; without this
        // line the boxes of the region before would be counted again.
        mcf = 0;
        cf = k;
        const bool read = read_metn98();
        for (int i = 1; i <= mcf; ++i)
            months.push_back(code + " " + mth.substr(static_cast<std::size_t>(3 * ((i - 1) % 12)), 3) +
                             core::fmt_i(mfy(i), 5) + core::fmt_i(mly(i), 5) + core::fmt_i(myr(i), 5));
        // Twelve monthly series make a box. Box j takes slot j, so n must stay below 41, where the
        // regional slots begin.
        const int n = mcf / 12;
        int first = 99999, last = -99999;
        for (int j = 1; j <= n; ++j) {
            clear_rows(j, kGridmeanRows);
            if (!gridmean_box_season(j, m1, m2)) {
                // A length of 0 keeps the box out of the regional mean below.
                cyr(j) = 0;
                continue;
            }
            first = std::min(first, cfy(j));
            last = std::max(last, cly(j));
            const Moments b = gridmean_moments(j, 1, cyr(j));
            // With fewer than 5 seasons the table shows 99.9 for mean and SD; the box still enters
            // the regional mean.
            const bool enough = b.count > 4;
            const int jan = 12 * (j - 1) + 1;
            rep.push_back("    " + core::str_field(metn(j), 15, 13) + " " + core::fmt_i(mfy(jan), 6) +
                          core::fmt_i(mly(jan), 6) + core::fmt_i(myr(jan), 6) + core::fmt_i(b.count, 6) +
                          core::fmt_f(enough ? b.mean : 99.9, 8, 2) +
                          core::fmt_f(enough ? b.sd : 99.9, 8, 2));
        }
        if (!read || last < first || last - first + 1 > kGridmeanRows) {
            stand::out_err(!read || last < first
                               ? name + ": no grid-box data - region left empty"
                               : name + ": grid boxes span more than 360 years - region left empty");
            empty_region(r);
            continue;
        }
        const int len = last - first + 1;
        for (int j = 1; j <= n; ++j)
            for (int y = 1; y <= cyr(j); ++y)
                if (okc(y, j) > 0) {
                    // Shifts the box's rows to the region's: a box starting in 1870 in a region
                    // starting in 1850 has its row 1 added to row 21. num counts the boxes of the
                    // year, which is the divisor below and later the n of stabvarm.
                    const int row = cfy(j) - first + y;
                    crn(row, r) += crn(y, j);
                    num(row, r) += 1;
                }
        for (int y = 1; y <= kGridmeanRows; ++y) {
            okc(y, r) = num(y, r) > 0 ? 1 : 0;
            crn(y, r) = okc(y, r) > 0 ? crn(y, r) / num(y, r) : kGridmeanGap;
        }
        cfy(r) = first;
        cly(r) = last;
        cyr(r) = len;
        // One box forms no pair and its count never changes, so there is nothing to adjust.
        if (n < 2) {
            copy_slot(r, r + 8, kGridmeanRows);
        } else {
            chs = n;
            for (int j = 1; j <= n; ++j)
                chc(j) = j;
            stabvarm(8, r, rep);
        }
        // Rows of 1881-1940, cut to the region's span: 32 to 91 for 1850-1990, 1 to 41 for a
        // region starting in 1900. When the span misses the period, hi falls below lo and the
        // count stays 0.
        const int lo = std::max(1881, first) - first + 1, hi = std::min(1940, last) - first + 1;
        int count = 0;
        for (int y = lo; y <= hi; ++y)
            count += okc(y, r) > 0 ? 1 : 0;
        int from = lo, to = hi;
        // With at most one year in the base period, the mean and SD are taken over the whole
        // series instead.
        if (count <= 1) {
            from = 1;
            to = kGridmeanRows;
        }
        // The base values come from the adjusted slot, but the flags from the mean's slot r, which
        // has the same rows.
        std::vector<double> v;
        for (int y = from; y <= to; ++y)
            if (okc(y, r) > 0)
                v.push_back(crn(y, r + 8));
        count = static_cast<int>(v.size());
        double mean = 0, sd = 0;
        const bool spread = study::mean_spread(core::Span1<const double>(v.data(), count), count, mean, sd);
        rep.push_back(code + std::string(14, ' ') + core::fmt_i(first, 6) + core::fmt_i(last, 6) +
                      core::fmt_i(len, 6) + core::fmt_i(count, 6) + core::fmt_f(mean, 8, 2) +
                      core::fmt_f(sd, 8, 2));
        rep.emplace_back();
        // Without 2 years or any spread the normalised series stays missing.
        for (int y = 1; y <= kGridmeanRows; ++y)
            crn(y, r + 16) = okc(y, r) > 0 && spread ? (crn(y, r + 8) - mean) / sd : kGridmeanGap;
        for (const int s : {r + 8, r + 16}) {
            // A missing year has no depth, so none is written.
            for (int y = 1; y <= kGridmeanRows; ++y) {
                okc(y, s) = s == r + 16 && !spread ? 0 : okc(y, r);
                num(y, s) = okc(y, s) > 0 ? num(y, r) : 0;
            }
            cfy(s) = first;
            cly(s) = last;
            cyr(s) = len;
        }
    }
    append = 0;
    idt = 6;
    sfo = 1;
    ind = 1;
    // Temperatures and z-scores below -0.999 do not fit the four-column thousandths of the
    // chronology layout: the series are written in hundredths, the normal-chronology scale that
    // the header then names ("Normal CRN"), and the option is put back afterwards.
    idb = 2;
    // Only the adjusted series (49-56) and the normalised ones (57-64) are written. append is 0
    // for the first and 1 for the other fifteen, which go to the same file name.
    for (int s = 49; s <= 64; ++s) {
        cf = s;
        stand::write_index("Tem3" + type + ".crn");
        append = 1;
    }
    idb = 1;
    cf = keep_cf;
    chs = 1;
    chc(1) = trw ? 66 : 67;
    for (const std::string& l : rep)
        if (!study::put(mean_out, mean_name, l))
            break;
    for (const std::string& l : months)
        if (!study::put(type_out, type_name, l))
            break;
    // The two tables of one run are put in place together.
    rawfmt::close_together({&mean_out, &type_out}, "Write");
    data.met_ready = true;
}

namespace {

// The sample-depth profile of a left-column panel of the regional figure with its count scale
// (top and quarters at grr + 8, as stand::plot_trees writes them) but without the "Sample" /
// "Count" caption, which would run into the right-column panel 100 units away. Leaves colour 15,
// line width 1 and text height 22, as plot_trees does.
void depth_left(int n, core::Span1<const int> counts) {
    using namespace detdata;
    if (n < 1)
        return;
    // The profile comes first, then its scale: for a top of 20 the labels 20, 15, 10 and 5 stand
    // at the top and at 25, 50 and 75 percent of the frame's height.
    yamal1::plot_treesnl(n, counts);
    int m = 0;
    for (int i = 1; i <= n; ++i)
        m = std::max(m, counts(i));
    const int top = stand::depth_top(m), h = grb - grt;
    const auto d = std::to_string(top).size();
    for (int j = 4; j >= 1; --j) {
        // Cuts the right-aligned number to as many characters as the top label has, so the units
        // line up: under a top of 20, the 5 becomes " 5".
        const std::string s = core::fmt_i((top * j) / 4, 5);
        gfx::messag(s.substr(s.size() - d), grr + 8, grt + (h * 25 * (4 - j)) / 100);
    }
    gfx::height(22);
}

} // namespace

void met_regd(int entry) {
    using namespace detdata;
    if (!data.met_ready)
        return;
    constexpr int kFirst = 1850, kLast = 2011, kHeight = 425;
    gfx::name("", "X");
    gfx::labels("NONE", "X");
    gfx::ticks(0, "Y");
    for (int i = 1; i <= 4; ++i)
        for (int c = 1; c <= 2; ++c) {
            // Regions fill the panels row by row: row 3, column 2 is region 6 with slots 46, 54
            // and 62.
            const int region = 2 * (i - 1) + c, r = 40 + region;
            grt = 150 + (kHeight + 10) * (i - 1);
            grb = grt + kHeight;
            // The left column ends 100 before the right one: its count scale at grr + 8 then
            // stands by its own frame, not at the edge of the right column's.
            grl = c == 1 ? 200 : 1550;
            grr = c == 1 ? 1450 : 2850;
            gfx::labels(c == 1 ? "FLOAT" : "NONE", "Y");
            gfx::name(c == 1 ? "Anomaly" : "", "Y");
            // Only the bottom row carries year labels and the season's title, as the panels above
            // share its year axis.
            if (i == 4) {
                gfx::name(entry == 66 ? "JUNE-AUGUST Year" : "APRIL-SEPT Year", "X");
                gfx::labels("FLOAT", "X");
            }
            // Boxes with data a year, from 1850 (0 before the region's first year).
            const int last = std::min(cly(r), kLast), n = std::max(last - kFirst + 1, 0);
            // One element even when n is 0, for a region ending before 1850, so there is an array
            // to point into; the profile routines are still given n.
            core::Vec1<int> count(std::max(n, 1));
            for (int y = kFirst; y <= last; ++y) {
                const int row = y - cfy(r) + 1;
                count(y - kFirst + 1) = row >= 1 && row <= cyr(r) ? num(row, r) : 0;
            }
            if (c == 1)
                depth_left(n, core::Span1<const int>(count.data(), n));
            else
                stand::plot_trees(n, core::Span1<const int>(count.data(), n));
            crcsutil::zibbox(kFirst, kLast, -3.99, 5.9);
            gfx::setclr(7);
            gfx::grid(1, 1);
            gfx::linwid(2);
            gfx::height(22);
            const std::string code(kCodes98[static_cast<std::size_t>(region - 1)]);
            const struct {
                int colour, slot;
                std::string text;
                int dx;
            } curves[] = {{15, r, code + "Mean Grid", 100},
                          {9, r + 8, "Var Adjust", 400},
                          {12, r + 16, "Norm 1881-1940", 700}};
            for (const auto& v : curves) {
                gfx::setclr(v.colour);
                gfx::messag(v.text, grl + v.dx, grt + 30);
                // The slot's rows within 1850-2011, gaps where slot r has no data.
                const int lo = std::max(1, kFirst - cfy(v.slot) + 1),
                          hi = std::min(cyr(v.slot), kLast - cfy(v.slot) + 1);
                const int len = hi - lo + 1;
                if (len < 1)
                    continue;
                core::Vec1<double> years(len), vals(len);
                core::Vec1<int> ok(len);
                for (int k = 1; k <= len; ++k) {
                    years(k) = cfy(v.slot) + lo + k - 2;
                    vals(k) = crn(lo + k - 1, v.slot);
                    ok(k) = okc(lo + k - 1, r);
                }
                crcsutil::line_miss(len, years, vals, ok);
            }
            gfx::setclr(15);
            gfx::endgrf();
            gfx::linwid(1);
        }
    gfx::ticks(2, "Y");
    gfx::setclr(15);
}

} // namespace nat98
