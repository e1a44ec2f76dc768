// The China set's demo data: the Qinghai ring-width files its studies read, under raw/bbb/,
// raw/bbb/bbb1/ and raw/bbb/dulan/ of the sets folder.
//
// Driver: one synthetic moisture signal (log growth units) for the years -2100 to 2011, an AR(1)
// part and a slow part shared by every tree (from 1851 on held at -0.2 or above); each site adds
// its own yearly part, each tree its age trend (negative exponential towards a floor) and its own
// AR(1) noise (its deviates cut at +-2). A tree follows the signals in log units up to 0.2 and eases towards
// 0.3 above it, and signals and own noise together lift it at most 0.6 log units over its age trend. Before
// 601, where DLH's trees alone build the group, a tree follows the signals 1.2-fold and is lifted at most
// 0.4: the 200-year windows there keep an EPS over 0.7 and no year of the group's z-scored mean index
// passes 2.9. The signal's spread (0.15 a year) and the trees' near levels keep the 50-year spline chronology
// of Allm.raw inside 0.4-1.9 and the 50-year smoothed normal-score chronologies of the paper figure inside
// -1.0-1.5 from -1500 on, the frames their figures draw them in. Random numbers: core::Rng seeded with the
// generator's seed + 8000. No ring is missing. Series are named by site and number (DLH001, GM001, HYG001,
// ZMSX01, DUL001, C05001, C06001, QF001; P01001 ... in the 19-site file); within a site the trees lie in
// random order.
//
// Site files (one series a tree; each tree's pith year lies 1 to 31 years before its first ring
// but in DLH's last four):
//   raw/bbb/DLHm.raw      Tucson      -2100-2011  twelve lanes of trees of 350-600 rings cover
//                                                 every year; 8 living trees (to 2011) besides;
//                                                 then four trees of 380-420 rings from -1840 to
//                                                 -1800 on, their piths 150-180 years before
//                                                 (seed + 8100), so that 200-year windows across
//                                                 the lanes' first changes hold whole trees
//   raw/bbb/GMm.raw       compact      1001-2011  two lanes of 200-450 rings, 6 living trees
//   raw/bbb/HYGm.raw      Heidelberg    801-2011  as GM
//   raw/bbb/ZMSXm.raw     Tucson        901-2011  as GM
//   raw/bbb/dulanm.raw    compact       601-2011  as GM
//   raw/bbb/chin005m.raw  Heidelberg    701-2011  as GM, its two trees from 701 4% narrower
//   raw/bbb/chin006m.raw  Tucson        801-2011  as GM
//   raw/bbb/QFm.raw       compact      1001-2011  as GM (not one of the seven)
// The group (the seven files in the order DLH, GM, HYG, ZMSX, dulan, chin005, chin006) spans
// -2100 to 2011 with 4 or more series in every year and more than 25 from 1900 on; GM begins
// after row 2000 of the group (row 3102). Every site file begins in or before 1001 and ends in
// 2011. Pith files (stem + "pth", "(A10,I6,F8.0)": name, pith year, offset in cm) carry the
// tree's altitude in metres in a fourth field (columns 25-30) for every site but GM, whose pith
// file has three fields (its trees stand at 3400 m). Altitudes, uniform: DLH 3700-4100 (base
// 3900, so trees above and below 3800), HYG 3300-3600 (base 3400), QF 3250-3500 (3350), ZMSX
// 3400-3700 (3500), dulan 3550-3850, chin005 3500-3800, chin006 3600-3900.
//
// Merged files (Tucson, a pith file each without altitudes):
//   raw/bbb/Allm.raw           the group's series whose first year is -1650 or later, in group
//                              order, their values to the thousandth: at most 430 trees,
//                              chronology within -1650-2011 (at most 3700 years), 2011 its last
//                              year, more than 24 series from 1900 on
//   raw/bbb/bbb1/All_Pm.raw    419 trees of 19 sites, site after site with the tree boundaries
//                              0, 9, 37, 59, 85, 134, 160, 186, 217, 228, 237, 250, 257, 276,
//                              301, 307, 321, 381, 399, 419; each tree 50-150 rings ending in
//                              1990-2011; each site's trees share a site component besides
//                              the moisture signal (site component 0.08 and own noise 0.15,
//                              where the group's sites have 0.06 and 0.25)
//   raw/bbb/bbb1/All_Midm.raw  the first 270 series of All_Pm.raw (their bytes and pith lines)
// Dulan-area versions (Tucson), each spanning at least 1001-1993:
//   raw/bbb/dulan/chin005.raw         the chin005m trees cut at 1993 (trees with fewer than 30
//                                     rings up to 1993 left out): same names, years and
//                                     values (to the thousandth)
//   raw/bbb/dulan/chin005-Shenge.rwl  the trees of dulan/chin005.raw measured again: each ring
//                                     times 1 + 3% noise (r > 0.95 for every tree)
//   raw/bbb/dulan/chin006.raw, chin006-Dulan.rwl  likewise of chin006m
//   raw/bbb/dulan/dulan.rwl           the dulanm trees cut at 1993
//
// Station climate (monthly climate files, (I4,12I5), -999 a missing month), from their own
// random numbers (seed + 8050) after everything above, so the ring files do not change:
//   raw/bbb/clim/stat/T_<station>.met  tenths of a degree C, Chaka, Delingha, Dulan, Jiuquan,
//                                      Qilian, Tuole, Yeniugou, Zhangye
//   raw/bbb/clim/stat/P_<station>.met  mm, the same eight stations
//   1951-2011, Tuole from 1957; about 1% of the months -999 (never a whole month's record).
//   Precipitation peaks in July; every month of the growth year (previous July to June) is
//   scaled by exp(0.8 m) of the moisture signal m of that growth year, so the chronologies
//   respond most to the previous-July-to-June mean. June and July temperatures rise by 25 m
//   tenths of a degree with the moisture signal of their own year.
//   raw/bbb/clim/DelinghaHom.met       T_Delingha with 4 tenths added before 1975, its gaps
//                                      filled from a neighbouring year
//   raw/bbb/clim/Tdelingha.dat         T_Delingha 1951-2005, each value moved by -2 to 2
//   raw/bbb/clim/T<name>.dat           likewise for chaka, dulan, jiuquan, babao (Qilian),
//                                      yeniugou, zhangye
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/rng.h"
#include "tools/demosets.h"

namespace demosets {

namespace {

constexpr int kChinaY0 = -2100, kChinaY1 = 2011; // years of the moisture signal and span of the group
constexpr int kAllFirst = -1650;                 // Allm.raw holds the group's trees from this first year on
constexpr int kCut = 1993;                       // last year of the Dulan-area versions
// From kModernFirst on the moisture signal stays at or above kModernLow: no year of the last
// 160 years is among the driest of the sites' long chronologies, so their annual normal-score
// chronologies stay inside the fixed -2.0 to 1.99 of the figure that shows 1851-2011.
constexpr int kModernFirst = 1851;
constexpr double kModernLow = -0.2;

double china_normal(core::Rng& rng) {
    const double u = 1.0 - rng.uniform(), v = rng.uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
}

// A yearly series over kChinaY0..kChinaY1: AR(1) with coefficient `ar` and spread `sd`, plus a slow part.
class Yearly {
  public:
    Yearly(core::Rng& rng, double ar, double sd, double slow_sd)
        : v_(static_cast<std::size_t>(kChinaY1 - kChinaY0 + 1)) {
        double a = 0.0, slow = 0.0;
        for (double& x : v_) {
            a = ar * a + sd * std::sqrt(1.0 - ar * ar) * china_normal(rng);
            slow = 0.98 * slow + slow_sd * china_normal(rng);
            x = a + slow;
        }
    }
    double at(int y) const { return v_[static_cast<std::size_t>(y - kChinaY0)]; }
    // Raises the values from year `first` on to at least `lo`.
    void floor_from(int first, double lo) {
        for (std::size_t i = static_cast<std::size_t>(first - kChinaY0); i < v_.size(); ++i)
            v_[i] = std::max(v_[i], lo);
    }

  private:
    std::vector<double> v_;
};

// A tree's response to the shared and site signals x (log units) eases above kPeak towards
// kPeak + kReach, so that the rare high years of the 4100-year mean index stay within about
// 2.9 spreads of it; a tree's own noise draws its deviates cut at +-kOwnCut, so that the mean of
// a few trees stays near the signal. The response and the own noise together reach at most kTop
// (log units): a year where both run high, one of a few trees' (as in DLH's early centuries),
// does not carry the mean index past 2.9 spreads.
constexpr double kPeak = 0.2, kReach = 0.1;
constexpr double kOwnCut = 2.0;
constexpr double kTop = 0.6;
// Before kAloneEnd (the first year of every site but DLH) DLH's twelve to nineteen trees alone
// build the group's chronologies. There a tree follows the signals kAloneGain-fold and the
// response and own noise together reach at most kAloneTop: the mean of so few trees keeps a
// signal strong enough against their noise (an RBar that holds the EPS of 200-year windows over
// 0.7), and a year where many of them run high together does not carry the 4100-year z-scored
// mean index past 2.9.
constexpr int kAloneEnd = 601;
constexpr double kAloneGain = 1.2, kAloneTop = 0.4;

double china_response(double x) { return x > kPeak ? kPeak + kReach * std::tanh((x - kPeak) / kReach) : x; }

// A tree's first year, ring count and pith.
struct ChinaPlace {
    int fy, n;
};

// Ring widths (mm) of one tree: age trend times the shared and site signals and its own AR(1)
// noise of spread own_sd, all times `scale`; its pith lies pith_gap to pith_gap + 30 years before
// its first ring. The age trend falls from 0.39-0.53 mm at the pith towards a floor of 0.07-0.12 mm
// (kTrend times 0.85-1.15 and 0.15-0.25), so the mean widths by ring age, even at the youngest ages
// where one to four trees build them, stay under the 0.6 to 0.8 tops of the fixed "Mean Ring"
// frames. The pith offset distance takes the same factor: the growth-rate sort adds it to the
// rings' sum, so the trees' growth-rate order does not hang on the factor.
constexpr double kTrend = 0.46;
Series china_grow(const std::string& name, const ChinaPlace& p, const Yearly& common, const Yearly& site,
                  core::Rng& rng, double own_sd = 0.25, int pith_gap = 1, double scale = 1.0) {
    Series t;
    t.name = name;
    t.fy = p.fy;
    t.pith = p.fy - pith_gap - rng.between(0, 30);
    t.pthr = kTrend * (0.5 + 15.0 * rng.uniform());
    const double level = kTrend * (0.7 + 0.2 * rng.uniform()), rate = 0.005 + 0.015 * rng.uniform();
    const double floor = kTrend * (0.15 + 0.1 * rng.uniform());
    double own = 0.0;
    for (int j = 0; j < p.n; ++j) {
        const int y = p.fy + j, age = y - t.pith;
        own = 0.5 * own + own_sd * std::sqrt(0.75) * std::clamp(china_normal(rng), -kOwnCut, kOwnCut);
        const bool alone = y < kAloneEnd;
        const double x = (alone ? kAloneGain : 1.0) * (common.at(y) + site.at(y));
        const double w = scale * (level * std::exp(-rate * age) + floor) *
                         std::exp(std::min(china_response(x) + own, alone ? kAloneTop : kTop));
        t.v.push_back(std::clamp(w, 0.01, 9.0));
    }
    t.ok.assign(t.v.size(), 1);
    return t;
}

// Places of a site over first..kChinaY1: `lanes` lanes of overlapping trees of lmin..lmax rings cover
// every year (a lane's last tree ends in kChinaY1), then `living` trees of 80-300 rings (at most the
// site's span) end in kChinaY1; the order is shuffled.
std::vector<ChinaPlace> site_places(int first, int lanes, int lmin, int lmax, int living, core::Rng& rng) {
    std::vector<ChinaPlace> p;
    for (int lane = 0; lane < lanes; ++lane) {
        int fy = first;
        for (;;) {
            const int n = rng.between(lmin, lmax);
            if (kChinaY1 - fy + 1 <= lmax) {
                const int last = std::max(kChinaY1 - fy + 1, lmin);
                p.push_back({kChinaY1 - last + 1, last});
                break;
            }
            p.push_back({fy, n});
            fy = fy + n - rng.between(10, 40);
        }
    }
    for (int t = 0; t < living; ++t) {
        const int n = std::min(rng.between(80, 300), kChinaY1 - first + 1);
        p.push_back({kChinaY1 - n + 1, n});
    }
    for (int i = static_cast<int>(p.size()) - 1; i > 0; --i)
        std::swap(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(rng.between(0, i))]);
    return p;
}

std::string china_numbered(const std::string& prefix, int digits, int k) {
    char b[16];
    std::snprintf(b, sizeof b, "%0*d", digits, k);
    return prefix + b;
}

// chin005's lanes begin in 701 with two trees whose widths decline slowly with age, so they stand
// over the one-curve RCS curve of the three Dulan-area site files; 4% narrower, the 50-year spline
// of their mean index stays under 1.5 in the 840s, where they alone build it.
constexpr double kC05First = 0.96;

struct ChinaSite {
    const char* path;
    Layout layout;
    const char* prefix;
    int digits, first, lanes, lmin, lmax, living;
    int alt_lo, alt_hi;       // altitude range in metres; 0, 0: no altitude field
    double first_scale = 1.0; // width factor of the lanes' first trees (those from the site's first year)
};
// The seven sites of the group in reading order, then QF.
const ChinaSite kChinaSites[] = {
    {"raw/bbb/DLHm.raw", Layout::tucson, "DLH", 3, kChinaY0, 12, 350, 600, 8, 3700, 4100},
    {"raw/bbb/GMm.raw", Layout::compact, "GM", 3, 1001, 2, 200, 450, 6, 0, 0},
    {"raw/bbb/HYGm.raw", Layout::heidelberg, "HYG", 3, 801, 2, 200, 450, 6, 3300, 3600},
    {"raw/bbb/ZMSXm.raw", Layout::tucson, "ZMSX", 2, 901, 2, 200, 450, 6, 3400, 3700},
    {"raw/bbb/dulanm.raw", Layout::compact, "DUL", 3, 601, 2, 200, 450, 6, 3550, 3850},
    {"raw/bbb/chin005m.raw", Layout::heidelberg, "C05", 3, 701, 2, 200, 450, 6, 3500, 3800, kC05First},
    {"raw/bbb/chin006m.raw", Layout::tucson, "C06", 3, 801, 2, 200, 450, 6, 3600, 3900},
    {"raw/bbb/QFm.raw", Layout::compact, "QF", 3, 1001, 2, 200, 450, 6, 3250, 3500},
};
constexpr int kGroupSites = 7;
// DLH's twelve lanes all begin in -2100, so their first trees end together between -1750 and
// -1500 and few trees span a 200-year window there. kBridges trees more, from their own random
// numbers (seed + 8100), begin in -1840 to -1800 and hold 380-420 rings; their piths lie 150-180
// years before their first ring (cores that missed the pith), so they add no young rings to the
// age curves.
constexpr int kBridges = 4;

// Tree boundaries of the 19 sites of All_Pm.raw: site k holds trees kPm[k-1] + 1 to kPm[k].
constexpr int kPm[] = {0,   9,   37,  59,  85,  134, 160, 186, 217, 228,
                       237, 250, 257, 276, 301, 307, 321, 381, 399, 419};
constexpr int kMid = 270; // All_Midm.raw: the first kMid trees of All_Pm.raw
// The spreads of the 19 sites' own yearly parts and of their trees' own noise: small enough that
// the four regions' mean indices of a few young trees stay inside the 0.5-1.5 of their figure.
constexpr double kPmSiteSd = 0.08, kPmOwnSd = 0.15;

// Appends the altitude of each series (I6, columns 25-30) to the lines of a pith file.
void add_altitudes(const std::string& pith, const std::vector<int>& alt) {
    std::vector<std::string> lines;
    {
        std::ifstream in(pith, std::ios::binary);
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
    }
    if (lines.size() != alt.size())
        throw std::logic_error(pith + " does not hold a line a series");
    std::ofstream out(pith, std::ios::binary | std::ios::trunc);
    for (std::size_t i = 0; i < lines.size(); ++i)
        out << lines[i] << core::fmt_i(alt[i], 6) << '\n';
    out.close();
    if (!out)
        throw std::runtime_error("demo file " + pith + " not written");
}

std::string pith_of(const std::string& path) { return path.substr(0, path.rfind('.') + 1) + "pth"; }

// The trees of a set cut at `last`: rings after it dropped, trees with fewer than 30 rings up to
// it left out.
Set cut_at(const Set& s, int last) {
    Set r;
    for (Series t : s) {
        if (last - t.fy + 1 < 30)
            continue;
        const auto n = static_cast<std::size_t>(std::min(t.n(), last - t.fy + 1));
        t.v.resize(n);
        t.ok.resize(n);
        r.push_back(std::move(t));
    }
    return r;
}

// The same trees measured again: each ring times 1 + 3% noise.
Set remeasured(Set s, core::Rng& rng) {
    for (Series& t : s)
        for (double& x : t.v)
            x = std::max(0.01, x * (1.0 + 0.03 * china_normal(rng)));
    return s;
}

// Per year of kChinaY0..kChinaY1, the number of series with a ring.
std::vector<int> china_depth(const Set& s) {
    std::vector<int> d(static_cast<std::size_t>(kChinaY1 - kChinaY0 + 1), 0);
    for (const Series& t : s)
        for (int y = t.fy; y <= t.ly(); ++y)
            ++d[static_cast<std::size_t>(y - kChinaY0)];
    return d;
}

constexpr int kClimFirst = 1951;
constexpr const char* kStations[] = {"Chaka",  "Delingha", "Dulan",    "Jiuquan",
                                     "Qilian", "Tuole",    "Yeniugou", "Zhangye"};
constexpr const char* kPrevious[] = {"chaka", "delingha", "dulan",    "jiuquan",
                                     "babao", "",         "yeniugou", "zhangye"};
constexpr int kLateStation = 5; // Tuole, from kLateFirst
constexpr int kLateFirst = 1957;
constexpr double kPrecip[12] = {2, 3, 6, 12, 30, 55, 75, 65, 40, 12, 3, 2};               // mm
constexpr double kTemp[12] = {-120, -90, -30, 30, 90, 130, 160, 150, 100, 30, -50, -110}; // tenths

// The station files and the older Delingha versions, from the moisture signal `common`.
void write_china_climate(Sink& sink, const Yearly& common, std::uint32_t seed) {
    core::Rng rng(seed + 8050);
    const int years = kChinaY1 - kClimFirst + 1;
    for (int st = 0; st < 8; ++st) {
        core::Mat1<double> t(years, 12), p(years, 12);
        const double wet = 0.7 + 0.6 * rng.uniform(), warm = 40.0 * china_normal(rng);
        for (int r = 1; r <= years; ++r) {
            const int y = kClimFirst + r - 1;
            for (int m = 1; m <= 12; ++m) {
                const int growth = m >= 7 ? std::min(y + 1, kChinaY1) : y;
                p(r, m) = std::round(wet * kPrecip[m - 1] *
                                     std::exp(0.8 * common.at(growth) + 0.3 * china_normal(rng)));
                t(r, m) =
                    std::round(kTemp[m - 1] + warm + (m == 6 || m == 7 ? 25.0 * common.at(y) / 0.3 : 0.0) +
                               15.0 * china_normal(rng));
                const bool late = st == kLateStation && y < kLateFirst;
                // Keep the first and last year whole, so each month spans the station's years.
                const bool gap = y > kClimFirst + 6 && y < kChinaY1 && rng.uniform() < 0.01;
                if (late || gap)
                    t(r, m) = -999;
                if (late || (y > kClimFirst + 6 && y < kChinaY1 && rng.uniform() < 0.01))
                    p(r, m) = -999;
            }
        }
        const int first = st == kLateStation ? kLateFirst : kClimFirst;
        const int skip = first - kClimFirst;
        core::Mat1<double> ts(years - skip, 12), ps(years - skip, 12);
        for (int r = 1; r <= years - skip; ++r)
            for (int m = 1; m <= 12; ++m) {
                ts(r, m) = t(r + skip, m);
                ps(r, m) = p(r + skip, m);
            }
        const std::string name = kStations[st];
        sink.climate("raw/bbb/clim/stat/T_" + name + ".met", name + " temperature (0.1 C)", first, kChinaY1,
                     ts);
        sink.climate("raw/bbb/clim/stat/P_" + name + ".met", name + " precipitation (mm)", first, kChinaY1,
                     ps);
        if (name == "Delingha") {
            core::Mat1<double> hom(years, 12);
            for (int r = 1; r <= years; ++r)
                for (int m = 1; m <= 12; ++m) {
                    const double v = t(r, m) == -999 ? t(r > 1 ? r - 1 : r + 1, m) : t(r, m);
                    hom(r, m) = v + (kClimFirst + r - 1 < 1975 ? 4.0 : 0.0);
                }
            sink.climate("raw/bbb/clim/DelinghaHom.met", "Delingha homogenised (0.1 C)", kClimFirst, kChinaY1,
                         hom);
        }
        if (*kPrevious[st] != 0) {
            const int n = 2005 - kClimFirst + 1;
            core::Mat1<double> prev(n, 12);
            for (int r = 1; r <= n; ++r)
                for (int m = 1; m <= 12; ++m) {
                    const int dv = rng.between(-2, 2);
                    prev(r, m) = t(r, m) == -999 ? -999 : t(r, m) + dv;
                }
            sink.climate(std::string("raw/bbb/clim/T") + kPrevious[st] + ".dat", name + " previous (0.1 C)",
                         kClimFirst, 2005, prev);
        }
    }
}

} // namespace

void write_china(Sink& sink, std::uint32_t seed) {
    core::Rng rng(seed + 8000);
    Yearly common(rng, 0.4, 0.15, 0.011);
    common.floor_from(kModernFirst, kModernLow);

    // The site files.
    std::vector<Set> sites;
    for (const ChinaSite& s : kChinaSites) {
        const Yearly own(rng, 0.3, 0.06, 0.0);
        Set set;
        int k = 0;
        for (const ChinaPlace& p : site_places(s.first, s.lanes, s.lmin, s.lmax, s.living, rng))
            set.push_back(china_grow(china_numbered(s.prefix, s.digits, ++k), p, common, own, rng, 0.25, 1,
                                     p.fy == s.first ? s.first_scale : 1.0));
        const std::size_t drawn = set.size();
        core::Rng later(seed + 8100);
        if (sites.empty()) // DLH
            for (int b = 0; b < kBridges; ++b) {
                const ChinaPlace p{-1800 - later.between(0, 40), later.between(380, 420)};
                set.push_back(
                    china_grow(china_numbered(s.prefix, s.digits, ++k), p, common, own, later, 0.25, 150));
            }
        sink.raw(s.path, set, s.layout);
        if (s.alt_hi > 0) {
            std::vector<int> alt;
            for (std::size_t i = 0; i < set.size(); ++i)
                alt.push_back(i < drawn ? rng.between(s.alt_lo, s.alt_hi)
                                        : later.between(s.alt_lo, s.alt_hi));
            add_altitudes(pith_of(s.path), alt);
        }
        sites.push_back(std::move(set));
    }

    Set group, all;
    for (int k = 0; k < kGroupSites; ++k)
        for (const Series& t : sites[static_cast<std::size_t>(k)]) {
            group.push_back(t);
            if (t.fy >= kAllFirst)
                all.push_back(t);
        }
    const auto d = china_depth(group);
    if (*std::min_element(d.begin(), d.end()) < 4 ||
        *std::min_element(d.begin() + (1900 - kChinaY0), d.end()) <= 25)
        throw std::logic_error("the China site group is too thin");
    if (all.size() > 430)
        throw std::logic_error("Allm.raw holds more than 430 trees");
    sink.raw("raw/bbb/Allm.raw", all);

    // The 19 sites' trees, and the first 270 of them.
    Set pm;
    for (int k = 1; k <= 19; ++k) {
        const Yearly own(rng, 0.3, kPmSiteSd, 0.0);
        for (int i = kPm[k - 1] + 1; i <= kPm[k]; ++i) {
            const int n = rng.between(50, 150), last = rng.between(1990, kChinaY1);
            char name[16];
            std::snprintf(name, sizeof name, "P%02d%03d", k, i - kPm[k - 1]);
            pm.push_back(china_grow(name, {last - n + 1, n}, common, own, rng, kPmOwnSd));
        }
    }
    sink.raw("raw/bbb/bbb1/All_Pm.raw", pm);
    sink.raw("raw/bbb/bbb1/All_Midm.raw", Set(pm.begin(), pm.begin() + kMid));

    // The Dulan-area versions.
    const Set c005 = cut_at(sites[5], kCut), c006 = cut_at(sites[6], kCut);
    sink.raw("raw/bbb/dulan/chin005.raw", c005);
    sink.raw("raw/bbb/dulan/chin005-Shenge.rwl", remeasured(c005, rng));
    sink.raw("raw/bbb/dulan/chin006.raw", c006);
    sink.raw("raw/bbb/dulan/chin006-Dulan.rwl", remeasured(c006, rng));
    sink.raw("raw/bbb/dulan/dulan.rwl", cut_at(sites[4], kCut));

    write_china_climate(sink, common, seed);
}

} // namespace demosets
