/*
 * Builds the text reports on 46 northern European sites, each with a ring-width and a density
 * file. neur_stats runs the raw files one by one through the shared detdata store: read, detrend
 * into slot 1, then stats_line turns store and slot into one table row. neur_corr works on
 * finished chronologies instead: for each method corr_report loads a bank of 92, align_bank turns
 * years into common rows, cor_tab2 fills the correlation tables, and the cells are averaged from
 * those. Both paths overwrite the same global store, so the order of these steps matters.
 */
#include "figures/nat98/neur_stats.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "compare/chrondata.h"
#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "engine/stats.h"
#include "figures/common/study.h"
#include "figures/nat98/nat98_data.h"
#include "figures/nat98/neur.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/index_file.h"
#include "utils/options_file.h"

namespace nat98 {

namespace {

constexpr const char* kStats = "nat98/t1_neurstats.prn";
// Ring-width chronologies take places 1 to 46 and density 47 to 92, so a site's density partner is
// found by adding kNeurSites.
constexpr int kNeurStatsFiles = 2 * kNeurSites;
constexpr int kMinRows = 30;

// The correlation of series a and b's indices over the years they share; false below 21 years.
bool pair_corr(int a, int b, double& r) {
    using namespace detdata;
    // Series of 1921-1970 and 1950-1975 share 1950-1970, n = 21, and are correlated; 20 shared
    // years are refused. Series without overlap give n of 0 or less and leave by the same test.
    const int lo = std::max(fy(a), fy(b)), hi = std::min(ly(a), ly(b)), n = hi - lo + 1;
    if (n <= 20)
        return false;
    // ad(a) is the store position of the first ring of series a, so adding lo - fy(a) steps to its
    // ring of year lo. Both spans then start in the same year.
    stand::cov(core::Span1<const double>(&dx(ad(a) + lo - fy(a)), n),
               core::Span1<const double>(&dx(ad(b) + lo - fy(b)), n), n, r);
    return true;
}

// One file's statistics line; the store and slot 1 hold its series and chronology.
std::string stats_line(const std::string& path, int& rings) {
    using namespace detdata;
    // Series lie end to end in the store, so the start of the one after the last, less 1, is the
    // ring total.
    rings = nc > 0 ? ad(nc + 1) - 1 : 0;
    double mn = 0;
    for (int j = 1; j <= rings; ++j)
        mn += x(j);
    mn = rings > 0 ? mn / rings : 0.0;

    double rsum = 0;
    int pairs = 0;
    for (int a = 1; a <= nc; ++a)
        for (int b = a + 1; b <= nc; ++b) {
            double r = 0;
            if (pair_corr(a, b, r)) {
                rsum += r;
                ++pairs;
            }
        }
    const double rbar = pairs > 0 ? rsum / pairs : 0.0;

    double csum = 0;
    for (int i = 1; i <= nc; ++i) {
        // row0 turns a ring number into a chronology row: with the chronology from 1901 and a
        // series from 1921, row0 is 20 and the first ring falls on row 21.
        const int n = yr(i), row0 = fy(i) - cfy(1);
        for (int k = 1; k <= n; ++k) {
            const int row = row0 + k;
            // Takes the series' own share out, so that it is not correlated with itself. At depth
            // 4, a chronology value of 1.0 and an index of 1.2 give 1.0 - 0.3 = 0.7. The floor of
            // 1 prevents a division by zero.
            crn(k, 3) = crn(row, 1) - dx(ad(i) + k - 1) / std::max(num(row, 1), 1);
        }
        cfy(3) = fy(i);
        cly(3) = ly(i);
        cyr(3) = n;
        double r = 0;
        stand::cov(core::Span1<const double>(&dx(ad(i)), n), core::Span1<const double>(crn.column(3), n), n,
                   r);
        csum += r;
    }
    const double corr = nc > 0 ? csum / nc : 0.0;
    const bool any = nc > 0;
    // Without cores the file was not detrended into slot 1, so the slot's period is replaced by
    // zeros.
    return core::pad(core::cut(path, 30), 30) + core::fmt_i(nc, 6) + core::fmt_i(any ? cfy(1) : 0, 6) +
           core::fmt_i(any ? cly(1) : 0, 6) + core::fmt_i(any ? cyr(1) : 0, 6) + core::fmt_i(rings, 8) +
           core::fmt_f(corr, 6, 2, core::Ovf::stars) + core::fmt_f(rbar, 6, 2, core::Ovf::stars) +
           core::fmt_f(mn, 7, 3, core::Ovf::stars);
}

// Aligns bank chronologies 1 to icf on the earliest first year: row r holds year F + r - 1;
// within a span a row without series holds 1.0; rows outside it 0 with depth 0.
void align_bank() {
    using namespace detdata;
    int f = cfy(1);
    for (int c = 2; c <= icf; ++c)
        f = std::min(f, cfy(c));
    for (int c = 1; c <= icf; ++c) {
        // The length is cut where the shifted rows would pass kYearCap, and is 0 when the shift
        // alone reaches it.
        const int shift = cfy(c) - f, len = std::clamp(std::min(cyr(c), kYearCap - shift), 0, kYearCap);
        // Runs from the last row down because source and target overlap: going up, a shift of 1
        // would overwrite row 2 before it was read.
        for (int r = len; r >= 1; --r) {
            crn(r + shift, c) = num(r, c) < 1 ? 1.0 : crn(r, c);
            num(r + shift, c) = num(r, c);
            okc(r + shift, c) = okc(r, c);
        }
        for (int r = 1; r <= kYearCap; ++r)
            if (r <= shift || r > shift + len) {
                crn(r, c) = 0.0;
                num(r, c) = okc(r, c) = 0;
            }
        // From here cfy and cly are row numbers, no longer calendar years; cor_tab2 uses them as
        // row bounds.
        cfy(c) = shift + 1;
        cly(c) = shift + len;
        cyr(c) = len;
    }
}

// A cell of mean and count: "(F7.2,"(",In,")")".
std::string cell(double sum, int count, int width) {
    // A count too wide for its field prints as stars, so 10 at width 1 shows "(*)". No pairs give
    // 0.00 with count 0.
    return core::fmt_f(count > 0 ? sum / count : 0.0, 7, 2, core::Ovf::stars) + "(" +
           core::fmt_i(count, width, core::Ovf::stars) + ")";
}

struct Method {
    const char* crn;  // the file the report is for
    const char* base; // the same standardisation without signal-free passes
    const char* report;
};
constexpr Method kMethods[] = {{"nat98/neurhug.crn", "nat98/neurhugsf0.crn", "nat98/corr_hug.prn"},
                               {"nat98/neurs20.crn", "nat98/neurs20sf0.crn", "nat98/corr_s20.prn"},
                               {"nat98/neurs100.crn", "nat98/neurs100sf0.crn", "nat98/corr_s100.prn"}};

void corr_report(const Method& m) {
    using namespace detdata;
    using chrondata::xt95;
    using chrondata::xtt;
    std::string file = m.crn;
    if (!std::filesystem::exists(file)) {
        if (!std::filesystem::exists(m.base)) {
            stand::out_err(std::string(m.crn) + " and " + m.base + " not found - " + m.report +
                           " not written");
            return;
        }
        file = m.base;
        stand::out_err(std::string(m.crn) + " not found - reading " + file);
    }
    // Cleared so that the count tested below comes from this file, not from the previous method's
    // bank.
    icf = 0;
    crcsutil::read_index(file);
    // The loops below index up to 2 * kNeurSites, so a bank of another size cannot be reported.
    if (icf != kNeurStatsFiles) {
        stand::out_err(file + " holds " + std::to_string(icf) + " chronologies, not 92 - " + m.report +
                       " not written");
        return;
    }
    align_bank();
    cor_tab2();

    std::vector<std::string> out;
    std::string head(12, ' ');
    for (const NeurGroup& g : kNeurTable)
        head += "   " + core::pad(g.label, 7);
    out.push_back(head);
    struct Total {
        double sum = 0;
        int count = 0;
    };
    // Holds sums and counts, not site means, so that each correlation weighs the same in a group
    // pair's mean.
    std::array<std::array<Total, kNeurGroups>, kNeurGroups> trw{}, mxd{};
    for (int g1 = 0; g1 < kNeurGroups; ++g1) {
        const NeurGroup& a = kNeurTable[static_cast<std::size_t>(g1)];
        for (int i = a.first; i < a.first + a.sites; ++i) {
            std::string tline = core::pad(core::cut(wnam(i), 10), 10), mline = "       mxd";
            for (int g2 = 0; g2 < kNeurGroups; ++g2) {
                const NeurGroup& b = kNeurTable[static_cast<std::size_t>(g2)];
                Total t, d;
                for (int j = b.first; j < b.first + b.sites; ++j) {
                    // The flag drops pairs with too few common rows and also the site itself, as
                    // the diagonal carries 0. Within a group each pair is met from both sides: 6
                    // sites give up to 6 x 5 = 30 entries, which leaves the mean unchanged.
                    if (xt95(i, j) == 1) {
                        t.sum += xtt(i, j);
                        ++t.count;
                    }
                    if (xt95(i + kNeurSites, j + kNeurSites) == 1) {
                        d.sum += xtt(i + kNeurSites, j + kNeurSites);
                        ++d.count;
                    }
                }
                tline += cell(t.sum, t.count, 1);
                mline += cell(d.sum, d.count, 1);
                auto& tt = trw[static_cast<std::size_t>(g1)][static_cast<std::size_t>(g2)];
                auto& dd = mxd[static_cast<std::size_t>(g1)][static_cast<std::size_t>(g2)];
                tt.sum += t.sum;
                tt.count += t.count;
                dd.sum += d.sum;
                dd.count += d.count;
            }
            out.push_back(tline);
            out.push_back(mline);
        }
        out.push_back("");
    }
    // Counts get two digits here, which makes a cell 11 wide; the heading's 4 spaces and
    // 7-character label match that.
    const auto pair_table = [&](const char* kind, const auto& totals) {
        std::string h = std::string(kind) + "    ";
        for (const NeurGroup& g : kNeurTable)
            h += "    " + core::pad(g.label, 7);
        out.push_back(h);
        for (int g1 = 0; g1 < kNeurGroups; ++g1) {
            std::string line = core::pad(kNeurTable[static_cast<std::size_t>(g1)].label, 7);
            for (const Total& t : totals[static_cast<std::size_t>(g1)])
                line += cell(t.sum, t.count, 2);
            out.push_back(line);
        }
    };
    out.push_back("");
    pair_table("TRW", trw);
    out.push_back("");
    out.push_back("");
    pair_table("MXD", mxd);
    study::write_lines(m.report, out);
}

} // namespace

void neur_stats() {
    using namespace detdata;
    // The flags are dropped before anything can fail, since the data behind them is about to be
    // overwritten.
    data.site_ready = false;
    data.comp_ready = false;
    std::vector<std::string> trw;
    if (!read_neur_list(trw))
        return;
    const int n = static_cast<int>(trw.size());
    for (int i = 1; i <= n; ++i) {
        study::set_path(i, trw[static_cast<std::size_t>(i - 1)]);
        study::set_path(n + i, mxd_path(trw[static_cast<std::size_t>(i - 1)]));
    }
    nfil = 2 * n;
    stand::OutFile out;
    if (!study::open_table(out, kStats))
        return;
    crcsutil::det_default();
    // Slot 1 must be the current one while detrending, because stats_line reads the chronology
    // there. The caller's slot is put back after the table is closed.
    const int keep_cf = cf;
    cf = 1;
    // Set after det_default, so that the defaults do not replace the 30-year spline.
    idt = 30;
    long long cores = 0, rings = 0;
    for (int f = 1; f <= 2 * n; ++f) {
        const std::string path = core::rtrim(cnam(f));
        // Cleared before the read and again if it fails, so that a missing file adds nothing to
        // the totals and gets a line of zeros.
        nc = 0;
        const bool read = stand::read_rft(path);
        if (read)
            stand::detrend();
        else
            nc = 0;
        if (f == kNeurSites + 1)
            study::put(out, kStats,
                       "File name" + std::string(22, ' ') +
                           "Cores Start   End Years   Rings  Corr  RBar  MnRaw");
        int r = 0;
        study::put(out, kStats, stats_line(path, r));
        cores += nc;
        rings += r;
    }
    study::put(out, kStats, "");
    study::put(out, kStats, std::string(16, ' ') + "Cores     Rings     Sites");
    study::put(out, kStats,
               "Totals     " + core::fmt_i(cores, 10) + core::fmt_i(rings, 10) + core::fmt_i(2 * n, 10));
    out.close("Write", kStats);
    cf = keep_cf;
}

void neur_corr() {
    data.site_ready = false;
    data.comp_ready = false;
    for (const Method& m : kMethods)
        corr_report(m);
}

// Expects cfy and cly as rows on a common scale, as align_bank leaves them, since equal row
// numbers are taken as equal years.
void cor_tab2() {
    using namespace detdata;
    using chrondata::xt95;
    using chrondata::xtt;
    const int m = std::min(icf, chrondata::kTable);
    core::Vec1<int> first(m), last(m);
    for (int i = 1; i <= m; ++i) {
        // Start values for a chronology that never exceeds 3 series: with cly 90 they stay at 91
        // and 0, so every overlap comes out negative and no correlation is made.
        first(i) = cly(i) + 1;
        last(i) = 0;
        for (int r = std::max(cfy(i), 1); r <= std::min(cly(i), kYearCap); ++r)
            if (num(r, i) > 3) {
                first(i) = std::min(first(i), r);
                last(i) = r;
            }
    }
    for (int i = 1; i <= m; ++i) {
        xtt(i, i) = 1.0;
        xt95(i, i) = 0;
        for (int j = i + 1; j <= m; ++j) {
            const int lo = std::max(first(i), first(j));
            const int hi = std::min(last(i), last(j));
            const int n = hi - lo + 1;
            double r = 0;
            int ok = 0;
            // Spans of rows 1-50 and 22-90 share 29 rows and are refused; 1-50 and 21-90 share 30
            // and pass.
            if (n >= kMinRows) {
                stand::cov(core::Span1<const double>(&crn(lo, i), n),
                           core::Span1<const double>(&crn(lo, j), n), n, r);
                ok = 1;
            }
            // Only pairs with j above i are computed; both halves are filled because corr_report
            // looks pairs up in either order.
            xtt(i, j) = xtt(j, i) = r;
            xt95(i, j) = xt95(j, i) = ok;
        }
    }
}

} // namespace nat98
