// The site-study set's demo data, under raw/ of the sets folder.
//
// Oak groups: four raw files of the group studies, historic and living trees, each in a high
// and a low set. Driver: a common growth signal, AR(1) with a slow part, for 1150-2009. Each tree
// grows by a negative-exponential age trend times exp(0.2 x signal + its own AR(1) noise); the
// high groups grow about 1.6 times as wide as the low ones; widths 0.05-5 mm.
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
// Climate grids, station tables and reconstructions (the converters' inputs), from their own
// generator (seed + 12500), short where the documented sets are large:
//   clim/qordata/qortem3v.dat       5-degree anomalies, January 1850 to June 1851 (ends mid-year);
//                                   bands north of 70 N missing (-1.0E30)
//   clim/qordata/QORTEM4*.txt       the four variants, 1850 only
//   clim/usdata/anomgrid.dat        US anomalies, 1880 only (shorter than its layout)
//   clim/qordata/scpdsi.europe.dat  scPDSI blocks of the cells of rows 286-289, columns 400-403
//                                   (keys one above), 1901-2002
//   raw/cyprus/scpdsi-cyprus.dat    three scPDSI series 1901-2008
//   raw/bbb/clim/Clim Qinghai.prn   two stations, 1990-1992, one record of month 13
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

constexpr int kY0 = 1150, kY1 = 2009;

// A group of trees with the given first and last years.
Set group(const char* prefix, const std::vector<std::pair<int, int>>& spans, double level,
          const std::vector<double>& sig, core::Rng& rng) {
    Set s;
    char name[16];
    int t = 0;
    for (const auto& [fy, ly] : spans) {
        std::snprintf(name, sizeof name, "%s%02d", prefix, ++t);
        s.push_back(grow_tree(name, fy, ly, level, sig, kY0, rng));
    }
    return s;
}

void write_bax_oak(Sink& sink, const std::vector<double>& sig, core::Rng& rng) {
    Set hh = group("HH",
                   {{1200, 1399},
                    {1210, 1390},
                    {1250, 1395},
                    {1280, 1399},
                    {1410, 1600},
                    {1420, 1640},
                    {1450, 1620},
                    {1600, 1790}},
                   1.6, sig, rng);
    hh[1].ok[static_cast<std::size_t>(1300 - hh[1].fy)] = 0;
    sink.raw("raw/bax_oak/histhigh.raw", hh);
    sink.raw("raw/bax_oak/histlow.raw", group("HL",
                                              {{1230, 1420},
                                               {1260, 1450},
                                               {1300, 1500},
                                               {1350, 1520},
                                               {1380, 1560},
                                               {1420, 1600},
                                               {1470, 1650},
                                               {1620, 1800}},
                                              1.0, sig, rng));
    sink.raw("raw/bax_oak/livhigh.raw",
             group("LH", {{1780, 2009}, {1800, 2009}, {1820, 2009}, {1850, 2009}, {1870, 2009}, {1900, 2009}},
                   1.6, sig, rng));
    sink.raw("raw/bax_oak/livlow.raw",
             group("LL", {{1800, 2009}, {1810, 2009}, {1830, 2009}, {1860, 2009}, {1880, 2009}, {1910, 2009}},
                   1.0, sig, rng));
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

void write_grids(Sink& sink, core::Rng& rng) {
    global_grid(sink, "clim/qordata/qortem3v.dat", 18, 0.0, rng);
    const char* v4[4] = {"QORTEM4.txt", "QORTEM4v.txt", "QORTEM4_2.5pc.txt", "QORTEM4_97.5pc.txt"};
    const double shift[4] = {0.0, 0.05, -0.4, 0.4};
    for (int k = 0; k < 4; ++k)
        global_grid(sink, std::string("clim/qordata/") + v4[k], 12, shift[k], rng);
    std::vector<std::string> us;
    for (int m = 1; m <= 12; ++m) {
        us.push_back(fmti("%4d", m) + fmti("%5d", 1880));
        for (int r = 1; r <= 216; ++r) {
            std::string line;
            for (int f = 1; f <= 12; ++f)
                line += fmti("%6d", r % 50 == 0 ? -32768 : static_cast<int>(std::lround(100 * normal(rng))));
            us.push_back(line);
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
                gq.push_back(rec(st, y, m,
                                 static_cast<int>(std::lround(100 * std::sin(m / 2.0) + 10 * normal(rng))),
                                 static_cast<int>(std::lround(20 + 15 * rng.uniform()))));
            }
    gq.push_back(rec(52818, 1992, 13, 0, 0));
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
    for (int y = -5407; y <= 1997; ++y)
        t.push_back(fmti("%8d", y) + fmtx("%8.2f", 0.8 * normal(rng)) + fmtx("%8.2f", 0.5 * normal(rng)) +
                    fmtx("%8.2f", 0.3 * normal(rng)));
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
            std::snprintf(buf, sizeof buf, tb.fmt, y, 1.0 + 0.2 * normal(rng), 350 + 60 * normal(rng));
            l.push_back(buf);
        }
        sink.text(tb.path, l);
    }
}

} // namespace

void write_site(Sink& sink, std::uint32_t seed) {
    core::Rng rng(seed + 12000);
    const std::vector<double> sig = growth_signal(rng, kY0, kY1);
    write_bax_oak(sink, sig, rng);
    core::Rng crng(seed + 12500);
    write_grids(sink, crng);
    write_stations(sink, crng);
    write_recons(sink, crng);
}

} // namespace demosets
