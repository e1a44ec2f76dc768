// The TTHH chronology reports: "zzz.prn" byte for byte, the mean-adjusted chronology (slot 50),
// the matching of the signal-free chronologies to their partners against the test's own tilt
// and scaling, the weighted chronology (slot 51) and "crns.crn" read back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/common/study.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/tthh.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/sets_page.h"
#include "testing/tthh_page.h"
#include "utils/index_file.h"

namespace {

using namespace detdata;
using testsupport::tthh_tree;

// A copy of slots 1 to 18.
struct Slots {
    // Slots and rows are both counted from 1 as in the store, so element 0 of each vector is
    // unused.
    std::vector<int> first, last, length;
    std::vector<std::vector<double>> v;
    std::vector<std::vector<int>> n;
    // Slot s at year y; 0 outside its span.
    double at(int s, int y) const {
        // Slots may begin in different years, so a year is turned into a row with the slot's own
        // first year.
        const int r = y - first[s] + 1;
        return r >= 1 && r <= length[s] ? v[s][r] : 0.0;
    }
};
Slots copy_slots() {
    Slots c;
    // Size 19 lets slot numbers 1 to 18 be used directly as indices.
    c.first.resize(19);
    c.last.resize(19);
    c.length.resize(19);
    c.v.resize(19);
    c.n.resize(19);
    for (int s = 1; s <= 18; ++s) {
        c.first[s] = cfy(s);
        c.last[s] = cly(s);
        c.length[s] = cyr(s);
        // Each slot gets as many rows as slot 1, because the report prints that many for all of
        // them. Slots longer than slot 1 would not fit this copy.
        c.v[s].assign(static_cast<std::size_t>(cyr(1)) + 1, 0.0);
        c.n[s].assign(static_cast<std::size_t>(cyr(1)) + 1, 0);
        for (int r = 1; r <= cyr(1); ++r) {
            c.v[s][r] = crn(r, s);
            c.n[s][r] = num(r, s);
        }
    }
    return c;
}

// Adds up the tree counts of slot s over the 76 years 1900 to 1975; years outside its span add
// nothing. The sums of two slots become the weights a / (a + b) and b / (a + b) in the blended
// chronologies.
long long counts_1900_1975(const Slots& c, int s) {
    long long t = 0;
    for (int y = 1900; y <= 1975; ++y) {
        const int r = y - c.first[s] + 1;
        t += r >= 1 && r <= c.length[s] ? c.n[s][r] : 0;
    }
    return t;
}

class Reports : public testsupport::TthhPage {
  protected:
    Reports() : TthhPage("tthhrep") {}
};

// Four small trees from 1890: the report as the test writes it from the unsmoothed slots, then
// slot 50 from the smoothed ones.
TEST_F(Reports, ReportAndMeanAdjustedChronology) {
    testsupport::write_tthh("../../raw/tthh/tthh_allm.raw",
                            {tthh_tree("00A", 1890, 100, false, 1), tthh_tree("00B", 1900, 90, true, 2),
                             tthh_tree("U1", 1895, 80, false, 3), tthh_tree("U2", 1920, 70, true, 4)});
    // Fills the slots without smoothing, so the copy below holds what the report must print. The
    // full study further down builds them again.
    ASSERT_TRUE(scand::ttexample4a(1));
    const Slots raw = copy_slots();
    std::string want;
    for (int s = 1; s <= 18; ++s)
        want += fixtures::fmt("%6d%6d%6d%6d\n", s, raw.first[s], raw.last[s], raw.length[s]);
    want += "\n";
    // Rows go by position and only the label comes from slot 1. A slot that begins later than slot
    // 1 therefore has its first value on the first line, beside slot 1's first year.
    for (int r = 1; r <= raw.length[1]; ++r) {
        want += fixtures::fmt("%4d", raw.first[1] + r - 1);
        for (int s = 1; s <= 18; ++s)
            want += fixtures::fmt("%6.3f", raw.v[s][r]);
        want += "\n";
    }
    want += "\n";
    for (int r = 1; r <= raw.length[1]; ++r) {
        want += fixtures::fmt("%4d", raw.first[1] + r - 1);
        for (int s = 1; s <= 18; ++s)
            want += fixtures::fmt("%6d", raw.n[s][r]);
        want += "\n";
    }
    // The count totals cover slots 1 to 10 only, unlike the columns above, and each stops at the
    // slot's own length.
    for (int s = 1; s <= 10; ++s) {
        int total = 0;
        for (int r = 1; r <= raw.length[s]; ++r)
            total += raw.n[s][r];
        want += fixtures::fmt("%7d%7d\n", s, total);
    }
    // A group beginning after slot 1 (the update trees) shows its own positions.
    ASSERT_GT(raw.first[7], raw.first[1]);

    scand::ttexample4(1);
    // Equality with the text from the raw copy shows that the report holds values from before
    // smoothing.
    EXPECT_EQ(fixtures::slurp("zzz.prn"), want);
    EXPECT_EQ(scand::data.tthh_ready, scand::TthhReady::variants4);
    const Slots smooth = copy_slots();
    // Without this check, a study that never smoothed would still pass the comparison of slot 50.
    EXPECT_NE(smooth.v[1][5], raw.v[1][5]);
    const double a = static_cast<double>(counts_1900_1975(raw, 2)),
                 b = static_cast<double>(counts_1900_1975(raw, 3));
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    for (int r = 1; r <= cyr(1); ++r) {
        const int y = cfy(1) + r - 1;
        // Before 1900 slot 1 is taken as it is; from 1900 slots 2 and 3 are blended by year.
        // Counts of 300 and 100 would give weights of 0.75 and 0.25.
        const double want50 =
            y < 1900 ? smooth.v[1][r] : a / (a + b) * smooth.at(2, y) + b / (a + b) * smooth.at(3, y);
        EXPECT_NEAR(crn(r, 50), want50, 1e-12) << y;
    }
}

// Trees that all begin after 1975: no weights, so slot 50 is slot 1 and slot 51 slot 4.
TEST_F(Reports, NoRingsIn1900To1975) {
    // With no rings in 1900-1975 both weights have a total of zero to divide by, and all years lie
    // past 1900, so the result rests wholly on the fallback.
    testsupport::write_tthh("../../raw/tthh/tthh_allm.raw",
                            {tthh_tree("00A", 1980, 40, false, 1), tthh_tree("00B", 1981, 35, true, 2),
                             tthh_tree("U1", 1985, 30, false, 3), tthh_tree("U2", 1982, 38, true, 4)});
    scand::ttexample4(1);
    for (int r = 1; r <= cyr(1); ++r)
        EXPECT_EQ(crn(r, 50), crn(r, 1)) << r;
    scand::ttexample(1);
    for (int r = 1; r <= cyr(4); ++r)
        EXPECT_DOUBLE_EQ(crn(r, 51), crn(r, 4)) << r;
}

// The test's own matching of slot q to slot p over 1650-1850 on copies of the smoothed slots.
void own_match(Slots& c, int p, int q) {
    // Cuts 1650-1850 to the rows slot s has: a first year of 1580 gives 71 to 271, and one of 1700
    // starts at row 1.
    const auto window = [&](int s, int& r1, int& r2) {
        r1 = std::max(1, 1650 - c.first[s] + 1);
        r2 = std::min(c.length[s], 1850 - c.first[s] + 1);
    };
    const auto slope = [&](int s) {
        int r1 = 0, r2 = 0;
        window(s, r1, r2);
        double w = 0, wi = 0;
        for (int r = r1; r <= r2; ++r) {
            w += c.n[s][r];
            wi += (r - r1 + 1.0) * c.n[s][r];
        }
        const double m = wi / w;
        double sxy = 0, sxx = 0;
        for (int r = r1; r <= r2; ++r) {
            const double d = r - r1 + 1.0 - m;
            sxy += c.n[s][r] * d * c.v[s][r];
            sxx += c.n[s][r] * d * d;
        }
        return sxy / sxx;
    };
    // Slot q is the one that changes; adding this difference gives it the trend of p, which stays
    // untouched.
    const double tilt = slope(p) - slope(q);
    int q1 = 0, q2 = 0;
    window(q, q1, q2);
    // The count total runs over the whole slot while the pivot sums only the window's rows. The
    // pivot fixes the shape of the tilted curve, so these ranges have to stay in step with the
    // study's.
    double depth = 0, pivot = 0;
    for (int r = 1; r <= c.length[q]; ++r)
        depth += c.n[q][r];
    for (int r = q1; r <= q2; ++r)
        pivot += static_cast<double>(r) * c.n[q][r];
    pivot /= depth;
    double mean = 0;
    for (int r = 1; r <= c.length[q]; ++r) {
        c.v[q][r] *= 1.0 - (pivot - r) * tilt;
        mean += c.v[q][r] * c.n[q][r];
    }
    mean /= depth;
    // Brings the count-weighted mean over the whole slot to 1 before the window scaling below.
    for (int r = 1; r <= c.length[q]; ++r)
        c.v[q][r] /= mean;
    int p1 = 0, p2 = 0;
    window(p, p1, p2);
    // These sums carry no counts, unlike the slope and the mean. They are taken after the tilt, so
    // the final factor makes the window sums of p and q equal.
    double sp = 0, sq = 0;
    for (int r = p1; r <= p2; ++r)
        sp += c.v[p][r];
    for (int r = q1; r <= q2; ++r)
        sq += c.v[q][r];
    for (int r = 1; r <= c.length[q]; ++r)
        c.v[q][r] *= sp / sq;
}

// The studies on the demo data.
class ReportsDemo : public testsupport::SetsPage {
  protected:
    ReportsDemo() : SetsPage(scand::reset, nullptr, false) {}
};

TEST_F(ReportsDemo, MatchingWeightedChronologyAndIndexFile) {
    ASSERT_TRUE(scand::ttexample4a(1));
    // The study matches smoothed curves, so the copies are smoothed by the same 20-year spline
    // first.
    for (int s = 1; s <= 18; ++s)
        study::smooth_slot(s, s, 20);
    Slots own = copy_slots();
    // Kept apart from own, which the matching changes, because slot 51 needs slots 4, 5 and 6 as
    // they were before it.
    const Slots before = own;
    // Each pair is the reference slot, then the slot matched to it. No slot is in both roles, so
    // the order of the pairs does not affect the result.
    const int pairs[][2] = {{2, 5}, {3, 6}, {7, 13}, {10, 16}, {1, 4}};
    for (const auto& pq : pairs)
        own_match(own, pq[0], pq[1]);

    scand::ttexample(1);
    EXPECT_EQ(scand::data.tthh_ready, scand::TthhReady::variants);
    for (const auto& pq : pairs) {
        const int p = pq[0], q = pq[1];
        SCOPED_TRACE(q);
        double sp = 0, sq = 0;
        for (int y = 1650; y <= 1850; ++y) {
            sp += own.at(p, y);
            // Reads slot q without a bounds check, so it must cover all of 1650-1850.
            sq += crn(y - cfy(q) + 1, q);
        }
        EXPECT_NEAR(sq, sp, 1e-9);
        for (int r = 1; r <= cyr(q); ++r)
            EXPECT_NEAR(crn(r, q), own.v[q][r], 1e-9) << r;
    }
    // Slot 51: the matched slot 4 before 1900; from 1900 the weighted ratio of the smoothed slots
    // 5, 6 and 4 before matching, times the matched slot 4.
    const double a = static_cast<double>(counts_1900_1975(before, 5)),
                 b = static_cast<double>(counts_1900_1975(before, 6));
    EXPECT_EQ(cfy(51), cfy(4));
    EXPECT_EQ(cyr(51), cyr(4));
    for (int r = 1; r <= cyr(4); ++r) {
        const int y = cfy(4) + r - 1;
        // The ratio carries the blend over to the matched level. With weights 0.6 and 0.4 and
        // values 1.2 and 0.9 the blend is 1.08; over a slot 4 value of 0.9 the ratio is 1.2.
        const double ratio =
            y < 1900 ? 1.0 : (a / (a + b) * before.at(5, y) + b / (a + b) * before.at(6, y)) / before.v[4][r];
        EXPECT_NEAR(crn(r, 51), ratio * crn(r, 4), 1e-9) << y;
        // Before 1900 the value must be an exact copy, not merely close.
        if (y < 1900)
            EXPECT_EQ(crn(r, 51), crn(r, 4)) << y;
    }
    EXPECT_EQ(core::rtrim(wnam(1)), "TTHHexp");
    EXPECT_EQ(core::rtrim(wnam(4)), "TTHHsf");
    EXPECT_EQ(cf, 10);

    // "crns.crn": six chronologies in order, read back.
    icf = 0;
    // The chronologies read back land in slots 1 to 6, over the study's own, so the lengths below
    // are compared with the earlier copy.
    crcsutil::read_index("crns.crn");
    ASSERT_EQ(icf, 6);
    const char* labels[] = {"NEXP TTHH",     "Horiz TTHH",    "Sloping TTHH",
                            "Sig-free TTHH", "NEXP new TTHH", "NEXP old TTHH"};
    // The slots in the file's order: the fifth chronology comes from slot 7 and the sixth from
    // slot 10.
    const int slots[] = {1, 2, 3, 4, 7, 10};
    for (int j = 1; j <= 6; ++j) {
        EXPECT_EQ(core::rtrim(wnam(j)), labels[j - 1]) << j;
        EXPECT_EQ(cyr(j), own.length[slots[j - 1]]) << j;
    }
}

} // namespace
