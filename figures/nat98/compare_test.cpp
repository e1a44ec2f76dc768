// The comparison of a region's four chronology versions: the bank's quarters, z-scores, the
// figure of entries 83 and 84, and the report of entry 85 against an independent computation.
#include "figures/nat98/compare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "figures/nat98/nat98.h"
#include "figures/nat98/sites.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/layout_check.h"
#include "testing/set_page.h"
#include "testing/store_setup.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using testsupport::messages;

// One chronology of a fixture file: label, first year, values in thousandths (-1: missing).
struct Crn {
    std::string label;
    int fy;
    std::vector<int> v;
};

// A Tucson chronology file: per chronology its title line (the label in columns 21-40) and its
// decade lines "(A6,I4,10(I4,I3))", 9990 with depth 0 for a missing year and after the last.
std::string crn_file(const std::vector<Crn>& crns) {
    std::string s;
    for (const Crn& c : crns) {
        s += std::string(20, ' ') + c.label + "\n";
        const int d0 = c.fy - c.fy % 10, ly = c.fy + static_cast<int>(c.v.size()) - 1;
        for (int d = d0; d <= ly; d += 10) {
            s += core::pad("site", 6) + core::fmt_i(d == d0 ? c.fy : d, 4);
            for (int y = d; y < d + 10; ++y) {
                const int i = y - c.fy;
                const bool in = i >= 0 && y <= ly && c.v[static_cast<std::size_t>(i)] >= 0;
                s += in ? core::fmt_i(c.v[static_cast<std::size_t>(i)], 4) + core::fmt_i(5, 3) : "9990  0";
            }
            s += "  IND\n";
        }
    }
    return s;
}

// The label of chronology c of version v: "v2c5".
std::string vc(int v, int c) {
    char b[32];
    std::snprintf(b, sizeof b, "v%dc%d", v, c);
    return b;
}

// Chronology c of version v over 1901-1960: a shared wave and one of its own, a missing year in
// version 2; chronology 11's version 1 has no spread; chronology 12's version 2 spans 20 years
// only, and its version 3 begins in 1911.
Crn chron(int v, int c) {
    Crn k{vc(v, c), 1901, {}};
    int n = 60;
    if (c == 12 && v == 2) {
        k.fy = 1941;
        n = 20;
    }
    if (c == 12 && v == 3) {
        k.fy = 1911;
        n = 50;
    }
    for (int i = 0; i < n; ++i) {
        const int y = k.fy + i;
        k.v.push_back(1000 + 200 * ((y * (c + 3)) % 7) + 50 * ((y * v) % 5) - 3 * c);
        if (c == 11 && v == 1)
            k.v.back() = 1000;
    }
    if (v == 2)
        k.v[5] = -1;
    return k;
}

class Nat98Compare : public testsupport::SetPage {
  protected:
    Nat98Compare()
        : SetPage("nat98cmp", core::Program::sylvor,
                  {"raw/hug/esib", "raw/hug/csib", "raw/hug/seur", "a/b/nat98"}, nat98::reset) {}
    // The four files of a region of 6 sites (12 chronologies each); `skip` a file left out.
    static void region(const std::string& code, const std::string& skip = "") {
        for (int v = 1; v <= 4; ++v) {
            if (nat98::kVersions[static_cast<std::size_t>(v - 1)] == skip)
                continue;
            std::vector<Crn> crns;
            for (int c = 1; c <= 12; ++c)
                crns.push_back(chron(v, c));
            fixtures::write_file("../../raw/hug/" + code + "/" +
                                     nat98::kVersions[static_cast<std::size_t>(v - 1)],
                                 crn_file(crns));
        }
    }
    // Mean and SD (n - 1) of a chronology's present values, in index units.
    static std::pair<double, double> stats(const Crn& k) {
        double s = 0;
        int n = 0;
        for (int x : k.v)
            if (x >= 0) {
                s += x / 1000.0;
                ++n;
            }
        const double mean = s / n;
        double q = 0;
        for (int x : k.v)
            if (x >= 0)
                q += (x / 1000.0 - mean) * (x / 1000.0 - mean);
        return {mean, std::sqrt(q / (n - 1))};
    }
    // Pearson's r over the common years where both are present; 2.0 at 20 common years or fewer.
    static double corr(const Crn& a, const Crn& b) {
        const int f = std::max(a.fy, b.fy),
                  l = std::min(a.fy + static_cast<int>(a.v.size()), b.fy + static_cast<int>(b.v.size())) - 1;
        if (l - f + 1 <= 20)
            return 2.0;
        std::vector<double> x, y;
        for (int yr = f; yr <= l; ++yr) {
            const int p = a.v[static_cast<std::size_t>(yr - a.fy)],
                      q = b.v[static_cast<std::size_t>(yr - b.fy)];
            if (p >= 0 && q >= 0) {
                x.push_back(p);
                y.push_back(q);
            }
        }
        double mx = 0, my = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            mx += x[i] / x.size();
            my += y[i] / y.size();
        }
        double sxy = 0, sxx = 0, syy = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            sxy += (x[i] - mx) * (y[i] - my);
            sxx += (x[i] - mx) * (x[i] - mx);
            syy += (y[i] - my) * (y[i] - my);
        }
        return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0.0;
    }
};

// A 6-site region: m = 12, version v's chronology c in slot 12 (v - 1) + c, z-scored to mean 0
// and SD 1 over its present years (the one without spread left as read); the region is cf's, and
// esib for cf 0 and 9.
TEST_F(Nat98Compare, CompCrnFillsTheQuartersWithZScores) {
    region("esib");
    for (const int c : {9, 0, 1}) {
        SCOPED_TRACE(c);
        cf = c;
        nat98::comp_crn();
        EXPECT_EQ(cf, c);
        EXPECT_TRUE(messages().empty());
        ASSERT_EQ(icf, 48);
        EXPECT_TRUE(nat98::data.comp_ready);
    }
    EXPECT_EQ(testsupport::lines_of("zzz.prn"),
              std::vector<std::string>{std::string(15, ' ') + "Start  End Year     Mean     SDev"});
    for (int v = 1; v <= 4; ++v)
        for (int c = 1; c <= 12; ++c) {
            const int s = 12 * (v - 1) + c;
            EXPECT_EQ(core::rtrim(wnam(s)), chron(v, c).label) << s;
            if (c == 11 && v == 1) {
                EXPECT_DOUBLE_EQ(crn(1, s), 1.0);
                continue;
            }
            double sum = 0, q = 0;
            int n = 0;
            for (int r = 1; r <= cyr(s); ++r)
                if (okc(r, s) == 1) {
                    sum += crn(r, s);
                    ++n;
                }
            for (int r = 1; r <= cyr(s); ++r)
                if (okc(r, s) == 1)
                    q += (crn(r, s) - sum / n) * (crn(r, s) - sum / n);
            EXPECT_EQ(n, v == 2 ? cyr(s) - 1 : cyr(s)) << s;
            EXPECT_NEAR(sum / n, 0.0, 1e-9) << s;
            EXPECT_NEAR(std::sqrt(q / (n - 1)), 1.0, 1e-9) << s;
        }
}

// Entry 83 draws sites 1 to 5 (chronologies 1-5), entry 84 their MXD chronologies 7 to 11: a
// panel each with the label of version 1, the legend above the first; a redraw gives the same
// lines, and "Save this plot" right after draws the figure into "nat98/natNN.eps". With the
// screens' ticks outside, each panel's year labels stay above the next panel, and every panel
// shows its values even after a figure that hid them.
TEST_F(Nat98Compare, FiguresShowTheFirstFiveSites) {
    region("esib");
    cf = 1;
    const gfx::Settings start = gfx::settings();
    stand::axis_settings(20);
    gfx::labels("NONE", "Y");
    for (const int entry : {83, 84}) {
        SCOPED_TRACE(entry);
        gfx::test::click(2800, 50);
        nat98::nat98s(entry, 3);
        ASSERT_EQ(gfx::test::pending(), 0);
        testsupport::LayoutCheck layout;
        layout.check();
        layout.expect_none();
        const auto& frames = gfx::test::frames();
        ASSERT_EQ(frames.size(), 5u);
        for (int p = 1; p <= 5; ++p) {
            const auto& f = frames[static_cast<std::size_t>(p - 1)];
            EXPECT_EQ(f.t, 150 + 370 * (p - 1)) << p;
            EXPECT_EQ(f.b, f.t + 270) << p;
            int values = 0; // y labels: level texts of this panel left of its frame
            for (const auto& t : gfx::test::texts())
                values += t.frame == p && t.angle == 0 && gfx::test::extent(t).r < f.l ? 1 : 0;
            EXPECT_GE(values, 3) << p;
        }
        for (int p = 1; p <= 5; ++p) {
            const std::string label = chron(1, p + (entry == 84 ? 6 : 0)).label;
            // Above its frame, under the year labels of the panel before: no line (a curve, a
            // grid line, a tick) meets its letters, descenders included.
            testsupport::expect_captions({{label.c_str(), 250, 150 + 370 * (p - 1) - 35, 15}});
            const gfx::test::Text* t = gfx::test::find_text(label);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(testsupport::lines_touching(*t), std::vector<std::string>{}) << label;
        }
        EXPECT_EQ(gfx::test::find_text(chron(1, entry == 84 ? 6 : 12).label), nullptr);
        testsupport::expect_captions({{"ulvo", 600, 70, 12},
                                      {"hugsf0", 1000, 70, 10},
                                      {"sp80sf0", 1400, 70, 11},
                                      {"sp80sf1", 1800, 70, 9}});
        EXPECT_NE(gfx::test::find_text(entry == 84 ? "MXD Indices" : "TRW Indices"), nullptr);
        EXPECT_NE(gfx::test::find_text("Calendar Year"), nullptr);
        // Four curves of 60 years in five panels.
        const auto lines = gfx::test::lines();
        int coloured = 0;
        for (const auto& l : lines)
            coloured += l.colour == 12 || l.colour == 10 || l.colour == 11 || l.colour == 9 ? 1 : 0;
        EXPECT_GE(coloured, 5 * 4 * 50);
        gfx::erase();
        nat98::comp_crnd(entry);
        ASSERT_EQ(gfx::test::lines().size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(gfx::test::lines()[i].x1 == lines[i].x1 && gfx::test::lines()[i].y2 == lines[i].y2 &&
                        gfx::test::lines()[i].colour == lines[i].colour)
                << i;
        grt = 0;
        gfx::test::click(2800, 50);
        nat98::nat98s(2, entry);
        EXPECT_EQ(grt, 150 + 370 * 4);
        EXPECT_TRUE(fs::exists("nat98/nat" + std::to_string(entry) + ".eps"));
    }
    gfx::restore(start);
    // Without a finished comparison nothing is drawn.
    nat98::reset();
    gfx::erase();
    nat98::comp_crnd(83);
    EXPECT_TRUE(gfx::test::texts().empty());
}

// The largest region, 72 sites: 576 chronologies, version v's chronology c in slot 144 (v - 1) + c.
TEST_F(Nat98Compare, SeventyTwoSitesFillMatchingQuarters) {
    for (int v = 1; v <= 4; ++v) {
        std::vector<Crn> crns;
        for (int c = 1; c <= 144; ++c) {
            Crn k{vc(v, c), 1951, {}};
            for (int i = 0; i < 30; ++i)
                k.v.push_back(900 + (i * c + v) % 200);
            crns.push_back(k);
        }
        fixtures::write_file("../../raw/hug/seur/" +
                                 std::string(nat98::kVersions[static_cast<std::size_t>(v - 1)]),
                             crn_file(crns));
    }
    cf = 5;
    nat98::comp_crn();
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(icf, 576);
    for (int v = 1; v <= 4; ++v)
        for (const int c : {1, 72, 73, 144})
            EXPECT_EQ(core::rtrim(wnam(144 * (v - 1) + c)), vc(v, c));
    EXPECT_TRUE(nat98::data.comp_ready);
}

// A missing version file ends comp_crn with the reader's message and the set's; the report of
// an earlier run stays. Without a region holding all four files the report is refused likewise.
TEST_F(Nat98Compare, CompCrnEndsOnAMissingVersion) {
    region("esib", "sp80sf0.crn");
    fixtures::write_file("zzz.prn", "old\n");
    cf = 1;
    answer(2);
    nat98::comp_crn();
    EXPECT_EQ(messages(), (std::vector<std::string>{"'../../raw/hug/esib/sp80sf0.crn' - Does not exist",
                                                    "Network data missing - study ended"}));
    EXPECT_EQ(fixtures::slurp("zzz.prn"), "old\n");
    answer(1);
    nat98::comp_rep();
    EXPECT_EQ(messages().back(), "Network data missing - study ended");
    EXPECT_EQ(fixtures::slurp("zzz.prn"), "old\n");
    EXPECT_EQ(nat98::report_input(0), "../../raw/hug/esib/ulvo.crn");
    EXPECT_EQ(nat98::report_input(2), "../../raw/hug/esib/sp80sf0.crn"); // held by no region: region 1's
    EXPECT_FALSE(nat98::data.comp_ready);
    gfx::erase();
    nat98::comp_crnd(83);
    EXPECT_TRUE(gfx::test::texts().empty());
}

// The report: esib's chronologies with their statistics and correlations against an independent
// computation; csib without "ulvo.crn" and the regions without files name the missing file.
TEST_F(Nat98Compare, ReportAgainstAnIndependentComputation) {
    region("esib");
    region("csib", "ulvo.crn");
    nat98::comp_rep();
    EXPECT_TRUE(messages().empty());
    const auto t = testsupport::lines_of("zzz.prn");
    ASSERT_GE(t.size(), 1u + 12u + 2u);
    EXPECT_EQ(t[0], " esib       Start  End Year   Mean   SDev");
    const auto f = [](double v) { return core::fmt_f(v, 7, 2); };
    std::size_t line = 1;
    for (int c = 1; c <= 12; ++c) {
        SCOPED_TRACE(c);
        const Crn k1 = chron(1, c);
        const auto [mean, sd] = c == 11 ? std::pair{0.0, 0.0} : stats(k1);
        std::string want = core::pad(k1.label, 10) + " 1" + core::fmt_i(1901, 5) + core::fmt_i(1960, 5) +
                           core::fmt_i(60, 5) + f(mean) + f(sd) + "  ";
        for (const auto& [a, b] : {std::pair{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}})
            want += f(corr(chron(a, c), chron(b, c)));
        EXPECT_EQ(t[line++], want);
        if (c == 12) {
            // Version 2 over 1941-1960, version 3 from 1911, version 4 as version 1.
            const auto [m2, s2] = stats(chron(2, 12));
            EXPECT_EQ(t[line++], std::string(10, ' ') + " 2 1941 1960   20" + f(m2) + f(s2));
            const auto [m3, s3] = stats(chron(3, 12));
            EXPECT_EQ(t[line++], std::string(10, ' ') + " 3 1911 1960   50" + f(m3) + f(s3));
            const auto [m4, s4] = stats(chron(4, 12));
            EXPECT_EQ(t[line++], std::string(10, ' ') + " 4 1901 1960   60" + f(m4) + f(s4));
        }
    }
    EXPECT_NE(t[12].find("   2.00"), std::string::npos); // chronology 12's pairs with version 2
    ASSERT_EQ(t.size(), line + 7);
    EXPECT_EQ(t[line], " csib       Start  End Year   Mean   SDev  ../../raw/hug/csib/ulvo.crn missing");
    EXPECT_EQ(t[line + 1], " wsib       Start  End Year   Mean   SDev  ../../raw/hug/wsib/ulvo.crn missing");
    EXPECT_EQ(t[line + 4], " ena        Start  End Year   Mean   SDev  ../../raw/hug/ena/ulvo.crn missing");
}

} // namespace
