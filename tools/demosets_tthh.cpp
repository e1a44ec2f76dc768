// The TTHH treeline set's demo data: the raw files of the TTHH studies under raw/tthh/ and the
// two Dawson station records under clim/canada/ of the sets folder.
//
// Driver: a June-July temperature anomaly (degrees C) for 1500-2000, AR(1) with a slow part and
// a warming after 1900, held under 2.2 C in the warmest summers (within +-1.2 C before 1660).
// Each tree grows by its age trend times exp(0.25 x anomaly + its own AR(1) noise); the last 11
// mean trees of tthh_allm.raw (the non-responders) ignore the anomaly. One tree in four grows
// wider with age (a linear rise from 0.9 to 1.1 times its mean level), so that its negative
// exponential fails and the engine detrends it by the horizontal line (curve code 5). Rings are
// narrow, as at a treeline (mean widths mostly 0.2-0.45 mm); the original trees grow 20 % lower
// than the update trees (a level factor of 0.8). Random numbers: core::Rng seeded with the
// generator's seed + 9000.
//
// Raw files (Tucson decadal, thousandths, each with a pith file of its stem and ".pth"; the
// pith year lies 1-20 years before the first ring, 61-80 for trees beginning before 1610; no ring
// is missing):
//   raw/tthh/tthh_allm.raw  84 mean trees, one series per tree: 40 original trees "00TT01" ..
//                           "00TT40" (first years 1560-1840, last years 1975-1985), then 44
//                           update trees "TTU01" .. "TTU44" (first years 1580-1900, last year
//                           1999); the last 11 are the non-responders. Trees 1 and 2 of each
//                           origin begin by 1600 (one rising, one falling), so every year of
//                           1560-1999 has a ring and 1650-1975 has rising and falling trees of
//                           both origins
//   raw/tthh/tthh_all.raw  168 cores, two a tree in the order of the trees: core "A" (the
//                           tree's name and "A") over the tree's years, core "B" from 1-10
//                           years later; each core is its tree's width times its own noise,
//                           and the mean tree is the mean of its cores by year (thousandths)
//   raw/tthh/tthh.raw      the 84 series of tthh_allm.raw (the site file of later studies)
//   raw/tthh/tthh_orig.raw the 40 original trees of tthh_allm.raw
//   raw/tthh/tthh_upda.raw the 44 update trees of tthh_allm.raw
// Monthly climate files (header: text in columns 1-56, first and last year in 57-64; then per
// year (I4,12I5), tenths of a degree; -999 a missing month). Their names have no "T" before
// the ".", so they are read in tenths:
//   clim/canada/dawsonCHTD.dat  1897-2000, Dawson monthly means plus the anomaly in June and
//                               July and station noise (in June and July a further 1.1 C, cut
//                               at 2 SD, from core::Rng seeded with seed + 9200, and 1.75 C a
//                               summer, the same in both months, from core::Rng seeded with
//                               seed + 9300); missing: June 1950
//   clim/canada/dawsonGHCN.dat  1897-2000, the same with other station noise and without the
//                               1.75 C; missing: July 1962
// Text files (their own random numbers: core::Rng seeded with the generator's seed + 9100, so
// the files above keep their bytes):
//   raw/tthh/tthhymb.prn        the outside TTHH chronology: 401 lines 1600-2000, (I10,F10.3)
//                               year and index, 0.97 exp(0.12 x anomaly + AR(1) noise)
//   clim/canada/montemp/mm2100402.txt
//                               a third Canadian monthly record: 108 lines 1897-2004, no
//                               header, (14X,12(F6.0,1X)) tenths of a degree: the station id and
//                               year in columns 1-14, monthly means plus the anomaly in June and
//                               July (its 2000 value after 2000) and noise; missing: March 1920
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "core/rng.h"
#include "tools/demosets.h"

namespace demosets {

namespace {

constexpr int kTthhY0 = 1500, kTthhY1 = 2000;
constexpr double kLevel = 0.7; // narrow treeline rings: mean widths mostly 0.2-0.4 mm

double gauss(core::Rng& rng) {
    const double u = 1.0 - rng.uniform(), v = rng.uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
}

// The warmest summers are held at kAnomalyTop: a single summer as warm as 1957's 2.8 C would
// carry the z-scored chronologies and station records over the fixed 2.8 of their figures.
constexpr double kAnomalyTop = 2.2;
// Before kFirstYearsEnd, where the files' first trees stand alone or few, the anomaly stays within
// +-kFirstYearsTop: the warm run of the 1590s would lift two or three trees' indices over the 1.9
// top of the spline chronology figure, the cold 1640s carry the tilted sloping-fit chronologies
// under the 0.5 floor of the slope adjustment figure.
constexpr int kFirstYearsEnd = 1660;
constexpr double kFirstYearsTop = 1.2;
// The June-July anomaly by year.
std::vector<double> anomaly(core::Rng& rng) {
    std::vector<double> a;
    double slow = 0.0, fast = 0.0;
    for (int y = kTthhY0; y <= kTthhY1; ++y) {
        slow = 0.97 * slow + 0.1 * gauss(rng);
        fast = 0.3 * fast + 0.9 * gauss(rng);
        const double v = slow + fast + (y > 1900 ? 0.8 * (y - 1900) / 100.0 : 0.0);
        a.push_back(y < kFirstYearsEnd ? std::clamp(v, -kFirstYearsTop, kFirstYearsTop)
                                       : std::min(kAnomalyTop, v));
    }
    return a;
}

struct TthhTree {
    std::string name;
    int fy, ly, pith;
    std::vector<double> w; // true widths, mm
};

// The trees beginning before kOldBefore (the files' first years, where they stand alone or in
// pairs) have their piths kOlder years further back: no young tree's wide rings lead the files.
constexpr int kOldBefore = 1610, kOlder = 60;
// A rising tree's trend runs linearly from 1 - kRise / 2 to 1 + kRise / 2 times its mean level over
// its years, so that a horizontal-fit chronology of its first years, when one or two such trees
// stand, keeps near 1 - kRise / 2 of its level. The rise is mild: the horizontal-fit group's
// slope of 1840-1999 (its rise and the warming) stays near the sloping-fit group's, so that the
// slope adjustment's tilt of the sloping-fit chronologies to it keeps their years from 1601 over
// the figure's 0.5 floor.
constexpr double kRise = 0.2;

// One tree's true widths: its trend times the anomaly's response and its own noise.
TthhTree tthh_grow(const std::string& name, int fy, int ly, bool rising, bool responds, double level,
                   const std::vector<double>& jj, core::Rng& rng) {
    TthhTree t{name, fy, ly, fy - rng.between(1, 20) - (fy < kOldBefore ? kOlder : 0), {}};
    const int n = ly - fy + 1;
    const double a = level * (0.4 + 0.6 * rng.uniform()), rate = 0.01 + 0.02 * rng.uniform();
    const double floor = level * (0.15 + 0.1 * rng.uniform());
    double own = 0.0;
    for (int j = 0; j < n; ++j) {
        const int y = fy + j, age = y - t.pith;
        own = 0.5 * own + 0.15 * gauss(rng);
        const double trend = rising ? (floor + 0.4 * a) * (1.0 + kRise * ((j + 1.0) / n - 0.5))
                                    : a * std::exp(-rate * age) + floor;
        const double r = responds ? 0.25 * jj[static_cast<std::size_t>(y - kTthhY0)] : 0.0;
        t.w.push_back(std::clamp(trend * std::exp(r + own), 0.02, 5.0));
    }
    return t;
}

Series series_of(const std::string& name, int fy, int pith, const std::vector<double>& v) {
    return Series{name, fy, pith, 0.1, v, std::vector<int>(v.size(), 1)};
}

// A station's record in tenths: monthly means, the anomaly in June and July, station noise, and
// in June and July a further noise of kJuneJulyNoise from `extra`, a generator of its own (so the
// other months keep their values). That noise brings the chronologies' correlations with June and
// July, about 0.9 with the anomaly alone, within the -0.6 to 0.7 of the bar charts; June and July
// near 9.5 and 11.5 C keep the June-August means, warming and noise included, within the 6-16 C
// of the station figures.
// That noise is cut at kNoiseCut standard deviations, so that no one summer's draw carries a
// station's z-scores past the figures' fixed 2.8. The CHTD record's June and July share a further
// noise of kChtdNoise a year from a generator of its own (`more`): its June-July mean's 10-year
// high-pass then follows the chronology's with 30-year correlations of 0.3-0.65, as the running
// correlation figure shows them, while its single months keep a correlation near 0.4.
constexpr double kJuneJulyNoise = 1.1, kNoiseCut = 2.0, kChtdNoise = 1.75;
core::Mat1<double> tthh_station(const std::vector<double>& jj, double noise, int missing_year,
                                int missing_month, core::Rng& rng, core::Rng& extra,
                                core::Rng* more = nullptr) {
    constexpr double kMeans[12] = {-27.0, -23.0, -15.0, -2.0, 8.0, 9.5, 11.5, 13.0, 6.0, -3.0, -17.0, -25.0};
    core::Mat1<double> t(2000 - 1897 + 1, 12);
    double summer_more = 0.0;
    for (int y = 1897; y <= 2000; ++y)
        for (int m = 1; m <= 12; ++m) {
            const bool summer = m == 6 || m == 7;
            if (m == 6 && more != nullptr)
                summer_more = kChtdNoise * gauss(*more);
            const double own = summer ? jj[static_cast<std::size_t>(y - kTthhY0)] : 2.0 * gauss(rng);
            t(y - 1896, m) =
                10.0 * (kMeans[m - 1] + own + noise * gauss(rng) +
                        (summer ? kJuneJulyNoise * std::clamp(gauss(extra), -kNoiseCut, kNoiseCut) : 0.0) +
                        (summer ? summer_more : 0.0));
        }
    t(missing_year - 1896, missing_month) = -999.0;
    return t;
}

// The outside chronology's response to the anomaly (per degree, log units): small enough that
// the warming after 1900 keeps it under the 1.7 of the figure it is drawn in.
constexpr double kOutsideResponse = 0.12;

// The outside chronology's lines: the anomaly's response with noise of its own.
std::vector<std::string> outside(const std::vector<double>& jj, core::Rng& rng) {
    std::vector<std::string> lines;
    double own = 0.0;
    char line[32];
    for (int y = 1600; y <= 2000; ++y) {
        own = 0.4 * own + 0.08 * gauss(rng);
        const double v = std::exp(kOutsideResponse * jj[static_cast<std::size_t>(y - kTthhY0)] + own) * 0.97;
        std::snprintf(line, sizeof line, "%10d%10.3f", y, v);
        lines.emplace_back(line);
    }
    return lines;
}

// The Canadian monthly record's lines.
std::vector<std::string> canada(const std::vector<double>& jj, core::Rng& rng) {
    constexpr double kMeans[12] = {-26.0, -22.0, -14.0, -1.0, 9.0, 15.0, 17.0, 14.0, 7.0, -2.0, -16.0, -24.0};
    std::vector<std::string> lines;
    for (int y = 1897; y <= 2004; ++y) {
        char head[32];
        std::snprintf(head, sizeof head, "2100402%4d   ", y);
        std::string l = head;
        for (int m = 1; m <= 12; ++m) {
            const double a = jj[static_cast<std::size_t>(std::min(y, kTthhY1) - kTthhY0)];
            const double v =
                10.0 * (kMeans[m - 1] + ((m == 6 || m == 7) ? a : 2.0 * gauss(rng)) + 0.5 * gauss(rng));
            char f[16];
            std::snprintf(f, sizeof f, "%6d ", y == 1920 && m == 3 ? -999 : static_cast<int>(std::lround(v)));
            l += f;
        }
        lines.push_back(l);
    }
    return lines;
}

// The two text files, from the anomaly of write_tthh (the same seed, the same anomaly).
void write_tthh_text(Sink& sink, std::uint32_t seed) {
    core::Rng base(seed + 9000);
    const std::vector<double> jj = anomaly(base);
    core::Rng rng(seed + 9100);
    sink.text("raw/tthh/tthhymb.prn", outside(jj, rng));
    sink.text("clim/canada/montemp/mm2100402.txt", canada(jj, rng));
}

} // namespace

void write_tthh(Sink& sink, std::uint32_t seed) {
    core::Rng rng(seed + 9000);
    const std::vector<double> jj = anomaly(rng);

    std::vector<TthhTree> trees;
    char name[16];
    for (int t = 1; t <= 40; ++t) {
        std::snprintf(name, sizeof name, "00TT%02d", t);
        const int fy = t == 1 ? 1560 : t == 2 ? 1600 : 1560 + rng.between(0, 280);
        const int ly = 1975 + rng.between(0, 10);
        trees.push_back(tthh_grow(name, fy, ly, t % 4 == 1, true, 0.8 * kLevel, jj, rng));
    }
    for (int t = 1; t <= 44; ++t) {
        std::snprintf(name, sizeof name, "TTU%02d", t);
        const int fy = t == 1 ? 1590 : t == 2 ? 1600 : 1580 + rng.between(0, 320);
        trees.push_back(tthh_grow(name, fy, 1999, t % 4 == 2, t <= 33, kLevel, jj, rng));
    }

    // Two cores a tree; the mean tree is their mean by year.
    Set cores, means;
    for (const TthhTree& t : trees) {
        const int n = t.ly - t.fy + 1, late = rng.between(1, 10);
        std::vector<double> a, b;
        for (int j = 0; j < n; ++j)
            a.push_back(std::clamp(t.w[static_cast<std::size_t>(j)] * std::exp(0.1 * gauss(rng)), 0.01, 9.0));
        for (int j = late; j < n; ++j)
            b.push_back(std::clamp(t.w[static_cast<std::size_t>(j)] * std::exp(0.1 * gauss(rng)), 0.01, 9.0));
        // In thousandths, as written, so that the mean tree is the mean of the cores read back.
        const auto mm = [](double v) { return std::round(v * 1000.0) / 1000.0; };
        std::vector<double> m;
        for (int j = 0; j < n; ++j) {
            const auto u = static_cast<std::size_t>(j);
            m.push_back(j < late ? mm(a[u])
                                 : mm((mm(a[u]) + mm(b[u - static_cast<std::size_t>(late)])) / 2.0));
        }
        cores.push_back(series_of(t.name + "A", t.fy, t.pith, a));
        cores.push_back(series_of(t.name + "B", t.fy + late, t.pith, b));
        means.push_back(series_of(t.name, t.fy, t.pith, m));
    }
    const Set orig(means.begin(), means.begin() + 40), upda(means.begin() + 40, means.end());

    sink.raw("raw/tthh/tthh_allm.raw", means);
    sink.raw("raw/tthh/tthh_all.raw", cores);
    sink.raw("raw/tthh/tthh.raw", means);
    sink.raw("raw/tthh/tthh_orig.raw", orig);
    sink.raw("raw/tthh/tthh_upda.raw", upda);
    core::Rng extra(seed + 9200);
    core::Rng chtd_more(seed + 9300);
    sink.climate("clim/canada/dawsonCHTD.dat", "Dawson CHTD monthly mean temperature, tenths of a degree C",
                 1897, 2000, tthh_station(jj, 0.3, 1950, 6, rng, extra, &chtd_more));
    sink.climate("clim/canada/dawsonGHCN.dat", "Dawson GHCN monthly mean temperature, tenths of a degree C",
                 1897, 2000, tthh_station(jj, 0.3, 1962, 7, rng, extra));
    write_tthh_text(sink, seed);
}

} // namespace demosets
