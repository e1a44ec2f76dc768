// The Tornetrask set's demo data: every file its studies read, under raw/torn/, raw/torn/supp/,
// raw/ and treerings/morvane/vax_raw/ of the sets folder.
//
// Driver: one synthetic monthly temperature anomaly (degrees C) for the years 300-2010, a slow
// part shared by all months (strongest May to September) plus a summer part shared by June to
// August and each month's own noise, both with their deviates cut at 1.8 SD. Densities follow
// the July-August mean, ring widths the June-July mean, each as the trees feel it (a soft limit
// at 1.5 C); each tree adds its age trend and its own autocorrelated noise (the S88 ring widths'
// deviates cut at 2 SD). The station files are that anomaly plus station noise on each station's
// monthly means. Random numbers: core::Rng seeded with the generator's seed + 7000.
//
// Raw files (Tucson decadal, thousandths; each with a pith file of the same stem, ".pth", pith
// year before the first ring). Trees are named by collection and number; .mxd densities, .raw
// ring widths. Counts are series (one series a tree):
//   raw/torn/S88.mxd, S88.raw           65  the same trees in one order (names, years, piths);
//                                           350-2010, 5 or more series every year: five lanes
//                                           of trees of 120-600 rings cover every year, the
//                                           other trees have 60-200 rings
//   raw/torn/G08o.mxd, G08o.raw         20  old cohort: first years 1551-1876 (all before 1930),
//                                           all end 2008
//   raw/torn/G08y.mxd, G08y.raw         16  young cohort: first years 1900-1961, all end 2008
//   raw/torn/G12o.mxd, G12o.raw         15  old cohort as G08o, end 2010
//   raw/torn/G12y.mxd, G12y.raw         14  young cohort as G08y, end 2010
//   raw/torn/G11o.mxd                   15  re-measurement of supp/G08o15.mxd: series k the same
//                                           tree as G08o15 series k (names G11oNN / G08oNN), same
//                                           years ring by ring, other values (r > 0.9)
//   raw/torn/G11y.mxd                   14  likewise of supp/G08y14.mxd
//   raw/torn/G1112o.mxd, G1112y.mxd     30, 28  G11o then G12o; G11y then G12y
//   "A" files: raw/torn/G08oA.mxd, G08yA.mxd, G08oA.raw, G08yA.raw, G11oA.mxd, G11yA.mxd,
//     G1112oA.mxd, G1112yA.mxd: the series of the file without "A" (names, years, piths, rings
//     not measured), values changed per cohort by x' = m + g (f x - m), m the cohort's mean of
//     f x; f and g are drawn per cohort and not recorded (no known level factor), so each A
//     series correlates 1 (to the thousandths written) with its unadjusted series.
//     G1112oA = G11oA then G12o so changed; G1112yA likewise.
//   raw/torn/S88G08.mxd                101  S88.mxd, G08o.mxd, G08y.mxd joined (the bytes of the
//                                           three files one after the other)
//   raw/torn/S88G08A.mxd               101  S88.mxd, G08oA.mxd, G08yA.mxd joined: the series and
//                                           years of S88G08.mxd
//   raw/torn/S88G1112A.mxd             123  S88.mxd, G1112oA.mxd, G1112yA.mxd joined
//   raw/torn/G08trw.raw                101  S88.raw, G08o.raw, G08y.raw joined
//   raw/torn/S88G0812.raw              130  S88.raw, G08o.raw, G08y.raw, G12o.raw, G12y.raw joined
//   raw/torn/alltrw.raw                650  the 130 series of S88G0812.raw, then 520 more
//                                           (40-260 rings)
//   raw/bodgepith.raw                   80  ring widths of another site; 350-2010, 5 or more
//                                           series every year
//   raw/torn/supp/G08o15.mxd            15  the first 15 series of G08o.mxd (their bytes and pith
//                                           lines); so the first 15 of S88G08.mxd after S88
//   raw/torn/supp/G08y14.mxd            14  the first 14 series of G08y.mxd
//   raw/torn/supp/G08oA15.mxd           15  the first 15 series of G08oA.mxd
//   raw/torn/supp/G08yA14.mxd           14  the first 14 series of G08yA.mxd
//   treerings/morvane/vax_raw/Raw2/faindexra.raw  40  densities, 1450-2005, 80-350 rings
//   treerings/morvane/vax_raw/Extra/turku.raw     24  densities; series 3, 7, 11, 15, 19, 23 are
//                                           renamed copies (same years and values) of
//                                           faindexra.raw series 2, 9, 14, 21, 30, 37; the other
//                                           18 are independent trees
// The long sets (S88.mxd, S88.raw, S88G08.mxd, S88G08A.mxd, S88G1112A.mxd, G08trw.raw,
// S88G0812.raw, alltrw.raw, bodgepith.raw) begin in 350 and end in 2010 with at least 5
// series in every year. Rings not measured: S88 density series 5 ring 40 and series 30 ring 50
// (so in every file joining S88.mxd), G11o series 3 ring 20 (measured in G08o), alltrw series
// 200 ring 30. No series has more than 620 rings; cohort series at most 460.
// S88G0812.raw holds about 25,000 rings and S88G1112A.mxd about 24,000: the histograms of their
// z-scored indices in 0.01 SD bins are drawn on a fixed axis of 1-140 counts, and a set's curves
// peak near 0.004-0.005 times its ring count.
//
// Chronology files (Tucson index layout, each chronology a title line with its name in columns
// 21-40, then its decade lines):
//   raw/torn/supp/torncrns.crn  2: "Tornetrask TRW" 350-2010 (ring-width signal), "Tornetrask MXD"
//                                  350-2010 (density signal); depths those of alltrw.raw and
//                                  S88G1112A.mxd
//   raw/torn/tornold.crn        3: "Tornetrask 1992 TRW" 400-1980, "Tornetrask 1992 MXD"
//                                  440-1980, "Vantle 2002 TRW" 350-2000
// Fit files (one header line, then lines (10X,10(I4,3X)), line i holding the decade from
// 400 + 10 i (440 + 10 i); values only in the years named, the other fields blank):
//   raw/torn/supp/ttrwfit.dat   159 data lines, years 400-1989, values 402-1980, index x 1000
//   raw/torn/supp/tmxdfit.dat   155 data lines, years 440-1989, values 441-1980, index x 100
//   raw/torn/supp/tbodfit.dat   155 data lines, as tmxdfit.dat
// Monthly climate files (header: text in columns 1-56, first and last year in 57-64; then per
// year (I4,12I5); -999 a missing month):
//   raw/torn/supp/abisko.dat    1913-2010, tenths of a degree (the name has no "T" before its
//                               "."); missing: December 1913 (so December begins in 1914),
//                               February 1927, July 1962, April to August 1945, November and
//                               December 2010
//   raw/torn/supp/BottenT.dat   1860-2006, tenths, May-August mean near 10 C; missing: January
//                               and February 1860 (both begin in 1861), May to August 1900,
//                               June 1921, March 1950, December 2006
//   raw/torn/supp/swed1816.raw  1816-2006, tenths; missing: July 1850
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/rng.h"
#include "tools/demo_growth.h"
#include "tools/demosets.h"

namespace demosets {

namespace {

constexpr int kTornY0 = 300, kTornY1 = 2010; // years of the temperature anomaly
// Phase of the 230-year cycle in 2005 (radians): kCyclePhase2005 to kCyclePhase2005 + kCyclePhaseSpread.
constexpr double kCyclePhase2005 = 0.1, kCyclePhaseSpread = 0.2;
constexpr int kTornFirst = 350, kTornLast = 2010; // span of the long sets
// The Tornetrask trees' own density noise (log units) and the spread of their density levels
// (g/cm3, from kMxdBase): with five to seven trees in a year, as in the first centuries of S88, the
// adjusted effective EPS of 50-year windows stays above 0.7 and the RBar below 0.8 (the floor and
// ceiling of the set's running EPS figure); a wider level spread raises the RCS indices' spread
// over the spline indices' and so lowers the effective sample depth.
constexpr double kMxdNoise = 0.034, kMxdBase = 0.57, kMxdLevels = 0.045;

// The climate's yearly deviates are cut at +-kDeviateCut SD and the trees feel a summer mean t
// as kFeltLimit tanh(t / kFeltLimit) (degrees C): no single summer carries a chronology or a
// station's season past the set's fixed z-score and temperature frames.
constexpr double kDeviateCut = 1.8, kFeltLimit = 1.5;
// Log response of ring width and density to the felt summer mean (per degree C): on the felt
// mean they give the rings about the spread of 0.2 and 0.045 on the summer mean itself.
constexpr double kTrwClimate = 0.25, kMxdClimate = 0.063;
// The S88 trees' own ring-width noise (log units; the other width sets 0.22): where five to seven
// S88 trees stand alone, the adjusted effective EPS of 50-year windows stays above 0.7 and the
// spline RBar of all widths below 0.72. Its yearly deviates are cut at +-kS88DeviateCut SD: where
// five S88 trees stand alone, one tree's run of high deviates (as in the 560s) no longer carries
// the RCS chronology of all widths past the fixed z-score frames.
constexpr double kS88WidthNoise = 0.16, kS88DeviateCut = 2.0;
// Lanes of the long sets (long_places). With four (and S88's noise at 0.17), six S88 trees stood
// alone around 592, a summer near the trees' felt limit: all six high that year lifted the
// z-scores of the 130-tree RCS chronologies to 3.4-3.6 on their fixed 2.9, and the 10-year
// smoothed spline density chronologies passed the fixed 2.99 of the original-against-adjusted
// figure in 1253-1255. Five lanes leave fewer of S88's 65 trees elsewhere, so its noise is a
// little lower (0.16), which keeps the adjusted effective EPS of the TRW chronology of S88 and
// the cohorts over 0.7 in the 1220s and 1320s.
constexpr int kLongLanes = 5;

// The temperature anomaly (degrees C) by year and month.
class TornClimate {
  public:
    explicit TornClimate(core::Rng& rng) : a_(kTornY1 - kTornY0 + 1, 12) {
        // The 230-year cycle stands just past its mean, rising, in 2005 (its phase then 0.1-0.3):
        // the modern summers' warmth is mostly the warming after 1900, and the 100-year smoothed
        // chronologies, as z-scores over 600-1800, stay inside the fixed frames of the original-
        // against-adjusted figure. With the cycle near its top in the 2000s they passed 3.
        const double p1 =
            kCyclePhase2005 + kCyclePhaseSpread * rng.uniform() - 2.0 * std::numbers::pi * 2005.0 / 230.0;
        const double p2 = 2.0 * std::numbers::pi * rng.uniform();
        double slow = 0.0;
        for (int y = kTornY0; y <= kTornY1; ++y) {
            slow = 0.96 * slow + 0.08 * normal(rng);
            const double lf = 0.35 * std::sin(2.0 * std::numbers::pi * y / 230.0 + p1) +
                              0.2 * std::sin(2.0 * std::numbers::pi * y / 75.0 + p2) + slow +
                              (y > 1900 ? 0.5 * (y - 1900) / 110.0 : 0.0);
            const double summer = 0.9 * cut(normal(rng));
            for (int m = 1; m <= 12; ++m) {
                const bool warm = m >= 5 && m <= 9, jja = m >= 6 && m <= 8;
                a_(y - kTornY0 + 1, m) =
                    lf * (warm ? 1.0 : 0.5) + (jja ? summer : 0.0) + (warm ? 0.7 : 1.6) * cut(normal(rng));
            }
        }
    }
    double at(int y, int m) const { return a_(y - kTornY0 + 1, m); }
    // What the trees feel of a summer mean: growth saturates in the rarest summers.
    double ja(int y) const { return felt(0.5 * (at(y, 7) + at(y, 8))); } // drives density
    double jj(int y) const { return felt(0.5 * (at(y, 6) + at(y, 7))); } // drives ring width

  private:
    static double cut(double z) { return std::clamp(z, -kDeviateCut, kDeviateCut); }
    static double felt(double t) { return kFeltLimit * std::tanh(t / kFeltLimit); }
    core::Mat1<double> a_;
};

enum class TornKind { Width, Density };

// Where a tree stands: first year, ring count, pith year and offset (mm); keep > 0 keeps only
// the first `keep` of the n rings grown (a short core), so the random numbers drawn stay those
// of n rings.
struct TornPlace {
    int fy, n, pith;
    double pthr;
    int keep = 0;
};

// Ring values of one tree: its age trend times the climate response and its own AR(1) noise;
// with cut > 0 the noise's yearly ring-width deviates are cut at +-cut SD (the same numbers drawn).
std::vector<double> torn_grow(TornKind kind, const TornPlace& p, const TornClimate& c, core::Rng& rng,
                              double noise, double cut) {
    std::vector<double> v;
    double own = 0.0;
    if (kind == TornKind::Width) {
        // Level 0.35-1.1 mm, decay 0.015-0.035 a year, floor 0.3-0.5 mm: the mean width by age
        // stays within 0.2-1.3 mm and one tree's index near the others'.
        const double level = 0.35 + 0.75 * rng.uniform(), rate = 0.015 + 0.02 * rng.uniform();
        const double floor = 0.3 + 0.2 * rng.uniform();
        for (int j = 0; j < p.n; ++j) {
            const int y = p.fy + j, age = y - p.pith;
            const double z = normal(rng);
            own = 0.5 * own + noise * std::sqrt(0.75) * (cut > 0.0 ? std::clamp(z, -cut, cut) : z);
            const double w = (level * std::exp(-rate * age) + floor) * std::exp(kTrwClimate * c.jj(y) + own);
            v.push_back(std::clamp(w, 0.005, 9.0));
        }
    } else {
        const double base = kMxdBase + kMxdLevels * rng.uniform();
        for (int j = 0; j < p.n; ++j) {
            const int y = p.fy + j, age = y - p.pith;
            own = 0.3 * own + noise * std::sqrt(0.91) * normal(rng);
            // A juvenile dip of 15 %: the mean density of the youngest rings stays above 0.5.
            const double d = base * (1.0 - 0.15 * std::exp(-age / 25.0)) - 0.00006 * age;
            v.push_back(std::clamp(d * std::exp(kMxdClimate * c.ja(y) + own), 0.2, 1.5));
        }
    }
    return v;
}

TornPlace with_pith(int fy, int n, core::Rng& rng) {
    return {fy, n, fy - 1 - rng.between(0, 25), 0.5 + 15.0 * rng.uniform()};
}

// Places of a long set over first..last: kLongLanes lanes of overlapping trees of lmin..lmax rings
// cover every year, the other trees lie at random; then the order is shuffled. With kmax > 0 a
// tree off the lanes keeps kmin..kmax of its rings, its ring count scaled from lmin..lmax.
std::vector<TornPlace> long_places(int trees, int lmin, int lmax, core::Rng& rng, int kmin = 0,
                                   int kmax = 0) {
    std::vector<TornPlace> p;
    for (int lane = 0; lane < kLongLanes; ++lane) {
        int fy = kTornFirst;
        for (;;) {
            int n = rng.between(lmin, lmax);
            if (kTornLast - fy + 1 <= lmax) { // the lane's last tree ends in the last year
                n = std::max(kTornLast - fy + 1, lmin);
                p.push_back(with_pith(kTornLast - n + 1, n, rng));
                break;
            }
            p.push_back(with_pith(fy, n, rng));
            fy = fy + n - rng.between(10, 40);
        }
    }
    if (static_cast<int>(p.size()) > trees)
        throw std::logic_error("long set too small for its lanes");
    while (static_cast<int>(p.size()) < trees) {
        const int n = rng.between(lmin, lmax);
        p.push_back(with_pith(rng.between(kTornFirst, kTornLast - n + 1), n, rng));
        if (kmax > 0)
            p.back().keep = kmin + (n - lmin) * (kmax - kmin) / (lmax - lmin);
    }
    for (int i = trees - 1; i > 0; --i)
        std::swap(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(rng.between(0, i))]);
    return p;
}

// Living trees of a cohort sampled in `last`: old trees have their pith in 1550-1850, young
// ones in 1899-1950.
std::vector<TornPlace> cohort_places(int trees, bool old, int last, core::Rng& rng) {
    std::vector<TornPlace> p;
    for (int t = 0; t < trees; ++t) {
        const int pith = old ? rng.between(1550, 1850) : rng.between(1899, 1950);
        const int fy = pith + 1 + rng.between(0, old ? 25 : 10);
        p.push_back({fy, last - fy + 1, pith, 0.5 + 15.0 * rng.uniform()});
    }
    return p;
}

// prefix and k in `digits` digits with leading zeros.
std::string torn_numbered(const std::string& prefix, int digits, int k) {
    char b[16];
    std::snprintf(b, sizeof b, "%0*d", digits, k);
    return prefix + b;
}

Set torn_make_set(const std::string& prefix, int digits, const std::vector<TornPlace>& places, TornKind kind,
                  const TornClimate& c, core::Rng& rng, double noise, double cut = 0.0) {
    Set s;
    int k = 0;
    for (const TornPlace& p : places) {
        Series t;
        t.name = torn_numbered(prefix, digits, ++k);
        t.fy = p.fy;
        t.pith = p.pith;
        t.pthr = p.pthr;
        t.v = torn_grow(kind, p, c, rng, noise, cut);
        if (p.keep > 0)
            t.v.resize(static_cast<std::size_t>(p.keep));
        t.ok.assign(t.v.size(), 1);
        s.push_back(std::move(t));
    }
    return s;
}

// The same trees measured again: values times `bias`, each ring with its own small error.
Set remeasure(const Set& s, const std::string& prefix, double bias, core::Rng& rng) {
    Set r = s;
    for (Series& t : r) {
        t.name = prefix + t.name.substr(prefix.size());
        for (double& x : t.v)
            x = x * bias * (1.0 + 0.01 * normal(rng));
    }
    return r;
}

// Values times a measurement bias.
Set biased(Set s, double bias) {
    for (Series& t : s)
        for (double& x : t.v)
            x *= bias;
    return s;
}

// The adjusted copy of a cohort: x' = m + g (f x - m), m the mean of f x over the rings measured.
Set adjusted(Set s, double f, double g) {
    double sum = 0.0;
    int n = 0;
    for (const Series& t : s)
        for (std::size_t j = 0; j < t.v.size(); ++j)
            if (t.ok[j] != 0) {
                sum += f * t.v[j];
                ++n;
            }
    const double m = n > 0 ? sum / n : 0.0;
    for (Series& t : s)
        for (double& x : t.v)
            x = m + g * (f * x - m);
    return s;
}

Set join(std::initializer_list<const Set*> parts) {
    Set r;
    for (const Set* p : parts)
        r.insert(r.end(), p->begin(), p->end());
    return r;
}

Set first_of(const Set& s, int n) { return Set(s.begin(), s.begin() + n); }

// Per year of kTornFirst..kTornLast, the number of series with a ring.
std::vector<int> torn_depth(const Set& s) {
    std::vector<int> d(static_cast<std::size_t>(kTornLast - kTornFirst + 1), 0);
    for (const Series& t : s)
        for (int y = std::max(t.fy, kTornFirst); y <= std::min(t.ly(), kTornLast); ++y)
            ++d[static_cast<std::size_t>(y - kTornFirst)];
    return d;
}

void need_long(const Set& s, const char* what) {
    const auto d = torn_depth(s);
    if (*std::min_element(d.begin(), d.end()) < kLongLanes)
        throw std::logic_error(std::string(what) + " has a year with fewer series than its lanes");
}

// A chronology of years first..last from a signal, with noise, and depths from a set.
Chron chron(const std::string& name, const std::string& code, int first, int last, const Set& by,
            const std::function<double(int)>& value) {
    Chron c{name, code, first, {}, {}};
    const auto d = torn_depth(by);
    for (int y = first; y <= last; ++y) {
        c.v.push_back(value(y));
        c.depth.push_back(d[static_cast<std::size_t>(y - kTornFirst)]);
    }
    return c;
}

// A fit file: header, then decade lines (10X,10(I4,3X)) from `from` to 1980's decade, values in
// the years lo..hi and blank fields elsewhere.
std::vector<std::string> fit_lines(const std::string& header, const std::string& tag, int from, int lo,
                                   int hi, const std::function<int(int)>& value) {
    std::vector<std::string> l{header};
    for (int d = from; d <= 1980; d += 10) {
        char head[32];
        std::snprintf(head, sizeof head, "%-6s%4d", tag.c_str(), d);
        std::string line = head;
        for (int y = d; y <= d + 9; ++y) {
            char f[32];
            if (y >= lo && y <= hi)
                std::snprintf(f, sizeof f, "%4d   ", value(y));
            else
                std::snprintf(f, sizeof f, "%7s", "");
            line += f;
        }
        l.push_back(line);
    }
    return l;
}

// A station's monthly temperatures in tenths: its monthly means plus the anomaly and station
// noise; the months listed as (year, month) are missing.
core::Mat1<double> torn_station(const TornClimate& c, const double (&means)[12], double noise, int first,
                                int last, std::initializer_list<std::pair<int, int>> missing,
                                core::Rng& rng) {
    core::Mat1<double> t(last - first + 1, 12);
    for (int y = first; y <= last; ++y)
        for (int m = 1; m <= 12; ++m)
            t(y - first + 1, m) = means[m - 1] + 10.0 * (c.at(y, m) + noise * normal(rng));
    for (const auto& [y, m] : missing)
        t(y - first + 1, m) = -999.0;
    return t;
}

} // namespace

void write_torn(Sink& sink, std::uint32_t seed) {
    core::Rng rng(seed + 7000);
    const TornClimate c(rng);
    const std::string torn = "raw/torn/", supp = "raw/torn/supp/";

    // The S88 collection: density and width of the same trees. The trees off the lanes are
    // short, which keeps the sets joining S88 within the histogram axis named above.
    const std::vector<TornPlace> s88p = long_places(65, 120, 600, rng, 60, 200);
    Set s88m = torn_make_set("S88", 3, s88p, TornKind::Density, c, rng, kMxdNoise);
    Set s88w = torn_make_set("S88", 3, s88p, TornKind::Width, c, rng, kS88WidthNoise, kS88DeviateCut);
    // Two density rings not measured (every S88 series has at least 60 rings).
    s88m.at(4).ok.at(39) = 0;
    s88m.at(29).ok.at(49) = 0;
    need_long(s88m, "S88");

    // The update collections: G08 (sampled 2008) and G12 (2010), old and young cohorts.
    const std::vector<TornPlace> g08op = cohort_places(20, true, 2008, rng),
                                 g08yp = cohort_places(16, false, 2008, rng);
    const std::vector<TornPlace> g12op = cohort_places(15, true, 2010, rng),
                                 g12yp = cohort_places(14, false, 2010, rng);
    const Set g08ot = torn_make_set("G08o", 2, g08op, TornKind::Density, c, rng, kMxdNoise); // true densities
    const Set g08yt = torn_make_set("G08y", 2, g08yp, TornKind::Density, c, rng, kMxdNoise);
    const Set g12ot = torn_make_set("G12o", 2, g12op, TornKind::Density, c, rng, kMxdNoise);
    const Set g12yt = torn_make_set("G12y", 2, g12yp, TornKind::Density, c, rng, kMxdNoise);
    const Set g08ow = torn_make_set("G08o", 2, g08op, TornKind::Width, c, rng, 0.22);
    const Set g08yw = torn_make_set("G08y", 2, g08yp, TornKind::Width, c, rng, 0.22);
    const Set g12ow = torn_make_set("G12o", 2, g12op, TornKind::Width, c, rng, 0.22);
    const Set g12yw = torn_make_set("G12y", 2, g12yp, TornKind::Width, c, rng, 0.22);
    // Each measuring campaign has its own level: the update densities stand off the S88 level.
    // G08's stands 1.5-4% over it: from 1551 its trees lift the original S88G08 chronologies
    // about one SD over the adjusted ones in the original-against-adjusted figure, and with
    // the warming they still end under its fixed 2.99 (a level 3-9% over lifted them to 3.6).
    const auto u = [&](double lo, double hi) { return lo + (hi - lo) * rng.uniform(); };
    const double b08o = u(1.015, 1.04), b08y = u(1.015, 1.04), b12o = u(1.02, 1.06), b12y = u(1.02, 1.06);
    const double b11o = u(0.93, 0.98), b11y = u(0.93, 0.98);
    const Set g08o = biased(g08ot, b08o), g08y = biased(g08yt, b08y);
    const Set g12o = biased(g12ot, b12o), g12y = biased(g12yt, b12y);
    Set g11o = remeasure(first_of(g08ot, 15), "G11o", b11o, rng);
    const Set g11y = remeasure(first_of(g08yt, 14), "G11y", b11y, rng);
    g11o[2].ok[19] = 0;
    // Adjusted copies: a linear change per cohort towards the S88 level, its factors drawn
    // around the inverse of the campaign's level (times lo..hi) and not recorded. G08's factors
    // lie 1% lower: its adjusted cohorts and the five S88 lanes alone carry the adjusted
    // S88G08 chronologies after 1900, which then end inside the fixed z-score frame of the
    // original-against-adjusted figure (scored over 600-1800) despite the warming.
    const auto adj = [&](const Set& s, double bias, double lo, double hi) {
        const double f = u(lo, hi) / bias, g = u(0.9, 0.96);
        return adjusted(s, f, g);
    };
    const Set g08oA = adj(g08o, b08o, 0.97, 1.01), g08yA = adj(g08y, b08y, 0.97, 1.01),
              g11oA = adj(g11o, b11o, 0.98, 1.02), g11yA = adj(g11y, b11y, 0.98, 1.02);
    const Set g12oA = adj(g12o, b12o, 0.98, 1.02), g12yA = adj(g12y, b12y, 0.98, 1.02);
    const auto adjw = [&](const Set& s) {
        const double f = u(0.95, 1.05), g = u(0.9, 0.96);
        return adjusted(s, f, g);
    };
    const Set g08owA = adjw(g08ow), g08ywA = adjw(g08yw);
    const Set g1112o = join({&g11o, &g12o}), g1112y = join({&g11y, &g12y});
    const Set g1112oA = join({&g11oA, &g12oA}), g1112yA = join({&g11yA, &g12yA});

    sink.raw(torn + "S88.mxd", s88m);
    sink.raw(torn + "S88.raw", s88w);
    sink.raw(torn + "G08o.mxd", g08o);
    sink.raw(torn + "G08o.raw", g08ow);
    sink.raw(torn + "G08y.mxd", g08y);
    sink.raw(torn + "G08y.raw", g08yw);
    sink.raw(torn + "G08oA.mxd", g08oA);
    sink.raw(torn + "G08oA.raw", g08owA);
    sink.raw(torn + "G08yA.mxd", g08yA);
    sink.raw(torn + "G08yA.raw", g08ywA);
    sink.raw(torn + "G12o.mxd", g12o);
    sink.raw(torn + "G12o.raw", g12ow);
    sink.raw(torn + "G12y.mxd", g12y);
    sink.raw(torn + "G12y.raw", g12yw);
    sink.raw(torn + "G11o.mxd", g11o);
    sink.raw(torn + "G11y.mxd", g11y);
    sink.raw(torn + "G11oA.mxd", g11oA);
    sink.raw(torn + "G11yA.mxd", g11yA);
    sink.raw(torn + "G1112o.mxd", g1112o);
    sink.raw(torn + "G1112y.mxd", g1112y);
    sink.raw(torn + "G1112oA.mxd", g1112oA);
    sink.raw(torn + "G1112yA.mxd", g1112yA);
    sink.raw(supp + "G08o15.mxd", first_of(g08o, 15));
    sink.raw(supp + "G08y14.mxd", first_of(g08y, 14));
    sink.raw(supp + "G08oA15.mxd", first_of(g08oA, 15));
    sink.raw(supp + "G08yA14.mxd", first_of(g08yA, 14));

    // The joined collections.
    const Set s88g08 = join({&s88m, &g08o, &g08y}), s88g08A = join({&s88m, &g08oA, &g08yA});
    const Set s88g1112A = join({&s88m, &g1112oA, &g1112yA});
    const Set g08trw = join({&s88w, &g08ow, &g08yw});
    const Set s88g0812 = join({&s88w, &g08ow, &g08yw, &g12ow, &g12yw});
    sink.raw(torn + "S88G08.mxd", s88g08);
    sink.raw(torn + "S88G08A.mxd", s88g08A);
    sink.raw(torn + "S88G1112A.mxd", s88g1112A);
    sink.raw(torn + "G08trw.raw", g08trw);
    sink.raw(torn + "S88G0812.raw", s88g0812);

    // All ring widths: the 130 trees above and 520 more.
    std::vector<TornPlace> more;
    for (int t = 0; t < 520; ++t) {
        const int n = rng.between(40, 260);
        more.push_back(with_pith(rng.between(kTornFirst, kTornLast - n + 1), n, rng));
    }
    const Set extra = torn_make_set("ATR", 4, more, TornKind::Width, c, rng, 0.22);
    Set alltrw = join({&s88g0812, &extra});
    alltrw[199].ok[29] = 0;
    sink.raw(torn + "alltrw.raw", alltrw);
    need_long(alltrw, "alltrw");

    // Another site's ring widths.
    const Set bodge = torn_make_set("DOV", 3, long_places(80, 100, 450, rng), TornKind::Width, c, rng, 0.22);
    need_long(bodge, "bodgepith");
    sink.raw("raw/bodgepith.raw", bodge);

    // Two density sets, the second holding renamed copies of six series of the first.
    std::vector<TornPlace> fa, tu;
    for (int t = 0; t < 40 + 18; ++t) {
        const int n = rng.between(80, 350);
        (t < 40 ? fa : tu).push_back(with_pith(rng.between(1450, 2005 - n + 1), n, rng));
    }
    const Set faset = torn_make_set("FAV", 3, fa, TornKind::Density, c, rng, 0.06);
    const Set own = torn_make_set("ULV", 3, tu, TornKind::Density, c, rng, 0.06);
    Set turku;
    const int copies[6] = {2, 9, 14, 21, 30, 37};
    for (int k = 1, o = 0, cp = 0; k <= 24; ++k) {
        if (k % 4 == 3) {
            Series s = faset[static_cast<std::size_t>(copies[cp++] - 1)];
            s.name = torn_numbered("ULC", 3, k);
            turku.push_back(s);
        } else {
            turku.push_back(own[static_cast<std::size_t>(o++)]);
        }
    }
    sink.raw("treerings/morvane/vax_raw/Raw2/faindexra.raw", faset);
    sink.raw("treerings/morvane/vax_raw/Extra/turku.raw", turku);

    // Chronology files.
    const auto trw_index = [&](int y) { return std::exp(0.2 * c.jj(y) + 0.05 * normal(rng)); };
    const auto mxd_index = [&](int y) { return std::exp(0.045 * c.ja(y) + 0.01 * normal(rng)); };
    {
        const Chron t = chron("Tornetrask TRW", "TORTRW", kTornFirst, kTornLast, alltrw, trw_index);
        const Chron m = chron("Tornetrask MXD", "TORMXD", kTornFirst, kTornLast, s88g1112A, mxd_index);
        sink.index(supp + "torncrns.crn", {t, m});
    }
    {
        const Chron a = chron("Tornetrask 1992 TRW", "T92TRW", 400, 1980, s88w, trw_index);
        const Chron b = chron("Tornetrask 1992 MXD", "T92MXD", 440, 1980, s88m, mxd_index);
        const Chron v = chron("Vantle 2002 TRW", "V02TRW", kTornFirst, 2000, g08trw, trw_index);
        sink.index(torn + "tornold.crn", {a, b, v});
    }

    // Fit files of an earlier study.
    sink.text(supp + "ttrwfit.dat",
              fit_lines("Tornetrask ring-width fit 1992, years 402-1980, index x 1000", "TTRW", 400, 402,
                        1980, [&](int y) { return static_cast<int>(std::lround(1000.0 * trw_index(y))); }));
    sink.text(supp + "tmxdfit.dat",
              fit_lines("Tornetrask density fit 1992, years 441-1980, index x 100", "TMXD", 440, 441, 1980,
                        [&](int y) { return static_cast<int>(std::lround(100.0 * mxd_index(y))); }));
    sink.text(supp + "tbodfit.dat",
              fit_lines("Tornetrask adjusted density fit 1992, years 441-1980, index x 100", "TBOD", 440, 441,
                        1980, [&](int y) { return static_cast<int>(std::lround(100.0 * mxd_index(y))); }));

    // Station temperatures in tenths of a degree.
    const double abisko[12] = {-115, -110, -75, -25, 40, 95, 125, 105, 55, 0, -60, -95};
    // Bottenviken's May-August mean lies near 10 C, the level the fixed calibrations of the
    // reconstruction figure give an index of 1.0.
    const double botten[12] = {-125, -125, -85, -25, 45, 100, 130, 115, 65, 10, -45, -95};
    const double swed[12] = {-30, -35, -5, 45, 105, 150, 170, 160, 115, 70, 25, -10};
    sink.climate(supp + "abisko.dat", "Abisko monthly mean temperature (0.1 C)", 1913, 2010,
                 torn_station(c, abisko, 0.3, 1913, 2010,
                              {{1913, 12},
                               {1927, 2},
                               {1962, 7},
                               {1945, 4},
                               {1945, 5},
                               {1945, 6},
                               {1945, 7},
                               {1945, 8},
                               {2010, 11},
                               {2010, 12}},
                              rng));
    sink.climate(supp + "BottenT.dat", "Bottenviken monthly mean temperature (0.1 C)", 1860, 2006,
                 torn_station(c, botten, 0.4, 1860, 2006,
                              {{1860, 1},
                               {1860, 2},
                               {1900, 5},
                               {1900, 6},
                               {1900, 7},
                               {1900, 8},
                               {1921, 6},
                               {1950, 3},
                               {2006, 12}},
                              rng));
    sink.climate(supp + "swed1816.raw", "Swedish monthly mean temperature from 1816 (0.1 C)", 1816, 2006,
                 torn_station(c, swed, 0.5, 1816, 2006, {{1850, 7}}, rng));
}

} // namespace demosets
