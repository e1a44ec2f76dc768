// demodata: writes the synthetic data files of the demo directory. Ring widths (mm) are an age
// trend (a negative exponential towards a floor) times a common yearly signal shared by all
// trees and each tree's own noise, both lognormal with autocorrelation. Three sites are written
// in the three raw layouts with their pith files, one Tucson index file holds a chronology of
// the common signal, and "Vimo.fil" lists them. Three larger sites for Kesta follow, again in
// the three layouts with pith files and with some rings not measured; "ars.fil" lists them and
// then the first three; "crns.fil" and "mean.fil" list them for the raw-data reports. For the comparison
// tools, "crns.crn" holds six site chronologies, "clim.fil" names a temperature and a precipitation file
// whose summer temperatures follow the common signal, and "Journal.prn" starts empty. Last, the figure
// sets' data go to the folder "sets" of the directory, one module per set (tools/demosets.h). The same
// seed gives the same files.
//
// Usage: demodata [directory [seed]]   (defaults: demo, 1)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "core/array.h"
#include "core/rng.h"
#include "core/stop.h"
#include "series/crn_write.h"
#include "series/raw_write.h"
#include "series/store.h"
#include "tools/demosets.h"

namespace {

constexpr int kFirstYear = 1450, kLastYear = 2020;

// Standard normal deviate (Box-Muller on the generator's uniform deviates).
double normal(core::Rng& rng) {
    const double u = 1.0 - rng.uniform(), v = rng.uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
}

// The common signal by year (log units): AR(1) with coefficient 0.4 and spread 0.22.
core::Vec1<double> common_signal(core::Rng& rng) {
    core::Vec1<double> s(kLastYear - kFirstYear + 1); // year kFirstYear + i - 1 at i
    double prev = 0.0;
    for (auto& v : s) {
        prev = 0.4 * prev + 0.22 * std::sqrt(1.0 - 0.16) * normal(rng);
        v = prev;
    }
    return s;
}

struct Site {
    std::string file, pith, code; // raw file, pith file, two-letter prefix of the ids
    int layout;                   // 1 Tucson, 2 Heidelberg, 3 compact
    int trees;                    // two cores a tree
    int oldest;                   // earliest pith year
    int missing = 0;              // rings not measured, at random places
    int first = kFirstYear;       // no core's rings before this year (cut after all are drawn)
};

// torn.rwl's first year: its halves split by growth rate, age or size each begin on several trees
// (not one tree's first rings), so that their chronologies begin inside the 0.5-1.5 frame of the
// site set's split figures.
constexpr int kTornFirst = 1530;

// Fills the series store with one site's cores.
void make_site(const Site& site, const core::Vec1<double>& signal, core::Rng& rng) {
    using namespace detdata;
    nc = 0;
    ad(1) = 1;
    for (int t = 1; t <= site.trees; ++t) {
        const int pith = rng.between(site.oldest, 1850);
        const int last = rng.uniform() < 0.75 ? kLastYear - rng.between(0, 5) : rng.between(pith + 90, 2000);
        const double level = 1.0 + 2.0 * rng.uniform(), rate = 0.01 + 0.03 * rng.uniform();
        const double floor = 0.25 + 0.35 * rng.uniform();
        for (const char core_letter : {'A', 'B'}) {
            const int k = ++nc;
            char id[16];
            std::snprintf(id, sizeof id, "%s%03d%c", site.code.c_str(), t, core_letter);
            nam(k) = id;
            const int gap = rng.between(0, 12); // rings missed between the pith and the core
            fy(k) = std::max(pith + 1 + gap, kFirstYear);
            ly(k) = last - (core_letter == 'B' ? rng.between(0, 3) : 0);
            yr(k) = ly(k) - fy(k) + 1;
            ad(k + 1) = ad(k) + yr(k);
            tre(k) = k;
            pth(k) = pith;
            pthr(k) = 0.5 + 15.0 * rng.uniform(); // mm
            double own = 0.0;
            for (int j = 1; j <= yr(k); ++j) {
                const int year = fy(k) + j - 1, age = year - pith;
                own = 0.5 * own + 0.25 * std::sqrt(1.0 - 0.25) * normal(rng);
                const double trend = level * std::exp(-rate * age) + floor;
                const int p = ad(k) + j - 1;
                x(p) = trend * std::exp(signal(year - kFirstYear + 1) + own);
                xok(p) = 1;
            }
        }
    }
    // Two rings of the first site were not measured.
    if (site.code == "TO") {
        xok(ad(3) + 40) = 0;
        xok(ad(8) + 25) = 0;
    }
    for (int m = 1; m <= site.missing; ++m) {
        const int k = rng.between(1, nc);
        xok(ad(k) + rng.between(10, yr(k) - 10)) = 0;
    }
    // The rings before the site's first year are dropped, once every random number is drawn, so
    // that the sites written after this one stay as they are.
    int at = 1;
    for (int k = 1; k <= nc; ++k) {
        const int cut = std::clamp(site.first - fy(k), 0, yr(k));
        for (int j = cut; j < yr(k); ++j) {
            x(at + j - cut) = x(ad(k) + j);
            xok(at + j - cut) = xok(ad(k) + j);
        }
        fy(k) += cut;
        yr(k) -= cut;
        ad(k) = at;
        at += yr(k);
    }
    ad(nc + 1) = at;
}

// The index file: 1 + the common signal from 1600, depths as a stand of 30 trees would give.
void write_index(const std::string& name, const core::Vec1<double>& signal) {
    const int first = 1600, n = kLastYear - first + 1;
    core::Vec1<double> v(n);
    core::Vec1<int> depth(n);
    for (int j = 1; j <= n; ++j) {
        v(j) = std::exp(signal(first + j - kFirstYear));
        depth(j) = std::min(30, 3 + j / 8);
    }
    detdata::namc = "REGCRN";
    if (!stand::crn_open(name, false, "Open"))
        return;
    stand::write_ind(n, first, core::Span1<const double>(v, 1, n), core::Span1<const int>(depth, 1, n), "IND",
                     name);
    stand::crn_close();
}

// "crns.crn": six site chronologies of the common signal with their own noise (spread 0.1),
// each block a name line (name in columns 21-40) and its decade lines. The last, "Fell top" (the
// chronology the oak study sets beside March-July temperature), is 1 + half the signal and its
// noise of spread 0.25, so symmetric about 1: the lognormal form's long upper tail would take
// its z-scores, and their products with the temperature's, past the study's fixed +-3 and +-4.
void write_crns(const std::string& name, const core::Vec1<double>& signal, core::Rng& rng) {
    struct Chron {
        const char* name;
        int first, last;
        bool linear = false;
    };
    const Chron c[] = {{"North ridge", 1600, 2020}, {"South slope", 1650, 2015},
                       {"Lake shore", 1700, 2020},  {"Upper valley", 1550, 2010},
                       {"Bog margin", 1750, 2020},  {"Fell top", 1800, 2018, true}};
    std::ofstream(name, std::ios::trunc).close();
    int k = 0;
    for (const Chron& ch : c) {
        const int n = ch.last - ch.first + 1;
        core::Vec1<double> v(n);
        core::Vec1<int> depth(n);
        for (int j = 1; j <= n; ++j) {
            const double s = signal(ch.first + j - 1 - kFirstYear + 1), e = normal(rng);
            v(j) = ch.linear ? 1.0 + 0.5 * (s + 0.25 * e) : std::exp(s + 0.1 * e);
            depth(j) = std::min(25, 2 + j / 10);
        }
        std::ofstream(name, std::ios::app) << std::string(20, ' ') << ch.name << '\n';
        detdata::namc = "CRN" + std::to_string(++k);
        if (!stand::crn_open(name, true, "Open"))
            return;
        stand::write_ind(n, ch.first, core::Span1<const double>(v, 1, n), core::Span1<const int>(depth, 1, n),
                         "IND", name);
        stand::crn_close();
    }
}

// A monthly climate file, 1901-2020: line 1 a title in columns 1-56, the first and last year in
// 57-64; then per year the year (I4) and twelve values (I5). Temperatures ("...T.met") are in
// tenths of a degree and their summer months (June to August) follow the common signal;
// precipitation is in millimetres.
void write_met(const std::string& name, bool temperature, const core::Vec1<double>& signal, core::Rng& rng) {
    std::ofstream out(name);
    char line[80];
    std::snprintf(line, sizeof line, "%-56s%4d%4d",
                  temperature ? "Synthetic station temperature (0.1 C)"
                              : "Synthetic station precipitation (mm)",
                  1901, 2020);
    out << line << '\n';
    for (int y = 1901; y <= 2020; ++y) {
        std::snprintf(line, sizeof line, "%4d", y);
        std::string row = line;
        const double z = signal(y - kFirstYear + 1) / 0.22; // the signal in standard units
        for (int m = 1; m <= 12; ++m) {
            const double season = -std::cos(2.0 * std::numbers::pi * (m - 0.5) / 12.0);
            double v;
            if (temperature)
                v = 40.0 + 120.0 * season +
                    (m >= 6 && m <= 8 ? 8.0 * z + 4.0 * normal(rng) : 15.0 * normal(rng));
            else
                v = std::max(0.0, 60.0 + 20.0 * season + 20.0 * normal(rng));
            std::snprintf(line, sizeof line, "%5d", static_cast<int>(std::lround(v)));
            row += line;
        }
        out << row << '\n';
    }
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::string dir = argc > 1 ? argv[1] : "demo";
        const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::stoul(argv[2]) : 1);
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        core::Rng rng(seed);
        const core::Vec1<double> signal = common_signal(rng);
        const Site sites[6] = {{"site1.rwl", "site1.pth", "TO", 1, 12, 1500},
                               {"site2.fh", "site2.pth", "AB", 2, 10, 1550},
                               {"site3.rwm", "site3.pth", "KV", 3, 11, 1460},
                               // Kesta's sites, written after the index file
                               {"torn.rwl", "torn.pth", "TN", 1, 45, 1480, 6, kTornFirst},
                               {"lapp.fh", "lapp.pth", "LP", 2, 30, 1520, 4},
                               {"abis.rwm", "abis.pth", "AK", 3, 25, 1500, 4}};
        const auto write_site = [&](const Site& s) {
            make_site(s, signal, rng);
            if (s.layout == 1)
                stand::write_raw(s.file, detdata::x);
            else if (s.layout == 2)
                stand::write_heidel(s.file, detdata::x);
            else
                stand::write_compact(s.file, detdata::x);
            stand::write_pith(s.pith);
        };
        for (int i = 0; i < 3; ++i)
            write_site(sites[i]);
        write_index("regional.crn", signal);
        std::ofstream list("Vimo.fil");
        for (int i = 0; i < 3; ++i)
            list << sites[i].file << '\n';
        list << "regional.crn\n";
        for (int i = 3; i < 6; ++i)
            write_site(sites[i]);
        std::ofstream ars("ars.fil");
        for (int i : {3, 4, 5, 0, 1, 2})
            ars << sites[i].file << '\n';
        // The raw-data reports' lists: the batch of chronologies (a title line, then per site its
        // file and a 4-character code, and its options: 15 codes of 4 columns from column 4, then
        // 4 counts of 6 columns) and the files to reduce to mean trees.
        std::ofstream crns("crns.fil");
        crns
            << "Demo chronologies: file, code; idt itn rdt ind krb isb sfo poo src trc gtr tst bfc idb jrb\n";
        struct Batch {
            int site;
            const char* code;
            int idt, sfo;
        } const batch[] = {{3, "S30 ", 30, 1}, {4, "RCS ", -2, 1}, {5, "RCSF", -2, 2}};
        for (const Batch& e : batch) {
            char line[160];
            std::snprintf(line, sizeof line,
                          "%-60s%-4s\n   %4d%4d%4d%4d%4d%4d%4d%4d%4d%4d%4d%4d%4d%4d%4d%6d%6d%6d%6d\n",
                          sites[e.site].file.c_str(), e.code, e.idt, 1, 1, 1, 1, 1, e.sfo, 1, 1, 1, 1, 1, 1,
                          1, 1, 1, 10, 60, 50);
            crns << line;
        }
        std::ofstream mean("mean.fil");
        for (int i : {0, 1})
            mean << sites[i].file << '\n';
        // The comparison tools' files, from their own generator so the files above stay as they were.
        core::Rng crng(seed + 1000);
        write_crns("crns.crn", signal, crng);
        write_met("climT.met", true, signal, crng);
        write_met("climP.met", false, signal, crng);
        std::ofstream("clim.fil") << "climT.met\nclimP.met\n";
        std::ofstream("Journal.prn").close();
        for (const char* folder : {"rfigs", "vantle", "work"}) {
            std::filesystem::create_directories(folder);
            std::ofstream(std::string(folder) + "/.gitkeep");
        }
        demosets::write_all("sets", seed);
        return list && ars && crns && mean ? 0 : 1;
    } catch (const core::Stop&) {
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "demodata: %s\n", e.what());
        return 1;
    }
}
