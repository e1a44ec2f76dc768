/*
 * Checks the replicate reader and its figure against files built in the test itself. HandFile
 * makes values and ring counts from simple formulas, block writes them in the fixed-column layout,
 * and brute works out the expected mean and limits by a full sort instead of the partial sorts of
 * the code under test. The tests cover the slots and the report lines, the messages for files that
 * cannot be used, and the lines and labels of the drawing.
 */
#include "figures/polar_urals_uncertainty/boot_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/polar_urals_uncertainty/yamal2.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/torn_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using testsupport::lines_of;

// Has to equal the path in boot_read.cpp, since the expected messages below contain it word for
// word.
constexpr const char* kPath = "../../raw/yam/supp/urals.boot";

std::string boot_read_fmt(const char* f, auto... v) {
    char b[200];
    std::snprintf(b, sizeof b, f, v...);
    return b;
}

// A block as the replicate layout gives it: header, then the values (26I4).
std::string block(int first, const char* tag, int rep, const std::vector<int>& v) {
    // The count fills columns 1-8, the first year 11-18 and the replicate 26-29, where the reader
    // looks for them. This holds for tags of four characters: 8 + 2 + 8 + 3 + 4 puts 25 columns
    // before the replicate.
    std::string t =
        boot_read_fmt("%8d=N%8d=I %s%4d%42s(26I4)\n", static_cast<int>(v.size()), first, tag, rep, "");
    for (std::size_t i = 0; i < v.size(); ++i) {
        t += boot_read_fmt("%4d", v[i]);
        // Ends the line after its 26th value or after the last one, never twice, so a block of
        // exactly 26 values leaves no empty line to be taken for the next header.
        if ((i + 1) % 26 == 0 || i + 1 == v.size())
            t += "\n";
    }
    return t;
}

// A hand-made file from 1700: five years whose replicates with rings number 1001, 101, 140,
// 100 and 1001 (the last with a 0 in every seventh replicate), and three ages in every replicate.
struct HandFile {
    static constexpr int kYears = 5, kAges = 3;
    std::vector<std::vector<int>> crn, cnt, curve;
    HandFile() {
        const int with[kYears] = {1001, 101, 140, 100, 1001};
        for (int r = 0; r < 1001; ++r) {
            std::vector<int> v, c, a;
            for (int j = 0; j < kYears; ++j) {
                // Year j has rings in replicates 0 to with[j] - 1, so the number of replicates
                // with rings is with[j] itself.
                const bool data = r < with[j];
                c.push_back(data ? 3 + (r + j) % 4 : 0);
                // Values run from 500 to 1399. In the last year replicates 0, 7, 14 and so on hold
                // 0 although they have rings: these zeros enter the mean, and in the ranking the
                // one of replicate 0 stays 0 while the rest become the mean.
                v.push_back(!data || (j == 4 && r % 7 == 0) ? 0 : 500 + (r * 37 + j * 11) % 900);
            }
            for (int j = 0; j < kAges; ++j)
                a.push_back(1000 + (r * 53 + j * 29) % 700);
            crn.push_back(v);
            cnt.push_back(c);
            curve.push_back(a);
        }
    }
    std::string text(int reps = 1001) const {
        std::string t;
        for (int r = 0; r < reps; ++r) {
            const auto ru = static_cast<std::size_t>(r);
            t += block(1700, " CRN", r, crn[ru]) + block(1700, " Num", r, cnt[ru]) +
                 block(1, " RCS", r, curve[ru]) + block(1, " RCS", r, std::vector<int>(kAges, 9));
        }
        return t;
    }
};

// Brute force: the mean over replicates with rings, 0 in replicates 1-1000 read as the rounded
// mean, then the k-th of a full sort.
struct Limits {
    double mean, lower, upper;
    int k;
};
// At least one entry of data must be true, as the mean divides by their number. k = 0 in the
// result marks a row with too few replicates for limits.
Limits brute(const std::vector<int>& v, const std::vector<bool>& data) {
    double s = 0;
    int n = 0;
    for (std::size_t r = 0; r < v.size(); ++r)
        if (data[r]) {
            s += v[r];
            ++n;
        }
    const double mean = s / n;
    std::vector<int> col;
    for (std::size_t r = 0; r < v.size(); ++r)
        col.push_back(r > 0 && v[r] == 0 ? static_cast<int>(std::lround(mean)) : v[r]);
    std::sort(col.begin(), col.end());
    if (n < 101)
        return {mean, mean, mean, 0};
    const int k = static_cast<int>(std::lround(n / 40.0));
    return {mean, static_cast<double>(col[static_cast<std::size_t>(k - 1)]),
            static_cast<double>(col[col.size() - static_cast<std::size_t>(k)]), k};
}

class BootRead : public testsupport::TornPage {
  protected:
    BootRead() : TornPage("bootread", true, {"raw/yam/supp", "a/b/yamal"}) {}
    void SetUp() override {
        TornPage::SetUp();
        yamal2::reset();
    }
    // Writes the drawn texts and lines as one string, so two drawings can be compared at once;
    // line coordinates count to three decimals.
    static std::string dump() {
        std::string d;
        for (const auto& t : gfx::test::texts())
            d += boot_read_fmt("T %s %d %d %d %d\n", t.text.c_str(), t.x, t.y, t.height, t.colour);
        for (const auto& l : gfx::test::lines())
            d += boot_read_fmt("L %.3f %.3f %.3f %.3f %d %d\n", l.x1, l.y1, l.x2, l.y2, l.colour, l.width);
        return d;
    }
};

TEST_F(BootRead, HandMadeFileFrom1700) {
    const HandFile h;
    fixtures::write_file(kPath, h.text());
    // Leftovers of an earlier study in the rows no replicate covers.
    crn(100, 2) = 7.0;
    num(100, 1) = 99;
    yamal2::boot_read();
    EXPECT_TRUE(testsupport::messages().empty());
    // 1001 / 40 = 25.025 gives 25, 101 / 40 = 2.525 gives 3 and 140 / 40 = 3.5 gives 4. The year
    // with 100 replicates falls just short of the 101 needed, hence 0.
    const int want_k[HandFile::kYears] = {25, 3, 4, 0, 25};
    for (int j = 0; j < HandFile::kYears; ++j) {
        SCOPED_TRACE(1700 + j);
        std::vector<int> v;
        std::vector<bool> data;
        for (int r = 0; r < 1001; ++r) {
            v.push_back(h.crn[static_cast<std::size_t>(r)][static_cast<std::size_t>(j)]);
            data.push_back(h.cnt[static_cast<std::size_t>(r)][static_cast<std::size_t>(j)] > 0);
        }
        const Limits l = brute(v, data);
        EXPECT_EQ(l.k, want_k[j]);
        const int row = 1700 + j + 203;
        EXPECT_NEAR(crn(row, 1), l.mean / 1000.0, 1e-12);
        EXPECT_NEAR(crn(row, 2), l.lower / 1000.0, 1e-12);
        EXPECT_NEAR(crn(row, 3), l.upper / 1000.0, 1e-12);
        // num keeps the rounded mean in file units, while crn has been divided by 1000.
        EXPECT_EQ(num(row, 1), std::lround(l.mean));
        EXPECT_EQ(num(row, 20), h.cnt[0][static_cast<std::size_t>(j)]);
    }
    for (int a = 1; a <= HandFile::kAges; ++a) {
        std::vector<int> v;
        for (int r = 0; r < 1001; ++r)
            v.push_back(h.curve[static_cast<std::size_t>(r)][static_cast<std::size_t>(a - 1)]);
        const Limits l = brute(v, std::vector<bool>(1001, true));
        EXPECT_NEAR(crn(a, 4), l.mean / 1000.0, 1e-12);
        EXPECT_NEAR(crn(a, 5), l.lower / 1000.0, 1e-12);
        EXPECT_NEAR(crn(a, 6), l.upper / 1000.0, 1e-12);
        EXPECT_EQ(num(a, 21), 9);
    }
    // The values stand at 1700 onward; rows no replicate covers hold 0.
    EXPECT_EQ(crn(1902, 1), 0.0);
    EXPECT_EQ(crn(100, 2), 0.0);
    EXPECT_EQ(num(100, 1), 0);
    EXPECT_EQ(crn(4, 4), 0.0);

    const auto z = lines_of("zzz.prn");
    ASSERT_EQ(z.size(), 220u + 1 + 49 + 1 + 2199 + 1 + 488);
    EXPECT_EQ(z[190], boot_read_fmt("%6d%6d%6d%6d%6d%6d%6d%6d%6d%6d%6d", 1901, 0, 0, 1001, 101, 140, 100,
                                    1001, 0, 0, 0));
    EXPECT_EQ(z[219], boot_read_fmt("%6d%6d%6d%6d%6d%6d%6d%6d%6d%6d", 2191, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(z[221],
              boot_read_fmt("%6d%6d%6d%6d%6d%6d%6d%6d%6d%6d%6d", 1, 1001, 1001, 1001, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(z[269], boot_read_fmt("%6d%6d%6d%6d%6d%6d%6d%6d%6d", 481, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(z[271], boot_read_fmt("%7d%7d%7d%7d", -202, 0, 0, 0));
    EXPECT_EQ(z[271 + 1902],
              boot_read_fmt("%7d%7d%7d%7d", 1700, static_cast<int>(std::lround(crn(1903, 1) * 1000)),
                            static_cast<int>(std::lround(crn(1903, 2) * 1000)),
                            static_cast<int>(std::lround(crn(1903, 3) * 1000))));
    EXPECT_EQ(z[2470], "");
    EXPECT_EQ(z[2471], boot_read_fmt("%7d%7d%7d%7d", 1, static_cast<int>(std::lround(crn(1, 4) * 1000)),
                                     static_cast<int>(std::lround(crn(1, 5) * 1000)),
                                     static_cast<int>(std::lround(crn(1, 6) * 1000))));
}

// A file the study cannot take: one message naming file, replicate and block, then the set's
// end message; no report, and the figure draws nothing.
TEST_F(BootRead, FilesThatDoNotRead) {
    const HandFile h;
    const std::string good = h.text();
    auto spoil_value = [&]() {
        std::string t = good;
        // Finds the whole first block of replicate 5, then steps over its header line and the
        // first four-character value to overwrite the second value. The length stays the same, so
        // the fields after it do not move.
        const std::string head5 = block(1700, " CRN", 5, h.crn[5]);
        const auto at = t.find(head5);
        t.replace(at + head5.find('\n') + 1 + 4, 4, "****");
        return t;
    };
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    // The file with 1000 replicates ends after number 999, so reading stops at the header of
    // number 1000. Where a bad block is put before the good text, it is read as block 1 of
    // replicate 0: 2200 values from year -202 end at row 2200, one beyond the table.
    const Case cases[] = {
        {"short", h.text(1000), std::string(kPath) + ": replicate 1000, block 1: the file ends"},
        {"2200 values", block(-202, " CRN", 0, std::vector<int>(2200, 5)) + good,
         std::string(kPath) + ": replicate 0, block 1: values outside the years -202..1996"},
        {"stars", spoil_value(), std::string(kPath) + ": replicate 5, block 1: a value that does not read"},
        {"past 1996", block(1995, " CRN", 0, {1, 2, 3}) + good,
         std::string(kPath) + ": replicate 0, block 1: values outside the years -202..1996"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::write_file(kPath, c.text);
        fs::remove("zzz.prn");
        gfx::erase();
        answer(2);
        yamal2::boot_read();
        EXPECT_EQ(testsupport::messages(),
                  (std::vector<std::string>{c.message, "Polar Urals data missing - study ended"}));
        EXPECT_FALSE(fs::exists("zzz.prn"));
        gfx::erase();
        yamal2::boot_readd();
        EXPECT_TRUE(gfx::test::lines().empty());
    }
    // Without the file the run ends at the opening, before any replicate or block could be named.
    fs::remove(kPath);
    gfx::erase();
    answer(2);
    yamal2::boot_read();
    testsupport::expect_ended("Polar Urals", kPath, "zzz.prn", yamal2::boot_readd);
}

// Ages 1-488 (150-650) over years 600-1996 (800-1300): the range lines in colour 11, the means
// in colour 12, the label wnam(2) in colour 15; "Save this plot" draws it from the slots alone.
TEST_F(BootRead, Figure) {
    fixtures::write_file(kPath, HandFile().text());
    wnam(2) = core::pad("Urals1000", 20);
    yamal2::boot_read();
    // With the file gone, the drawing can come only from what boot_read left in the slots.
    fs::remove(kPath);
    gfx::erase();
    yamal2::boot_readd();
    testsupport::expect_captions({{"Urals1000", 800, 105, 15, 22}});
    // The label appears once per panel, 45 above the frame: 150 - 45 = 105 and 800 - 45 = 755.
    ASSERT_EQ(gfx::test::texts_with("Urals1000").size(), 2u);
    EXPECT_EQ(gfx::test::texts_with("Urals1000")[1].y, 755);
    // Year 1700's range about 1.0 on y 0..2.5 of 800-1300.
    const double px = 200.0 + (1700.0 - 600.0) / 1396.0 * 2200.0;
    const double lo = 1.0 - crn(1903, 1) + crn(1903, 2), hi = 1.0 - crn(1903, 1) + crn(1903, 3);
    int found = 0, ages = 0;
    for (const auto& l : gfx::test::lines())
        if (l.colour == 11 && std::abs(l.x1 - l.x2) < 1e-9) {
            // Splits the panels by height: the age frame ends at 650 and the year frame starts at
            // 800.
            if (l.y1 < 700.0)
                ++ages;
            if (std::abs(l.x1 - px) < 1e-6) {
                ++found;
                EXPECT_NEAR(l.y1, 1300.0 - lo / 2.5 * 500.0, 1e-6);
                EXPECT_NEAR(l.y2, 1300.0 - hi / 2.5 * 500.0, 1e-6);
            }
        }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(ages, 488); // a line at every age
    // A second drawing has to match the first, which shows that boot_readd does not alter the
    // slots it draws from.
    const std::string once = dump();
    gfx::erase();
    yamal2::boot_readd();
    EXPECT_TRUE(dump() == once);
    gfx::test::click(2800, 50);
    yamal2::yam2v(2, 17);
    EXPECT_TRUE(fs::exists("yamal/ym217.eps"));
    EXPECT_TRUE(testsupport::messages().empty());
}

} // namespace
