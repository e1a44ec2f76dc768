// The site-study set's demo data, under raw/ of the sets folder.
//
// Oak groups: four raw files of the group studies, historic and living trees, each in a high
// and a low set. Driver: a common growth signal, AR(1) with a slow part, for 1150-2009. Each tree
// grows by a negative-exponential age trend times exp(0.2 x signal + its own AR(1) noise); the
// high groups grow about 1.6 times as wide as the low ones (level 1.6 and 1.0); each width w
// then becomes 0.25 level + 0.85 w (a raised floor); widths 0.05-5 mm.
// Random numbers: core::Rng seeded with the generator's seed + 12000.
//
// Raw files (Tucson decadal, thousandths, each with a pith file of its stem and ".pth"; the pith
// year lies 1-20 years before the first ring):
//   raw/bax_oak/histhigh.raw   8 trees "HH01" .. "HH08", 1200-1790; no tree covers 1400-1409
//                              (a gap year run inside the group's span), HH02 has one ring not
//                              measured (1300)
//   raw/bax_oak/histlow.raw    8 trees "HL01" .. "HL08", 1230-1800
//   raw/bax_oak/livhigh.raw    6 trees "LH01" .. "LH06", 1780-2009 (every tree living to 2009)
//   raw/bax_oak/livlow.raw     6 trees "LL01" .. "LL06", 1800-2009 (every tree living to 2009)
// The historic groups overlap the living ones in 1780-1800 (the years the four-group means share).
//
// Measurement tables of the converters, each a few trees grown as above from their own random
// numbers (seed + 46000), in the outside layouts the converters read (widths in 0.01 mm unless
// said). Files the converters read from the working directory lie under a/b/, the working
// directory of a run two folders below the sets folder:
//   a/b/work/nscan.raw, n-scan.pth      Tucson file without pith file, counts of missing rings (I3)
//   raw/bbb/All_P.rwl, pith_all.txt     Tucson file, counts (I4)
//   PIPE/data/zorlen/spruce.prn         one ring a row, a pith row first per tree
//   raw/rand/nbsim1.txt, nbsim2.txt     20 simulated series over 1684-1990, "NA" before the first
//                                       value of some and at one inner year
//   raw/cambridge/ivrel2.txt            two sites of three trees; per tree <site>/<tree>.D
//   treerings/Norfolk/Wolm/trees.fil    three tree files beside it
//   treerings/morvane/vax_raw/Raw2/fbindexra.w9   decadal listing, "****" at its end
//   treerings/EUROPE OAK/<set>/...!oj   the nine national sets, coordinates on every other series;
//                                       Denmark's series end with a value past the last year
//   treerings/EUROPE OAK/tegel/tegel08orig.fh     keyword headers, DateBegin and DateEnd alike
//   treerings/ivrels/tree.mxd, tree.rg  multi-site decadal tables of three sites
//   treerings/wsl/sitesh.fil, lot1.txt  per-site ring table of widths and densities; lot1.raw,
//                                       lot1.mnd (its mean densities) and lot1.par beside it
//   a/b/SitesH.fil, treerings/wsl/her/h1.her, h2.her     width and maximum density tables
//   a/b/SitesHug.fil, treerings/wsl/hug/g1.hug .. g3.hug site chronology tables
//   a/b/Obzrel/list.fil, obz1.txt, obz1.dat   a column table in two blocks, its trees' sizes;
//                                       obz1.raw the same trees (Tucson, with pith file)
//   a/b/plot1.fil                       list: treerings/wsl/lot1.raw, Obzrel/obz1.raw
//   a/b/Obz_meta/BRNF envirodata.prn    88 trees' environmental data
//   a/b/work/holt.raw, swan.raw         six oaks each (Tucson, with pith files)
// Climate grids, station tables and reconstructions (the converters' inputs), from their own
// generator (seed + 12500), short where the documented sets are large:
//   clim/qordata/qortem3v.dat       5-degree anomalies, January 1850 to June 1851 (ends mid-year);
//                                   bands north of 70 N missing (-1.0E30)
//   clim/qordata/QORTEM4*.txt       the four variants, 1850 only
//   clim/usdata/anomgrid.dat        US anomalies 1880-2005 in the full layout, values on the
//                                   lines of 25-50 N only (seed + 12600 after 1880)
//   clim/qordata/scpdsi.europe.dat  scPDSI blocks of the cells of rows 286-289, columns 400-403
//                                   (keys one above), 1901-2002
//   raw/cyprus/scpdsi-cyprus.dat    three scPDSI series 1901-2008
//   raw/bbb/clim/Clim Qinghai.prn   two stations, 1990-1992, months 1 to 12 (one month absent)
//   raw/bbb/clim/stations/*.txt     three station tables, listed in a/b/stat.fil (the working
//                                   folder's list)
//   Desktop/for_Zib/tmp.1109091428.30N50N.90E110E.dat  three blocks of a downloaded file
//   raw/yam/clim/qortem4v_*.dat     three grid-box anomaly files 1850-2010, missing before 1880
//   raw/yam/supp/qsrcrns.prn        20 entries of 60 years from 1940, value layouts (10F8.3),
//                                   (5E12.4), (10I6) in turn (I: thousandths)
//   raw/yam/supp/Orlk2002.crn       its chronology 1900-1996, depth 0 in 1950
//   raw/yam/supp/Orlkanov2002.prn   -2067 to 1996 in hundredths of a degree with counts
//   raw/torn/supp/Temp_rec_2002.prn -5407 to 1997, three columns
//   raw/bbb/clim/Climate_recon2011.prn, Climate_recon2011a.prn, Climate_recon_Fig6a.prn
// Curve types (same signal, random numbers after the oak groups):
//   raw/div/Obzrel/kqlcm.raw   16 trees "KQ01" .. "KQ16", 1780-2005: exponentially declining,
//                              rising and ever faster declining widths (final negative-exponential
//                              types 2, 5 and 4), ending before, in and after 1970
//   a/b/slow_sit.raw           12 trees "SL01" .. "SL12" in the working folder, 9 of them covering
//                              1875-1980, one from 1876 and two ending in 1979; widths w grown
//                              as the oak groups' (level 1.2), then 0.5 + 0.7 w
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "core/rng.h"
#include "tools/demo_growth.h"
#include "tools/demosets.h"

namespace demosets {

namespace {

constexpr int kSiteY0 = 1150, kSiteY1 = 2009;

// A group of trees with the given first and last years.
Set group(const char* prefix, const std::vector<std::pair<int, int>>& spans, double level,
          const std::vector<double>& sig, core::Rng& rng) {
    Set s;
    char name[16];
    int t = 0;
    for (const auto& [fy, ly] : spans) {
        std::snprintf(name, sizeof name, "%s%02d", prefix, ++t);
        s.push_back(grow_tree(name, fy, ly, level, sig, kSiteY0, rng));
    }
    return s;
}

// A group's trees with their widths w (mm) moved to add + keep w. The oak groups take 0.25 level
// + 0.85 w: the raised floor keeps the low groups' RCS curves above 0.5 mm at old ages and the
// high groups' young rings inside the curve panels (the high groups staying about 1.6 times as
// wide). The slow-growth site takes 0.5 + 0.7 w, so that its decade halves stay inside their
// 0.5-2.0 panels.
Set raised_floor(Set s, double add, double keep) {
    for (Series& t : s)
        for (double& w : t.v)
            w = std::clamp(add + keep * w, 0.05, 5.0);
    return s;
}

void write_bax_oak(Sink& sink, const std::vector<double>& sig, core::Rng& rng) {
    Set hh = raised_floor(group("HH",
                                {{1200, 1399},
                                 {1210, 1390},
                                 {1250, 1395},
                                 {1280, 1399},
                                 {1410, 1600},
                                 {1420, 1640},
                                 {1450, 1620},
                                 {1600, 1790}},
                                1.6, sig, rng),
                          0.4, 0.85);
    hh[1].ok[static_cast<std::size_t>(1300 - hh[1].fy)] = 0;
    sink.raw("raw/bax_oak/histhigh.raw", hh);
    sink.raw("raw/bax_oak/histlow.raw", raised_floor(group("HL",
                                                           {{1230, 1420},
                                                            {1260, 1450},
                                                            {1300, 1500},
                                                            {1350, 1520},
                                                            {1380, 1560},
                                                            {1420, 1600},
                                                            {1470, 1650},
                                                            {1620, 1800}},
                                                           1.0, sig, rng),
                                                     0.25, 0.85));
    sink.raw(
        "raw/bax_oak/livhigh.raw",
        raised_floor(
            group("LH", {{1780, 2009}, {1800, 2009}, {1820, 2009}, {1850, 2009}, {1870, 2009}, {1900, 2009}},
                  1.6, sig, rng),
            0.4, 0.85));
    sink.raw(
        "raw/bax_oak/livlow.raw",
        raised_floor(
            group("LL", {{1800, 2009}, {1810, 2009}, {1830, 2009}, {1860, 2009}, {1880, 2009}, {1910, 2009}},
                  1.0, sig, rng),
            0.25, 0.85));
}

// ---- measurement tables of the converters

template <class... A> std::string line(const char* f, A... a) {
    char b[512];
    std::snprintf(b, sizeof b, f, a...);
    return b;
}

// Widths of a tree in 0.01 mm (at least 1).
std::vector<int> hundredths(const Series& t) {
    std::vector<int> v;
    for (double w : t.v)
        v.push_back(std::max(1, static_cast<int>(std::lround(w * 100.0))));
    return v;
}

// Trees "<prefix>NN" over fy..ly (a few years later for each), grown on the common signal.
Set site_trees(const char* prefix, int n, int fy, int ly, const std::vector<double>& sig, core::Rng& rng) {
    std::vector<std::pair<int, int>> spans;
    for (int k = 0; k < n; ++k)
        spans.push_back({fy + 3 * k, ly - k});
    return group(prefix, spans, 1.0, sig, rng);
}

// Tucson decadal lines of a set without pith file (thousandths, -9999 after the last ring).
std::vector<std::string> tucson_lines(const Set& s) {
    std::vector<std::string> out;
    for (const Series& t : s) {
        std::string l;
        for (int k = 0; k <= t.n(); ++k) {
            const int y = t.fy + k;
            if (k == 0 || y % 10 == 0) {
                if (!l.empty())
                    out.push_back(l);
                l = line("%-8s%4d", t.name.c_str(), y);
            }
            l += line("%6d", k < t.n()
                                 ? static_cast<int>(std::lround(t.v[static_cast<std::size_t>(k)] * 1000.0))
                                 : -9999);
        }
        out.push_back(l);
    }
    return out;
}

void write_pith_counts(Sink& sink, const std::vector<double>& sig, core::Rng& rng) {
    const Set scan = site_trees("NS", 5, 1850, 2000, sig, rng);
    sink.text("a/b/work/nscan.raw", tucson_lines(scan));
    std::vector<std::string> counts;
    for (int k = 0; k < 5; ++k)
        counts.push_back(line("%3d", k == 0 ? 0 : rng.between(1, 30)));
    sink.text("a/b/work/n-scan.pth", counts);
    const Set qel = site_trees("QL", 5, 1870, 2005, sig, rng);
    sink.text("raw/bbb/All_P.rwl", tucson_lines(qel));
    counts.clear();
    for (int k = 0; k < 5; ++k)
        counts.push_back(line("%4d", k == 1 ? 0 : rng.between(1, 40)));
    sink.text("raw/bbb/pith_all.txt", counts);

    // Spruce: per tree a pith row (year before the first ring, distance), then one row a ring.
    std::vector<std::string> sp{"   id   tree   yr   value   other"};
    for (const Series& t : site_trees("SPR", 4, 1880, 2000, sig, rng)) {
        sp.push_back(line("%8s%-6s%6s%4d%8d%8s%8.1f", "", t.name.c_str(), "", t.fy - 1, rng.between(20, 300),
                          "", 0.0));
        for (int w : hundredths(t))
            sp.push_back(line("%8s%-6s%6s%4d%8d%8s%8.1f", "", t.name.c_str(), "", 0, w, "", 1.0));
    }
    sp.push_back("");
    sink.text("PIPE/data/zorlen/spruce.prn", sp);

    // Simulated tables: 20 series over 1684-1990, values written in 13 characters.
    for (const char* path : {"raw/rand/nbsim1.txt", "raw/rand/nbsim2.txt"}) {
        std::string names;
        for (int s = 1; s <= 20; ++s)
            names += line("SIM%02d  ", s);
        std::vector<std::string> t{names};
        std::vector<int> start(21);
        for (int s = 1; s <= 20; ++s)
            start[static_cast<std::size_t>(s)] = s % 4 == 0 ? rng.between(2, 40) : 1;
        for (int r = 1; r <= 307; ++r) {
            std::string l = line("%5d", 1683 + r);
            for (int s = 1; s <= 20; ++s) {
                const bool na = r < start[static_cast<std::size_t>(s)] || (s == 7 && r == 150);
                l += na ? std::string("NA ") : line("%13.10f ", 0.5 + rng.uniform());
            }
            t.push_back(l);
        }
        sink.text(path, t);
    }
}

void write_oak_measurements(Sink& sink, const std::vector<double>& sig, core::Rng& rng) {
    // Sites and trees with per-tree files: 22 header lines, one width a line.
    std::vector<std::string> list;
    for (const char* site : {"Hatfield", "Wytham"}) {
        list.push_back(line("%31s%-18s", "", site));
        for (const Series& t : site_trees(site[0] == 'H' ? "HAT" : "WYT", 3, 1750, 1990, sig, rng)) {
            list.push_back(line("%-12s%49s%4d%4s%4d%3s%4d", t.name.c_str(), "", t.n(), "", t.fy, "", t.ly()));
            std::vector<std::string> f(22, "header");
            for (int w : hundredths(t))
                f.push_back(line("%4d", w));
            sink.text(std::string("raw/cambridge/") + site + "/" + t.name + ".D", f);
        }
        list.push_back("");
    }
    sink.text("raw/cambridge/ivrel2.txt", list);

    // Tree files named in a list: ring count on line 2, first year on line 4.
    std::vector<std::string> names;
    for (const Series& t : site_trees("WOLM", 3, 1800, 1995, sig, rng)) {
        names.push_back(t.name + ".D");
        std::vector<std::string> f{"Wolm tree", line("%4d", t.n()), "measured", line(" %4d", t.fy)};
        for (int k = 5; k <= 22; ++k)
            f.push_back("header");
        for (int w : hundredths(t))
            f.push_back(line("%4d", w));
        sink.text("treerings/Norfolk/Wolm/" + t.name + ".D", f);
    }
    sink.text("treerings/Norfolk/Wolm/trees.fil", names);

    // Decadal listing: header (A6,2I4), slots from the decade's first year, "****" at the end.
    std::vector<std::string> w9;
    for (const Series& t : site_trees("MV", 4, 1701, 1990, sig, rng)) {
        w9.push_back(line("%-6s%4d%4d", t.name.c_str(), t.fy, t.ly()));
        std::vector<int> slots(static_cast<std::size_t>(t.fy % 10), 0);
        const auto v = hundredths(t);
        slots.insert(slots.end(), v.begin(), v.end());
        for (std::size_t j = 0; j < slots.size(); j += 10) {
            std::string l = line("%10s", "");
            for (std::size_t k = j; k < std::min(slots.size(), j + 10); ++k)
                l += line(k == j ? "%4d" : "%7d", slots[k]);
            w9.push_back(l);
        }
    }
    w9.push_back("****");
    sink.text("treerings/morvane/vax_raw/Raw2/fbindexra.w9", w9);

    // The national sets: name, ring count, last year, site; a text line; coordinates on every
    // other series; values (10(3X,F5.0)).
    const char* sets[9] = {"q/q___euro.!oj",  "se/se__euro.!oj", "cph/c___euro.!oj",
                           "ee/ee__euro.!oj", "g/g___euro.!oj",  "h/h___euro.!oj",
                           "ls/ls__euro.!oj", "nl/nl_euro.!oj",  "pp/pp__euro.!oj"};
    for (int s = 0; s < 9; ++s) {
        std::vector<std::string> f;
        int k = 0;
        for (const Series& t : site_trees(line("EU%d", s + 1).c_str(), 3, 1600 + 20 * s, 1980, sig, rng)) {
            auto v = hundredths(t);
            if (s == 2)
                v.push_back(rng.between(50, 200)); // Denmark: one value past the last year
            f.push_back(line("%-8s%7s%5d%5s%5d%-20s", t.name.c_str(), "", static_cast<int>(v.size()), "",
                             t.ly() + (s == 2 ? 1 : 0), "Oak site"));
            f.push_back(line("QUSP%04d", s * 10 + k));
            if (k++ % 2 == 0)
                f.push_back(line("%10.5f%10.5f", 5.0 + s, 50.0 + s / 2.0));
            for (std::size_t j = 0; j < v.size(); j += 10) {
                std::string l;
                for (std::size_t q = j; q < std::min(v.size(), j + 10); ++q)
                    l += line("%3s%5d", "", v[q]);
                f.push_back(l);
            }
        }
        sink.text(std::string("treerings/EUROPE OAK/") + sets[s], f);
    }

    // Keyword headers: DateBegin on some series, DateEnd on the others, the length before or after.
    std::vector<std::string> teg{"Header=tegel oak"};
    int k = 0;
    for (const Series& t : site_trees("TG", 4, 1650, 1990, sig, rng)) {
        ++k;
        teg.push_back(line("KeyNo=%d", k));
        teg.push_back(line("KeyCode=TEGEL%05d", k));
        const std::string date = k % 2 == 1 ? line("DateBegin=%6d", t.fy) : line("DateEnd=%6d", t.ly());
        const std::string len = line("Length=%4d", t.n());
        teg.push_back(k <= 2 ? date : len);
        teg.push_back(k <= 2 ? len : date);
        teg.push_back(line("TreeNo=T%09d", k));
        teg.push_back("DATA:Tree");
        const auto v = hundredths(t);
        for (std::size_t j = 0; j < v.size(); j += 10) {
            std::string l;
            for (std::size_t q = j; q < std::min(v.size(), j + 10); ++q)
                l += line("%6d", v[q]);
            teg.push_back(l);
        }
    }
    sink.text("treerings/EUROPE OAK/tegel/tegel08orig.fh", teg);
}

// Decade lines (10X,10(I4,3X)) of a tree.
void decade_lines(const Series& t, std::vector<std::string>& out) {
    const auto v = hundredths(t);
    for (int d = t.fy - t.fy % 10; d <= t.ly(); d += 10) {
        std::string l = line("%10s", "");
        for (int y = d; y < d + 10; ++y)
            l += line("%4d%3s", y >= t.fy && y <= t.ly() ? v[static_cast<std::size_t>(y - t.fy)] : 0, "");
        out.push_back(l);
    }
}

void write_site_tables(Sink& sink, const std::vector<double>& sig, core::Rng& rng) {
    // Multi-site decadal tables: three sites of three trees.
    std::vector<std::string> mxd, rg;
    for (const char* site : {"IVR01", "IVR02", "IVR03"}) {
        for (const Series& t : site_trees(line("I%c", site[4]).c_str(), 3, 1780, 1995, sig, rng)) {
            mxd.push_back(line("%-6s%4d%4d%33s%-8s", t.name.c_str(), t.fy, t.ly(), "", site));
            Series d = t;
            for (double& w : d.v)
                w = 0.5 + 0.3 * rng.uniform();
            decade_lines(d, mxd);
            rg.push_back(line("%-6s%4d%4d%10s%-4s%4d%5d%6d%4d%-8s%-20s", t.name.c_str(), t.fy, t.ly(), "",
                              "PISY", t.fy - t.pith, 100, 250, 1, site, "Ivrel forest"));
            decade_lines(t, rg);
        }
    }
    sink.text("treerings/ivrels/tree.mxd", mxd);
    sink.text("treerings/ivrels/tree.rg", rg);

    // Per-site ring table of widths and densities, with the site's widths, mean densities and
    // density model parameters beside it.
    std::vector<std::string> lot;
    Set widths = site_trees("LOT", 6, 1820, 2000, sig, rng), dens = widths;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        Series& t = widths[i];
        const auto v = hundredths(t);
        for (std::size_t k = 0; k < v.size(); ++k) {
            t.v[k] = v[k] / 100.0;
            const int ew = v[k] * 6 / 10, lw = v[k] - ew, ed = rng.between(280, 380),
                      ld = rng.between(650, 900);
            dens[i].v[k] = 0.001 * (ew * ed + lw * ld) / v[k];
            const std::string vals =
                line("%4s%4d%4s%4d%4s%4d%4s%4d%4s%4d", "", ew, "", lw, "", v[k], "", ed, "", ld);
            lot.push_back(k == 0 ? line("%-8s%4s%4d%16s", t.name.c_str(), "", t.fy, "") + vals +
                                       line("%8s%4d", "", t.fy - t.pith)
                                 : line("%12s%4d%16s", "", t.fy + static_cast<int>(k), "") + vals);
        }
        lot.push_back(line("%12s%4d", "", 9999));
    }
    sink.text("treerings/wsl/lot1.txt", lot);
    sink.text("treerings/wsl/sitesh.fil", {"../../treerings/wsl/lot1.txt"});
    sink.raw("treerings/wsl/lot1.raw", widths);
    sink.raw("treerings/wsl/lot1.mnd", dens);
    sink.text("treerings/wsl/lot1.par",
              {line("%-8s%10.5f", "Base", 450.0), line("%-8s%10.5f", "Narrow", 0.3),
               line("%-8s%10.5f", "SmallD", 0.1), line("%-8s%10.5f", "NarrowW", 400.0),
               line("%-8s%10.5f", "LargeD", 0.5), line("%-8s%10.5f", "SmallW", 0.2),
               line("%-8s%10.5f", "LargeW", 0.1)});

    // Width and maximum density tables.
    std::vector<std::string> her_list;
    for (const char* site : {"h1", "h2"}) {
        std::vector<std::string> her;
        for (const Series& t : site_trees(site[1] == '1' ? "HA" : "HB", 3, 1850, 2000, sig, rng)) {
            const auto v = hundredths(t);
            for (std::size_t k = 0; k < v.size(); ++k) {
                const int d = rng.between(60, 110);
                her.push_back(
                    k == 0 ? line("%-8s%4s%4d%12s%4d%20s%4d%24s%4d", t.name.c_str(), "", t.fy, "", d, "",
                                  v[k], "", t.fy - t.pith)
                           : line("%12s%4d%12s%4d%20s%4d", "", t.fy + static_cast<int>(k), "", d, "", v[k]));
            }
            her.push_back(line("%12s%4d", "", 9999));
        }
        sink.text(std::string("treerings/wsl/her/") + site + ".her", her);
        her_list.push_back(std::string("../../treerings/wsl/her/") + site + ".her");
    }
    sink.text("a/b/SitesH.fil", her_list);

    // Site chronology tables: per year the density and ring-width counts and values (thousandths).
    std::vector<std::string> hug_list;
    for (int s = 1; s <= 3; ++s) {
        std::vector<std::string> hug;
        for (int y = 1850 + 10 * s; y <= 2000; ++y) {
            const int n = std::min(12, 1 + (y - 1850 - 10 * s) / 8);
            const int d = rng.between(600, 900); // drawn in this order on every compiler
            const int w = rng.between(700, 1300);
            hug.push_back(line("%-5s%7s%4d%8s%4d%4d%16s%4d%4d",
                               y == 1850 + 10 * s ? line("HUG%02d", s).c_str() : "", "", y, "", n, d, "", n,
                               w));
        }
        hug.push_back(line("%12s%4d", "", 9999));
        sink.text(line("treerings/wsl/hug/g%d.hug", s), hug);
        hug_list.push_back(line("../../treerings/wsl/hug/g%d.hug", s));
    }
    sink.text("a/b/SitesHug.fil", hug_list);
}

void write_treeline(Sink& sink, const std::vector<double>& sig, core::Rng& rng) {
    // A column table of six series over 1901-1990 in blocks of four columns (year column first).
    const Set obz = site_trees("OBZ", 6, 1901, 1990, sig, rng);
    std::vector<std::string> t;
    for (int c0 = 1; c0 <= 7; c0 += 4) {
        std::string names;
        for (int c = c0; c <= std::min(7, c0 + 3); ++c)
            names += line("%8s", c == 1 ? "YEAR" : obz[static_cast<std::size_t>(c - 2)].name.c_str());
        t.push_back(names);
        t.push_back("mm");
        for (int y = 1901; y <= 1990; ++y) {
            std::string l;
            for (int c = c0; c <= std::min(7, c0 + 3); ++c) {
                if (c == 1) {
                    l += line("%8d", y);
                    continue;
                }
                const Series& s = obz[static_cast<std::size_t>(c - 2)];
                l += line("%8.2f", y >= s.fy && y <= s.ly() ? s.v[static_cast<std::size_t>(y - s.fy)] : 0.0);
            }
            t.push_back(l);
        }
    }
    sink.text("a/b/Obzrel/obz1.txt", t);
    sink.text("a/b/Obzrel/list.fil",
              {"table                         N       first   last    skip    width   block",
               line("%-30s%8d%8d%8d%8d%8d%8d", "Obzrel/obz1.txt", 6, 1901, 1990, 1, 8, 4)});
    std::vector<std::string> meta{"tree                    age             height     dbh"};
    for (const Series& s : obz) {
        const int age = s.n() + rng.between(5, 40);
        const double height = 2.0 + 3.0 * rng.uniform();
        const double dbh = 2.0 + 4.0 * rng.uniform();
        meta.push_back(line("%-8s%16s%8d%16s%8.1f%8.1f", s.name.c_str(), "", age, "", height, dbh));
    }
    sink.text("a/b/Obzrel/obz1.dat", meta);
    // The table's trees as a raw file beside it, and a list naming the two raw files that the
    // pith and density entries read as the current list entry.
    sink.raw("a/b/Obzrel/obz1.raw", obz);
    sink.text("a/b/plot1.fil", {"../../treerings/wsl/lot1.raw", "Obzrel/obz1.raw"});

    std::vector<std::string> env{"BRNF environmental data",
                                 "name age code lat lon elev text height dbh mass"};
    for (int k = 1; k <= 88; ++k) {
        const int age = rng.between(20, 200);
        const double lat = 67.5 + rng.uniform() / 10, lon = 33.25 + rng.uniform() / 10;
        const int elev = rng.between(200, 400);
        const double height = 1.0 + 5.0 * rng.uniform(), dbh = 2.0 + 20.0 * rng.uniform();
        const double mass = 5.0 + 50.0 * rng.uniform();
        env.push_back(line("%7s%-8s%7s%8d%-5s%12.4f%12.4f%26s%6d%-22s%8.1f%8.1f%8.1f", "",
                           line("BRNF%03d", k).c_str(), "", age, "LALA", lat, lon, "", elev, "treeline",
                           height, dbh, mass));
    }
    sink.text("a/b/Obz_meta/BRNF envirodata.prn", env);

    // Two oak sites for the per-tree tables.
    sink.raw("a/b/work/holt.raw", site_trees("HOLT", 6, 1850, 2000, sig, rng));
    sink.raw("a/b/work/swan.raw", site_trees("SWAN", 6, 1870, 2000, sig, rng));
}

std::string fmtx(const char* f, double a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a);
    return buf;
}
std::string fmti(const char* f, int a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a);
    return buf;
}

// A 5-degree global set of `months` months from January 1850, `shift` added to every anomaly.
void global_grid(Sink& sink, const std::string& path, int months, double shift, core::Rng& rng) {
    std::vector<std::string> l;
    for (int k = 1; k <= months; ++k) {
        l.push_back(fmti("%4d", (k - 1) % 12 + 1) + fmti("%5d", 1850 + (k - 1) / 12));
        const double common = normal(rng) * 0.8;
        for (int r = 1; r <= 36; ++r) {
            std::string line;
            for (int c = 1; c <= 72; ++c) {
                const double v =
                    r <= 4 ? -1.0e30 : common + 0.02 * (c - 36) - 0.01 * r + shift + 0.3 * normal(rng);
                line += fmtx("%10.3E", v) + " ";
            }
            l.push_back(line);
        }
    }
    sink.text(path, l);
}

// The US grid's years, and its lines holding values: the bands from 50 N down to 25 N; the
// other lines are blank (read as zero anomalies), which keeps the file small.
constexpr int kUsFirst = 1880, kUsLast = 2005, kUsRow1 = 48, kUsRow2 = 83;

void write_grids(Sink& sink, core::Rng& rng, core::Rng& us_rng) {
    global_grid(sink, "clim/qordata/qortem3v.dat", 18, 0.0, rng);
    const char* v4[4] = {"QORTEM4.txt", "QORTEM4v.txt", "QORTEM4_2.5pc.txt", "QORTEM4_97.5pc.txt"};
    const double shift[4] = {0.0, 0.05, -0.4, 0.4};
    for (int k = 0; k < 4; ++k)
        global_grid(sink, std::string("clim/qordata/") + v4[k], 12, shift[k], rng);
    // The US grid in its full layout (1880-2005, per month a heading and 216 lines of twelve
    // 5-degree boxes, hundredths of a degree). 1880 draws from `rng` as every line had values,
    // so the files after it keep their numbers; later years draw from `us_rng`.
    std::vector<std::string> us;
    for (int y = kUsFirst; y <= kUsLast; ++y) {
        core::Rng& r1 = y == kUsFirst ? rng : us_rng;
        for (int m = 1; m <= 12; ++m) {
            us.push_back(fmti("%4d", m) + fmti("%5d", y));
            for (int r = 1; r <= 216; ++r) {
                std::string line;
                for (int f = 1; f <= 12; ++f)
                    line +=
                        fmti("%6d", r % 50 == 0 ? -32768 : static_cast<int>(std::lround(100 * normal(r1))));
                us.push_back(r >= kUsRow1 && r <= kUsRow2 ? line : "");
            }
        }
    }
    sink.text("clim/usdata/anomgrid.dat", us);
    std::vector<std::string> eu;
    for (int lonkey = 401; lonkey <= 404; ++lonkey)
        for (int latkey = 287; latkey <= 290; ++latkey) {
            eu.push_back(std::string(10, ' ') + fmti("%4d", lonkey) + fmti("%4d", latkey) +
                         fmti("Europe cell %-16d", 1000 * latkey + lonkey));
            for (int y = 1901; y <= 2002; ++y) {
                std::string line;
                for (int m = 1; m <= 12; ++m)
                    line += fmti(
                        "%5d", y == 1950 && m == 1 ? 9999 : static_cast<int>(std::lround(150 * normal(rng))));
                eu.push_back(line);
            }
        }
    sink.text("clim/qordata/scpdsi.europe.dat", eu);
    std::vector<std::string> cy{"Cyprus scPDSI grid cells 1901 2008"};
    for (int k = 1; k <= 3; ++k) {
        if (k > 1)
            cy.push_back("Cyprus cell " + std::to_string(k));
        for (int y = 1901; y <= 2008; ++y) {
            std::string line;
            for (int m = 1; m <= 12; ++m)
                line += fmti("%6d", static_cast<int>(std::lround(200 * normal(rng))));
            cy.push_back(line);
        }
    }
    sink.text("raw/cyprus/scpdsi-cyprus.dat", cy);
}

void write_stations(Sink& sink, core::Rng& rng) {
    const auto rec = [](int st, int y, int m, int v1, int v2) {
        return fmti("%9d", st) + fmti("%8d", y) + fmti("%7d", m) + fmti("%9d", v1) + std::string(19, ' ') +
               fmti("%8d", v2);
    };
    std::vector<std::string> gq{"station    year  month     temp                    prec"};
    for (int st : {52737, 52818})
        for (int y = 1990; y <= 1992; ++y)
            for (int m = 1; m <= 12; ++m) {
                if (st == 52818 && y == 1991 && m == 4)
                    continue; // a month the table lacks
                const int temp = static_cast<int>(std::lround(100 * std::sin(m / 2.0) + 10 * normal(rng)));
                const int prec = static_cast<int>(std::lround(20 + 15 * rng.uniform()));
                gq.push_back(rec(st, y, m, temp, prec));
            }
    sink.text("raw/bbb/clim/Clim Qinghai.prn", gq);
    std::vector<std::string> list;
    for (const char* st : {"52737", "52818", "52836"}) {
        std::vector<std::string> t{std::string("station ") + st};
        for (int y = 1961; y <= 2005; ++y) {
            std::string line = fmti("%8d", y);
            for (int m = 1; m <= 12; ++m)
                line +=
                    fmti("%8d", static_cast<int>(std::lround(-100 + 40 * m - 3 * m * m + 10 * normal(rng))));
            t.push_back(line);
        }
        const std::string path = std::string("raw/bbb/clim/stations/") + st + ".txt";
        sink.text(path, t);
        list.push_back("../../" + path);
    }
    sink.text("a/b/stat.fil", list);
    std::vector<std::string> dl;
    for (const char* v : {"tmp", "pre", "cld"}) {
        char head[96];
        std::snprintf(head, sizeof head, "%-26s%-20s%15s%4d %4d", (std::string(v) + " box 30N50N").c_str(),
                      (std::string(v) + ".90E110E").c_str(), "", 1990, 1995);
        dl.push_back(head);
        dl.push_back("year  jan  feb  mar  apr  may  jun  jul  aug  sep  oct  nov  dec");
        for (int y = 1990; y <= 1995; ++y) {
            std::string line = fmti("%4d", y);
            for (int m = 1; m <= 12; ++m)
                line += fmti("%5d", static_cast<int>(std::lround(50 * normal(rng))));
            dl.push_back(line);
        }
    }
    sink.text("Desktop/for_Zib/tmp.1109091428.30N50N.90E110E.dat", dl);
    const char* boxes[3][3] = {
        {"67.5E_62.5N", "62.5", " 67.5"}, {"67.5E_67.5N", "67.5", " 67.5"}, {"72.5E_62.5N", "62.5", " 72.5"}};
    for (const auto& b : boxes) {
        std::vector<std::string> f{std::string(36, ' ') + "QORTM4v anomalies",
                                   std::string(28, ' ') + b[1] + " N latitude",
                                   std::string(27, ' ') + b[2] + " E longitude",
                                   "",
                                   "",
                                   "",
                                   ""};
        for (int y = 1850; y <= 2010; ++y) {
            std::string line = fmti("%4d", y);
            for (int m = 1; m <= 12; ++m)
                line +=
                    fmtx("%7.2f",
                         y < 1880 || (y == 1995 && m == 2) ? -99.99 : 1.2 * normal(rng) + 0.005 * (y - 1950));
            f.push_back(line);
        }
        sink.text(std::string("raw/yam/clim/qortem4v_") + b[0] + ".dat", f);
    }
}

void write_recons(Sink& sink, core::Rng& rng) {
    // QSR table: 20 entries of 60 years from 1940 in three value layouts.
    std::vector<std::string> q;
    for (int k = 1; k <= 20; ++k) {
        const char* layout = k % 3 == 1 ? "(10F8.3)" : k % 3 == 2 ? "(5E12.4)" : "(10I6)  ";
        char head[96];
        std::snprintf(head, sizeof head, "%8d  %8d   %-20s%30s%-8s", 60, 1940,
                      ("QSR site " + std::to_string(k)).c_str(), "", layout);
        q.push_back(head);
        std::string line;
        const int per = k % 3 == 2 ? 5 : 10;
        for (int i = 1; i <= 60; ++i) {
            const double v = 1.0 + 0.2 * normal(rng);
            line += k % 3 == 1   ? fmtx("%8.3f", v)
                    : k % 3 == 2 ? fmtx("%12.4E", v)
                                 : fmti("%6d", static_cast<int>(std::lround(1000 * v)));
            if (i % per == 0) {
                q.push_back(line);
                line.clear();
            }
        }
    }
    sink.text("raw/yam/supp/qsrcrns.prn", q);
    Chron orlk{"Orlkanov 2002", "ORLK", 1900, {}, {}};
    for (int y = 1900; y <= 1996; ++y) {
        orlk.v.push_back(1.0 + 0.1 * normal(rng));
        orlk.depth.push_back(y == 1950 ? 0 : 5 + (y - 1900) / 10);
    }
    sink.index("raw/yam/supp/Orlk2002.crn", {orlk});
    std::vector<std::string> o{"Yamal temperature reconstruction", "hundredths of a degree",
                               "   year    value   count"};
    for (int y = -2067; y <= 1996; ++y)
        o.push_back(fmti("%16d", y) + fmti("%8d", static_cast<int>(std::lround(100 * normal(rng)))) +
                    fmti("%8d", y < -1500 ? 0 : 3 + (y + 2067) / 400));
    sink.text("raw/yam/supp/Orlkanov2002.prn", o);
    std::vector<std::string> t;
    for (int y = -5407; y <= 1997; ++y) {
        const double a = 0.8 * normal(rng), b = 0.5 * normal(rng), c = 0.3 * normal(rng);
        t.push_back(fmti("%8d", y) + fmtx("%8.2f", a) + fmtx("%8.2f", b) + fmtx("%8.2f", c));
    }
    sink.text("raw/torn/supp/Temp_rec_2002.prn", t);
    struct Table {
        const char* path;
        int heads, first, last;
        const char* fmt;
    };
    const Table tables[3] = {{"raw/bbb/clim/Climate_recon2011.prn", 3, 1480, 2008, "%5d%8.3f%13.1f"},
                             {"raw/bbb/clim/Climate_recon2011a.prn", 2, 1390, 2008, "%12d%14.3f%18.1f"},
                             {"raw/bbb/clim/Climate_recon_Fig6a.prn", 3, 1377, 1990, "%8d%12.3f%11.1f"}};
    for (const Table& tb : tables) {
        std::vector<std::string> l(static_cast<std::size_t>(tb.heads), "reconstruction heading");
        for (int y = tb.first; y <= tb.last; ++y) {
            char buf[96];
            const double v = 1.0 + 0.2 * normal(rng), p = 350 + 60 * normal(rng);
            std::snprintf(buf, sizeof buf, tb.fmt, y, v, p);
            l.push_back(buf);
        }
        sink.text(tb.path, l);
    }
}

// A tree of the years fy..ly whose age trend has the given shape: 'e' exponential decline,
// 'u' rising, 'a' ever faster decline; times exp(0.1 x signal + its own noise); pith the year
// before fy. The shapes and the signal's share are mild enough that each group's mean index
// stays inside the 0.5-1.7 panels of the curve-type figures.
Series shaped_tree(const std::string& name, int fy, int ly, char shape, const std::vector<double>& sig,
                   core::Rng& rng) {
    Series s;
    s.name = name;
    s.fy = fy;
    s.pith = fy - 1;
    const double n = ly - fy + 1;
    for (int y = fy; y <= ly; ++y) {
        const double t = y - fy;
        double trend = 0.0;
        switch (shape) {
        case 'e':
            trend = 0.6 + 2.4 * std::exp(-t / 25.0);
            break;
        case 'u':
            trend = 0.9 + 0.6 * t / n;
            break;
        default:
            trend = 2.2 - 1.0 * (t / n) * (t / n) * (t / n);
            break;
        }
        const double w =
            trend * std::exp(0.1 * sig[static_cast<std::size_t>(y - kSiteY0)] + 0.05 * normal(rng));
        s.v.push_back(std::clamp(w, 0.05, 5.0));
        s.ok.push_back(1);
    }
    return s;
}

void write_divergence(Sink& sink, const std::vector<double>& sig, core::Rng& rng) {
    struct Span {
        int fy, ly;
        char shape;
    } const kq[] = {{1780, 1950, 'e'}, {1800, 1969, 'u'}, {1820, 1970, 'e'}, {1850, 1970, 'a'},
                    {1790, 2005, 'e'}, {1810, 2005, 'e'}, {1830, 2000, 'e'}, {1860, 2005, 'e'},
                    {1800, 2005, 'u'}, {1840, 2005, 'u'}, {1880, 1998, 'u'}, {1900, 2005, 'u'},
                    {1820, 2005, 'a'}, {1850, 2002, 'a'}, {1870, 2005, 'a'}, {1910, 2005, 'a'}};
    Set s;
    char name[16];
    int k = 0;
    for (const Span& t : kq) {
        std::snprintf(name, sizeof name, "KQ%02d", ++k);
        s.push_back(shaped_tree(name, t.fy, t.ly, t.shape, sig, rng));
    }
    sink.raw("raw/div/Obzrel/kqlcm.raw", s);
    sink.raw("a/b/slow_sit.raw", raised_floor(group("SL",
                                                    {{1800, 2000},
                                                     {1810, 1995},
                                                     {1820, 2005},
                                                     {1830, 1990},
                                                     {1840, 2009},
                                                     {1850, 1985},
                                                     {1860, 2000},
                                                     {1870, 1981},
                                                     {1875, 1980},
                                                     {1876, 2009},
                                                     {1790, 1979},
                                                     {1860, 1979}},
                                                    1.2, sig, rng),
                                              0.5, 0.7));
}

} // namespace

void write_site(Sink& sink, std::uint32_t seed) {
    core::Rng rng(seed + 12000);
    const std::vector<double> sig = growth_signal(rng, kSiteY0, kSiteY1);
    write_bax_oak(sink, sig, rng);
    core::Rng tables(seed + 46000);
    write_pith_counts(sink, sig, tables);
    write_oak_measurements(sink, sig, tables);
    write_site_tables(sink, sig, tables);
    write_treeline(sink, sig, tables);
    core::Rng crng(seed + 12500), us_rng(seed + 12600);
    write_grids(sink, crng, us_rng);
    write_stations(sink, crng);
    write_recons(sink, crng);
    write_divergence(sink, sig, rng);
}

} // namespace demosets
