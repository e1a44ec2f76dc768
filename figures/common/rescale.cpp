/*
 * Rescales the ring values of a group of series towards a reference set, then compares both before
 * and after in four panels. run reads the group and the reference into the shared detdata store,
 * detrends, and lets pass correct x three times from the ratios of indices to the chronology. It
 * then writes the adjusted group, reads it back and detrends once more. Mean curves go to slots 23
 * to 26 before the adjustment and 27 to 30 after it, and draw reads them there, so it must follow
 * a successful run. The group has to stay series 1..ng, with the reference behind it.
 */
#include "figures/common/rescale.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace rescale {

namespace {

using namespace detdata;

constexpr int kPasses = 3;
constexpr int kAgeGroup = 23, kAgeRef = 24; // then the year rows in 25 and 26
constexpr int kAfter = 4;                   // slots 27 to 30 follow 23 to 26
// The figure's fitted ranges: the shares of a panel's height kept free of curves above and below
// them for the panel's texts.
constexpr double kHead = 0.15, kFoot = 0.125;

// Last pool position of the group (series 1..ng).
int group_end(int ng) { return ng > 0 ? ad(ng) + yr(ng) - 1 : 0; }

// Mean values by age and by year row of the group and the reference into slots base .. base + 3,
// year rows counted from `first_year`.
void group_sums(int ng, int base, int first_year) {
    // nc must still count both sets here, since the reference is taken as series ng + 1 to nc. The
    // two forms differ only in `axis`, which the year means need to place their rows.
    study::MeanForm age;
    age.series_rows = true;
    study::MeanForm year = age;
    year.axis = first_year;
    study::group_mean(fx, 1, ng, study::By::Age, base, age);
    study::group_mean(fx, ng + 1, nc, study::By::Age, base + 1, age);
    study::group_mean(dx, 1, ng, study::By::Year, base + 2, year);
    study::group_mean(dx, ng + 1, nc, study::By::Year, base + 3, year);
}

// Writes the report block: after an empty line when appending to an existing file.
void write_report(const Study& s, const std::vector<std::string>& lines) {
    // Tested before open, because opening creates the file; a new report then starts without the
    // empty line.
    const bool app = s.append && std::filesystem::exists(s.report);
    stand::OutFile out;
    if (!out.open(s.report, app, app ? "Open App" : "Open Replace"))
        return;
    if (app && !out.put("", "Write", s.report))
        return;
    for (const std::string& l : lines)
        if (!out.put(l, "Write", s.report))
            return;
    out.close("Write", s.report);
}

} // namespace

// Divides each usable ring's dx by the chronology value of its own calendar year and gathers the
// ratios separately for group and reference. It reads the column cf, so detrend must have filled
// dx and that column for the current x.
Ratios ratios(int ng) {
    Ratios r;
    std::vector<double> v1, v2;
    for (int i = 1; i <= nc; ++i)
        for (int t = 0; t < yr(i); ++t) {
            const int p = ad(i) + t;
            // Calendar year to chronology row: a series from 1900 against a chronology from 1850
            // starts at row 51.
            const int row = fy(i) + t - cfy(cf) + 1;
            // The negated test also drops a NaN chronology value, and it keeps zero out of the
            // division below.
            if (xok(p) != 1 || row < 1 || row > kYearCap || !(crn(row, cf) > 0.0))
                continue;
            const double q = dx(p) / crn(row, cf);
            if (i <= ng) {
                r.s1 += q;
                r.q1 += q * q;
                ++r.n1;
                v1.push_back(q);
            } else {
                r.s2 += q;
                r.q2 += q * q;
                ++r.n2;
                v2.push_back(q);
            }
        }
    study::mean_spread(core::Span1<const double>(v1.data(), r.n1), r.n1, r.m1, r.sd1);
    study::mean_spread(core::Span1<const double>(v2.data(), r.n2), r.n2, r.m2, r.sd2);
    return r;
}

// If the mean ratio over both sets is 1, this equals 1 + m2 - m1, the gap between the two means
// added to 1. With n1 = 100, n2 = 300 and m2 = 1.05, m1 is 0.85 and the factor 1.2. n1 must not be
// 0, which undefined rules out beforehand.
double mean_factor(const Ratios& r) { return (r.m2 - 1.0) * static_cast<double>(r.n1 + r.n2) / r.n1 + 1.0; }

// Returns the first reason that stops an adjustment, or an empty string. The deviation of the
// group matters only for densities, where pass divides by it.
std::string undefined(const Ratios& r, Kind kind) {
    if (r.n1 < 2)
        return "group has fewer than two rings";
    if (r.n2 < 2)
        return "reference has fewer than two rings";
    if (kind == Kind::density && !(r.sd1 > 0.0))
        return "group deviation is 0";
    return "";
}

// Makes one correction of the group's x from the present ratios and hands back the factors used.
// It does not detrend, so dx and the chronology are out of step with x until the caller does. The
// statistics are reported before the check, so a refused pass shows its numbers as well; it leaves
// x alone and returns both factors as 1.
bool pass(Kind kind, int ng, std::vector<std::string>& report, std::string_view file, double& fmean,
          double& fsd) {
    const Ratios r = ratios(ng);
    report.push_back(core::fmt_i(r.n1, 6) + core::fmt_i(ng, 6) + core::fmt_f(r.m1, 9, 5) +
                     core::fmt_f(r.sd1, 9, 5));
    report.push_back(core::fmt_i(r.n2, 6) + core::fmt_i(nc - ng, 6) + core::fmt_f(r.m2, 9, 5) +
                     core::fmt_f(r.sd2, 9, 5) + core::fmt_i(cf, 7));
    const std::string why = undefined(r, kind);
    if (!why.empty()) {
        report.push_back(std::string("Not adjusted: ") + why);
        stand::out_err(std::string(file) + " not adjusted: " + why);
        fmean = fsd = 1.0;
        return false;
    }
    fmean = mean_factor(r);
    fsd = 1.0;
    const int last = group_end(ng);
    if (kind == Kind::density) {
        double sum = 0.0;
        int n = 0;
        for (int p = 1; p <= last; ++p)
            if (xok(p) == 1) {
                sum += x(p);
                ++n;
            }
        // Spread is scaled about the group's own mean, which leaves that mean unchanged for the
        // factor applied afterwards. With xm 0.5, fsd 1.2 and fmean 1.1, a ring of 0.4 becomes
        // 0.38 and then 0.418.
        const double xm = n > 0 ? sum / n : 0.0;
        fsd = r.sd2 / r.sd1;
        for (int p = 1; p <= last; ++p)
            if (xok(p) == 1)
                x(p) = (x(p) - xm) * fsd + xm;
    }
    for (int p = 1; p <= last; ++p)
        if (xok(p) == 1)
            x(p) *= fmean;
    return true;
}

// Puts "adj" before the last four characters, taken to be a dot and three letters: "site.raw"
// becomes "siteadj.raw". A shorter name gets it in front.
std::string adjusted_name(std::string_view path) {
    const std::string p = core::rtrim(path);
    const std::size_t cut = p.size() >= 4 ? p.size() - 4 : 0;
    return p.substr(0, cut) + "adj" + p.substr(cut);
}

std::string adjusted_pith(std::string_view path) {
    const std::string p = core::rtrim(path);
    // The adjusted name is three characters longer than p, so cutting it to p's length drops just
    // the extension letters: "siteadj." plus "pth".
    return adjusted_name(p).substr(0, p.size()) + "pth";
}

// Returns true only when slots 23 to 30 are all filled. After a false return the store may hold
// partly adjusted values or only one of the sets.
bool run(const Study& s) {
    const std::string adj = adjusted_name(s.group), pith = adjusted_pith(s.group);
    if (!study::read_group(s.set, {std::string_view(s.group)}))
        return false;
    // Taken between the two reads, while nc counts the group alone; it is the border between the
    // sets from here on.
    const int ng = nc;
    if (!study::read_more(s.set, {std::string_view(s.reference)}))
        return false;
    study::rcs_options(1, true);
    cf = 1;
    stand::detrend();
    // The original curves must be saved now, before pass changes x.
    group_sums(ng, kAgeGroup, cfy(1));

    std::vector<std::string> report = {std::string(" ") + core::rtrim(s.group),
                                       std::string(" ") + core::rtrim(s.reference), std::string(" ") + adj,
                                       std::string(kHeader)};
    const std::string file = study::file_part(s.group);
    double fm = 1.0, fs = 1.0;
    for (int k = 1; k <= kPasses; ++k) {
        // The first pass uses the detrending done above. Later ones need a new one, because x has
        // changed, and each puts its chronology in its own column, leaving column 1 for draw.
        if (k > 1) {
            cf = k;
            stand::detrend();
        }
        double f = 1.0, g = 1.0;
        if (!pass(s.kind, ng, report, file, f, g)) {
            write_report(s, report);
            return false;
        }
        // Each pass works on already corrected rings, so the factors multiply: 1.2, 1.05 and 1.01
        // report as 1.2726.
        fm *= f;
        fs *= g;
    }
    report.push_back(std::string("Mean adj") + core::fmt_f(fm, 9, 4) + "  SDev adj" + core::fmt_f(fs, 9, 4));

    // Rings scaled below 0 (densities) cannot be written as measurements: they go as missing.
    int negative = 0;
    // Scaling about the mean can push a low ring under 0: 0.1 with mean 0.8 and fsd 1.5 gives
    // -0.25. The test is on rounded thousandths, so -0.0004 rounds to 0 and stays.
    for (int p = 1; p <= group_end(ng); ++p)
        if (xok(p) == 1 && core::nint(1000.0 * x(p)) < 0) {
            xok(p) = 0;
            ++negative;
        }
    if (negative > 0) {
        const std::string t =
            core::fmt_i(negative, 1) + " adjusted rings below 0 written as missing in " + adj;
        report.push_back(t);
        stand::out_err(t);
    }
    write_report(s, report);

    // Leaves only the group in the count before writing; the reference is read again further down.
    nc = ng;
    for (int i = 1; i <= nc; ++i)
        tre(i) = i;
    stand::write_raw(adj, x);
    // The second file is tried only if the first succeeded, so ios still holds the first failure
    // when it is tested below.
    if (ios == 0)
        stand::write_pith(pith);
    if (ios != 0) {
        stand::out_err(adj + " not written - study ended");
        return false;
    }

    // The adjusted curves come from the file as written, with its rounding and missing rings. ng
    // still marks the border, so the file must give back as many series as the group had.
    if (!study::read_group(s.set, {std::string_view(adj)}) ||
        !study::read_more(s.set, {std::string_view(s.reference)}))
        return false;
    study::rcs_options(1, true);
    cf = 4;
    stand::detrend();
    group_sums(ng, kAgeGroup + kAfter, cfy(4));
    return true;
}

void draw(const Ranges& rg) {
    // The age axis ends at the last age both sets reach, while the arrays and the fitted range go
    // on to the older one: with 300 and 450, a is 300 and oldest 450.
    const int a = std::min(cly(kAgeGroup), cly(kAgeRef));
    const int oldest = std::clamp(std::max(cly(kAgeGroup), cly(kAgeRef)), 0, kYearCap);
    const int years = std::clamp(cyr(1), 0, kYearCap);
    if (a < 1 || years < 1)
        return;
    core::Vec1<double> ages(oldest), cal(years);
    for (int i = 1; i <= oldest; ++i)
        ages(i) = i;
    for (int r = 1; r <= years; ++r)
        cal(r) = cfy(1) + r - 1;

    // Value range of slots over rows 1..n where the flags of their counting slot are set.
    auto span = [](std::initializer_list<std::pair<int, int>> slots, int n, double& lo, double& hi) {
        lo = std::numeric_limits<double>::max();
        hi = std::numeric_limits<double>::lowest();
        for (auto [s, f] : slots)
            for (int r = 1; r <= n; ++r)
                if (okc(r, f) == 1) {
                    lo = std::min(lo, crn(r, s));
                    hi = std::max(hi, crn(r, s));
                }
        // The limits are still crossed only if no flagged row was found; 0..1 then stands in.
        // Equal limits are spread by 1 so that the axis has a height.
        if (lo > hi) {
            lo = 0.0;
            hi = 1.0;
        } else if (lo == hi)
            hi = lo + 1.0;
    };
    // A fitted range leaves bands free of curves: the top 60 of a panel's 400 units and, in the
    // age panels, the bottom 50.
    auto bands = [](double& lo, double& hi, double head, double foot) {
        // d is the full range in which the curves take up the share left over. For 0.5..1.95 with
        // head 0.15 and foot 0.125, d is 1.45 / 0.725 = 2, giving 0.25..2.25.
        const double d = (hi - lo) / (1.0 - head - foot);
        lo -= foot * d;
        hi += head * d;
    };
    double ylo = rg.age_lo, yhi = rg.age_hi, clo = rg.year_lo, chi = rg.year_hi;
    if (!rg.fixed) {
        // Original and adjusted slots are fitted together, so both panels of a pair have one scale
        // and can be compared by eye. Slots 27 to 30 go by the flags of 23 to 26.
        span({{23, 23}, {27, 23}, {24, 24}, {28, 24}}, oldest, ylo, yhi);
        span({{25, 25}, {29, 25}, {26, 26}, {30, 26}}, years, clo, chi);
        bands(ylo, yhi, kHead, kFoot);
        bands(clo, chi, kHead, 0.0);
    }
    const std::string l1 = core::rtrim(wnam(1)), l2 = core::rtrim(wnam(2)), l3 = core::rtrim(wnam(3)),
                      l4 = core::rtrim(wnam(4));
    struct Panel {
        int top;
        bool ages, last;
        int bars, group, ref;
        std::string group_text, ref_text;
        const char* title;
    };
    // The count bars change from the group in the upper panel of a pair to the reference in the
    // lower one, and "(counts)" in the legends has to move with them.
    const Panel panels[4] = {
        {140, true, false, 23, 23, 24, l1 + " (counts)", l2, "Original RCS Curves"},
        {550, true, true, 24, 27, 28, l3, l2 + " (counts)", "Adjusted RCS Curves"},
        {1060, false, false, 25, 25, 26, l1 + " (counts)", l2, "Original Chronologies"},
        {1470, false, true, 26, 29, 30, l3, l2 + " (counts)", "Adjusted Chronologies"},
    };
    // Slot s over its rows (those of its counting slot), thick where more than 3 series.
    auto line = [&](int s, bool by_age) {
        // Slot 28 takes its extent and counts from slot 24. For these slots cfy and cly are used
        // as row numbers, unlike cfy(1), which is a calendar year.
        const int f = s > 26 ? s - kAfter : s;
        const int lo = std::max(1, cfy(f)), hi = std::min(cly(f), by_age ? oldest : years);
        if (hi < lo)
            return;
        const core::Vec1<double>& xs = by_age ? ages : cal;
        // Rows count from 1 but data() and column() are plain pointers, hence lo - 1. All three
        // spans must start at the same row to stay paired.
        crcsutil::thickthin(hi - lo + 1, core::Span1<const double>(xs.data() + lo - 1, hi - lo + 1),
                            core::Span1<const double>(crn.column(s) + lo - 1, hi - lo + 1),
                            core::Span1<const int>(num.column(f) + lo - 1, hi - lo + 1), 3);
    };
    for (const Panel& p : panels) {
        // These edges are shared state: the side texts below are placed from grt, so it must be
        // set anew for each panel.
        grl = 200;
        grr = 2400;
        grt = p.top;
        grb = p.top + 400;
        const int n = p.ages ? a : years;
        stand::plot_trees(n, core::Span1<const int>(num.column(p.bars), n));
        gfx::name(p.ages ? l4 : "Index Value", "Y");
        gfx::name(p.last ? (p.ages ? "Ring Age" : "Calendar Year") : "", "X");
        gfx::labels(p.last ? "FLOAT" : "NONE", "X");
        // The first panel of each pair stands 10 above the second: its labels by its floor are
        // left out.
        const double below_clear = p.last ? 0.0 : crcsutil::kBoxLabel;
        if (p.ages)
            crcsutil::zibbox(1, a, ylo, yhi, below_clear);
        else
            crcsutil::zibbox(cfy(1), cfy(1) + years - 1, clo, chi, below_clear);
        gfx::setclr(8);
        gfx::grid(1, 1);
        gfx::linwid(1);
        gfx::height(22);
        gfx::setclr(9);
        line(p.group, p.ages);
        gfx::setclr(12);
        line(p.ref, p.ages);
        // Title and legends right of the frame, one above the other, clear of every line.
        crcsutil::beside_frame(p.group_text, 9, grt + 65);
        crcsutil::beside_frame(p.ref_text, 12, grt + 105);
        crcsutil::beside_frame(p.title, 15, grt + 25);
        // Closes this panel's axes before the next turn of the loop sets up its own.
        gfx::endgrf();
    }
}

} // namespace rescale
