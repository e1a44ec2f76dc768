/*
 * Relates two tree-ring chronologies to two monthly temperature files over seasons of 1 to 8
 * months and shows the results as coloured tables. season loads the data, runs seasons on the four
 * pairs, writes a text table and stores the results in blocks of num. seasond draws those blocks
 * and does nothing unless season finished. seasons takes its chronology from the shared cf and
 * aligns the climate series in place first. season2d draws one table from another block of num,
 * and read_tclim reads summer temperatures separately.
 */
#include "figures/tornetrask/seasons.h"

#include <algorithm>
#include <string>

#include "core/fields.h"
#include "core/text.h"
#include "engine/stats.h"
#include "figures/common/study.h"
#include "figures/common/summer_temp.h"
#include "platform/gfx.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/climate.h"
#include "utils/graph.h"
#include "utils/index_file.h"

namespace vantle {

namespace {

using namespace detdata;
using core::Ovf;

constexpr const char* kIndex = "../../raw/torn/supp/torncrns.crn";
constexpr const char* kAbisko = "../../raw/torn/supp/abisko.dat";
constexpr const char* kBotten = "../../raw/torn/supp/BottenT.dat";
constexpr const char* kSwedish = "../../raw/torn/supp/swed1816.raw";
constexpr double kNone = -999.0;
constexpr int kNoValue = -999;
constexpr int kMinYears = 20;

// Fill colours of the classes 1 to 8 (class 0, no value: colour 7).
constexpr int kColours[] = {7, 10, 2, 14, 6, 4, 12, 13, 5};
// Differs from kColours only in classes 4 to 8.
constexpr int kColours2d[] = {7, 10, 2, 14, 3, 13, 6, 12, 4};

// Earliest first year, latest and smallest last year of the series k0..k0 + 11.
void file_span(int k0, int& first, int& last, int& shortest) {
    first = mfy(k0);
    last = shortest = mly(k0);
    for (int j = k0 + 1; j <= k0 + 11; ++j) {
        first = std::min(first, mfy(j));
        last = std::max(last, mly(j));
        shortest = std::min(shortest, mly(j));
    }
}

// Moves the series that start after the file's first year F down, so that row r of every
// series of the file stands for the year F + r - 1; one line per series.
void align(int k0, std::vector<std::string>& lines) {
    int f = 0, l = 0, s = 0;
    file_span(k0, f, l, s);
    const int rows = std::min(l - f + 1, kMetYears);
    for (int j = k0; j <= k0 + 11; ++j) {
        // A series that already starts in f is left alone, so a second call on the same file moves
        // nothing. season needs this, as it runs seasons on each file once per chronology.
        if (mfy(j) > f) {
            const int d = mfy(j) - f;
            const int n = std::min(myr(j), kMetYears - d);
            // Goes from the last row to the first because the target lies d rows further down.
            // With d = 2 and n = 3, row 3 goes to 5, 2 to 4 and 1 to 3; the other order would
            // overwrite row 3 before it was read.
            for (int r = n; r >= 1; --r) {
                met(r + d, j) = met(r, j);
                okm(r + d, j) = okm(r, j);
            }
            // Rows without data are marked missing, since the series is widened below to the
            // file's full span.
            for (int r = 1; r <= rows; ++r)
                if (r <= d || r > d + n) {
                    met(r, j) = kNone;
                    okm(r, j) = 0;
                }
            mfy(j) = f;
            mly(j) = l;
            myr(j) = rows;
        }
        std::string line =
            core::fmt_i(j, 6, Ovf::stars) + core::fmt_i(f, 6, Ovf::stars) + core::fmt_i(l, 6, Ovf::stars);
        for (int r = 1; r <= 6; ++r)
            line += core::fmt_f(met(r, j), 8, 1, Ovf::stars);
        lines.push_back(line);
    }
}

// mth holds three characters a month, so m = 2 starts at offset 3. Cells outside out print as 0,
// which lets seasons print 12 rows even for a smaller nm.
std::string table_row(int m, const core::Mat1<int>& out) {
    std::string line = mth.substr(static_cast<std::size_t>(3 * (m - 1)), 3);
    for (int l = 1; l <= 8; ++l)
        line += core::fmt_i(l <= out.cols() && m <= out.rows() ? out(m, l) : 0, 4, Ovf::stars);
    return line;
}

// Empties the climate store and reads the two files, the first one cut at 2008.
bool read_climate() {
    met.fill(0.0);
    okm.fill(0);
    mcf = 0;
    for (int f = 1; f <= 2; ++f) {
        // Each file must add exactly 12 series, one a month: 1 to 12, then 13 to 24. The 12 * f -
        // 11 in seasons depends on this.
        crcsutil::read_metf(metn(f));
        if (mcf != 12 * f)
            return false;
        if (f == 1)
            for (int k = 1; k <= 12; ++k)
                if (mly(k) > 2008) {
                    mly(k) = 2008;
                    // A series from 1913 keeps 96 years, one that starts after 2008 keeps none.
                    myr(k) = std::max(2008 - mfy(k) + 1, 0);
                    for (int r = myr(k) + 1; r <= kMetYears; ++r) {
                        met(r, k) = 0.0;
                        okm(r, k) = 0;
                    }
                }
    }
    return true;
}

} // namespace

// The tens of v give the class: 37 is class 3, 85 class 8. Other values below 20, negative ones
// included, fall into class 1, so the result always indexes the nine colours.
int season_class(int v) {
    if (v == kNoValue)
        return 0;
    return std::clamp(v / 10, 1, 8);
}

// Fills out(m, l) for chronology cf and climate file f, and appends the printed form to lines.
// When fewer than 20 years are shared it returns false with out untouched, though align has
// already added its lines.
bool seasons(int f, int nm, int nl, core::Mat1<int>& out, std::vector<std::string>& lines) {
    const int k0 = 12 * f - 11;
    align(k0, lines);

    int fy0 = 0, ly0 = 0, shortest = 0;
    file_span(k0, fy0, ly0, shortest);
    const int first = std::max(cfy(cf), mfy(k0));
    const int last = std::min(cly(cf), shortest);
    const int n = last - first + 1;
    if (n < kMinYears) {
        stand::out_err("Insufficient data");
        return false;
    }
    // With a chronology from 1500 and first = 1913, c0 is 413 and y = 1 reads row 414.
    const int c0 = first - cfy(cf); // chronology row of year y: c0 + y
    const int m0 = first - mfy(k0); // climate row of year y: m0 + y
    core::Vec1<double> chron(n), value(n), sum(n);
    core::Vec1<int> count(n), ok(n);
    for (int y = 1; y <= n; ++y)
        chron(y) = crn(c0 + y, cf);

    for (int l = 1; l <= nl; ++l)
        for (int m = 1; m <= nm; ++m) {
            sum.fill(0.0);
            count.fill(0);
            auto add = [&](int y, int row, int month) {
                const int k = k0 + month - 1;
                if (okm(row, k) == 1) {
                    sum(y) += met(row, k);
                    ++count(y);
                }
            };
            for (int q : season_months(m, l)) {
                // Month numbers below 1 belong to the year before, 0 being its month 12. Year 1
                // has no predecessor in the common period, so its count drops to -20, and up to 20
                // months added later still leave it invalid.
                if (q < 1) {
                    for (int y = 2; y <= n; ++y)
                        add(y, m0 + y - 1, q + 12);
                    count(1) = -20;
                } else if (q <= 12) {
                    for (int y = 1; y <= n; ++y)
                        add(y, m0 + y, q);
                } else {
                    // Numbers above 12 belong to the next year, 13 being its month 1, so here the
                    // last year is struck out.
                    for (int y = 1; y <= n - 1; ++y)
                        add(y, m0 + y + 1, q - 12);
                    count(n) = -20;
                }
            }
            for (int y = 1; y <= n; ++y) {
                // One present month is enough: the mean is taken over the months there are.
                const bool valid = count(y) > 0;
                value(y) = valid ? sum(y) / count(y) : 0.0;
                ok(y) = valid && okc(c0 + y, cf) == 1 ? 1 : 0;
            }
            double r = 0.0;
            int flag = 0;
            stand::covmiss(chron, value, ok, n, r, flag);
            out(m, l) = flag == 1 ? hundredths(r) : kNoValue;
        }

    lines.push_back("");
    for (int m = 1; m <= 12; ++m)
        lines.push_back(table_row(m, out));
    return true;
}

bool season() {
    season_ready = false;
    study::set_path(5, "Tornetrask TRW v");
    study::set_path(6, "Tornetrask MXD v");
    study::set_path(7, "Abisko Temperature (1913-2008)");
    study::set_path(8, "Bottenviken Temperature (1860-2006)");

    icf = 0;
    crcsutil::read_index(kIndex);
    if (icf < 2) {
        if (icf == 1)
            stand::out_err(std::string(kIndex) + " - fewer than 2 chronologies");
        study::data_missing();
        return false;
    }
    metn(1) = core::pad(kAbisko, 60);
    metn(2) = core::pad(kBotten, 60);
    if (!read_climate()) {
        study::data_missing();
        return false;
    }
    mfil = 2;
    fm = mfy(1);
    lm = mly(1);
    for (int k = 2; k <= mcf; ++k) {
        fm = std::min(fm, mfy(k));
        lm = std::max(lm, mly(k));
    }
    chs = 1;
    chc(1) = 1;

    const std::string name = "S19.col";
    stand::OutFile file;
    bool writing = study::open_table(file, name);
    // A failed write only ends the output; the tables are still computed and stored.
    auto put = [&](const std::string& l) { writing = writing && study::put(file, name, l); };
    core::Mat1<int> out(12, 8);
    for (int c = 1; c <= 2; ++c)
        for (int f = 1; f <= 2; ++f) {
            cf = c;
            std::vector<std::string> block;
            if (!seasons(f, 12, 8, out, block)) {
                if (writing)
                    file.close("Close", name);
                return false;
            }
            put(core::pad(core::cut(wnam(c), 20), 20) + "  " + core::pad(core::cut(metn(f), 60), 60));
            for (const std::string& l : block)
                put(l);
            put("");
            // File 2 with chronology 1 fills rows 40 to 51 and columns 20 to 27, so the four
            // tables do not overlap. seasond reads them back by the same formula.
            for (int m = 1; m <= 12; ++m)
                for (int l = 1; l <= 8; ++l)
                    num(20 * f + m - 1, 20 * c + l - 1) = out(m, l);
        }
    if (writing)
        file.close("Close", name);
    season_ready = true;
    return true;
}

void seasond() {
    if (!season_ready)
        return;
    const std::string name = "zzzz.prn";
    stand::OutFile file;
    bool writing = study::open_table(file, name);
    gfx::height(22);
    gfx::setclr(15);
    gfx::linwid(1);
    for (int c = 1; c <= 2; ++c)
        for (int f = 1; f <= 2; ++f) {
            for (int l = 1; l <= 8; ++l) {
                int top = 0;
                for (int m = 1; m <= 12; ++m) {
                    const int v = num(20 * f + m - 1, 20 * c + l - 1);
                    // Page coordinates grow downwards, so length 1 is the lowest row: for c = 1
                    // its boxes run from 600 up to 555, those of length 8 from 250 to 205. Even
                    // lengths shift left by 50, half a column.
                    const int bottom = 600 * c + 50 - 50 * l;
                    top = bottom - 45;
                    const int right = 1400 * f + 100 * m - 1200 - (l % 2 == 0 ? 50 : 0);
                    const int left = right - 90;
                    const int k = season_class(v);
                    gfx::setclr(kColours[k]);
                    const int xs[] = {left, right, right, left}, ys[] = {bottom, bottom, top, top};
                    gfx::areaf(xs, ys, 4);
                    if (writing) {
                        std::string line;
                        for (int item : {l, m, k, v, left, right, bottom, top})
                            line += core::fmt_i(item, 6, Ovf::stars);
                        writing = study::put(file, name, line);
                    }
                    gfx::setclr(15);
                    gfx::messag(core::fmt_i(v, 3, Ovf::stars), left, top + 10);
                    if (l == 1)
                        gfx::messag(mth.substr(static_cast<std::size_t>(3 * (m - 1)), 3), left + 10,
                                    top + 60);
                }
                gfx::messag(std::to_string(l), 1400 * f - 1300, top + 10);
            }
            gfx::messag(core::rtrim(cnam(c + 4)) + "  " + core::rtrim(cnam(f + 6)), 1400 * f - 1200,
                        600 * c - 450);
        }
    gfx::setclr(15);
    if (writing)
        file.close("Close", name);
}

void season2d() {
    grl = 200;
    grr = 1000;
    grt = 180;
    grb = 680;
    gfx::labels("NONE", "XY");
    gfx::name("", "X");
    gfx::name("", "Y");
    gfx::ticks(0, "XY");
    crcsutil::zibbox(-5, 125, 0.0, 8.0);
    gfx::linwid(4);
    gfx::height(22);
    // Month m of length l: x from 10 m - 10 to 10 m - 1 (5 to the left for an even length),
    // y from l - 1 to l - 0.1, as the boxes of one panel of the four-table figure.
    for (int l = 1; l <= 8; ++l)
        for (int m = 1; m <= 12; ++m) {
            // Reads rows 10 to 21 and columns 10 to 17 of num, a block that season does not write,
            // so it must be filled before the call.
            const int v = num(9 + m, 9 + l);
            const double x1 = 10.0 * m - 10.0 - (l % 2 == 0 ? 5.0 : 0.0), x2 = x1 + 9.0;
            const double y1 = l - 1.0, y2 = l - 0.1;
            const double xs[] = {x1, x2, x2, x1}, ys[] = {y1, y1, y2, y2};
            gfx::setclr(kColours2d[season_class(v)]);
            gfx::rlarea(xs, ys, 4);
            gfx::setclr(15);
            gfx::rlmess(core::fmt_i(v, 4, Ovf::stars), x1, y2);
        }
    gfx::setclr(15);
    gfx::messag(core::rtrim(wnam(1)) + "  " + core::rtrim(metn(1)), grl + 500, grt - 90);
    gfx::endgrf();
    gfx::linwid(1);
    gfx::labels("FLOAT", "XY");
    gfx::ticks(5, "Y");
    gfx::ticks(10, "X");
}

bool read_tclim(int flag) {
    stand::OutFile report;
    // The table is closed with no lines written, and failing to open it does not stop the
    // temperatures from being read.
    if (study::open_table(report, "zzzm.prn"))
        report.close("Close", "zzzm.prn");
    return study::read_summer(kSwedish, flag, study::kTornetrask);
}

} // namespace vantle
