// The Yamal and Polar Urals set's demo data: the regional ring-width and density files its
// studies read, under raw/yam/ and raw/polar/ of the sets folder.
//
// Driver: one synthetic monthly grid-box temperature (degrees C) for the years -800 to 2010
// (yamal_grid): monthly means near those of a tundra grid box (July about 13 C, January about
// -24 C) plus an anomaly with a slow part shared by all months (strongest May to September), a
// summer part shared by June to August and each month's own noise. Ring widths follow the
// June-July mean, densities the July-August mean; each tree adds its age trend (pith year
// before its first ring), a growth rate of its own (half the trees slow growers, 0.55-0.8, half
// fast, 1.3-1.45) and its own autocorrelated noise (the Polar Urals widths: single summers
// taken twice over and noise that alternates from year to year, so that their trees agree as a
// real site's do, R-bar about 0.55).
// Random numbers: core::Rng seeded with the generator's seed + 8000 (the grid), + 8001 (the
// trees), + 8101 (the regional file's further sub-fossil lanes) and + 8208 (the trees that fill
// the sites); the other writers below name their own.
//
// Raw files (each with a pith file of the same stem, ".pth"; series names are the site code
// and a number; widths in millimetres):
//   raw/yam/ the twelve Yamal sites, about 1450-2006, 5 to 12 series each, in three layouts:
//     yml-sub.rwl (SUB01.., Tucson), ccc.rwl (CCC.., Tucson), hdt.rwl (HDT.., Heidelberg),
//     jahm.raw (JAH.., compact), pm0.rwl (PM0.., Tucson), por.raw (POR.., Heidelberg),
//     pvx.rwl (PVX.., compact), tnl.rwl (TNL.., Tucson), yad.raw (YAD.., Tucson),
//     yx0.rwl (YX0.., compact), yml-old.raw (OLD.., Heidelberg), khad.raw (KHAD.., Tucson).
//     Sites 2-10 share four lanes of overlapping trees of 80-220 rings over 1550-2006 (each
//     lane's last tree ends in 2006) and have two more trees each, one ending in 1978 to 2005
//     (site k in 1972 + 3k, from site 7 on 3 years later), one in 1996 to 2006; sites 1 ("SUB") and
//     11 ("Old") hold 4 trees each ending before 1950; site 12 ("KHAD") 5 living trees, not in
//     the regional file, each cored 10 or more years from its pith, with less noise of its own
//     than the other sites' trees and following summers no warmer than 1.8 C (the others 2.6 C).
//     Sites 1 to 11 are then filled wherever they hold fewer than 3 trees a year (fill_sites):
//     trees of 30-220 rings and middling growth (0.75-1.25), cored within 5 years of their pith,
//     short of any year in which yamalad.raw would hold more than 38 series; where none can
//     begin for that count, sites 2-10 get a tree running on to their last year (at most 300
//     rings), which ends after 1996 and so is not in yamalad.raw. The Yamal widths' young rings
//     stand near 0.65-1.45 mm, their old ones near 0.25-0.45 mm, times the growth rate. Rings
//     not measured: ccc.rwl series 1 ring 15; pm0.rwl every series that has a ring in the year
//     30 years after its first series' first year (a site year with every ring missing).
//   raw/yam/yml-all.raw  the series of sites 1 to 11 (names, years, piths and values as in the
//     site files, in site order), then the sub-fossil series YSF01.. (four lanes from -800 to
//     1700 and a few more trees, then twelve lanes from -800 to 1850 with fast and slow growers
//     by turns; 150-400 rings; their widths following the June-July anomaly with its single
//     summers' departures from their 31-year mean squeezed, taken up to 2.6 C);
//     -800 to 2006 with 4 or more series every year, 16 or more to 1700; series end both
//     before 1950 and after 1951. Tucson layout.
//   raw/yam/yamalad.raw  the series of yml-all.raw that end by 1996, in its order: an earlier
//     version of the collection, from -800 to after 1957.
//   raw/yam/yamal_all.raw  the series of yml-all.raw that end by 2002, in its order: the version
//     between the two, from -800 to after 1957 (write_yamal_all).
//   raw/polar/polar.raw  Polar Urals ring widths POL01.., 850-2006, 16 or more series every
//     year: sixteen lanes of trees of 150-400 rings (each lane's last tree ends in 2006) and a few
//     more trees; series end both before 1950 and after 1951; their widths follow the June-July
//     anomaly with its single summers' departures from their 31-year mean squeezed, taken
//     between -2.8 and 1.9 C.
//   raw/polar/polarxs.mxd  the densities (g/cm3) of the same trees: names, years and piths of
//     polar.raw in its order (its pith file polarxs.pth holds polar.pth's lines); they follow the
//     July-August anomaly with its single summers' departures from their 31-year mean squeezed,
//     taken up to 2.0 C.
//   raw/yam/clim/ the monthly grid-box temperature files of the climate studies (write_climate):
//     4vT67.5N67.5E.dat (the central box), 4vT62.5N67.5E.dat, 4vT62.5N72.5E.dat (the boxes to
//     its south), 4T67.5N62.5E.dat, 4T67.5N72.5E.dat, 4T72.5N67.5E.dat, 4T72.5N72.5E.dat,
//     1880-2010, and Salehard.dat (the station), 1883-2006; about 10 kB each.
//   raw/polar/poula/ the Polar Urals groups (write_polar_groups), 1601-2005 unless said, their
//     widths (also those under purla/ and raw/ural/) at 0.35 of the Polar Urals trees' level,
//     following summers no warmer than 2.2 C, growth rates 0.84-0.93 and 1.10-1.16:
//     pou_la_mod.raw (PLM.., 11 series), pou_la_sub.raw (PLS.., sub-fossil, 700-1620, 16),
//     polurula.raw (PLU.., update, 8; PLU02 one ring not measured), each with its density twin
//     (.mxd, same trees); polurula.prn: 4 heading lines, then per update tree (A8,51X,A4) its
//     name and type: "stem" and "root" by turns, the third "STEM";
//     pou_la_stem.raw and .mxd (PLST.., stem-only trees), polustem.raw (the update trees typed
//     "stem"), pou_la_modadj.mxd (PLMA.., densities of the modern trees), polurulaxadj.mxd
//     (PLUA.., densities of the update trees and three trees from 700 to 720).
//   raw/polar/purla/ purlasim.raw (PUS..) and purlasi_scm.raw (PSC..), with densities
//     purlaxadj1.mxd (PUSA..) and purlaxadj2.mxd (PSCA..); raw/ural/russ001.rwl (RUS..).
//   raw/yam/supp/ earlier versions of the regional chronologies (write_yamal_supp):
//     harbelmoss.dat (a header line, then (I5,F8.3) per year 961-1969: 1009 lines),
//     polerecon123.dat (a header line, then (I5,F8.2) per year 914-1990: 1077 lines),
//     polartrw.norm and polarmxd.norm ((I5,I8,F8.3,F8.2) per year 914-1990: year, larch trees
//     standing, mean index, normalised index; 1077 lines), and Tucson chronology files of one
//     chronology each: PolarMav2002.crn (870-2001, thousandths), PolarTRW2013.crn and
//     PolarMXD2013.crn (normal scores 850-2006 in hundredths), and Old_Yam.crn (five Yamal
//     chronologies, each over 1-1996 at least, the earliest from -800, thousandths). Each
//     version's values are squeezed towards their mean so that, as z-scores over the years its
//     figure normalises over (961-1969, the Yamal ones 1-1996), none lies beyond 2.3.
//   raw/polar/poula/pou_lam.raw and pou_lam.mxd (PLL.., larch widths and densities of the same
//     trees, 935-1990).
// Sizes (seed 1): about 16,000 rings in the site files, 62,000 in yml-all.raw (261 series),
// 55,000 in yamalad.raw (228 series), 21,000 in each Polar file (75 series); about 4 MB in all.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/portable_sort.h"
#include "core/rng.h"
#include "tools/demo_growth.h"
#include "tools/demosets.h"

namespace demosets {

namespace {

constexpr int kYamalLast = 2006; // last year of the living trees
constexpr int kAdLast = 1996;    // yamalad.raw: the regional file's series that end by this year
// The warmest June-July anomaly the sub-fossil widths follow, C: the grid's warmest summers before
// the sites begin (up to 4.0 C in -473) would otherwise lift the regional file's yearly
// chronology, built by the sub-fossil trees alone, past the fixed ranges of the figures drawn
// from it. Taken after the squeeze (kFossilSqueeze), it trims eight summers (394, 409, 1106,
// 1110, 1111, 1117, 1119 and 1357, up to 2.79 C), which would otherwise also drop the adjusted
// effective EPS of the 2000 version under its fixed floor of 0.7.
constexpr double kFossilWarmest = 2.6;
// The sub-fossil trees beyond the first four lanes: kFossilLanes lanes from -800 to
// kFossilLanesLast. With four to eight trees a year, the adjusted effective EPS of the
// regional file's 50-year windows fell under the fixed 0.7 floor of the EPS figures over much
// of -800 to the 1570s, and single years of its chronologies passed the fixed z-score and
// index ranges; with sixteen or more the EPS stays over its floor and, with the summers squeezed
// (kFossilSqueeze), every single year before the sites inside. Running on to 1850, the lanes
// carry the depth over the years the site trees thin out.
constexpr int kFossilLanes = 12, kFossilLanesLast = 1850;
// The warmest June-July anomaly the site trees' widths follow, C: the warm summers of the grid's
// last decades (up to 3.7 C in 2006) would otherwise lift the site chronologies and their
// z-scores over the site figures' fixed tops, and the z-scores of the regional file's 100-year
// spline chronology further over their fixed top of 3.0 in the 2000s.
constexpr double kSiteWarmest = 2.6;
// The Yamal widths' age trend (yamal_grow), mm: a tree's young rings stand near level + floor,
// its old ones near floor, the level drawn from kYamalLevel to kYamalLevel + kYamalLevelSpread and
// the floor likewise. With the Polar trees' trend (level 0.6-1.6, floor 0.1-0.3) the mean curves
// by ring age, built by a few trees at their youngest ages, pass the fixed tops of the site and
// regional figures (1.4-1.8 mm), and the population drawn at random from the regional file's
// trees, which ends with their oldest rings, has a mean width under its panel's fixed 0.3 there.
// With a floor from 0.18 the rings of 1880-2006, taken 0.6-fold from 1880 by the step study, had a
// smoothed mean under its ring-width panel's fixed 0.25 from the 1920s on.
constexpr double kYamalLevel = 0.4, kYamalLevelSpread = 0.6, kYamalFloor = 0.25, kYamalFloorSpread = 0.2;
// Sites 1 to 11 filled from a random stream of their own: wherever a site holds fewer than
// kSiteDepth trees in a year between its first and last, a tree of middling growth begins there,
// cored within kFillPithGap years of its pith, so that no site chronology or site curve by ring
// age is built by one fast or slow grower alone. A fill tree stops before any year in which
// yamalad.raw would hold kRegionalMost series (the count figure of the regional files tops at
// 40); one of fewer than kFillShortest rings is left out. Where no such tree can begin, a site of
// living trees gets one from that year to its last instead, of at most kFillLongest rings: it
// ends after 1996 and so stays out of yamalad.raw (the sites 1-2 trees deep in the years at that
// count lifted their chronologies over the fixed 3.0 of the site figure).
constexpr int kSiteDepth = 3, kFillPithGap = 5, kRegionalMost = 38, kFillShortest = 30, kFillLongest = 300;
// The KHAD site (site 12): each tree's own noise (log units; the other sites 0.22), the fewest
// years between a tree's pith and its first ring, and the warmest June-July anomaly its widths
// follow (C; the other sites kSiteWarmest). Its five trees are all fast growers, so their mean
// index stands above the all-site chronology; with the others' noise or their warmest summer it
// passes the KHAD figure's fixed 2.3 in the warm summer of 1909. A tree cored within two years of
// its pith would build the site's youngest ring ages alone, above the fixed 1.8 mm of the site
// curves by ring age.
constexpr double kKhadNoise = 0.10, kKhadWarmest = 1.8;
constexpr int kKhadPithGap = 10;
// The Polar Urals widths: log-width response per degree of the June-July anomaly, the spread of
// each tree's own noise (log units) and its lag-one autocorrelation. Response and spread set the
// trees' mean pairwise correlation of high-passed widths (R-bar) near 0.55, as at a real site;
// the negative autocorrelation keeps the noise out of the decades, so that the trees still keep
// their chronology on the June-July mean at decadal scales. With a response of 0.3 and more noise
// (0.35, lag-one -0.6) the few modern trees reaching 390 years before their last ring dipped the
// end-aligned indices under the fixed 0.4 of the end-alignment figure there and the ratio
// chronology's z-scores over all frequencies passed the fixed 2.9 in 893; with 0.3 and 0.3 the
// smoothed count histograms of the Polar RCS indices, whose ratios' long right tail crowds the
// rest below their mean, topped their fixed 120 near -0.7; with less noise than response (0.3
// and 0.25) R-bar passes 0.6.
constexpr double kPolarJJ = 0.2, kPolarNoise = 0.2, kPolarAR = -0.4;
// Lanes of overlapping Polar Urals trees: with the spread of slow and fast growers in the RCS
// indices, the adjusted effective EPS of 50-year windows stays above 0.7 (the floor of the set's
// EPS figures) with a sample depth of about 16 trees.
constexpr int kPolarLanes = 16;
// The coldest and warmest June-July anomalies the Polar Urals widths follow, C: with their
// stronger response, the grid's extreme summers (-3.9 to 4.0 C) would otherwise carry the
// yearly Polar chronologies and their z-scores past the fixed ranges of the set's figures (the
// ratio chronology past the fixed 2.9 of the frequency-band figure in 879 and 1218).
constexpr double kPolarColdest = -2.8, kPolarWarmest = 1.9;
// The June-July anomaly the Polar Urals widths follow: its single summers' departures from their
// 31-year mean squeezed to within kPolarSqueeze degrees and taken kPolarGain-fold. With the
// summers as they are, the yearly Polar chronologies' z-scores and their 100-year spline and
// band-split versions pass the fixed ranges of the figures drawn from them in a few extreme
// summers; the gain keeps their year-to-year part strong beside the slow part, which the z-scores
// of the recent warming over 1801-2006 would otherwise lift over their fixed top. Squeezed to
// 1.0 degree (taken 1.8-fold), the warm summer of 893 still lifted the band-split ratio
// chronology over the fixed 2.0 of the band-split figure's panel b.
constexpr double kPolarSqueeze = 0.8, kPolarGain = 2.0;
// The June-July anomaly the sub-fossil widths follow: its single summers' departures from their
// 31-year mean squeezed to within kFossilSqueeze degrees and then taken kFossilGain-fold. The
// grid's summers have Gaussian tails, so the regional file's chronology, built by the sub-fossil
// trees alone before the sites begin, would pass the fixed z-score ranges (+-2.9, +-2.0 for
// the yearly close-ups) of the figures drawn from it in a few dozen warm years; the squeeze
// bounds its extremes, and the gain keeps the trees' common year-to-year signal (and so the EPS
// of the regional file) near its strength with the summers as they are. The slow part is kept.
// Squeezed to 1.2 degrees (taken 1.6-fold), the chronology's z-scores over all frequencies still
// passed the fixed 2.9 in -716 and 1369.
constexpr double kFossilSqueeze = 0.9, kFossilGain = 2.0;
// The Polar Urals densities: the July-August anomaly they follow, its single summers' departures
// from their 31-year mean squeezed to within kPolarDensitySqueeze degrees and taken
// kPolarDensityGain-fold, and the spread of each tree's own noise (log units). With the summers
// as they are, the yearly density chronologies and their z-scores pass the fixed ranges of the
// Polar figures (+-2.6 to +-2.9, +-1.9 to +-2.0 for the yearly ones) in their warmest summers;
// the little more tree noise keeps the tree indices' distribution over the fixed floor of the
// index histograms out to +-3 standard deviations.
constexpr double kPolarDensitySqueeze = 1.2, kPolarDensityGain = 1.2, kPolarDensityNoise = 0.05;
// The warmest July-August anomaly the Polar Urals densities follow, C: the squeezed summers of the
// recent warming would otherwise lift the yearly density z-scores over 900-1600 past the fixed
// 2.6 top of Fig7's last panel in 2003.
constexpr double kPolarDensityWarmest = 2.0;

// Monthly means of the grid box, degrees C.
constexpr double kMeans[12] = {-24.0, -23.0, -16.0, -9.0, -1.0, 8.0, 13.0, 10.0, 4.0, -5.0, -15.0, -21.0};

// The grid's anomaly from its monthly means, by year and month.
class YamalClimate {
  public:
    explicit YamalClimate(const core::Mat1<double>& grid) : g_(grid) {}
    // The same grid with the June-July and July-August anomalies' year-to-year departures d from
    // their centred 31-year means (fewer years at the grid's ends) squeezed to
    // gain x squeeze x tanh(d / squeeze), degrees: the slow part stays, the single summers keep
    // their order, and none lies more than gain x squeeze from its neighbourhood.
    YamalClimate(const core::Mat1<double>& grid, double squeeze, double gain) : g_(grid) {
        const auto squeezed = [&](int m1, int m2) {
            std::vector<double> raw, out;
            for (int y = kGridFirst; y <= kGridLast; ++y)
                raw.push_back(0.5 * (anomaly(y, m1) + anomaly(y, m2)));
            const int n = static_cast<int>(raw.size());
            for (int i = 0; i < n; ++i) {
                const int a = std::max(0, i - 15), b = std::min(n - 1, i + 15);
                double m = 0.0;
                for (int k = a; k <= b; ++k)
                    m += raw[static_cast<std::size_t>(k)];
                m /= b - a + 1;
                out.push_back(m +
                              gain * squeeze * std::tanh((raw[static_cast<std::size_t>(i)] - m) / squeeze));
            }
            return out;
        };
        jj_ = squeezed(6, 7);
        ja_ = squeezed(7, 8);
    }
    double anomaly(int y, int m) const { return g_(y - kGridFirst + 1, m) - kMeans[m - 1]; }
    // Drives ring width.
    double jj(int y) const {
        return jj_.empty() ? summer(y, 6) : jj_.at(static_cast<std::size_t>(y - kGridFirst));
    }
    // Drives density.
    double ja(int y) const {
        return ja_.empty() ? summer(y, 7) : ja_.at(static_cast<std::size_t>(y - kGridFirst));
    }

  private:
    // The mean anomaly of month m and the next.
    double summer(int y, int m) const { return 0.5 * (anomaly(y, m) + anomaly(y, m + 1)); }
    const core::Mat1<double>& g_;
    // The squeezed June-July and July-August anomalies by year from kGridFirst, or none.
    std::vector<double> jj_, ja_;
};

enum class YamalKind { Width, Density };

// The age trend of a tree's widths, mm: level and floor drawn from lo to lo + spread.
struct WidthShape {
    double level, level_spread, floor, floor_spread;
};
constexpr WidthShape kPolarShape{0.6, 1.0, 0.1, 0.2};
constexpr WidthShape kYamalShape{kYamalLevel, kYamalLevelSpread, kYamalFloor, kYamalFloorSpread};

// Where a tree stands: first year, ring count, pith year, pith offset (mm) and growth rate.
struct YamalPlace {
    int fy, n, pith;
    double pthr, growth;
    int ly() const { return fy + n - 1; }
};

// The growth classes: fast growers kFastLo to kFastLo + kFastSpread, slow ones kSlowLo to
// kSlowLo + kSlowSpread. A wider fast class (to 1.9) lifted the fastest third's chronology over the
// fixed 2.0 of the growth-class figure in the 1340s, a fast sub-fossil tree's RCS index over the
// fixed 3.0 of the EPS-window figure in 718 and the regional chronology's z-scores over their fixed
// 2.9 in single years of the sub-fossil trees.
constexpr double kFastLo = 1.3, kFastSpread = 0.15, kSlowLo = 0.55, kSlowSpread = 0.25;
double fast_rate(double u) { return kFastLo + kFastSpread * u; }
double slow_rate(double u) { return kSlowLo + kSlowSpread * u; }

YamalPlace place(int fy, int n, core::Rng& rng) {
    const bool fast = rng.uniform() < 0.5;
    return {fy, n, fy - 1 - rng.between(0, 30), 0.5 + 15.0 * rng.uniform(),
            fast ? fast_rate(rng.uniform()) : slow_rate(rng.uniform())};
}

// A growth rate's place within its class, 0 to 1.
double class_place(double g) {
    return g >= kFastLo ? (g - kFastLo) / kFastSpread : (g - kSlowLo) / kSlowSpread;
}

void by_first_year(std::vector<YamalPlace>& p) {
    core::portable_sort(p.begin(), p.end(),
                        [](const YamalPlace& a, const YamalPlace& b) { return a.fy < b.fy; });
}

// Places sorted by first year, then fast and slow growers by turns (the first fast), each
// keeping its place within its class.
void by_turns(std::vector<YamalPlace>& p) {
    by_first_year(p);
    for (std::size_t i = 0; i < p.size(); ++i) {
        double& g = p[i].growth;
        const double u = class_place(g);
        g = i % 2 == 0 ? fast_rate(u) : slow_rate(u);
    }
}

// `lanes` lanes of overlapping trees of lmin..lmax rings from first to last: every year has
// `lanes` trees or more, and each lane's last tree ends in `last`.
std::vector<YamalPlace> yamal_lanes(int first, int last, int lmin, int lmax, core::Rng& rng, int lanes = 4) {
    std::vector<YamalPlace> p;
    for (int lane = 0; lane < lanes; ++lane) {
        int fy = first;
        for (;;) {
            const int n = rng.between(lmin, lmax);
            if (last - fy + 1 <= lmax) {
                const int m = std::max(last - fy + 1, lmin);
                p.push_back(place(last - m + 1, m, rng));
                break;
            }
            p.push_back(place(fy, n, rng));
            fy = fy + n - rng.between(10, 40);
        }
    }
    return p;
}

// Ring values of one tree: its age trend and growth rate times the climate response, and its
// own AR(1) noise. Widths: log response `jj` per degree of the June-July anomaly (taken between
// `coldest` and `warmest`, degrees), own noise of spread `noise` (log units) and lag-one
// autocorrelation `ar`, age trend drawn from `shape`. Densities: the July-August anomaly taken
// between `coldest` and `warmest`, own noise of spread `dnoise` (log units).
std::vector<double> yamal_grow(YamalKind kind, const YamalPlace& p, const YamalClimate& c, core::Rng& rng,
                               double jj = 0.25, double noise = 0.22, double ar = 0.5, double coldest = -1e9,
                               double warmest = 1e9, double dnoise = 0.04,
                               const WidthShape& shape = kPolarShape) {
    std::vector<double> v;
    double own = 0.0;
    if (kind == YamalKind::Width) {
        const double level = shape.level + shape.level_spread * rng.uniform(),
                     rate = 0.01 + 0.03 * rng.uniform();
        const double floor = shape.floor + shape.floor_spread * rng.uniform();
        for (int j = 0; j < p.n; ++j) {
            const int y = p.fy + j, age = y - p.pith;
            own = ar * own + noise * std::sqrt(1.0 - ar * ar) * normal(rng);
            const double w = (level * std::exp(-rate * age) + floor) * p.growth *
                             std::exp(jj * std::clamp(c.jj(y), coldest, warmest) + own);
            v.push_back(std::clamp(w, 0.005, 9.0));
        }
    } else {
        const double base = 0.56 + 0.08 * rng.uniform();
        for (int j = 0; j < p.n; ++j) {
            const int y = p.fy + j, age = y - p.pith;
            own = 0.3 * own + dnoise * std::sqrt(0.91) * normal(rng);
            const double d = base * (1.0 - 0.2 * std::exp(-age / 25.0)) - 0.00006 * age;
            v.push_back(
                std::clamp(d * std::exp(0.05 * std::clamp(c.ja(y), coldest, warmest) + own), 0.2, 1.5));
        }
    }
    return v;
}

std::string yamal_numbered(const std::string& prefix, int k) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", k);
    return prefix + b;
}

Set yamal_make_set(const std::string& prefix, const std::vector<YamalPlace>& places, YamalKind kind,
                   const YamalClimate& c, core::Rng& rng, double jj = 0.25, double noise = 0.22,
                   double ar = 0.5, double coldest = -1e9, double warmest = 1e9, double dnoise = 0.04,
                   const WidthShape& shape = kPolarShape) {
    Set s;
    int k = 0;
    for (const YamalPlace& p : places) {
        Series t;
        t.name = yamal_numbered(prefix, ++k);
        t.fy = p.fy;
        t.pith = p.pith;
        t.pthr = p.pthr;
        t.v = yamal_grow(kind, p, c, rng, jj, noise, ar, coldest, warmest, dnoise, shape);
        t.ok.assign(t.v.size(), 1);
        s.push_back(std::move(t));
    }
    return s;
}

// The update sites' densities 0.15 g/cm3 up (young rings about 0.65, old about 0.78), so their
// curves by ring age lie inside the 0.55-0.85 frames of the update-site figure.
Set lifted(Set s) {
    for (Series& t : s)
        for (double& d : t.v)
            d += 0.15;
    return s;
}

// The Polar Urals group and update-site widths (write_polar_groups): kGroupLevel of the level
// of kPolarShape, summers no warmer than kGroupWarmest (C), and growth rates kGroupSpread of their
// departure from 1 (slow growers 0.84-0.93, fast ones 1.10-1.16). With that level and
// spread, the update sites' RCS curves pass the 1.5 mm top of their figure at young ages; with
// the grid's warmest summers (up to 3.6 C in 1978) and the full spread, the one-curve RCS mean
// of an update site built by two fast growers passes the fixed 3.0 of the separation figure.
constexpr double kGroupLevel = 0.35, kGroupSpread = 0.35, kGroupWarmest = 2.2;

// The set with every ring value times f.
Set scaled(Set s, double f) {
    for (Series& t : s)
        for (double& w : t.v)
            w *= f;
    return s;
}

// Fewer than 4 series in a year of first..last: the set is not a regional set.
void need_four(const Set& s, int first, int last, const char* what) {
    std::vector<int> d(static_cast<std::size_t>(last - first + 1), 0);
    for (const Series& t : s)
        for (int y = std::max(t.fy, first); y <= std::min(t.ly(), last); ++y)
            ++d[static_cast<std::size_t>(y - first)];
    if (*std::min_element(d.begin(), d.end()) < 4)
        throw std::logic_error(std::string(what) + " has a year with fewer than 4 series");
}

struct YamalSite {
    const char* file;
    const char* code;
    Layout layout;
};
const YamalSite kYamalSites[12] = {
    {"yml-sub.rwl", "SUB", Layout::tucson},     {"ccc.rwl", "CCC", Layout::tucson},
    {"hdt.rwl", "HDT", Layout::heidelberg},     {"jahm.raw", "JAH", Layout::compact},
    {"pm0.rwl", "PM0", Layout::tucson},         {"por.raw", "POR", Layout::heidelberg},
    {"pvx.rwl", "PVX", Layout::compact},        {"tnl.rwl", "TNL", Layout::tucson},
    {"yad.raw", "YAD", Layout::tucson},         {"yx0.rwl", "YX0", Layout::compact},
    {"yml-old.raw", "OLD", Layout::heidelberg}, {"khad.raw", "KHAD", Layout::tucson},
};

// The grid-box temperature files under raw/yam/clim/ (tenths of a degree, anomalies from the
// monthly means): the seven boxes of entry 48 over 1880-2010 and the Salekhard station over
// 1883-2006. The central box is the grid's anomaly with missing months; its neighbours are the
// centre plus an offset and their own noise. Random numbers: core::Rng seeded with + 8002.
void write_climate(Sink& sink, const YamalClimate& c, std::uint32_t seed) {
    constexpr int kFirst = 1880, kEnd = 2010, kYears = kEnd - kFirst + 1;
    core::Rng rng(seed + 8002);
    struct Hole {
        int y, m;
    };
    // Central box: January 1880 (so January starts a year after the others), and summer months
    // whose southern boxes hold both values (1885), only box 2 (1890), only box 3 (1895) or
    // neither (1899).
    const std::vector<Hole> centre_holes = {{1880, 1}, {1885, 6}, {1890, 7},
                                            {1895, 8}, {1899, 6}, {1902, 12}};
    const Hole box2_holes[] = {{1895, 8}, {1899, 6}};
    const Hole box3_holes[] = {{1890, 7}, {1899, 6}};
    auto holed = [](const auto& holes, int y, int m) {
        return std::any_of(std::begin(holes), std::end(holes),
                           [&](const Hole& h) { return h.y == y && h.m == m; });
    };
    struct Box {
        const char* file;
        const char* header;
        double offset, noise;
    };
    const Box boxes[7] = {
        {"4vT67.5N67.5E.dat", "Grid box 67.5N 67.5E temperature anomaly (0.1 C)", 0.0, 0.0},
        {"4vT62.5N67.5E.dat", "Grid box 62.5N 67.5E temperature anomaly (0.1 C)", 6.0, 4.0},
        {"4vT62.5N72.5E.dat", "Grid box 62.5N 72.5E temperature anomaly (0.1 C)", -4.0, 5.0},
        {"4T67.5N62.5E.dat", "Grid box 67.5N 62.5E temperature anomaly (0.1 C)", 3.0, 6.0},
        {"4T67.5N72.5E.dat", "Grid box 67.5N 72.5E temperature anomaly (0.1 C)", -2.0, 6.0},
        {"4T72.5N67.5E.dat", "Grid box 72.5N 67.5E temperature anomaly (0.1 C)", -8.0, 7.0},
        {"4T72.5N72.5E.dat", "Grid box 72.5N 72.5E temperature anomaly (0.1 C)", -10.0, 7.0},
    };
    for (int b = 0; b < 7; ++b) {
        core::Mat1<double> v(kYears, 12);
        for (int y = kFirst; y <= kEnd; ++y)
            for (int m = 1; m <= 12; ++m) {
                double t = 10.0 * c.anomaly(y, m) + boxes[b].offset + boxes[b].noise * normal(rng);
                const bool gap = (b == 0 && holed(centre_holes, y, m)) ||
                                 (b == 1 && holed(box2_holes, y, m)) || (b == 2 && holed(box3_holes, y, m)) ||
                                 // March: box 6 ends in 1910, box 7 starts in 1915 (no common years).
                                 (m == 3 && ((b == 5 && y > 1910) || (b == 6 && y < 1915)));
                v(y - kFirst + 1, m) = gap ? -999.0 : t;
            }
        sink.climate(std::string("raw/yam/clim/") + boxes[b].file, boxes[b].header, kFirst, kEnd, v);
    }
    constexpr int kStationFirst = 1883, kStationLast = 2006;
    core::Mat1<double> st(kStationLast - kStationFirst + 1, 12);
    for (int y = kStationFirst; y <= kStationLast; ++y)
        for (int m = 1; m <= 12; ++m)
            st(y - kStationFirst + 1, m) =
                (y == 1942 && m >= 6 && m <= 8) ? -999.0 : 10.0 * c.anomaly(y, m) + 8.0 * normal(rng);
    sink.climate("raw/yam/clim/Salehard.dat", "Salekhard station temperature anomaly (0.1 C)", kStationFirst,
                 kStationLast, st);
}

// The Polar Urals group, update-site and stem-only files under raw/polar/poula/, raw/polar/purla/
// and raw/ural/ (write_polar_groups in the header). Random numbers: core::Rng seeded with + 8003.
void write_polar_groups(Sink& sink, const YamalClimate& c, std::uint32_t seed) {
    core::Rng rng(seed + 8003);
    auto sorted = [](std::vector<YamalPlace> p) {
        core::portable_sort(p.begin(), p.end(),
                            [](const YamalPlace& a, const YamalPlace& b) { return a.fy < b.fy; });
        return p;
    };
    const std::string poula = "raw/polar/poula/", purla = "raw/polar/purla/";
    // Widths of the trees at `places`, their growth rates drawn towards 1 (densities take no
    // growth rate).
    const auto group_widths = [&](const std::string& prefix, std::vector<YamalPlace> places) {
        for (YamalPlace& p : places)
            p.growth = 1.0 + kGroupSpread * (p.growth - 1.0);
        return scaled(
            yamal_make_set(prefix, places, YamalKind::Width, c, rng, 0.25, 0.22, 0.5, -1e9, kGroupWarmest),
            kGroupLevel);
    };
    // The three groups, each a ring-width file and its density twin.
    const std::vector<YamalPlace> modern = sorted(yamal_lanes(1601, 2005, 100, 250, rng));
    const std::vector<YamalPlace> fossil = sorted(yamal_lanes(700, 1620, 150, 350, rng));
    const std::vector<YamalPlace> update = sorted(yamal_lanes(1601, 2005, 120, 300, rng));
    const Set mod_w = group_widths("PLM", modern);
    const Set mod_d = yamal_make_set("PLM", modern, YamalKind::Density, c, rng);
    const Set sub_w = group_widths("PLS", fossil);
    const Set sub_d = yamal_make_set("PLS", fossil, YamalKind::Density, c, rng);
    Set upd_w = group_widths("PLU", update);
    const Set upd_d = yamal_make_set("PLU", update, YamalKind::Density, c, rng);
    upd_w.at(1).ok.at(20) = 0;
    sink.raw(poula + "pou_la_mod.raw", mod_w);
    sink.raw(poula + "pou_la_mod.mxd", mod_d);
    sink.raw(poula + "pou_la_sub.raw", sub_w);
    sink.raw(poula + "pou_la_sub.mxd", sub_d);
    sink.raw(poula + "polurula.raw", upd_w);
    sink.raw(poula + "polurula.mxd", upd_d);

    // The update trees' header: stems and roots by turns, the third tree's type in capitals (a
    // root); every name as in polurula.raw.
    std::vector<std::string> head = {"Polar Urals update collection", "sample types", "name     notes",
                                     "-------- -----"};
    Set stems;
    for (std::size_t i = 0; i < upd_w.size(); ++i) {
        const std::string type = i == 2 ? "STEM" : i % 2 == 0 ? "stem" : "root";
        std::string name = upd_w[i].name;
        name.resize(8, ' ');
        std::string note = "field sample";
        note.resize(51, ' ');
        head.push_back(name + note + type);
        if (type == "stem")
            stems.push_back(upd_w[i]);
    }
    sink.text(poula + "polurula.prn", head);

    // Stem-only files: the modern stems and the update stems.
    const std::vector<YamalPlace> stem_places = sorted(yamal_lanes(1601, 2005, 100, 250, rng));
    sink.raw(poula + "pou_la_stem.raw", group_widths("PLST", stem_places));
    sink.raw(poula + "pou_la_stem.mxd",
             lifted(yamal_make_set("PLST", stem_places, YamalKind::Density, c, rng)));
    sink.raw(poula + "polustem.raw", stems);

    // Adjusted densities: the modern trees, and the update trees with three old trees before 778.
    sink.raw(poula + "pou_la_modadj.mxd", lifted(yamal_make_set("PLMA", modern, YamalKind::Density, c, rng)));
    std::vector<YamalPlace> old_update = update;
    for (int t = 0; t < 3; ++t)
        old_update.push_back(place(700 + 20 * t, rng.between(150, 250), rng));
    sink.raw(poula + "polurulaxadj.mxd",
             lifted(yamal_make_set("PLUA", sorted(old_update), YamalKind::Density, c, rng)));

    // The other update sites.
    const std::vector<YamalPlace> sim = sorted(yamal_lanes(1601, 2005, 120, 260, rng));
    const std::vector<YamalPlace> scm = sorted(yamal_lanes(1601, 2005, 120, 260, rng));
    sink.raw(purla + "purlasim.raw", group_widths("PUS", sim));
    sink.raw(purla + "purlaxadj1.mxd", lifted(yamal_make_set("PUSA", sim, YamalKind::Density, c, rng)));
    sink.raw(purla + "purlasi_scm.raw", group_widths("PSC", scm));
    sink.raw(purla + "purlaxadj2.mxd", lifted(yamal_make_set("PSCA", scm, YamalKind::Density, c, rng)));
    sink.raw("raw/ural/russ001.rwl", group_widths("RUS", sorted(yamal_lanes(1601, 2005, 120, 260, rng))));
}

// Trees standing in year y among `places`.
int standing(const std::vector<YamalPlace>& places, int y) {
    int n = 0;
    for (const YamalPlace& p : places)
        n += p.fy <= y && y <= p.ly() ? 1 : 0;
    return n;
}

// One chronology of first..last: value(y) per year, sample depth rising from 3 by one every 25
// years to 40.
Chron demo_chron(const std::string& name, const std::string& code, int first, int last,
                 const std::function<double(int)>& value) {
    Chron ch{name, code, first, {}, {}};
    for (int y = first; y <= last; ++y) {
        const double v = value(y);
        ch.v.push_back(v);
        ch.depth.push_back(std::min(40, 3 + (y - first) / 25));
    }
    return ch;
}

// The values of a version (first year `first`) squeezed towards their mean m over the years
// from..to until none lies more than 2.3 standard deviations s of those years from m: each
// round a departure d becomes 2 s tanh(d / (2 s)). The versions are drawn as z-scores on fixed
// ranges (-2.7 to 2.5 at the narrowest); the order of the years' values is kept.
void yamal_squeezed(std::vector<double>& v, int first, int from, int to) {
    const int n = to - from + 1;
    for (int round = 0; round < 50; ++round) {
        double m = 0.0, ss = 0.0;
        for (int y = from; y <= to; ++y)
            m += v.at(static_cast<std::size_t>(y - first));
        m /= n;
        for (int y = from; y <= to; ++y)
            ss += std::pow(v.at(static_cast<std::size_t>(y - first)) - m, 2);
        const double sd = n > 1 ? std::sqrt(ss / (n - 1)) : 0.0;
        if (!(sd > 0.0)) // no spread: nothing to squeeze, and no division by zero
            return;
        if (std::all_of(v.begin(), v.end(), [&](double x) { return std::abs(x - m) <= 2.3 * sd; }))
            return;
        for (double& x : v)
            x = m + 2.0 * sd * std::tanh((x - m) / (2.0 * sd));
    }
}

// The earlier versions of the regional chronologies under raw/yam/supp/ and the Polar Urals larch
// trees under raw/polar/poula/ (write_yamal_supp in the header). Random numbers: core::Rng seeded
// with + 8004.
void write_yamal_supp(Sink& sink, const YamalClimate& c, std::uint32_t seed) {
    core::Rng rng(seed + 8004);
    const std::string supp = "raw/yam/supp/";

    // Larch widths and densities of the same trees, 935-1990.
    std::vector<YamalPlace> larch = yamal_lanes(935, 1990, 150, 350, rng);
    core::portable_sort(larch.begin(), larch.end(),
                        [](const YamalPlace& a, const YamalPlace& b) { return a.fy < b.fy; });
    sink.raw("raw/polar/poula/pou_lam.raw",
             yamal_make_set("PLL", larch, YamalKind::Width, c, rng, kPolarJJ, kPolarNoise, kPolarAR));
    sink.raw("raw/polar/poula/pou_lam.mxd", yamal_make_set("PLL", larch, YamalKind::Density, c, rng));

    // A reconstruction: the June-July (or July-August) anomaly plus AR(1) noise, shifted by `offset`.
    auto recon = [&](int first, int last, bool summer_jj, double offset, double noise) {
        std::vector<double> v;
        double own = 0.0;
        for (int y = first; y <= last; ++y) {
            const double e = normal(rng);
            own = 0.4 * own + noise * e;
            v.push_back(offset + 0.7 * (summer_jj ? c.jj(y) : c.ja(y)) + own);
        }
        return v;
    };
    char b[64];
    {
        std::vector<double> v = recon(961, 1969, true, -0.15, 0.35);
        yamal_squeezed(v, 961, 961, 1969);
        std::vector<std::string> l = {"Summer temperature reconstruction 961-1969 (deg C anomaly)"};
        for (int y = 961; y <= 1969; ++y) {
            std::snprintf(b, sizeof b, "%5d%8.3f", y, v[static_cast<std::size_t>(y - 961)]);
            l.push_back(b);
        }
        sink.text(supp + "harbelmoss.dat", l);
    }
    {
        std::vector<double> v = recon(914, 1990, true, 0.1, 0.4);
        yamal_squeezed(v, 914, 961, 1969);
        std::vector<std::string> l = {"Polar Urals summer temperature reconstruction 914-1990 (deg C)"};
        for (int y = 914; y <= 1990; ++y) {
            std::snprintf(b, sizeof b, "%5d%8.2f", y, v[static_cast<std::size_t>(y - 914)]);
            l.push_back(b);
        }
        sink.text(supp + "polerecon123.dat", l);
    }
    // Normalised chronologies 914-1990: year, trees standing, mean index, normalised index.
    for (const bool trw : {true, false}) {
        std::vector<double> v = recon(914, 1990, trw, 0.0, 0.5);
        yamal_squeezed(v, 914, 961, 1969);
        std::vector<std::string> l;
        for (int y = 914; y <= 1990; ++y) {
            const double z = v[static_cast<std::size_t>(y - 914)];
            std::snprintf(b, sizeof b, "%5d%8d%8.3f%8.2f", y, standing(larch, y), 1.0 + 0.2 * z, z);
            l.push_back(b);
        }
        sink.text(supp + (trw ? "polartrw.norm" : "polarmxd.norm"), l);
    }

    // Chronology files: index units, thousandths; the 2013 ones normal scores in hundredths.
    auto ratio = [&](double jj, double noise, bool summer_jj) {
        return [&c, &rng, jj, noise, summer_jj](int y) {
            const double e = normal(rng);
            return std::exp(jj * (summer_jj ? c.jj(y) : c.ja(y)) + noise * e);
        };
    };
    auto score = [&](bool summer_jj) {
        return [&c, &rng, summer_jj](int y) {
            const double e = normal(rng);
            return 0.8 * (summer_jj ? c.jj(y) : c.ja(y)) + 0.5 * e;
        };
    };
    // Each version squeezed over the years its figure takes its z-scores from.
    auto squeezed = [](Chron ch, int from, int to) {
        yamal_squeezed(ch.v, ch.fy, from, to);
        return ch;
    };
    sink.index(supp + "PolarMav2002.crn",
               {squeezed(demo_chron("Polar Urals TRW 2002", "POLM02", 870, 2001, ratio(0.3, 0.15, true)), 961,
                         1969)});
    sink.index(supp + "PolarTRW2013.crn",
               {squeezed(demo_chron("Polar TRW", "PolarT", 850, 2006, score(true)), 961, 1969)}, 100);
    sink.index(supp + "PolarMXD2013.crn",
               {squeezed(demo_chron("Polar MXD", "PolarM", 850, 2006, score(false)), 961, 1969)}, 100);
    struct Old {
        const char* name;
        int first, last;
    };
    const Old old[5] = {{"Yamal TRW 2002", -202, 1996},
                        {"Yamal TRW 2000", 1, 1996},
                        {"Yamal TRW 2008", -202, 2005},
                        {"Yamal TRW 2009", -399, 2005},
                        {"Yamal TRW 2013", -800, 2006}};
    std::vector<Chron> yam;
    for (const Old& o : old)
        yam.push_back(
            squeezed(demo_chron(o.name, "YAMOLD", o.first, o.last, ratio(0.25, 0.2, true)), 1, 1996));
    sink.index(supp + "Old_Yam.crn", yam);
}

// Fills sites 1 to 11 (kSiteDepth, kFillPithGap, kRegionalMost, kFillShortest, kFillLongest) from
// the stream seed + 8208; `sub` and `more` are the sub-fossil places, all of them in yamalad.raw.
// Each site keeps its trees in order of first year, renumbered.
void fill_sites(std::vector<Set>& sites, const std::vector<YamalPlace>& sub,
                const std::vector<YamalPlace>& more, const YamalClimate& c, std::uint32_t seed) {
    constexpr int kFrom = -1000, kTo = 2100; // years of the regional count
    std::vector<int> regional(static_cast<std::size_t>(kTo - kFrom + 1), 0);
    const auto depth = [&](int y) -> int& { return regional.at(static_cast<std::size_t>(y - kFrom)); };
    for (const auto* places : {&sub, &more})
        for (const YamalPlace& q : *places)
            for (int y = q.fy; y <= q.ly(); ++y)
                ++depth(y);
    for (int s = 0; s < 11; ++s)
        for (const Series& t : sites[static_cast<std::size_t>(s)])
            if (t.ly() <= kAdLast)
                for (int y = t.fy; y <= t.ly(); ++y)
                    ++depth(y);
    core::Rng rng(seed + 8208);
    for (int s = 0; s < 11; ++s) {
        Set& site = sites[static_cast<std::size_t>(s)];
        int a = site.front().fy, b = site.front().ly();
        for (const Series& t : site) {
            a = std::min(a, t.fy);
            b = std::max(b, t.ly());
        }
        std::vector<int> own(static_cast<std::size_t>(b - a + 1), 0);
        for (const Series& t : site)
            for (int y = t.fy; y <= t.ly(); ++y)
                ++own[static_cast<std::size_t>(y - a)];
        std::vector<YamalPlace> fill;
        for (int y = a; y <= b; ++y)
            while (own[static_cast<std::size_t>(y - a)] < kSiteDepth) {
                // From y, or back from the site's last year when it would run past it.
                int n = rng.between(80, 220), fy = y;
                if (fy + n - 1 > b) {
                    n = std::min(n, b - a + 1);
                    fy = b - n + 1;
                }
                YamalPlace q = place(fy, n, rng); // drawn whether or not it stands
                // Up to the first year the regional count stands at its most (years after 1996
                // do not count: a tree ending after them is not in yamalad.raw).
                int m = 0;
                while (m < n && (fy + m > kAdLast || depth(fy + m) < kRegionalMost))
                    ++m;
                if (depth(y) >= kRegionalMost || m < y - fy + 1 || m < kFillShortest) {
                    // No room in yamalad.raw: a tree from y to a living site's last year stays
                    // out of it.
                    if (b <= kAdLast || b - y + 1 > kFillLongest || b - y + 1 < kFillShortest)
                        break;
                    q.fy = y;
                    m = b - y + 1;
                }
                q.n = m;
                fill.push_back(q);
                for (int z = q.fy; z <= q.ly(); ++z) {
                    ++own[static_cast<std::size_t>(z - a)];
                    if (q.ly() <= kAdLast)
                        ++depth(z);
                }
            }
        by_first_year(fill);
        for (YamalPlace& q : fill) {
            q.growth = 0.75 + 0.5 * class_place(q.growth);
            q.pith = q.fy - 1 - (q.fy - 1 - q.pith) % (kFillPithGap + 1);
        }
        for (Series& t : yamal_make_set(kYamalSites[s].code, fill, YamalKind::Width, c, rng, 0.25, 0.22, 0.5,
                                        -1e9, kSiteWarmest, 0.04, kYamalShape))
            site.push_back(std::move(t));
        std::stable_sort(site.begin(), site.end(),
                         [](const Series& x, const Series& y) { return x.fy < y.fy; });
        int k = 0;
        for (Series& t : site)
            t.name = yamal_numbered(kYamalSites[s].code, ++k);
    }
}

} // namespace

core::Mat1<double> yamal_grid(std::uint32_t seed) {
    core::Rng rng(seed + 8000);
    core::Mat1<double> g(kGridLast - kGridFirst + 1, 12);
    const double p1 = 2.0 * std::numbers::pi * rng.uniform(), p2 = 2.0 * std::numbers::pi * rng.uniform();
    double slow = 0.0;
    for (int y = kGridFirst; y <= kGridLast; ++y) {
        slow = 0.96 * slow + 0.08 * normal(rng);
        const double lf = 0.4 * std::sin(2.0 * std::numbers::pi * y / 260.0 + p1) +
                          0.25 * std::sin(2.0 * std::numbers::pi * y / 80.0 + p2) + slow +
                          (y > 1900 ? 0.6 * (y - 1900) / 110.0 : 0.0);
        const double summer = 1.0 * normal(rng);
        for (int m = 1; m <= 12; ++m) {
            const bool warm = m >= 5 && m <= 9, jja = m >= 6 && m <= 8;
            g(y - kGridFirst + 1, m) = kMeans[m - 1] + lf * (warm ? 1.0 : 0.5) + (jja ? summer : 0.0) +
                                       (warm ? 0.8 : 2.0) * normal(rng);
        }
    }
    return g;
}

// The middle version of the Yamal collection: the series of `all` (yml-all.raw's) that end by
// 2002, in its order.
void write_yamal_all(Sink& sink, const Set& all) {
    Set mid;
    for (const Series& t : all)
        if (t.ly() <= 2002)
            mid.push_back(t);
    sink.raw("raw/yam/yamal_all.raw", mid);
}

void write_yamal(Sink& sink, std::uint32_t seed) {
    const core::Mat1<double> grid = yamal_grid(seed);
    const YamalClimate c(grid);
    core::Rng rng(seed + 8001);

    // The sites: places first, then the rings, site by site.
    std::vector<std::vector<YamalPlace>> at(12);
    const std::vector<YamalPlace> living = yamal_lanes(1550, kYamalLast, 80, 220, rng);
    for (std::size_t k = 0; k < living.size(); ++k)
        at[1 + k % 9].push_back(living[k]); // sites 2 to 10
    for (int s = 2; s <= 10; ++s) {
        const int ly = 1975 + 3 * s - 3 + (s > 6 ? 3 : 0), n = rng.between(120, 300);
        at[static_cast<std::size_t>(s - 1)].push_back(place(ly - n + 1, n, rng));
        const int m = rng.between(80, 200);
        at[static_cast<std::size_t>(s - 1)].push_back(place(kYamalLast - m + 1 - rng.between(0, 10), m, rng));
    }
    for (const int s : {1, 11})
        for (int t = 0; t < 4; ++t) {
            const int n = rng.between(120, 300), ly = rng.between(s == 1 ? 1700 : 1850, 1945);
            at[static_cast<std::size_t>(s - 1)].push_back(place(ly - n + 1, n, rng));
        }
    for (int t = 0; t < 5; ++t) {
        const int n = rng.between(100, 300);
        at[11].push_back(place(kYamalLast - n + 1 - rng.between(0, 8), n, rng));
    }
    std::vector<Set> sites;
    for (int s = 0; s < 12; ++s) {
        auto& p = at[static_cast<std::size_t>(s)];
        core::portable_sort(p.begin(), p.end(),
                            [](const YamalPlace& a, const YamalPlace& b) { return a.fy < b.fy; });
        const bool khad = s == 11;
        if (khad)
            for (YamalPlace& q : p)
                q.pith = std::min(q.pith, q.fy - kKhadPithGap);
        sites.push_back(yamal_make_set(kYamalSites[s].code, p, YamalKind::Width, c, rng, 0.25,
                                       khad ? kKhadNoise : 0.22, 0.5, -1e9,
                                       khad ? kKhadWarmest : kSiteWarmest, 0.04, kYamalShape));
    }

    // The sub-fossil trees' places: the first lanes from the sites' stream, kFossilLanes more
    // lanes, fast and slow growers by turns, from a random stream of their own (the Polar Urals
    // trees drawn after them stay as they are). Their rings are drawn below.
    std::vector<YamalPlace> sub = yamal_lanes(kGridFirst, 1700, 150, 400, rng);
    for (int t = 0; t < 4; ++t) {
        const int n = rng.between(150, 400);
        sub.push_back(place(rng.between(kGridFirst, 1600 - n), n, rng));
    }
    core::Rng more_rng(seed + 8101);
    std::vector<YamalPlace> more =
        yamal_lanes(kGridFirst, kFossilLanesLast, 150, 400, more_rng, kFossilLanes);
    by_turns(more);
    fill_sites(sites, sub, more, c, seed);
    // A missing ring in CCC's first tree and a year in which no PM0 tree has its ring (marked after
    // the fill, so that every tree over that year lacks it).
    sites[1].at(0).ok.at(14) = 0;
    {
        Set& pm0 = sites[4];
        const int y = pm0.at(0).fy + 30;
        for (Series& t : pm0)
            if (t.fy <= y && t.ly() >= y)
                t.ok.at(static_cast<std::size_t>(y - t.fy)) = 0;
    }
    for (int s = 0; s < 12; ++s)
        sink.raw(std::string("raw/yam/") + kYamalSites[s].file, sites[static_cast<std::size_t>(s)],
                 kYamalSites[s].layout);

    // The regional file: sites 1 to 11, then the sub-fossil trees.
    // The sub-fossil widths follow summers no warmer than kFossilWarmest, their single summers
    // squeezed (kFossilSqueeze, kFossilGain).
    const YamalClimate fossil_summers(grid, kFossilSqueeze, kFossilGain);
    const Set fossil = yamal_make_set("YSF", sub, YamalKind::Width, fossil_summers, rng, 0.25, 0.22, 0.5,
                                      -1e9, kFossilWarmest, 0.04, kYamalShape);
    Set all;
    for (int s = 0; s < 11; ++s)
        all.insert(all.end(), sites[static_cast<std::size_t>(s)].begin(),
                   sites[static_cast<std::size_t>(s)].end());
    all.insert(all.end(), fossil.begin(), fossil.end());
    // Then the further lanes, numbered on from the first ones.
    {
        int k = static_cast<int>(fossil.size());
        for (Series& t : yamal_make_set("YSF", more, YamalKind::Width, fossil_summers, more_rng, 0.25, 0.22,
                                        0.5, -1e9, kFossilWarmest, 0.04, kYamalShape)) {
            t.name = yamal_numbered("YSF", ++k);
            all.push_back(std::move(t));
        }
    }
    need_four(all, kGridFirst, kYamalLast, "yml-all.raw");
    sink.raw("raw/yam/yml-all.raw", all);
    Set ad;
    for (const Series& t : all)
        if (t.ly() <= kAdLast)
            ad.push_back(t);
    sink.raw("raw/yam/yamalad.raw", ad);
    write_yamal_all(sink, all);

    // The Polar Urals trees: widths and densities of the same trees.
    std::vector<YamalPlace> polar = yamal_lanes(850, kYamalLast, 150, 400, rng, kPolarLanes);
    for (int t = 0; t < 4; ++t) {
        const int n = rng.between(150, 400);
        polar.push_back(place(rng.between(850, kYamalLast - n + 1), n, rng));
    }
    // Slow and fast growers by turns: a run of fast growers would lift the one-curve chronology
    // of the years they cover above the 0.25-1.9 frames of the ratio RCS comparison.
    by_turns(polar);
    const YamalClimate polar_summers(grid, kPolarSqueeze, kPolarGain);
    // Polar widths at 0.42 of their trend's level: young rings about 0.7 mm, as the stem and living
    // collections they are drawn with by ring age.
    const Set pw = scaled(yamal_make_set("POL", polar, YamalKind::Width, polar_summers, rng, kPolarJJ,
                                         kPolarNoise, kPolarAR, kPolarColdest, kPolarWarmest),
                          0.42);
    const YamalClimate density_summers(grid, kPolarDensitySqueeze, kPolarDensityGain);
    const Set pd = yamal_make_set("POL", polar, YamalKind::Density, density_summers, rng, 0.25, 0.22, 0.5,
                                  -1e9, kPolarDensityWarmest, kPolarDensityNoise);
    need_four(pw, 850, kYamalLast, "polar.raw");
    sink.raw("raw/polar/polar.raw", pw);
    sink.raw("raw/polar/polarxs.mxd", pd);

    write_climate(sink, c, seed);
    write_polar_groups(sink, c, seed);
    write_yamal_supp(sink, c, seed);
}

} // namespace demosets
