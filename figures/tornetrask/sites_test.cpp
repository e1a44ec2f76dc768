#include "figures/tornetrask/sites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "figures/common/study.h"
#include "figures/tornetrask/vantle.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/frame_check.h"
#include "testing/store_setup.h"
#include "testing/torn_cohort_setup.h"

namespace {

using namespace cohort_test;
using namespace detdata;
using testsupport::lines_of;
using testsupport::messages;

// Site trees from 1700 (the first with its pith 20 years before its first ring, the second
// with its pith the year before, as without a pith file), cohorts from 1750 and 1880; one missing ring in
// 1900 in the site and in the old cohort.
void sites_write_set(const std::string& site, const std::string& old, const std::string& young) {
    std::vector<Tree> s = {grown("S88A", 1700, 300, 600, 1, 20), grown("S88B", 1720, 280, 620, 2, 1),
                           grown("S88C", 1760, 245, 640, 3, 8)};
    s[2].v[140] = -9990;
    std::vector<Tree> o = {grown("OLD1", 1750, 250, 650, 4, 6), grown("OLD2", 1790, 215, 660, 5, 3)};
    o[0].v[150] = -9990;
    std::vector<Tree> y = {grown("YNG1", 1880, 131, 700, 6, 2), grown("YNG2", 1900, 111, 680, 7, 4)};
    write_trees(root("raw/torn/" + site), s);
    write_trees(root("raw/torn/" + old), o);
    write_trees(root("raw/torn/" + young), y);
}

// Mean by ring age (year - pith) and by calendar year of the given pool values over series
// first..last, every ring counted (independent of the study).
struct Means {
    std::map<int, std::pair<double, int>> age, year;
};
Means means(const core::Vec1<double>& by_age, int first, int last) {
    Means m;
    for (int i = first; i <= last; ++i)
        for (int k = 1; k <= yr(i); ++k) {
            const int p = ad(i) + k - 1, y = fy(i) + k - 1;
            m.age[y - pth(i)].first += by_age(p);
            m.age[y - pth(i)].second += 1;
            m.year[y].first += dx(p);
            m.year[y].second += 1;
        }
    return m;
}

void expect_slots(const Means& m, int age_slot) {
    for (const auto& [a, v] : m.age) {
        EXPECT_EQ(num(a, age_slot), v.second) << age_slot << " age " << a;
        EXPECT_NEAR(crn(a, age_slot), v.first / v.second, 1e-12) << age_slot << " age " << a;
    }
    for (const auto& [y, v] : m.year) {
        const int r = y - cfy(1) + 1;
        EXPECT_EQ(num(r, age_slot + 10), v.second) << age_slot + 10 << " year " << y;
        EXPECT_NEAR(crn(r, age_slot + 10), v.first / v.second, 1e-12) << age_slot + 10 << " year " << y;
    }
    EXPECT_EQ(cfy(age_slot), m.age.begin()->first);
    EXPECT_EQ(cly(age_slot), m.age.rbegin()->first);
    EXPECT_EQ(cyr(age_slot + 10), m.year.rbegin()->first - m.year.begin()->first + 1);
}

class Sites : public TornTest {};

// Variant 1 averages the raw values by age, variant 2 the signal-free ones; year slots average
// the indices; every ring counts, so a year's missing rings add to the counts of slots 33-36.
TEST_F(Sites, GroupMeansByAgeAndYear) {
    sites_write_set("S88.mxd", "G08o.mxd", "G08y.mxd");
    sites_write_set("S88.mxd", "G08oA.mxd", "G08yA.mxd");
    for (int variant : {1, 2}) {
        vantle::fig1_mxd(variant);
        ASSERT_EQ(nc, 7);
        const auto& v = variant == 1 ? x : fx;
        expect_slots(means(v, 1, 3), 23);
        expect_slots(means(v, 4, 7), 24);
        expect_slots(means(v, 4, 5), 25);
        expect_slots(means(v, 6, 7), 26);
        // The first site tree starts at age 20, the second (default pith) at age 1.
        EXPECT_EQ(cfy(23), 1);
        EXPECT_EQ(num(19, 23), 2); // S88B's 19th ring, S88C's 12th
        EXPECT_EQ(num(20, 23), 3); // and S88A's first
        EXPECT_EQ(cfy(1), 1700);
        // 1900: rings of S88A, S88B, S88C (missing), OLD1 (missing), OLD2, YNG1, YNG2.
        const int r = 1900 - 1700 + 1;
        EXPECT_EQ(num(r, 33) + num(r, 34), num(r, 1) + 2);
        EXPECT_EQ(num(r, 1), 5);
        EXPECT_EQ(num(r, 35), 2);
    }
    // Signal-free and raw means differ.
    vantle::fig1_mxd(1);
    const double raw = crn(50, 23);
    vantle::fig1_mxd(2);
    EXPECT_GT(std::abs(crn(50, 23) - raw), 1e-6);
}

// A row with one ring holds that ring; rows without rings inside a span are missing; ages
// beyond the slots' 10000 rows are left out and counted in one message.
TEST_F(Sites, SingleRingsGapsAndAgesOutside) {
    std::vector<Tree> s = {grown("S88A", 1800, 100, 600, 1, 30), grown("S88B", 1900, 50, 620, 2, 1)};
    s[1].pith = -8054; // ages 9954..10003: the last three beyond the rows
    write_trees(root("raw/torn/S88.raw"), s);
    write_trees(root("raw/torn/G08o.raw"), {grown("OLD1", 1850, 60, 650, 4, 6)});
    write_trees(root("raw/torn/G08y.raw"), {grown("YNG1", 1950, 40, 700, 6, 200)});
    answer();
    vantle::fig1_mxd(3);
    EXPECT_EQ(messages(), std::vector<std::string>{"3 rings with a ring age outside 1 to 10000 left out"});
    // Site ages: S88A 30..129, one ring each; S88B 9954..10000 kept.
    EXPECT_EQ(cfy(23), 30);
    EXPECT_EQ(cly(23), 10000);
    EXPECT_EQ(num(100, 23), 1);
    EXPECT_DOUBLE_EQ(crn(100, 23), fx(ad(1) + 70)); // entry 35 averages signal-free values too
    EXPECT_GT(std::abs(fx(ad(1) + 70) - x(ad(1) + 70)), 1e-6);
    EXPECT_EQ(num(10000, 23), 1);
    EXPECT_EQ(num(130, 23), 0);
    EXPECT_EQ(okc(130, 23), 0);
    EXPECT_EQ(okc(129, 23), 1);
    // The young cohort: ages 200..239, rows below without rings.
    EXPECT_EQ(cfy(26), 200);
    EXPECT_EQ(num(199, 26), 0);
    EXPECT_EQ(okc(199, 26), 0);
    // Years 1950-1989 of the site group: none; a gap in slot 33's span? S88A ends 1899, S88B
    // starts 1900: no gap. The old cohort ends 1909 and the young starts 1950: slot 34 rows of
    // 1910-1949 are empty inside its span.
    const int r = 1930 - cfy(1) + 1;
    EXPECT_EQ(num(r, 34), 0);
    EXPECT_DOUBLE_EQ(crn(r, 34), 0.0);
    EXPECT_EQ(okc(r, 34), 0);
    EXPECT_EQ(cyr(34), 1989 - 1850 + 1);
}

// The table: "S88G08", the legends in the order of the value columns, 620 age rows, then the
// year block over slot 1's span; in "S7.col" the site collection's legend comes first.
TEST_F(Sites, TablesOfAgesAndYears) {
    sites_write_set("S88.mxd", "G1112o.mxd", "G1112y.mxd");
    vantle::fig1_g11(1);
    const auto t = lines_of("S7.col");
    ASSERT_EQ(t.size(), 5u + 620u + 5u + (2010 - 1700 + 1));
    const std::vector<std::string> head = {"S88G08", core::pad("Tornetrask S88 MXD", 20),
                                           core::pad("Tornetrask G1112 MXD", 20),
                                           core::pad("G1112o Cohort", 20), core::pad("G1112y Cohort", 20)};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(t[k], head[k]);
        EXPECT_EQ(t[625 + k], head[k]);
    }
    auto row = [](int n, const std::vector<std::pair<int, double>>& v) {
        std::string s = fixtures::fmt("%6d", n);
        for (const auto& [c, x] : v)
            s += fixtures::fmt("%5d%8.3f", c, x);
        return s;
    };
    for (int n : {1, 20, 21, 300, 301, 620}) {
        EXPECT_EQ(t[4 + n], row(n, {{mcnt(n, 12), mval(n, 12)},
                                    {num(n, 23), crn(n, 23)},
                                    {num(n, 24), crn(n, 24)},
                                    {num(n, 25), crn(n, 25)},
                                    {num(n, 26), crn(n, 26)}}))
            << n;
    }
    EXPECT_EQ(t[4 + 620], row(620, {{0, 0.0}, {0, 0.0}, {0, 0.0}, {0, 0.0}, {0, 0.0}}));
    for (int y : {1700, 1900, 2010}) {
        const int r = y - 1700 + 1;
        EXPECT_EQ(t[629 + r], row(y, {{num(r, 1), crn(r, 1)},
                                      {num(r, 33), crn(r, 33)},
                                      {num(r, 34), crn(r, 34)},
                                      {num(r, 35), crn(r, 35)},
                                      {num(r, 36), crn(r, 36)}}))
            << y;
    }
    EXPECT_NE(num(1, 23), 0);
    EXPECT_EQ(core::rtrim(wnam(6)), "S7.col");
}

// Colours of the curve lines within a panel's rows.
std::map<int, int> curve_colours(int top, int bottom) {
    std::map<int, int> r;
    for (const auto& l : gfx::test::lines())
        if (l.colour != 8 && l.colour != 15 && l.y1 >= top && l.y1 <= bottom && l.y2 >= top && l.y2 <= bottom)
            r[l.colour] += 1;
    return r;
}

// The five panels of entry 61: axis names, legends in their curves' colours, count labels,
// bars of 580 ages and of 1731-2005; drawn again, the same figure.
TEST_F(Sites, FiveDensityPanels) {
    sites_write_set("S88.mxd", "G08o.mxd", "G08y.mxd");
    vantle::fig1_mxd(1);
    vantle::fig1_mxdd();
    expect_texts({{"Tornetrask S88 MXD", 640, 165, 9},
                  {"Tornetrask G08 MXD", 1300, 165, 12},
                  {"S88 Tree Count", 1900, 165, 8},
                  {"G08 Young Cohort", 640, 475, 11},
                  {"G08 Old Cohort", 1300, 475, 2},
                  {"G08 Tree Count", 1900, 475, 8},
                  {"Tornetrask S88 MXD", 640, 925, 9},
                  {"G08 Old Cohort", 1300, 925, 2},
                  {"S88 Tree Count", 1900, 925, 8},
                  {"G08 Old Cohort", 1300, 1235, 2},
                  {"G08 Young Cohort", 640, 1235, 11},
                  {"G08 Tree Count", 1900, 1235, 8},
                  {"Tornetrask S88 MXD", 640, 1545, 9},
                  {"Tornetrask G08 MXD", 1300, 1545, 12},
                  {"All Trees Count", 1900, 1545, 8}});
    for (const char* y :
         {"a) Mean MXD", "b) Mean MXD", "c) Index", "d) Index", "e) Index", "Ring Age", "Calendar Year"})
        EXPECT_NE(gfx::test::find_text(y), nullptr) << y;
    std::vector<std::size_t> bars;
    for (const auto& f : gfx::test::fills())
        if (f.colour == 7)
            bars.push_back(f.x.size());
    EXPECT_EQ(bars, (std::vector<std::size_t>{582, 582, 277, 277, 277}));
    EXPECT_EQ(curve_colours(140, 440),
              (std::map<int, int>{{9, curve_colours(140, 440)[9]}, {12, curve_colours(140, 440)[12]}}));
    EXPECT_GT(curve_colours(450, 750)[11], 0);
    EXPECT_GT(curve_colours(450, 750)[2], 0);
    const std::string first = dump();
    gfx::erase();
    vantle::fig1_mxdd();
    EXPECT_TRUE(dump() == first);
}

// Entry 41: the site collection's legend (wnam(3)) on the site's curves, the G1112 count labels,
// years and bars to 2010.
TEST_F(Sites, FiveDensityPanelsOfG1112) {
    sites_write_set("S88.mxd", "G1112o.mxd", "G1112y.mxd");
    gfx::test::click(2800, 50);
    vantle::vantlev(41, 3);
    expect_texts({{"Tornetrask S88 MXD", 640, 165, 9},
                  {"Tornetrask G1112 MXD", 1300, 165, 12},
                  {"G1112y Cohort", 640, 475, 11},
                  {"G1112o Cohort", 1300, 475, 2},
                  {"G1112 Tree Count", 1900, 475, 8},
                  {"Tornetrask S88 MXD", 640, 925, 9},
                  {"G1112 Tree Count", 1900, 1235, 8},
                  {"Tornetrask S88 MXD", 640, 1545, 9},
                  {"Tornetrask G1112 MXD", 1300, 1545, 12}});
    std::vector<std::size_t> bars; // the Continue button aside
    for (const auto& f : gfx::test::fills())
        if (f.colour == 7 && f.x.size() > 4)
            bars.push_back(f.x.size());
    EXPECT_EQ(bars, (std::vector<std::size_t>{582, 582, 282, 282, 282}));
}

// Entries 35 and 36: four panels of ring widths; "Save this plot" after them.
TEST_F(Sites, FourRingWidthPanels) {
    sites_write_set("S88.raw", "G08o.raw", "G08y.raw");
    sites_write_set("S88.raw", "G08oA.raw", "G08yA.raw");
    vantle::fig1_mxd(4);
    vantle::figa1_trwd();
    // The legends and count labels right of the frames, clear of every line of the page.
    const std::vector<Txt> texts = {
        {"SF S88 TRW", 2500, 165, 9},          {"SF G08A TRW", 2500, 205, 12},
        {"S88 Tree Count", 2500, 245, 8},      {"SF G08A Young Cohort", 2500, 505, 11},
        {"SF G08A Old Cohort", 2500, 545, 2},  {"G08 Tree Count", 2500, 585, 8},
        {"SF S88 TRW", 2500, 985, 9},          {"SF G08A TRW", 2500, 1025, 12},
        {"S88 Tree Count", 2500, 1065, 8},     {"SF G08A Young Cohort", 2500, 1325, 11},
        {"SF G08A Old Cohort", 2500, 1365, 2}, {"G08 Tree Count", 2500, 1405, 8}};
    expect_texts_clear(texts);
    for (const char* y : {"a) Ring Width", "b) Ring Width", "c) Index", "d) Index"})
        EXPECT_NE(gfx::test::find_text(y), nullptr) << y;
    EXPECT_EQ(gfx::test::find_text("e) Index"), nullptr);
    EXPECT_TRUE(fs::exists("S2.col"));
    gfx::test::click(2800, 50);
    vantle::vantlev(35, 3);
    EXPECT_TRUE(fs::exists("S1.col"));
    EXPECT_NE(gfx::test::find_text("Tornetrask G08 TRW"), nullptr);
    gfx::test::click(2800, 50);
    vantle::vantlev(2, 35);
    EXPECT_TRUE(fs::exists("vantle/irv35.eps"));
}

// One curve of a panel as the figures' tables give it.
struct PanelCurve {
    int top, bottom;    // panel box rows
    bool by_age;        // age panel (x 1 to 580) or year panel (x 1731 to last_year)
    int last_year;      // 2005, or 2010 for the G1112 figure
    double ylow, yhigh; // value axis
    int colour, slot;
};

// Every segment of the curve between two rows with rings whose ends lie inside the frame is drawn
// in its colour at its place, in width 4 exactly where both rows hold more than 3 rings. Rows:
// ages from the slot's first age to 580, or years from the later of 1731 and its first year.
void expect_curve(const PanelCurve& c) {
    std::vector<double> xs, vs;
    std::vector<int> ns;
    if (c.by_age) {
        for (int a = cfy(c.slot); a <= std::min(cly(c.slot), 580); ++a)
            xs.push_back(a), vs.push_back(crn(a, c.slot)), ns.push_back(num(a, c.slot));
    } else {
        for (int y = std::max(cfy(c.slot), 1731); y <= cly(c.slot); ++y) {
            const int r = y - cfy(1) + 1;
            xs.push_back(y), vs.push_back(crn(r, c.slot)), ns.push_back(num(r, c.slot));
        }
    }
    const double x1 = c.by_age ? 1 : 1731, x2 = c.by_age ? 580 : c.last_year;
    auto px = [&](double x) { return 200.0 + (x - x1) / (x2 - x1) * 2200.0; };
    auto py = [&](double v) { return c.bottom - (v - c.ylow) / (c.yhigh - c.ylow) * (c.bottom - c.top); };
    auto drawn = [&](double ax, double ay, double bx, double by, int width) {
        for (const auto& l : gfx::test::lines())
            if (l.colour == c.colour && l.width == width && std::abs(l.x1 - ax) < 1e-6 &&
                std::abs(l.y1 - ay) < 1e-6 && std::abs(l.x2 - bx) < 1e-6 && std::abs(l.y2 - by) < 1e-6)
                return true;
        return false;
    };
    int inside = 0, thick = 0;
    for (std::size_t i = 1; i < xs.size(); ++i) {
        auto in = [&](std::size_t k) {
            return ns[k] > 0 && xs[k] >= x1 && xs[k] <= x2 && vs[k] >= c.ylow && vs[k] <= c.yhigh;
        };
        if (!in(i - 1) || !in(i))
            continue;
        const double ax = px(xs[i - 1]), ay = py(vs[i - 1]), bx = px(xs[i]), by = py(vs[i]);
        ++inside;
        EXPECT_TRUE(drawn(ax, ay, bx, by, 1)) << c.slot << " at " << xs[i];
        const bool wide = ns[i - 1] > 3 && ns[i] > 3;
        thick += wide;
        EXPECT_EQ(drawn(ax, ay, bx, by, 4), wide) << c.slot << " at " << xs[i];
    }
    EXPECT_GT(inside, 20) << "slot " << c.slot << " panel " << c.top;
    if (c.slot == 24 || c.slot == 34) {
        EXPECT_GT(thick, 0) << "slot " << c.slot; // four trees in the second collection
    }
}

// Every curve of the three figures on its panel's axes, in its colour and width.
TEST_F(Sites, CurvesOnTheirPanelAxes) {
    sites_write_set("S88.mxd", "G08o.mxd", "G08y.mxd");
    sites_write_set("S88.raw", "G08o.raw", "G08y.raw");
    sites_write_set("S88.mxd", "G1112o.mxd", "G1112y.mxd");
    auto five = [](int last) {
        return std::vector<PanelCurve>{
            {140, 440, true, last, 0.44, 0.78, 9, 23},    {140, 440, true, last, 0.44, 0.78, 12, 24},
            {450, 750, true, last, 0.44, 0.78, 11, 26},   {450, 750, true, last, 0.44, 0.78, 2, 25},
            {900, 1200, false, last, 0.61, 1.35, 9, 33},  {900, 1200, false, last, 0.61, 1.35, 2, 35},
            {1210, 1510, false, last, 0.61, 1.35, 2, 35}, {1210, 1510, false, last, 0.61, 1.35, 11, 36},
            {1520, 1820, false, last, 0.61, 1.35, 9, 33}, {1520, 1820, false, last, 0.61, 1.35, 12, 34}};
    };
    vantle::fig1_mxd(1);
    gfx::erase();
    vantle::fig1_mxdd();
    for (const PanelCurve& c : five(2005))
        expect_curve(c);
    vantle::fig1_g11(1);
    gfx::erase();
    vantle::fig1_g11d();
    for (const PanelCurve& c : five(2010))
        expect_curve(c);
    vantle::fig1_mxd(3);
    gfx::erase();
    vantle::figa1_trwd();
    for (const PanelCurve& c : std::vector<PanelCurve>{{140, 460, true, 2005, 0.0, 1.7, 9, 23},
                                                       {140, 460, true, 2005, 0.0, 1.7, 12, 24},
                                                       {480, 800, true, 2005, 0.0, 1.7, 11, 26},
                                                       {480, 800, true, 2005, 0.0, 1.7, 2, 25},
                                                       {960, 1280, false, 2005, 0.5, 2.25, 9, 33},
                                                       {960, 1280, false, 2005, 0.5, 2.25, 12, 34},
                                                       {1300, 1620, false, 2005, 0.5, 2.25, 11, 36},
                                                       {1300, 1620, false, 2005, 0.5, 2.25, 2, 35}})
        expect_curve(c);
}

// The names of every variant: the three files in cnam(1..3), the four legends and the table in
// wnam(2..6); wnam(1) and wnam(7) stay. Without the files each study ends after the reader's
// message.
TEST_F(Sites, NamesOfEveryVariant) {
    struct Case {
        bool g11;
        int variant;
        std::vector<std::string> files, names;
    };
    const std::string t = "../../raw/torn/";
    const std::vector<Case> cases = {
        {false,
         1,
         {t + "S88.mxd", t + "G08o.mxd", t + "G08y.mxd"},
         {"Tornetrask S88 MXD", "Tornetrask G08 MXD", "G08 Old Cohort", "G08 Young Cohort", "Fig1.col"}},
        {false,
         2,
         {t + "S88.mxd", t + "G08oA.mxd", t + "G08yA.mxd"},
         {"SF S88 MXD", "SF G08A MXD", "SF G08A Old Cohort", "SF G08A Young Cohort", "Fig2.col"}},
        {false,
         3,
         {t + "S88.raw", t + "G08o.raw", t + "G08y.raw"},
         {"Tornetrask S88 TRW", "Tornetrask G08 TRW", "G08o Old Cohort", "G08y Young Cohort", "S1.col"}},
        {false,
         4,
         {t + "S88.raw", t + "G08oA.raw", t + "G08yA.raw"},
         {"SF S88 TRW", "SF G08A TRW", "SF G08A Old Cohort", "SF G08A Young Cohort", "S2.col"}},
        {true,
         1,
         {t + "S88.mxd", t + "G1112o.mxd", t + "G1112y.mxd"},
         {"Tornetrask G1112 MXD", "Tornetrask S88 MXD", "G1112o Cohort", "G1112y Cohort", "S7.col"}},
        {true,
         2,
         {t + "S88.mxd", t + "G1112oA.mxd", t + "G1112yA.mxd"},
         {"SF G1112A MXD", "SF S88 MXD", "SF G1112oA Cohort", "SF G1112yA Cohort", "S8.col"}},
    };
    for (const Case& c : cases) {
        study::set_label(1, "kept 1");
        study::set_label(7, "kept 7");
        gfx::erase();
        answer(2);
        c.g11 ? vantle::fig1_g11(c.variant) : vantle::fig1_mxd(c.variant);
        gfx::test::clear_script();
        EXPECT_EQ(messages(), (std::vector<std::string>{"'" + c.files[0] + "' - Does not exist",
                                                        std::string(study::kMissing)}));
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(cnam(k), core::pad(c.files[k - 1], 60)) << c.variant << " " << k;
        for (int k = 2; k <= 6; ++k)
            EXPECT_EQ(wnam(k), core::pad(c.names[k - 2], 20)) << c.variant << " " << k;
        EXPECT_EQ(core::rtrim(wnam(1)), "kept 1");
        EXPECT_EQ(core::rtrim(wnam(7)), "kept 7");
    }
}

// The dispatcher runs each entry of the cohort and site studies with its variant: without the
// files, the names each leaves show which study and variant ran.
TEST_F(Sites, DispatcherEntriesAndVariants) {
    const std::vector<std::tuple<int, int, std::string>> cases = {
        {31, 6, "UpdateG08MXD.prn"},
        {32, 6, "UpdateG11MXD.prn"},
        {33, 6, "UpdateG12MXD.prn"},
        {34, 6, "UpdateG1112MXD.prn"},
        {35, 6, "S1.col"},
        {36, 6, "S2.col"},
        {40, 1, "../../raw/torn/supp/G08oA15.mxd"},
        {41, 6, "S7.col"},
        {42, 6, "S8.col"},
        {43, 1, "../../raw/torn/G11o.mxd"},
        {44, 1, "../../raw/torn/G08o.raw"},
        {61, 6, "Fig1.col"},
        {62, 6, "Fig2.col"},
    };
    for (const auto& [entry, k, name] : cases) {
        study::set_path(1, "");
        study::set_path(6, "");
        study::set_label(6, "");
        answer(2);
        gfx::test::click(2800, 50);
        vantle::vantlev(entry, 3);
        gfx::test::clear_script();
        const std::string got = core::rtrim(k == 6 && name.ends_with(".col") ? wnam(6) : cnam(k));
        EXPECT_EQ(got, name) << entry;
    }
}

// A missing cohort file ends the study: no table, and the drawing draws nothing.
TEST_F(Sites, MissingFileEndsTheStudy) {
    sites_write_set("S88.mxd", "G08o.mxd", "G08y.mxd");
    fs::remove(root("raw/torn/G08y.mxd"));
    answer(2);
    vantle::fig1_mxd(1);
    EXPECT_EQ(messages(), (std::vector<std::string>{"'../../raw/torn/G08y.mxd' - Does not exist",
                                                    std::string(study::kMissing)}));
    EXPECT_FALSE(fs::exists("Fig1.col"));
    gfx::erase();
    vantle::fig1_mxdd();
    EXPECT_TRUE(gfx::test::texts().empty());
    EXPECT_TRUE(gfx::test::lines().empty());
}

} // namespace
