#include "figures/tornetrask/adjust.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "figures/tornetrask/vantle_data.h"
#include "series/options.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/sort.h"
#include "series/store.h"

namespace vantle {

namespace {

using namespace detdata;

constexpr int kPasses = 6;
constexpr int kOldEnd = 1930; // the old cohorts are compared up to this year
constexpr int kRefSlot = 20, kCohortSlot = 21;

// The report's lines, written when the study ends, and the file of the cohort being adjusted.
std::vector<std::string>& report = data.adjust_report;
std::string& cohort_file = data.adjust_cohort_file;

// Raw and index statistics of one group over the common period.
struct Stats {
    double xmean = 0.0, xsd = 0.0; // raw values of the present rings
    int count = 0;                 // present rings
    double cmean = 0.0, csd = 0.0; // mean index series: mean and spread over its years
    int years = 0;                 // years with rings
};

// Statistics of series first..last over years a..b; the group's mean index series goes into
// rows 1..cyr(cf) of slot `slot` (row 1 = cfy(cf)): crn, num, okc.
Stats group_stats(int first, int last, int a, int b, int slot) {
    const int rows = std::min(cyr(cf), kYearCap);
    for (int r = 1; r <= rows; ++r) {
        crn(r, slot) = 0.0;
        num(r, slot) = 0;
        okc(r, slot) = 0;
    }
    std::vector<double> xs;
    Stats s;
    for (int i = first; i <= last; ++i) {
        const int lo = std::max(a, fy(i)), hi = std::min(b, ly(i));
        for (int y = lo; y <= hi; ++y) {
            const int p = ad(i) + y - fy(i);
            if (xok(p) != 1)
                continue;
            xs.push_back(x(p));
            ++s.count;
            const int r = y - cfy(cf) + 1;
            if (r >= 1 && r <= rows) {
                crn(r, slot) += dx(p);
                num(r, slot) += 1;
            }
        }
    }
    study::mean_spread(core::Span1<const double>(xs.data(), s.count), s.count, s.xmean, s.xsd);
    std::vector<double> cs;
    for (int r = 1; r <= rows; ++r)
        if (num(r, slot) > 0) {
            okc(r, slot) = 1;
            crn(r, slot) /= num(r, slot);
            cs.push_back(crn(r, slot));
            ++s.years;
        }
    study::mean_spread(core::Span1<const double>(cs.data(), s.years), s.years, s.cmean, s.csd);
    return s;
}

std::string four(const Stats& s) {
    return core::fmt_f(s.xmean, 9, 4) + core::fmt_f(s.xsd, 9, 4) + core::fmt_f(s.cmean, 9, 4) +
           core::fmt_f(s.csd, 9, 4);
}

// Why a pass cannot compare the groups; empty when it can.
std::string undefined(int a, int b, const Stats& r, const Stats& c) {
    if (a > b)
        return "no year in the common period";
    if (r.count < 2)
        return "reference has fewer than two rings in the common period";
    if (c.count < 2)
        return "cohort has fewer than two rings in the common period";
    if (r.years < 2)
        return "reference has fewer than two years with rings in the common period";
    if (c.years < 2)
        return "cohort has fewer than two years with rings in the common period";
    if (!(c.cmean != 0.0))
        return "cohort index mean is 0";
    if (!(c.csd != 0.0))
        return "cohort index spread is 0";
    return "";
}

// Adjusts cohort first..last over a..b in six passes; on an undefined pass restores the raw
// values the cohort was read with and returns false.
bool adjust_cohort(int first, int last, int a, int b) {
    report.push_back("");
    report.push_back("Common period" + core::fmt_i(a, 5) + " to" + core::fmt_i(b, 5));
    report.push_back("");
    report.push_back(core::pad("", 12) + "X mean   X SDev" +
                     " CRN mean CRN SDev  Count Iter  Adj Mn  Adj SD");
    const int p0 = ad(first), p1 = ad(last) + yr(last) - 1;
    std::vector<double> kept(x.data() + p0 - 1, x.data() + p1);
    double fm = 1.0, fs = 1.0;
    for (int pass = 1; pass <= kPasses; ++pass) {
        if (!adja(pass, a, b, first, last, fm, fs)) {
            std::copy(kept.begin(), kept.end(), x.data() + p0 - 1);
            return false;
        }
    }
    return true;
}

// Writes cohort first..last (store order) to `raw` and its pith file; measured rings that the
// adjustment took below 0 are written as missing and counted. Reports what failed.
void write_cohort(int first, int last, const std::string& raw) {
    const std::string name = core::rtrim(raw);
    int negative = 0;
    for (int p = ad(first); p <= ad(last) + yr(last) - 1; ++p)
        if (xok(p) == 1 && core::nint(1000.0 * x(p)) < 0) {
            xok(p) = 0;
            ++negative;
        }
    if (negative > 0) {
        const std::string t =
            core::fmt_i(negative, 1) + " adjusted rings below 0 written as missing in " + name;
        report.push_back(t);
        stand::out_err(t);
    }
    tst = 1;
    stand::tree_sort();
    stand::write_rawft(name, x, first, last);
    if (ios != 0)
        report.push_back("Writing " + name + " failed");
    const std::string pith = name.substr(0, name.size() >= 4 ? name.size() - 4 : 0) + ".pth";
    stand::write_pithft(pith, first, last);
    if (ios != 0)
        report.push_back("Writing " + pith + " failed");
}

void set_up(const std::string& c) {
    study::set_path(1, "../../raw/torn/S88.mxd");
    study::set_path(2, "../../raw/torn/" + c + "o.mxd");
    study::set_path(3, c + "oA.mxd");
    study::set_path(4, "../../raw/torn/" + c + "y.mxd");
    study::set_path(5, c + "yA.mxd");
    study::set_path(6, "Update" + c + "MXD.prn");
    study::set_label(1, "S88 MXD");
    study::set_label(2, c + " Old MXD");
    study::set_label(3, c + "o Adj MXD");
    study::set_label(4, c + " Young MXD");
    study::set_label(5, c + "y Adj MXD");
    adjmxdx();
}

} // namespace

void adjg08() { set_up("G08"); }
void adjg11() { set_up("G11"); }
void adjg12() { set_up("G12"); }
void adjg1112() { set_up("G1112"); }

bool adja(int pass, int a, int b, int first, int last, double& mean_factor, double& spread_factor) {
    cf += 1;
    stand::detrend();
    const Stats r = group_stats(1, first - 1, a, b, kRefSlot);
    const Stats c = group_stats(first, last, a, b, kCohortSlot);
    const std::string why = undefined(a, b, r, c);
    if (!why.empty()) {
        report.push_back("Not adjusted: " + why);
        stand::out_err(cohort_file + " not adjusted: " + why);
        return false;
    }
    const double ratio = r.cmean / c.cmean;
    const double spread = r.csd / c.csd;
    mean_factor *= ratio;
    spread_factor *= ratio * spread;
    const int p0 = ad(first), p1 = ad(last) + yr(last) - 1;
    for (int p = p0; p <= p1; ++p)
        x(p) *= ratio;
    const double m = ratio * c.xmean;
    for (int p = p0; p <= p1; ++p)
        x(p) = (x(p) - m) * spread + m;
    const std::string factors =
        core::fmt_i(pass, 5) + core::fmt_f(mean_factor, 8, 3) + core::fmt_f(spread_factor, 8, 3);
    if (pass == 1) {
        report.push_back("Original " + four(r) + core::fmt_i(r.count, 7));
        report.push_back("Update   " + four(c) + core::fmt_i(c.count, 7) + factors);
    } else {
        report.push_back("Original " + four(r));
        report.push_back("Update   " + four(c) + core::pad("", 7) + factors);
    }
    return true;
}

void adjmxdx() {
    report.clear();
    study::rcs_options(1, true);
    for (int k : {1, 2, 4})
        if (!std::filesystem::exists(core::rtrim(cnam(k)))) {
            study::read_group({cnam(k)});
            return;
        }
    if (!study::read_group({cnam(1)}))
        return;
    const int nref = nc;
    cf = 1;
    stand::detrend();
    if (!study::read_more({cnam(2)}))
        return;
    const int nold = nc;
    int a = fy(nref + 1);
    for (int i = nref + 1; i <= nold; ++i)
        a = std::min(a, fy(i));
    report.push_back("Original     " + core::pad(cnam(1), 60));
    report.push_back("Old Update   " + core::pad(cnam(2), 60));
    report.push_back("Young Update " + core::pad(cnam(4), 60));
    cohort_file = study::file_part(cnam(2));
    if (adjust_cohort(nref + 1, nold, a, kOldEnd))
        write_cohort(nref + 1, nold, cnam(3));
    else
        nc = nref;    // an old cohort left unadjusted is no part of the young cohort's reference
    cf = 1 + kPasses; // the young cohort's passes fill slots 8 to 13 also after a refused old cohort
    const int nkept = nc;
    if (!study::read_more({cnam(4)}))
        return;
    const int nyoung = nc;
    a = fy(nkept + 1);
    int b = ly(nkept + 1);
    for (int i = nkept + 1; i <= nyoung; ++i) {
        a = std::min(a, fy(i));
        b = std::max(b, ly(i));
    }
    cohort_file = study::file_part(cnam(4));
    if (adjust_cohort(nkept + 1, nyoung, a, b))
        write_cohort(nkept + 1, nyoung, cnam(5));
    tst = 1;
    stand::tree_sort();
    study::write_lines(core::rtrim(cnam(6)), report);
}

} // namespace vantle
