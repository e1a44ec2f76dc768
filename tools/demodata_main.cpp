// demodata: writes the synthetic data files of the demo directory. Ring widths (mm) are an age
// trend (a negative exponential towards a floor) times a common yearly signal shared by all
// trees and each tree's own noise, both lognormal with autocorrelation. Three sites are written
// in the three raw layouts with their pith files, one Tucson index file holds a chronology of
// the common signal, and "Vimo.fil" lists them. Three larger sites for Kesta follow, again in
// the three layouts with pith files and with some rings not measured; "ars.fil" lists them and
// then the first three. The same seed gives the same files.
//
// Usage: demodata [directory [seed]]   (defaults: demo, 1)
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
};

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
                               {"torn.rwl", "torn.pth", "TN", 1, 45, 1480, 6},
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
        for (const char* folder : {"rfigs", "vantle", "work"}) {
            std::filesystem::create_directories(folder);
            std::ofstream(std::string(folder) + "/.gitkeep");
        }
        return list && ars ? 0 : 1;
    } catch (const core::Stop&) {
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "demodata: %s\n", e.what());
        return 1;
    }
}
