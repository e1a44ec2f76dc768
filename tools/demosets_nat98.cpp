// The MXD network set's demo data: the site lists of the 1998 and 2001 networks, the 1998 sites'
// ring-width and density files, an outside party's index chronology per 1998 site, and the
// regional folders the regional chronology files go into.
//
// Driver: per 1998 region a common signal (demo_growth's growth_signal) over 1850-1994. Each site
// has 4 trees: the first begins in 1880-1910, the others 0-15 years later each (in esib the
// first three are cut to the fourth's first year); each ends in 1990-1994. Ring widths grow by
// demo_growth's grow_tree on the region's signal (in esib with the trees' own noise at 0.1 in
// place of 0.15); densities (g/cm3) are 0.72 - 0.0004 x age + 0.04 x signal + noise, held to
// 0.3-1.2. Random numbers: core::Rng seeded with the generator's seed + 13000. No ring is
// missing.
//
// Site lists (7 header lines first):
//   raw/hug/b98sens_site.txt  314 sites, regions esib, csib, wsib, neur, seur, ena, nwna, swna
//                             (6, 31, 42, 46, 72, 34, 30, 53 sites) in order; "(33X,A9,8X,F8.2,
//                             F10.2)": code, longitude, latitude; every 7th site's values are
//                             written without a decimal point (hundredths)
//   raw/hug/b01abd_site.txt   389 sites of 9 regions, each after its line "(A4,I4)" of code and
//                             count; the WNA line gives 47 where the region holds 48 sites;
//                             "(26X,A9,8X,F8.2,F10.2)"; the first 314 sites carry the 1998 codes
//                             (so their files exist), the rest codes abd001 ... abd075
// Codes: the region's first three letters and the site's number in its region, "esi001".
//
// Per 1998 site, under treerings/:
//   ivrels/<code>.raw, .mxd   Tucson, thousandths (widths mm, densities g/cm3), the same trees;
//                             a pith file ivrels/<code>.pth except for every 40th site
//                             (esi001, csi009, ...: site number in the network 1, 41, 81, ...)
//   WSL/INDICES/CHRONOS/<code>.HCI  the site's index chronology from its first to its last year:
//                             "(12X,2I4,8X,F4.0,20X,F4.0)": year, sample depth, MXD index in
//                             hundredths (1 + 0.05 x signal), TRW index in thousandths
//                             (exp(0.2 x signal)), both with noise, then a line of year 9999;
//                             every 9th site has -999 in the MXD column of its 3rd year, every
//                             11th in the TRW column of its 5th year
// raw/hug/<region>/sites.txt: the region's codes, one a line (the folder the regional
// chronology files are written into).
//
// Northern Europe (write_neur, seed + 13100): raw/neur/sites.fil, 46 sites in groups of 6, 10, 8,
// 2, 5, 3, 4, 8, each a count line "(I2)" and path lines "../../raw/mxd/<stem>.raw"; stems
// abisko, then nr02 ... nr46. Per site raw/mxd/<stem>.raw and .mxd (Tucson, no pith file): 5
// trees on a common signal over 1450-1994, the first beginning in 1700-1800 (abisko in 1480,
// every 10th site in 1560), the others up to 40 years later each (up to 5 in the last group,
// nr39 ... nr46), ending in 1985-1994; densities as for the 1998 sites, but 0.03 x signal in the
// first group (abisko ... nr06).
// An outside party's single-series files of the same trees per site:
// treerings/WSL/RAW-DATA/SINGLES/<stem>.HER ("(A12,I4,12X,F4.0,20X,F4.0)" name, year, MXD and
// TRW in hundredths; following lines without the name; a line of year 9999 after each series)
// and INDICES/SINGLES/<stem>.HEI (a line per raw line, "(28X,F4.0,20X,F4.0)": MXD index as raw
// less curve, TRW index as raw over curve, thousandths, at least 1; the curve a 31-year running
// mean). Site nr05 has MXD raw values of -999 in its first tree's 20th and 21st rings. abisko
// also gets its own curves, abiskoTRW.crv and abiskoMXD.crv under raw/mxd/ (Tucson, 51-year
// running means).
// Climate, under raw/hug/N98_clim/ (write_nat98_clim, core::Rng seeded with the seed + 13100):
//   reginstr_<season>_<REGION>.txt  22 series (seasons aprsep, junaug; regions ESU ... ALL), a
//                             header line, then "(I4,A10)" year and anomaly (F10.3) from 1860
//                             to 1995; "NaN" (characters 8-10) for the first three years of
//                             every third series and one inner year of every fourth; the CSU
//                             series begin in 1890
//   alltreeringboxes_5by5.txt 36 lines of 72 characters, '1' on the boxes of the 1998 sites
// Grid boxes, per 1998 region under raw/hug/<region>/: "clim.fil" naming 1 to 3 monthly climate
//   files ../../raw/hug/<region>/g<lat>N<lon>E.met (W for west), 1850-1994, hundredths of a
//   degree (the region's anomaly plus the box's own noise); wsib has one box; csib's first box
//   has no April value before 1880
// Old grid boxes (write_old_boxes, core::Rng seeded with the seed + 13300):
//   raw/hug/N98_clim/all_instrts.txt  99 boxes, each a line "(2F10.2)" of longitude and latitude
//                             and 137 lines "(I5,12F10.3)" for 1856-1992 of anomalies in tenths
//                             of a degree held to -9..9 (a common signal plus noise); every 10th
//                             box lacks June and July in its first 5 years (-999); the centres
//                             meet every region rule, esib has one box, boxes at longitude -99
//                             fall in ena and nwna or swna, and 20 lie where the southern
//                             European exceptions leave some out
// Age bands (write_tornend, core::Rng seeded with the seed + 13200): raw/tornend.raw (Tucson) and
//   its pith file, 40 trees on one signal over 1700-1994; the first spans 1700-1994, the others
//   begin in 1700-1850 and end in 1960-1994; first-ring ages 2 to 520 taken in turn from a table
//   whose ages lie just before, on and after the age-band bounds (10, 50, 100, 150, 500).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/rng.h"
#include "core/text.h"
#include "tools/demo_growth.h"
#include "tools/demosets.h"

namespace demosets {

namespace {

constexpr int kNat98Y0 = 1850, kNat98Y1 = 1994;
constexpr int kTrees = 4;
// The own ring-width noise (innovations, log units) of eastern Siberia's trees: its sites span
// only some 70 years on their four trees, and at 0.15 one year where the four trees' noise runs
// high together carries a site's z-scored TRW chronology past the fixed +-2.99 of the chronology
// comparison figure.
constexpr double kEsibNoise = 0.1;

struct Region {
    const char* code;
    int count;
    double lat0, lat1, lon0, lon1; // where its sites lie (degrees N, E)
};
constexpr Region k1998[] = {
    {"esib", 6, 60, 72, 120, 170},    {"csib", 31, 60, 72, 90, 120},    {"wsib", 42, 55, 70, 60, 90},
    {"neur", 46, 60, 70, 5, 30},      {"seur", 72, 38, 50, -9, 25},     {"ena ", 34, 45, 55, -80, -60},
    {"nwna", 30, 55, 68, -150, -120}, {"swna", 53, 32, 45, -120, -105},
};
struct Region01 {
    const char* code;
    int count, listed; // the table's count, and the count the list's region line gives
};
constexpr Region01 k2001[] = {{"NWNA", 26, 26}, {"WNA ", 48, 47}, {"ECCA", 47, 47},
                              {"NEUR", 76, 76}, {"SEUR", 85, 85}, {"NSIB", 41, 41},
                              {"CAS ", 12, 12}, {"TIBP", 18, 18}, {"ESIB", 36, 36}};

struct Nat98Site {
    std::string code;
    double lat, lon;
};

// Longitude and latitude as a list writes them: F8.2 and F10.2, or whole hundredths.
std::string coords(const Nat98Site& s, bool implied) {
    if (implied)
        return core::fmt_i(core::nint(s.lon * 100), 8) + core::fmt_i(core::nint(s.lat * 100), 10);
    return core::fmt_f(s.lon, 8, 2) + core::fmt_f(s.lat, 10, 2);
}

std::vector<std::string> header(const char* title) {
    return {title, "", "Site list: code, longitude (E), latitude (N)", "", "", "", ""};
}

// The site's index chronology from its first to its last year: the depth of its trees, and
// indices of the region's signal with noise of their own (TRW exp(0.2 x signal), MXD 1 + 0.05 x
// signal).
// Years from `drawn` on draw their noise; lines begin at the trees' first year.
std::vector<std::string> index_lines(const Nat98Site& s, const Set& trw, const std::vector<double>& sig,
                                     int number, core::Rng& rng, int drawn) {
    int fy = trw.front().fy, ly = fy;
    for (const Series& t : trw) {
        fy = std::min(fy, t.fy);
        ly = std::max(ly, t.ly());
    }
    std::vector<std::string> lines;
    const std::string head = core::pad(s.code, 12);
    for (int y = std::min(drawn, fy); y <= ly; ++y) {
        const double g = sig[static_cast<std::size_t>(y - kNat98Y0)];
        long long iw = core::nint(1000 * std::exp(0.2 * g + 0.05 * normal(rng)));
        long long id = core::nint(100 * (1 + 0.05 * g + 0.02 * normal(rng)));
        if (y < fy)
            continue;
        int depth = 0;
        for (const Series& t : trw)
            depth += y >= t.fy && y <= t.ly() ? 1 : 0;
        if (number % 9 == 0 && y == fy + 2)
            id = -999;
        if (number % 11 == 0 && y == fy + 4)
            iw = -999;
        lines.push_back(head + core::fmt_i(y, 4) + core::fmt_i(depth, 4) + std::string(8, ' ') +
                        core::fmt_i(id, 4) + std::string(20, ' ') + core::fmt_i(iw, 4));
    }
    lines.push_back(head + "9999");
    return lines;
}

// The running mean of v over `span` years (fewer at the ends).
std::vector<double> running_mean(const std::vector<double>& v, int span) {
    std::vector<double> m(v.size());
    const int n = static_cast<int>(v.size()), h = span / 2;
    for (int i = 0; i < n; ++i) {
        double sum = 0;
        int k = 0;
        for (int j = std::max(0, i - h); j <= std::min(n - 1, i + h); ++j, ++k)
            sum += v[static_cast<std::size_t>(j)];
        m[static_cast<std::size_t>(i)] = sum / k;
    }
    return m;
}

// A site's single-series files from its trees (widths and densities of the same trees).
void singles(Sink& sink, const std::string& stem, const Set& trw, const Set& mxd, bool faults) {
    std::vector<std::string> raw, idx;
    for (std::size_t t = 0; t < trw.size(); ++t) {
        const Series& w = trw[t];
        const Series& d = mxd[t];
        const std::vector<double> cw = running_mean(w.v, 31), cd = running_mean(d.v, 31);
        for (int k = 0; k <= w.n(); ++k) {
            long long rm = 0, rw = 0, im = 0, iw = 0;
            if (k < w.n()) {
                const auto j = static_cast<std::size_t>(k);
                rm = core::nint(100 * d.v[j]);
                rw = core::nint(100 * w.v[j]);
                im = core::nint(1000 * (d.v[j] - cd[j]));
                // An index of exactly 0 is a fault the reading study reports: a ring that small
                // keeps the smallest index written.
                iw = std::max(1LL, core::nint(1000 * w.v[j] / cw[j]));
                if (faults && t == 0 && (k == 19 || k == 20))
                    rm = -999;
            }
            raw.push_back(core::pad(k == 0 ? w.name : "", 12) + core::fmt_i(k < w.n() ? w.fy + k : 9999, 4) +
                          std::string(12, ' ') + core::fmt_i(rm, 4) + std::string(20, ' ') +
                          core::fmt_i(rw, 4));
            idx.push_back(std::string(28, ' ') + core::fmt_i(im, 4) + std::string(20, ' ') +
                          core::fmt_i(iw, 4));
        }
    }
    sink.text("treerings/WSL/RAW-DATA/SINGLES/" + stem + ".HER", raw);
    sink.text("treerings/WSL/INDICES/SINGLES/" + stem + ".HEI", idx);
}

// The northern European site list and its sites' ring-width and density files.
void write_neur(Sink& sink, std::uint32_t seed) {
    constexpr int kN0 = 1450;
    constexpr int kGroups[] = {6, 10, 8, 2, 5, 3, 4, 8};
    constexpr int kScannpy = 39; // the last group's first site
    core::Rng rng(seed + 13100);
    const std::vector<double> sig = growth_signal(rng, kN0, kNat98Y1);
    std::vector<std::string> list;
    int site = 0;
    for (int count : kGroups) {
        list.push_back(core::fmt_i(count, 2));
        for (int k = 1; k <= count; ++k) {
            ++site;
            char stem[16];
            std::snprintf(stem, sizeof stem, "nr%02d", site);
            const std::string name = site == 1 ? std::string("abisko") : std::string(stem);
            list.push_back("../../raw/mxd/" + name + ".raw");
            Set trw, mxd;
            int fy = site == 1 ? 1480 : site % 10 == 0 ? 1560 : 1700 + rng.between(0, 100);
            // The first group's densities follow the signal less: its index stands lowest in the
            // stacked figure, just above the floor, and the signal's deepest lows stay above it.
            const double response = site <= kGroups[0] ? 0.03 : 0.04;
            for (int t = 1; t <= 5; ++t) {
                char tree[24];
                std::snprintf(tree, sizeof tree, "%.5s%d", name.c_str(), t);
                trw.push_back(grow_tree(tree, fy, 1985 + rng.between(0, 9), 1.0, sig, kN0, rng));
                Series d = trw.back();
                double own = 0;
                for (std::size_t j = 0; j < d.v.size(); ++j) {
                    own = 0.4 * own + 0.02 * normal(rng);
                    const int y = d.fy + static_cast<int>(j);
                    d.v[j] = std::clamp(0.72 - 0.0004 * (y - d.pith) +
                                            response * sig[static_cast<std::size_t>(y - kN0)] + own,
                                        0.3, 1.2);
                }
                mxd.push_back(d);
                // The scannpy group's trees begin close together: no tree stands alone for
                // decades at a site's start.
                const int lag = rng.between(0, 40);
                fy += site >= kScannpy ? lag / 8 : lag;
            }
            sink.raw("raw/mxd/" + name + ".raw", trw, Layout::tucson, false);
            sink.raw("raw/mxd/" + name + ".mxd", mxd, Layout::tucson, false);
            singles(sink, name, trw, mxd, site == 5);
            if (site == 1) {
                Set ct = trw, cm = mxd;
                for (Series& c : ct)
                    c.v = running_mean(c.v, 51);
                for (Series& c : cm)
                    c.v = running_mean(c.v, 51);
                sink.raw("raw/mxd/" + name + "TRW.crv", ct, Layout::tucson, false);
                sink.raw("raw/mxd/" + name + "MXD.crv", cm, Layout::tucson, false);
            }
        }
    }
    sink.text("raw/neur/sites.fil", list);
}

// The regional instrumental series and the tree-ring box mask (the sites' five-degree boxes).
void write_nat98_clim(Sink& sink, core::Rng& rng, const std::vector<Nat98Site>& sites) {
    const char* regions[] = {"ESU",  "CSU",  "WSU",   "NEUR",  "SEUR", "ENA",
                             "NWNA", "SWNA", "NORTH", "SOUTH", "ALL"};
    for (int k = 1; k <= 22; ++k) {
        const std::string region = regions[(k - 1) % 11];
        const int first = region == "CSU" ? 1890 : 1860;
        std::vector<std::string> lines{"Year    Value"};
        double a = 0;
        for (int y = first; y <= 1995; ++y) {
            a = 0.5 * a + 0.6 * normal(rng);
            const bool nan = (k % 3 == 0 && y < first + 3) || (k % 4 == 0 && y == 1921);
            lines.push_back(core::fmt_i(y, 4) + (nan ? std::string("       NaN") : core::fmt_f(a, 10, 3)));
        }
        sink.text(std::string("raw/hug/N98_clim/reginstr_") + (k <= 11 ? "aprsep_" : "junaug_") + region +
                      ".txt",
                  lines);
    }
    std::vector<std::string> mask(36, std::string(72, '0'));
    for (const Nat98Site& s : sites) {
        const int r = std::clamp(static_cast<int>((90 - s.lat) / 5) + 1, 1, 36);
        const int c = std::clamp(static_cast<int>((s.lon + 180) / 5) + 1, 1, 72);
        mask[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] = '1';
    }
    sink.text("raw/hug/N98_clim/alltreeringboxes_5by5.txt", mask);

    for (std::size_t k = 0; k < std::size(k1998); ++k) {
        const Region& g = k1998[k];
        std::string folder = g.code;
        folder.erase(folder.find_last_not_of(' ') + 1);
        const int boxes = k == 2 ? 1 : 2 + static_cast<int>(k) % 2;
        const int n = kNat98Y1 - kNat98Y0 + 1;
        std::vector<double> common(static_cast<std::size_t>(n));
        for (double& c : common)
            c = 80 * normal(rng);
        std::vector<std::string> list;
        for (int b = 1; b <= boxes; ++b) {
            const int lat = static_cast<int>(g.lat0) + 5 * b - 3, lon = static_cast<int>(g.lon0) + 5 * b;
            char name[64];
            std::snprintf(name, sizeof name, "g%02dN%03d%c.met", lat, std::abs(lon), lon < 0 ? 'W' : 'E');
            core::Mat1<double> v(n, 12);
            for (int i = 1; i <= n; ++i)
                for (int m = 1; m <= 12; ++m)
                    v(i, m) = (k == 1 && b == 1 && m == 4 && kNat98Y0 + i - 1 < 1880)
                                  ? -999
                                  : std::round(common[static_cast<std::size_t>(i - 1)] + 60 * normal(rng));
            sink.climate("raw/hug/" + folder + "/" + name, "grid box " + std::string(name), kNat98Y0,
                         kNat98Y1, v);
            list.push_back("../../raw/hug/" + folder + "/" + name);
        }
        sink.text("raw/hug/" + folder + "/clim.fil", list);
    }
}

// The old instrumental grid boxes: blocks of 5-degree box centres, `rows` latitudes a column.
void write_old_boxes(Sink& sink, std::uint32_t seed) {
    core::Rng rng(seed + 13300);
    struct Block {
        int count, rows;
        double lat0, lon0;
    };
    constexpr Block kBlocks[] = {{1, 1, 62.5, 142.5},   {8, 3, 62.5, 77.5},  {8, 3, 62.5, 42.5},
                                 {12, 3, 52.5, -7.5},   {12, 2, 42.5, -2.5}, {15, 3, 37.5, -99},
                                 {10, 2, 57.5, -122.5}, {1, 1, 62.5, -99},   {12, 3, 32.5, -122.5},
                                 {20, 2, 32.5, -7.5}};
    constexpr int kYears = 137;
    std::vector<double> sig;
    for (int t = 1; t <= kYears; ++t) {
        const double e = normal(rng);
        sig.push_back(e);
    }
    std::vector<std::string> lines;
    int box = 0;
    for (const Block& bl : kBlocks)
        for (int i = 0; i < bl.count; ++i) {
            ++box;
            const double lat = bl.lat0 + 5 * (i % bl.rows), lon = bl.lon0 + 5 * (i / bl.rows);
            lines.push_back(core::fmt_f(lon, 10, 2) + core::fmt_f(lat, 10, 2));
            for (int t = 1; t <= kYears; ++t) {
                std::string line = core::fmt_i(1855 + t, 5);
                for (int m = 1; m <= 12; ++m) {
                    const double e = normal(rng);
                    const double v =
                        std::clamp(std::round(4 * sig[static_cast<std::size_t>(t - 1)] + 3 * e), -9.0, 9.0);
                    const bool gap = box % 10 == 0 && t <= 5 && (m == 6 || m == 7);
                    line += core::fmt_f(gap ? -999.0 : v, 10, 3);
                }
                lines.push_back(line);
            }
        }
    sink.text("raw/hug/N98_clim/all_instrts.txt", lines);
}

// The age-band data set: widths (mm) of a negative-exponential trend in cambial age towards a
// floor, times exp(0.2 x signal + the tree's AR(1) noise), held to 0.05-5 mm. Each random number
// is drawn into a local first, so the file does not depend on the order a compiler evaluates
// arguments in.
void write_tornend(Sink& sink, std::uint32_t seed) {
    core::Rng rng(seed + 13200);
    constexpr int y0 = 1700, y1 = 1994;
    constexpr int kAges[] = {2, 9, 10, 11, 48, 95, 100, 101, 148, 240, 310, 455, 500, 520};
    const std::vector<double> sig = growth_signal(rng, y0, y1);
    Set trees;
    for (int t = 1; t <= 40; ++t) {
        const int start = rng.between(0, 150);
        const int end = rng.between(0, 34);
        const int fy = t == 1 ? y0 : y0 + start;
        const int ly = t == 1 ? y1 : 1960 + end;
        const int age = kAges[static_cast<std::size_t>(t - 1) % std::size(kAges)];
        const double a = 0.8 + 1.2 * rng.uniform();
        const double rate = 0.01 + 0.02 * rng.uniform();
        const double floor = 0.3 + 0.3 * rng.uniform();
        char name[16];
        std::snprintf(name, sizeof name, "torn%02d", t);
        Series s{name, fy, fy - age + 1, 0.1, {}, {}};
        double own = 0.0;
        for (int y = fy; y <= ly; ++y) {
            const double e = normal(rng);
            own = 0.5 * own + 0.15 * e;
            const double trend = a * std::exp(-rate * (y - s.pith)) + floor;
            s.v.push_back(
                std::clamp(trend * std::exp(0.2 * sig[static_cast<std::size_t>(y - y0)] + own), 0.05, 5.0));
        }
        s.ok.assign(s.v.size(), 1);
        trees.push_back(s);
    }
    sink.raw("raw/tornend.raw", trees, Layout::tucson, true);
}

} // namespace

void write_nat98(Sink& sink, std::uint32_t seed) {
    core::Rng rng(seed + 13000);
    std::vector<Nat98Site> sites;
    std::vector<std::string> list98 = header("Hemispheric MXD network 1998");
    int number = 0;
    for (const Region& r : k1998) {
        const bool esib = &r == &k1998[0]; // eastern Siberia
        const std::vector<double> sig = growth_signal(rng, kNat98Y0, kNat98Y1);
        std::vector<std::string> codes;
        for (int i = 1; i <= r.count; ++i) {
            ++number;
            char code[64];
            std::snprintf(code, sizeof code, "%.3s%03d", r.code, i);
            const Nat98Site s{code, r.lat0 + (r.lat1 - r.lat0) * rng.uniform(),
                              r.lon0 + (r.lon1 - r.lon0) * rng.uniform()};
            sites.push_back(s);
            codes.push_back(s.code);
            char name[64];
            std::snprintf(name, sizeof name, "%4d %-28s", number, ("site " + s.code).c_str());
            list98.push_back(core::pad(name, 33) + core::pad(s.code, 9) + core::fmt_i(100 + 10 * i, 8) +
                             coords(s, number % 7 == 0));

            Set trw, mxd;
            int fy = 1880 + rng.between(0, 30);
            for (int t = 1; t <= kTrees; ++t) {
                char tree[64];
                std::snprintf(tree, sizeof tree, "%s%02d", s.code.c_str(), t);
                const int ly = 1990 + rng.between(0, 4);
                const double noise = esib ? kEsibNoise : 0.15;
                trw.push_back(grow_tree(tree, fy, ly, 1.0, sig, kNat98Y0, rng, 0, 1.0, noise));
                Series d = trw.back();
                double own = 0;
                for (std::size_t j = 0; j < d.v.size(); ++j) {
                    own = 0.4 * own + 0.02 * normal(rng);
                    const int y = d.fy + static_cast<int>(j);
                    d.v[j] = std::clamp(0.72 - 0.0004 * (y - d.pith) +
                                            0.04 * sig[static_cast<std::size_t>(y - kNat98Y0)] + own,
                                        0.3, 1.2);
                }
                mxd.push_back(d);
                fy += rng.between(0, 15);
            }
            // Eastern Siberia's sites start where their fourth tree does: the other trees'
            // earlier rings are cut, their draws kept, so every other file stays as it is.
            const int drawn = trw[0].fy;
            if (esib)
                for (std::size_t t = 0; t < 3; ++t) {
                    const int cut = std::clamp(trw[3].fy - trw[t].fy, 0, trw[t].n() - 1);
                    for (Set* set : {&trw, &mxd}) {
                        Series& c = (*set)[t];
                        c.v.erase(c.v.begin(), c.v.begin() + cut);
                        c.ok.erase(c.ok.begin(), c.ok.begin() + cut);
                        c.fy += cut;
                    }
                }
            const bool pith = number % 40 != 1;
            sink.raw("treerings/ivrels/" + s.code + ".raw", trw, Layout::tucson, pith);
            sink.raw("treerings/ivrels/" + s.code + ".mxd", mxd, Layout::tucson, pith);
            sink.text("treerings/WSL/INDICES/CHRONOS/" + s.code + ".HCI",
                      index_lines(s, trw, sig, number, rng, drawn));
        }
        std::string folder = r.code;
        folder.erase(folder.find_last_not_of(' ') + 1);
        sink.text("raw/hug/" + folder + "/sites.txt", codes);
    }
    sink.text("raw/hug/b98sens_site.txt", list98);

    std::vector<std::string> list01 = header("Hemispheric MXD network 2001");
    number = 0;
    for (const Region01& r : k2001) {
        list01.push_back(std::string(r.code) + core::fmt_i(r.listed, 4));
        for (int i = 1; i <= r.count; ++i) {
            ++number;
            Nat98Site s;
            if (number <= static_cast<int>(sites.size())) {
                s = sites[static_cast<std::size_t>(number - 1)];
            } else {
                char code[64];
                std::snprintf(code, sizeof code, "abd%03d", number - static_cast<int>(sites.size()));
                s = {code, 30 + 40 * rng.uniform(), -180 + 360 * rng.uniform()};
            }
            char name[64];
            std::snprintf(name, sizeof name, "%4d %-21s", number, r.code);
            list01.push_back(core::pad(name, 26) + core::pad(s.code, 9) + std::string(8, ' ') +
                             coords(s, number % 7 == 3));
        }
    }
    sink.text("raw/hug/b01abd_site.txt", list01);
    write_neur(sink, seed);
    core::Rng clim(seed + 13100);
    write_nat98_clim(sink, clim, sites);
    write_tornend(sink, seed);
    write_old_boxes(sink, seed);
}

} // namespace demosets
