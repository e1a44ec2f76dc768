/*
 * Runs both bootstrap entries and boot_u1 on three short artificial series and checks the slots,
 * the text files and the drawn page against each other. three_series writes the raw data and makes
 * it list entry 5, which the entries then read through cf. Expected rows and limit positions are
 * worked out again here from the slots and replicate counts, so the tests pin layout and
 * consistency rather than fixed limit values. Further cases cover a name that fills its list
 * entry, a missing data file and a replicate file that cannot be opened.
 */
#include "figures/polar_urals_uncertainty/boot_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fields.h"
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

// Written out again instead of taken from boot_legend, so that a changed wording or order there
// fails the comparison.
const char* const kLegend[] = {"Ring Age",
                               "Bootstrap RCS Counts",
                               "Calendar year",
                               "Bootstrap Chronology Counts",
                               "Full Chronology Value",
                               "Full Chronology RCS Value",
                               "2.5% Low Chronology Value",
                               "2.5% High Chronology Value",
                               "2.5% Low RCS Value",
                               "2.5% High RCS Value"};

std::string fmt(const char* f, auto... v) {
    // Text beyond 199 characters is cut, and strings must be passed as c_str() because the values
    // go through C varargs.
    char b[200];
    std::snprintf(b, sizeof b, f, v...);
    return b;
}

// Ring widths in 0.001 mm with an age trend and a wobble.
std::vector<int> widths(int n, int level, int phase) {
    std::vector<int> v;
    // The division is whole-number. For widths(30, 900, 0) the first ring is 900 + 1500 + 0 = 2400
    // and the second 900 + 1000 + 300 = 2200.
    for (int j = 0; j < n; ++j)
        v.push_back(level + 3000 / (j + 2) + 150 * ((j * 7 + phase) % 5));
    return v;
}

class BootGen : public testsupport::TornPage {
  protected:
    // The tests reach the data as ../../raw/polar, which is raw/polar seen from a/b, and the saved
    // figure lands in the yamal folder there.
    BootGen() : TornPage("bootgen", true, {"raw/polar", "a/b/yamal"}) {}
    void SetUp() override {
        TornPage::SetUp();
        yamal2::reset();
    }
    // Three series of 30 rings, 1001-1030, 1006-1035, 1011-1040, as the list's entry 5; with
    // `pith`, a pith file puts the first series' pith in 951 (ages up to 80, beyond 40 years).
    void three_series(const std::string& path, bool pith) {
        // Together the series span 1001-1040, 40 years, and the years 1011-1030 lie in all three.
        fixtures::write_file(path, fixtures::tucson("UR1", 1001, widths(30, 900, 0), -9999) +
                                       fixtures::tucson("UR2", 1006, widths(30, 1400, 2), -9999) +
                                       fixtures::tucson("UR3", 1011, widths(30, 700, 4), -9999));
        // With pith years the ages are 51-80 for UR1, 3-32 for UR2 and 2-31 for UR3, so ages 33-50
        // have no ring at all. Without them each series runs through ages 2-31.
        if (pith)
            fixtures::write_file(path.substr(0, path.size() - 3) + "pth",
                                 fixtures::pith_line("UR1", 951, 0.5) +
                                     fixtures::pith_line("UR2", 1004, 0.2) +
                                     fixtures::pith_line("UR3", 1010, 0.1));
        // The entries find their file through cf, so both names go into the same list position:
        // cnam is the path to read, wnam the title in the figure.
        cf = 5;
        cnam(5) = core::pad(path, 60);
        wnam(5) = core::pad("ur3.raw", 20);
    }
    static std::string dump() {
        std::string d;
        for (const auto& t : gfx::test::texts())
            d += fmt("T %s %d %d %d %d\n", t.text.c_str(), t.x, t.y, t.height, t.colour);
        for (const auto& l : gfx::test::lines())
            d += fmt("L %.3f %.3f %.3f %.3f %d %d\n", l.x1, l.y1, l.x2, l.y2, l.colour, l.width);
        // A fill is told by its first corner, its number of corners and its colour, so a shift of
        // another corner alone would not show in the dump.
        for (const auto& f : gfx::test::fills())
            d += fmt("F %.3f %.3f %zu %d\n", f.x.front(), f.y.front(), f.x.size(), f.colour);
        return d;
    }
};

// The summary rows as the layout gives them, from the slots and the replicate counts.
std::vector<std::string> rows(int n, int m, int first, core::Span1<const int> ycount,
                              core::Span1<const int> acount) {
    auto i5 = [](int v) { return core::fmt_i(v, 5); };
    auto f = [](double v) { return core::fmt_f(v, 8, 3); };
    std::vector<std::string> r;
    for (int a = 1; a <= m; ++a) {
        // Years past n print as zeros beside an age that still has values, which happens in the
        // pith case for rows 41-80.
        const bool y = a <= n;
        r.push_back(i5(a) + i5(acount(a)) + i5(first + a - 1) + i5(y ? ycount(a) : 0) +
                    f(y ? crn(a, 1) : 0.0) + f(crn(a, 2)) + f(y ? crn(a, 3) : 0.0) + f(y ? crn(a, 4) : 0.0) +
                    f(crn(a, 5)) + f(crn(a, 6)));
    }
    for (int a = m + 1; a <= n; ++a)
        r.push_back(std::string(10, ' ') + i5(first + a - 1) + i5(ycount(a)) + f(crn(a, 1)) +
                    std::string(8, ' ') + f(crn(a, 3)) + f(crn(a, 4)));
    return r;
}

TEST_F(BootGen, Entries12And22OnThreeSeries) {
    struct Case {
        bool pith;
        int first_age, m;
    };
    // Without pith the years outnumber the ages, 40 to 31, and with it the ages outnumber the
    // years, 80 to 40, so both tails of the summary table are covered.
    for (const Case c : {Case{false, 2, 31}, Case{true, 2, 80}}) {
        SCOPED_TRACE(c.pith);
        const std::string path = c.pith ? "../../raw/polar/ur3p.raw" : "../../raw/polar/ur3.raw";
        three_series(path, c.pith);
        yamal2::boot_gen();
        EXPECT_TRUE(testsupport::messages().empty());
        EXPECT_EQ(cf, 5);
        EXPECT_EQ(nc, 3);
        EXPECT_EQ(cfy(1), 1001);
        EXPECT_EQ(cyr(1), 40);
        EXPECT_EQ(cfy(2), c.first_age);
        EXPECT_EQ(cyr(2), c.m);

        // "Saved.boot": legend and rows, the replicate counts from slots 20 and 70.
        std::vector<std::string> want(std::begin(kLegend), std::end(kLegend));
        for (const std::string& r : rows(40, c.m, 1001, core::Span1<const int>(num.column(20), 10000),
                                         core::Span1<const int>(num.column(70), 10000)))
            want.push_back(r);
        const auto saved = lines_of("Saved.boot");
        EXPECT_EQ(saved, want);
        // Only UR1 reaches 1001, so a replicate drawn without it has no value for that year.
        EXPECT_LT(num(1, 20), 1000); // year 1001: one series of three

        // Year index 15 is 1015, which lies in all three series, so whichever are drawn, the
        // replicate counts.
        EXPECT_EQ(num(15, 20), 1000);

        // The replicate file ends with the limit positions of every year index and age with
        // replicates: (2I6) index and 70 - k, k and 45 - k; for ages 120 - k and 95 - k.
        const auto rep = lines_of(path + "boot");
        std::vector<std::string> tail;
        for (int y = 1; y <= 40; ++y) {
            // This is 2.5 % of the count, rounded and held to 1-25: 1000 replicates give 1020 / 40
            // = 25, 700 give 18, and 10 would give 0 and are raised to 1.
            const int k = std::clamp((num(y, 20) + 20) / 40, 1, 25);
            tail.push_back(fmt("%6d%6d", y, 70 - k));
            tail.push_back(fmt("%6d%6d", k, 45 - k));
        }
        // Ages need the check for replicates, unlike the years above: age 1 and, with pith, ages
        // 33-50 have none and get no lines.
        for (int a = 1; a <= c.m; ++a)
            if (num(a, 70) > 0) {
                const int k = std::clamp((num(a, 70) + 20) / 40, 1, 25);
                tail.push_back(fmt("%6d%6d", a, 120 - k));
                tail.push_back(fmt("%6d%6d", k, 95 - k));
            }
        ASSERT_GT(rep.size(), tail.size());
        EXPECT_EQ(std::vector<std::string>(rep.end() - static_cast<long>(tail.size()), rep.end()), tail);
        // Steps back from the positions over the last block's values, 26 to a line, to its header:
        // 2 lines for m = 31, 4 for m = 80.
        const std::string head1001 =
            rep[rep.size() - tail.size() - 1 - static_cast<std::size_t>((c.m + 25) / 26)];
        // The compared head is 29 characters long: two numbers of 8 with their 2-character marks,
        // two blanks and the 7 of RCS1001.
        EXPECT_EQ(head1001.substr(0, 29), fmt("%8d=N%8d=I  RCS1001", c.m, 1));
        // The limits stand at those list columns.
        for (int y = 1; y <= 40; ++y) {
            const int k = std::clamp((num(y, 20) + 20) / 40, 1, 25);
            // Exact equality holds because a limit is itself one of the listed values, not an
            // interpolation between two of them.
            EXPECT_EQ(crn(y, 3), crn(y, 70 - k));
            EXPECT_EQ(crn(y, 4), crn(y, 45 - k));
        }

        // Run again: the same files.
        const std::string first_rep = fixtures::slurp(path + "boot"),
                          first_saved = fixtures::slurp("Saved.boot");
        // The rerun reads the same entry, so it also shows that the first run left cf and the list
        // usable.
        yamal2::boot_gen();
        EXPECT_EQ(fixtures::slurp(path + "boot"), first_rep);
        EXPECT_EQ(fixtures::slurp("Saved.boot"), first_saved);

        // Entry 22: the same replicates without the positions, and the same rows after its two
        // header lines.
        yamal2::boot_qor();
        EXPECT_EQ(cf, 5);
        const std::string bootc = fixtures::slurp(path + "bootc");
        // Entry 12 adds its positions after the last replicate, so the whole file of entry 22 must
        // be the beginning of the other.
        EXPECT_EQ(first_rep.substr(0, bootc.size()), bootc);
        const auto qrep = lines_of(path + "bootc");
        EXPECT_EQ(qrep.size(), rep.size() - tail.size());
        const auto qsaved = lines_of("Saved.bootc");
        ASSERT_EQ(qsaved.size(), saved.size() + 2);
        EXPECT_EQ(qsaved[10], fmt("%6d%6d%6d", 1001, c.first_age, 40));
        EXPECT_EQ(qsaved[11], fmt("%6d%6d", c.first_age, c.m));
        EXPECT_TRUE(std::equal(saved.begin() + 10, saved.end(), qsaved.begin() + 12));
        EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 10, qsaved.begin()));
    }
}

TEST_F(BootGen, ALongPathKeepsItsDataFile) {
    const std::string path = "../../raw/polar/" + std::string(40, 'p') + ".raw"; // 60 characters
    // 16 characters of folders, 40 of name and 4 of extension fill the padded entry exactly. A
    // suffix lost by cutting the name to 60 would make the output name that of the data file and
    // overwrite it.
    ASSERT_EQ(path.size(), 60u);
    three_series(path, false);
    const std::string data = fixtures::slurp(path);
    yamal2::boot_gen();
    yamal2::boot_qor();
    EXPECT_EQ(fixtures::slurp(path), data);
    EXPECT_TRUE(fs::exists(path + "boot"));
    EXPECT_TRUE(fs::exists(path + "bootc"));
}

TEST_F(BootGen, AMissingDataFileEndsTheStudy) {
    three_series("../../raw/polar/ur3.raw", false);
    // This run succeeds and sets boot_ready, so the failing runs below have to clear it before
    // boot_gend draws nothing.
    yamal2::boot_gen(); // a figure to lose
    fs::remove("Saved.boot");
    cnam(5) = core::pad("../../raw/polar/none.raw", 60);
    for (void (*entry)() : {yamal2::boot_gen, yamal2::boot_qor}) {
        gfx::erase();
        // Two answers, one for the reader's message and one for the end of the study.
        answer(2);
        entry();
        testsupport::expect_ended("Polar Urals", "../../raw/polar/none.raw", "Saved.boot", yamal2::boot_gend);
        EXPECT_FALSE(fs::exists("Saved.bootc"));
        EXPECT_FALSE(fs::exists("../../raw/polar/none.rawboot"));
        EXPECT_FALSE(fs::exists("../../raw/polar/none.rawbootc"));
    }
}

// A replicate file that cannot be created (a folder of its name): the Open box, and the study
// goes on to its limits, summary and figure.
TEST_F(BootGen, AReplicateFileThatFailsToOpenIsSkipped) {
    three_series("../../raw/polar/ur3.raw", false);
    fs::create_directory("../../raw/polar/ur3.rawboot");
    // One answer is queued, and pending() at 0 afterwards shows that a box took it.
    answer();
    yamal2::boot_gen();
    EXPECT_EQ(gfx::test::pending(), 0);
    ASSERT_EQ(gfx::test::texts_with("fail err =").size(), 1u);
    EXPECT_EQ(core::rtrim(gfx::test::texts_with("fail err =")[0].text),
              "Open ../../raw/polar/ur3.rawboot fail err =    21: Is a directory");
    EXPECT_TRUE(fs::is_directory("../../raw/polar/ur3.rawboot"));
    // Ten legend lines and one row for each of the 40 years, since the ages stop at 31.
    EXPECT_EQ(lines_of("Saved.boot").size(), 10u + 40u);
    // The count column of slot 3 carries the chronology of slot 1 times 1000, which shows that the
    // limits were still stored without the file.
    EXPECT_EQ(num(20, 3), std::lround(1000.0 * crn(20, 1)));
    gfx::erase();
    yamal2::boot_gend();
    EXPECT_NE(gfx::test::find_text("ur3.raw"), nullptr);
}

// Two panels on x 200-2400: ages (150-650) over years (800-1300), each with its count bars,
// the band in colour 11 (one box per position from -0.5 to +0.5), the line in colour 12 and
// the title in colour 15; "Save this plot" draws the same page into "yamal/ym212.eps".
TEST_F(BootGen, FigureAndItsRedrawing) {
    three_series("../../raw/polar/ur3.raw", false);
    gfx::test::click(2800, 50);
    yamal2::yam2v(12, 3);
    EXPECT_TRUE(fs::exists("Saved.boot"));
    // The page is emptied so that the checks below see the marks of a single boot_gend call.
    gfx::erase();
    yamal2::boot_gend();
    testsupport::expect_captions({{"ur3.raw", 800, 105, 15, 22}});
    EXPECT_EQ(gfx::test::texts_with("ur3.raw").size(), 2u);
    // The title stands 45 above its frame: 150 - 45 = 105 in the first panel and 800 - 45 = 755 in
    // the second.
    EXPECT_EQ(gfx::test::texts_with("ur3.raw")[1].y, 755);
    for (const char* axis : {"Ring Age", "Ring Width", "Calendar Year", "Index"})
        EXPECT_NE(gfx::test::find_text(axis), nullptr) << axis;

    // Panel 1: ages 0..32 over the width, ring width 0 to the greatest upper curve limit.
    double top6 = 0.0, top4 = -0.5;
    // Both maxima start at the lower end of their axis, as top() in the drawing does.
    for (int a = 1; a <= 31; ++a)
        top6 = std::max(top6, crn(a, 6));
    for (int y = 1; y <= 40; ++y)
        top4 = std::max(top4, crn(y, 4));
    // The axis runs to m + 1 = 32, so age 2 falls at 200 + 2 / 32 x 2200 = 337.5.
    auto px1 = [](double age) { return 200.0 + age / 32.0 * 2200.0; };
    auto py1 = [&](double v) { return 650.0 - v / top6 * 500.0; };
    // The year axis has no margin: 1001 stands on the left edge at 200 and 1040 on the right edge
    // at 2400.
    auto px2 = [](double year) { return 200.0 + (year - 1001.0) / 39.0 * 2200.0; };
    auto py2 = [&](double v) { return 1300.0 - (v + 0.5) / (top4 + 0.5) * 500.0; };
    std::vector<const gfx::test::Fill*> band1, band2;
    // Page y grows downwards and the first frame ends at 650, so the height of a box tells its
    // panel.
    for (const auto& f : gfx::test::fills())
        if (f.colour == 11)
            (f.y.front() <= 650.0 ? band1 : band2).push_back(&f);
    ASSERT_EQ(band1.size(), 30u); // ages 2..31
    ASSERT_EQ(band2.size(), 40u); // every year
    auto box = [](const gfx::test::Fill& f, double x1, double x2, double y1, double y2) {
        const auto [xlo, xhi] = std::minmax_element(f.x.begin(), f.x.end());
        const auto [ylo, yhi] = std::minmax_element(f.y.begin(), f.y.end());
        EXPECT_NEAR(*xlo, x1, 1e-6);
        EXPECT_NEAR(*xhi, x2, 1e-6);
        EXPECT_NEAR(*ylo, std::min(y1, y2), 1e-6);
        EXPECT_NEAR(*yhi, std::max(y1, y2), 1e-6);
    };
    box(*band1.front(), px1(1.5), px1(2.5), py1(crn(2, 5)), py1(crn(2, 6)));
    // The box of 1040 would reach half a year past the axis, so its right side is expected at the
    // frame's edge.
    box(*band2.back(), px2(1039.5), std::min(px2(1040.5), 2400.0), py2(crn(40, 3)), py2(crn(40, 4)));
    int line1 = 0, line2 = 0;
    for (const auto& l : gfx::test::lines())
        if (l.colour == 12) {
            EXPECT_EQ(l.width, 1);
            (l.y1 <= 650.0 ? line1 : line2) += 1;
            // Picks out the segment that starts at age 2. No year can match by chance: 337.5 lies
            // 2.44 years after 1001 on the lower axis, between two points.
            if (std::abs(l.x1 - px1(2)) < 1e-6) {
                EXPECT_NEAR(l.y1, py1(crn(2, 2)), 1e-6);
            }
        }
    // A curve has one segment fewer than points: 30 ages give 29 and 40 years give 39.
    EXPECT_EQ(line1, 29);
    EXPECT_EQ(line2, 39);

    // Drawing again from the same slots must give the same marks, so boot_gend may not change what
    // it reads.
    const std::string first = dump();
    gfx::erase();
    yamal2::boot_gend();
    EXPECT_EQ(dump(), first);
    gfx::test::click(2800, 50);
    yamal2::yam2v(2, 12);
    EXPECT_TRUE(fs::exists("yamal/ym212.eps"));
}

// boot_u1 continues its caller's generator: a second data set after a first gets other draws
// than from a fresh seed, and its summary rows go to the caller's lines.
TEST_F(BootGen, BootU1ContinuesTheCallersStream) {
    three_series("../../raw/polar/ur3.raw", false);
    yamal2::boot_gen();
    const std::vector<std::string> saved = lines_of("Saved.boot");
    auto run = [](core::Rng& rng, std::vector<std::string>& lines) {
        // boot_u1 expects the first year in slot 7 and the age span in slot 8 before the call. It
        // fills 7-12, clear of the results boot_gen left in 1-6.
        cfy(7) = cfy(1);
        cfy(8) = cfy(2);
        cly(8) = cyr(8) = cyr(2);
        yamal2::boot_u1(cyr(1), cyr(2), 7, rng, lines);
    };
    // Both generators start from the seed boot_gen uses, otherwise the comparison with its saved
    // rows would fail.
    core::Rng fresh(12848), going(12848);
    std::vector<std::string> once, twice;
    run(fresh, once);
    // The series are still in the store from boot_gen, and the rows match although the results now
    // stand in other slots.
    EXPECT_EQ(once, std::vector<std::string>(saved.begin() + 10, saved.end()));
    run(going, twice);
    run(going, twice);
    ASSERT_EQ(twice.size(), 2 * once.size());
    // The second half comes from the same data, so a difference can only come from the generator
    // having moved on.
    EXPECT_NE(std::vector<std::string>(twice.begin() + static_cast<long>(once.size()), twice.end()), once);
}

} // namespace
