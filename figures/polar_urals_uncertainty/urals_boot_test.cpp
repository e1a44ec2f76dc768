#include "figures/polar_urals_uncertainty/urals_boot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "figures/polar_urals_uncertainty/boot_gen.h"
#include "figures/polar_urals_uncertainty/boot_read.h"
#include "figures/polar_urals_uncertainty/figure_pins.h"
#include "figures/polar_urals_uncertainty/yamal2.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/torn_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using testsupport::lines_of;

std::string urals_boot_fmt(const char* f, auto... v) {
    char b[200];
    std::snprintf(b, sizeof b, f, v...);
    return b;
}

// Ring widths in 0.001 mm with an age trend and a wobble.
std::vector<int> urals_boot_widths(int n, int level, int phase) {
    std::vector<int> v;
    for (int j = 0; j < n; ++j)
        v.push_back(level + 1000 / (j + 2) + 60 * ((j * 7 + phase) % 5) + 20 * ((j * j + phase) % 7));
    return v;
}

// `count` series of 40-70 rings starting 1000 + 9 i (no pith files: first ring age 2).
std::string series_set(const char* stem, int count, int level) {
    std::string t;
    for (int i = 0; i < count; ++i)
        t += fixtures::tucson(urals_boot_fmt("%s%02d", stem, i + 1), 1000 + 9 * i,
                              urals_boot_widths(40 + (i * 13) % 31, level + 30 * i, i), -9999);
    return t;
}

// One replicate file read into tables: per replicate its four blocks' values.
struct Rep {
    int number = 0, first = 0;
    std::vector<int> crn, count, curve, ages;
};
std::vector<Rep> read_boot(const std::string& path) {
    std::vector<Rep> reps;
    const auto lines = lines_of(path);
    std::size_t i = 0;
    auto block = [&](std::vector<int>& v, int& first, int& number) {
        const std::string& h = lines.at(i++);
        const int n = core::int_field(h, 1, 8);
        first = core::int_field(h, 11, 8);
        number = core::int_field(h, 26, 4);
        for (int k = 0; k < n; ++k) {
            if (k % 26 == 0 && k > 0)
                ++i;
            v.push_back(core::int_field(lines.at(i), 4 * (k % 26) + 1, 4));
        }
        ++i;
    };
    while (i < lines.size()) {
        Rep r;
        int f = 0, no = 0;
        block(r.crn, r.first, r.number);
        block(r.count, f, no);
        block(r.curve, f, no);
        block(r.ages, f, no);
        reps.push_back(std::move(r));
    }
    return reps;
}

class UralsBoot : public testsupport::TornPage {
  protected:
    UralsBoot() : TornPage("uralsboot", true, {"raw/ural", "raw/yam/supp", "a/b/yamal"}) {}
    void SetUp() override {
        TornPage::SetUp();
        yamal2::reset();
    }
    static void four_sets() {
        fixtures::write_file("../../raw/ural/urals.raw", series_set("UR", 9, 250));
        fixtures::write_file("../../raw/ural/urals_nor.raw", series_set("UR", 7, 250));
        fixtures::write_file("../../raw/ural/polarmav.raw", series_set("PM", 8, 350));
        fixtures::write_file("../../raw/ural/polarmav_nor.raw", series_set("PM", 6, 350));
    }
    static std::string dump() {
        std::string d;
        for (const auto& t : gfx::test::texts())
            d += urals_boot_fmt("T %s %d %d %d %d\n", t.text.c_str(), t.x, t.y, t.height, t.colour);
        for (const auto& l : gfx::test::lines())
            d += urals_boot_fmt("L %.3f %.3f %.3f %.3f %d %d\n", l.x1, l.y1, l.x2, l.y2, l.colour, l.width);
        for (const auto& f : gfx::test::fills())
            d += urals_boot_fmt("F %.3f %.3f %zu %d\n", f.x.front(), f.y.front(), f.x.size(), f.colour);
        return d;
    }
    static std::vector<double> slots(int from, int to) {
        std::vector<double> v;
        for (int s = from; s <= to; ++s)
            for (int r = 1; r <= 200; ++r) {
                v.push_back(crn(r, s));
                v.push_back(num(r, s));
            }
        return v;
    }
};

// Entries 61-63 run one study: the same slots and "Saved.bootc"; set 1's section is what entry
// 22 gives for that file alone (the same seed and data), with the span lines before its rows.
TEST_F(UralsBoot, FourSetsAndTheirSummary) {
    four_sets();
    std::vector<double> first_slots;
    std::string first_saved;
    for (int entry : {61, 62, 63}) {
        gfx::test::click(2800, 50);
        yamal2::yam2v(entry, 3);
        EXPECT_TRUE(testsupport::messages().empty());
        if (entry == 61) {
            first_slots = slots(21, 44);
            first_saved = fixtures::slurp("Saved.bootc");
        } else {
            EXPECT_EQ(slots(21, 44), first_slots) << entry;
            EXPECT_EQ(fixtures::slurp("Saved.bootc"), first_saved) << entry;
        }
    }
    EXPECT_EQ(core::rtrim(cnam(13)), "../../raw/ural/polarmav.raw");
    EXPECT_EQ(core::rtrim(wnam(14)), "d) Polar_Mav_Nor.raw");
    const auto saved = lines_of("Saved.bootc");
    // Section starts: label, then the spans of the chronology and curve slots.
    std::size_t at = 10;
    const int counts[4] = {9, 7, 8, 6};
    const char* labels[4] = {"a) Urals.raw", "b) Urals_Nor.raw", "c) Polar_Mav.raw", "d) Polar_Mav_Nor.raw"};
    for (int k = 1; k <= 4; ++k) {
        const int s = 6 * k + 15;
        SCOPED_TRACE(k);
        ASSERT_LT(at + 2, saved.size());
        EXPECT_EQ(saved[at], core::pad(labels[k - 1], 20));
        // Series i spans 1000 + 9i .. + 40 + 13i mod 31 rings; first ring age 2.
        int last = 0, m = 0;
        for (int i = 0; i < counts[k - 1]; ++i) {
            last = std::max(last, 1000 + 9 * i + 40 + (i * 13) % 31 - 1);
            m = std::max(m, 40 + (i * 13) % 31 + 1);
        }
        EXPECT_EQ(saved[at + 1], urals_boot_fmt("%6d%6d%6d", 1000, last, last - 999));
        EXPECT_EQ(saved[at + 2], urals_boot_fmt("%6d%6d%6d", 2, m, m));
        EXPECT_EQ(cyr(s), last - 999);
        EXPECT_EQ(cyr(s + 1), m);
        at += 3 + static_cast<std::size_t>(std::max(m, last - 999));
    }
    ASSERT_EQ(saved.size(), at + 1);
    EXPECT_EQ(saved.back(), "");

    // Entry 22 on set 1 alone gives set 1's rows.
    cf = 5;
    cnam(5) = core::pad("../../raw/ural/urals.raw", 60);
    yamal2::boot_qor();
    const auto qor = lines_of("Saved.bootc");
    const std::size_t rows1 = static_cast<std::size_t>(std::max(cyr(2), cyr(1)));
    ASSERT_EQ(qor.size(), 12 + rows1);
    EXPECT_TRUE(std::equal(qor.begin() + 12, qor.end(), saved.begin() + 13));
}

// The four sets share one stream: set 2's limits move when set 1 gains a series, its own data
// unchanged. A missing set 3 ends the study there.
TEST_F(UralsBoot, TheStreamContinuesAndAMissingSetEnds) {
    four_sets();
    yamal2::boot_u();
    const std::vector<double> set2 = slots(27, 32);
    fixtures::write_file("../../raw/ural/urals.raw", series_set("UR", 10, 250));
    yamal2::boot_u();
    const std::vector<double> again = slots(27, 32);
    EXPECT_NE(again, set2);
    // The chronology and curve of all series (slots 27, 28) stay; the limits move.
    EXPECT_EQ(std::vector<double>(again.begin(), again.begin() + 800),
              std::vector<double>(set2.begin(), set2.begin() + 800));

    fs::remove("Saved.bootc");
    fs::remove("../../raw/ural/polarmav.raw");
    gfx::erase();
    answer(2);
    yamal2::boot_u();
    testsupport::expect_ended("Polar Urals", "../../raw/ural/polarmav.raw", "Saved.bootc", yamal2::boot_urd);
    for (void (*draw)() : {yamal2::boot_ucd, yamal2::boot_uc1d}) {
        draw();
        EXPECT_TRUE(gfx::test::texts().empty());
    }
}

// Four panels of 300 units 310 apart on x 200-2400; the title above panel 1, each set's label in
// colour 15; the bands in colour 11 (one box per position) and the lines in colour 12. Entry 63
// draws the limits as distances from the chronology about 1.0. "Save this plot" redraws the list.
TEST_F(UralsBoot, TheThreeFigures) {
    four_sets();
    yamal2::boot_u();
    struct Case {
        void (*draw)();
        const char* title;
        const char* xname;
        int entry;
    };
    for (const Case c :
         {Case{yamal2::boot_urd, "RCS curve and Error Range", "Ring Age", 61},
          Case{yamal2::boot_ucd, "Chronology and Error Range", "Calendar Year", 62},
          Case{yamal2::boot_uc1d, "Chronology and 1.0 +/- Error Range", "Calendar Year", 63}}) {
        SCOPED_TRACE(c.title);
        gfx::erase();
        c.draw();
        testsupport::expect_captions({{c.title, 400, 105, 15, 22},
                                      {"a) Urals.raw", 2510, 180, 15, 22},
                                      {"b) Urals_Nor.raw", 2510, 490, 15, 22},
                                      {"c) Polar_Mav.raw", 2510, 800, 15, 22},
                                      {"d) Polar_Mav_Nor.raw", 2510, 1110, 15, 22}});
        // Right of each frame past its count scale (x 2408 on), clear of every line and text.
        for (const char* text :
             {"a) Urals.raw", "b) Urals_Nor.raw", "c) Polar_Mav.raw", "d) Polar_Mav_Nor.raw"})
            EXPECT_TRUE(testsupport::stands_clear(text));
        EXPECT_NE(gfx::test::find_text(c.xname), nullptr);
        // Bands: one box per age of the curve slot (61) or year of the chronology (62, 63).
        std::vector<int> boxes(4, 0);
        for (const auto& f : gfx::test::fills())
            if (f.colour == 11) {
                const int k = static_cast<int>((f.y.front() - 150.0) / 310.0);
                ASSERT_GE(k, 0);
                ASSERT_LT(k, 4);
                boxes[static_cast<std::size_t>(k)] += 1;
            }
        for (int k = 1; k <= 4; ++k) {
            const int s = 6 * k + 15;
            EXPECT_EQ(boxes[static_cast<std::size_t>(k - 1)],
                      c.entry == 61 ? cyr(s + 1) - cfy(s + 1) + 1 : cyr(s))
                << k;
        }
        // The first box of panel 1 lies between the limits of its first position.
        const gfx::test::Fill* first = nullptr;
        for (const auto& f : gfx::test::fills())
            if (f.colour == 11) {
                first = &f;
                break;
            }
        ASSERT_NE(first, nullptr);
        double lo = 0, hi = 0, x = 0;
        if (c.entry == 61) {
            x = cfy(22);
            lo = crn(cfy(22), 25);
            hi = crn(cfy(22), 26);
        } else {
            x = 1000;
            const double base = c.entry == 63 ? 1.0 - crn(1, 21) : 0.0;
            lo = crn(1, 23) + base;
            hi = crn(1, 24) + base;
        }
        double px = 0, py1 = 0, py2 = 0;
        // Panel 1's frame: the first position's user coordinates as the frame maps them.
        const double x0 = c.entry == 61 ? 1.0 : 600.0, x1 = c.entry == 61 ? cyr(22) : 1996.0;
        const double ytop = c.entry == 61 ? 1.2 : 2.9;
        px = 200.0 + (x - 0.5 - x0) / (x1 - x0) * 2200.0;
        py1 = 450.0 - lo / ytop * 300.0;
        py2 = 450.0 - hi / ytop * 300.0;
        EXPECT_NEAR(*std::min_element(first->x.begin(), first->x.end()), std::max(px, 200.0), 1e-6);
        EXPECT_NEAR(*std::max_element(first->y.begin(), first->y.end()), std::max(py1, py2), 1e-6);
        EXPECT_NEAR(*std::min_element(first->y.begin(), first->y.end()), std::min(py1, py2), 1e-6);
        int lines12 = 0;
        for (const auto& l : gfx::test::lines())
            lines12 += l.colour == 12 ? 1 : 0;
        EXPECT_GT(lines12, 0);

        const std::string once = dump();
        gfx::erase();
        c.draw();
        EXPECT_TRUE(dump() == once);
        gfx::test::click(2800, 50);
        yamal2::yam2v(2, c.entry);
        EXPECT_TRUE(fs::exists(urals_boot_fmt("yamal/ym2%d.eps", c.entry)));
    }
}

// Entry 18: replicates 0-1000 in order, replicate 0 the all-series chronology smoothed from
// age 1, slots 41-44 the mean and divide-by-c deviation of the file's replicates.
TEST_F(UralsBoot, Entry18ReplicateFileMeanAndSpread) {
    fixtures::write_file("../../raw/ural/urals.raw", series_set("UR", 9, 250));
    yamal2::boot_rcs2();
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(cf, 1);
    EXPECT_EQ(core::rtrim(cnam(1)), "../../raw/ural/urals.raw");
    EXPECT_EQ(core::rtrim(wnam(1)), "Urals.raw");
    const auto reps = read_boot("Urals.boot");
    ASSERT_EQ(reps.size(), 1001u);
    for (int r = 0; r <= 1000; ++r)
        ASSERT_EQ(reps[static_cast<std::size_t>(r)].number, r);
    const int n = cyr(21), m = cyr(22);
    ASSERT_EQ(static_cast<int>(reps[0].crn.size()), n);
    ASSERT_EQ(static_cast<int>(reps[0].curve.size()), m);

    // Replicate 0 by hand: mean width by age over every series, the spline from age 1 (age 1
    // without rings enters as 0), then the mean ratio per year.
    std::vector<double> sum(static_cast<std::size_t>(m + 1), 0.0), curve(sum);
    std::vector<int> cnt(static_cast<std::size_t>(m + 1), 0);
    for (int s = 1; s <= nc; ++s)
        for (int j = 1; j <= yr(s); ++j) {
            const auto a = static_cast<std::size_t>(j + 1);
            sum[a] += x(ad(s) + j - 1);
            cnt[a] += 1;
        }
    for (int a = 1; a <= m; ++a)
        sum[static_cast<std::size_t>(a)] /= std::max(cnt[static_cast<std::size_t>(a)], 1);
    stand::spline3(m, core::Span1<const double>(&sum[1], m), core::Span1<const int>(&cnt[1], m), 4,
                   core::Span1<double>(&curve[1], m), 0);
    std::vector<double> chron(static_cast<std::size_t>(n + 1), 0.0);
    std::vector<int> depth(static_cast<std::size_t>(n + 1), 0);
    for (int s = 1; s <= nc; ++s)
        for (int j = 1; j <= yr(s); ++j) {
            const auto y = static_cast<std::size_t>(fy(s) - 1000 + j);
            chron[y] += x(ad(s) + j - 1) / std::max(curve[static_cast<std::size_t>(j + 1)], 0.02);
            depth[y] += 1;
        }
    for (int i = 1; i <= n; ++i) {
        const auto u = static_cast<std::size_t>(i);
        EXPECT_EQ(reps[0].crn[u - 1], std::lround(1000.0 * chron[u] / depth[u])) << i;
        EXPECT_EQ(reps[0].count[u - 1], depth[u]) << i;
    }
    for (int a = 1; a <= m; ++a)
        EXPECT_EQ(reps[0].curve[static_cast<std::size_t>(a - 1)],
                  std::lround(1000.0 * curve[static_cast<std::size_t>(a)]))
            << a;

    // Mean and spread from the file read back, to its 0.001.
    auto check = [&](bool years, int rows, int mean, int sd) {
        for (int i = 1; i <= rows; ++i) {
            double s1 = 0, s2 = 0;
            int c = 0;
            for (const Rep& r : reps) {
                const auto u = static_cast<std::size_t>(i - 1);
                if ((years ? r.count[u] : r.ages[u]) > 0) {
                    const double v = (years ? r.crn[u] : r.curve[u]) / 1000.0;
                    s1 += v;
                    s2 += v * v;
                    ++c;
                }
            }
            const double mu = c > 0 ? s1 / c : 0.0;
            const double dev = c >= 3 ? std::sqrt(std::max(0.0, (s2 - mu * s1) / c)) : 0.0;
            EXPECT_NEAR(crn(i, mean), mu, 0.001) << years << " " << i;
            EXPECT_NEAR(crn(i, sd), dev, 0.001) << years << " " << i;
            EXPECT_EQ(num(i, years ? 21 : 22), c) << years << " " << i;
        }
    };
    check(true, n, 41, 42);
    check(false, m, 43, 44);
    // Exactly, from the run's own sums (value, count, squares): the divide-by-c deviation.
    for (auto [rows, sums, sq, mean, sd] : {std::array{n, 21, 23, 41, 42}, std::array{m, 22, 24, 43, 44}})
        for (int i = 1; i <= rows; ++i) {
            const int c = num(i, sums);
            if (c < 3)
                continue;
            const double mu = crn(i, sums) / c;
            ASSERT_NEAR(crn(i, mean), mu, 1e-12) << sums << " " << i;
            ASSERT_NEAR(crn(i, sd), std::sqrt(std::max(0.0, (crn(i, sq) - c * mu * mu) / c)), 1e-9)
                << sums << " " << i;
        }
    EXPECT_LT(num(1, 21), 1001); // year 1000: one series, in the replicates that draw it
    EXPECT_EQ(crn(1, 44), 0.0);  // age 1: no rings

    // Entry 17 reads this file (placed where it reads) to limits of a full sort.
    fs::copy_file("Urals.boot", "../../raw/yam/supp/urals.boot");
    const std::string before = fixtures::slurp("Urals.boot");
    yamal2::boot_rcs2();
    EXPECT_EQ(fixtures::slurp("Urals.boot"), before);
    yamal2::boot_read();
    EXPECT_TRUE(testsupport::messages().empty());
    for (int i : {1, 20, n}) {
        std::vector<int> col;
        double s1 = 0;
        int c = 0;
        for (const Rep& r : reps)
            if (r.count[static_cast<std::size_t>(i - 1)] > 0) {
                s1 += r.crn[static_cast<std::size_t>(i - 1)];
                ++c;
            }
        const long mean = std::lround(s1 / c);
        for (std::size_t k = 0; k < reps.size(); ++k) {
            const int v = reps[k].crn[static_cast<std::size_t>(i - 1)];
            col.push_back(k > 0 && v == 0 ? static_cast<int>(mean) : v);
        }
        std::sort(col.begin(), col.end());
        const int row = 1000 + i - 1 + 203;
        const int kk = static_cast<int>(std::lround(c / 40.0));
        EXPECT_NEAR(crn(row, 1), s1 / c / 1000.0, 1e-9) << i;
        if (c > 100) {
            EXPECT_DOUBLE_EQ(crn(row, 2), col[static_cast<std::size_t>(kk - 1)] / 1000.0) << i;
            EXPECT_DOUBLE_EQ(crn(row, 3), col[col.size() - static_cast<std::size_t>(kk)] / 1000.0) << i;
        } else {
            EXPECT_EQ(crn(row, 2), crn(row, 1));
        }
        EXPECT_EQ(num(row, 20), reps[0].count[static_cast<std::size_t>(i - 1)]);
    }
}

// Entry 18's figure: mean curve with +/- one deviation by age, then the chronology from the
// later of 900 and the first year with the deviation about 1.0; titles "a) " / "b) " + label.
TEST_F(UralsBoot, Entry18Figure) {
    fixtures::write_file("../../raw/ural/urals.raw", series_set("UR", 9, 250));
    yamal2::boot_rcs2();
    gfx::erase();
    yamal2::boot_rcs2d();
    testsupport::expect_captions({{"a) Urals.raw", 800, 105, 15, 22}, {"b) Urals.raw", 800, 755, 15, 22}});
    for (const char* axis : {"Ring Age", "Ring Width", "Calendar Year", "Index"})
        EXPECT_NE(gfx::test::find_text(axis), nullptr) << axis;
    const int m = cyr(22), n = cyr(21);
    int ages = 0, years = 0;
    for (const auto& l : gfx::test::lines())
        if (l.colour == 11 && std::abs(l.x1 - l.x2) < 1e-9)
            (l.y1 < 700.0 ? ages : years) += 1;
    EXPECT_EQ(ages, m);
    EXPECT_EQ(years, n); // first year 1000, after 900
    // The age-10 line spans mean +/- deviation on y 0..1.5 of 150-650.
    const double px = 200.0 + (10.0 - 1.0) / (m - 1.0) * 2200.0;
    bool found = false;
    for (const auto& l : gfx::test::lines())
        if (l.colour == 11 && std::abs(l.x1 - px) < 1e-6 && std::abs(l.x2 - px) < 1e-6) {
            found = true;
            EXPECT_NEAR(l.y1, 650.0 - (crn(10, 43) + crn(10, 44)) / 1.5 * 500.0, 1e-6);
            EXPECT_NEAR(l.y2, 650.0 - (crn(10, 43) - crn(10, 44)) / 1.5 * 500.0, 1e-6);
        }
    EXPECT_TRUE(found);
    const std::string once = dump();
    gfx::erase();
    yamal2::boot_rcs2d();
    EXPECT_TRUE(dump() == once);
    gfx::test::click(2800, 50);
    yamal2::yam2v(2, 18);
    EXPECT_TRUE(fs::exists("yamal/ym218.eps"));
}

} // namespace
