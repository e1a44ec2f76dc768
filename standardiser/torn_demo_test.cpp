// The Tornetrask studies on the demo data set (demo/sets/) through Kesta's figure-set browser:
// every bound entry runs without a message (taken from core's message listener), writes its
// tables and reports with finite numbers only, and "Save this plot" right after it writes its
// figure file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx.h"
#include "series/store.h"
#include "standardiser/browser.h"
#include "standardiser/tables.h"
#include "testing/heard.h"
#include "testing/kesta_setup.h"
#include "testing/sets_root.h"

namespace {

namespace fs = std::filesystem;

struct Entry {
    int n;
    std::vector<const char*> files; // written into the working directory
};

const Entry kEntries[] = {
    {3, {"zzz.prn"}},
    {23, {"S23.col"}},
    {24, {"S24.col"}},
    {25, {"S25.col"}},
    {26, {"S26.col"}},
    {28, {}},
    {29, {}},
    {30, {}},
    {31, {"G08oA.mxd", "G08yA.mxd", "UpdateG08MXD.prn"}},
    {32, {"G11oA.mxd", "G11yA.mxd", "UpdateG11MXD.prn"}},
    {33, {"G12oA.mxd", "G12yA.mxd", "UpdateG12MXD.prn"}},
    {34, {"G1112oA.mxd", "G1112yA.mxd", "UpdateG1112MXD.prn"}},
    {35, {"S1.col"}},
    {36, {"S2.col"}},
    {37, {"S3.col", "S3_ind.raw"}},
    {38, {"zzz.prn"}},
    {39, {"zzz.prn"}},
    {40, {"S6.col"}},
    {41, {"S7.col"}},
    {42, {"S8.col"}},
    {43, {"S9.col"}},
    {44, {"S18.col"}},
    {46, {}},
    {48, {"S10.col"}},
    {49, {"S11.col"}},
    {50, {"S12.col"}},
    {51, {"S13.col"}},
    {52, {"S14.col"}},
    {53, {"S15.col"}},
    {54, {"S16.col"}},
    {55, {"S17.col"}},
    {56, {"S19.col", "zzzz.prn"}},
    {57, {"S20.col"}},
    {61, {"Fig1.col"}},
    {62, {"Fig2.col"}},
    {63, {"Fig3.col"}},
    {64, {"Fig4.col"}},
    {65, {"Fig5.col"}},
};

// A grid click on entry n (three columns of 30 rows, 50 units high, from (200, 200)).
void click_entry(int n) {
    const int col = (n - 1) / 30, row = (n - 1) % 30;
    gfx::test::click(200 + col * 733 + 100, 200 + row * 50 + 10);
}

bool finite_text(const std::string& text) {
    std::string low = text;
    std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return std::tolower(c); });
    return low.find("nan") == std::string::npos && low.find("inf") == std::string::npos;
}

class TornDemo : public ::testing::TestWithParam<Entry> {
  protected:
    void SetUp() override {
        root_.enter();
        testsupport::reset_all();
        kestaprocs::kesta_setup();
        testsupport::open_test_page();
    }
    void TearDown() override {
        gfx::test::clear_script();
        root_.leave();
    }
    testsupport::SetsRoot root_;
};

TEST_P(TornDemo, RunsWritesAndSaves) {
    const Entry& e = GetParam();
    click_entry(e.n);
    // Continue (also answering any message box the study shows), then Save this plot.
    for (int k = 0; k < 8; ++k)
        gfx::test::click(2800, 52);
    click_entry(2);
    gfx::test::click(2800, 52);
    click_entry(1);
    const testsupport::Heard heard;
    kestaprocs::tfigs_menu(7);
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    for (const char* f : e.files) {
        ASSERT_TRUE(fs::exists(f)) << f;
        std::ifstream in(f);
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_GT(s.str().size(), 0u) << f;
        if (std::string(f).ends_with(".col") || std::string(f).ends_with(".prn")) {
            EXPECT_TRUE(finite_text(s.str())) << f;
        }
    }
    char eps[32];
    std::snprintf(eps, sizeof eps, "vantle/irv%02d.eps", e.n);
    EXPECT_TRUE(fs::exists(eps)) << eps;
}

INSTANTIATE_TEST_SUITE_P(Entries, TornDemo, ::testing::ValuesIn(kEntries),
                         [](const ::testing::TestParamInfo<Entry>& i) {
                             return "Entry" + std::to_string(i.param.n);
                         });

} // namespace

namespace {

// Find MXD on the demo sets: each renamed copy in the second set is listed against its original
// with 1.00, and nothing else (the other series share no more than a common signal).
TEST(TornDemoFind, RenamedCopiesOnly) {
    testsupport::SetsRoot root;
    root.enter();
    testsupport::reset_all();
    kestaprocs::kesta_setup();
    testsupport::open_test_page();
    click_entry(3);
    for (int k = 0; k < 4; ++k)
        gfx::test::click(2800, 52);
    click_entry(1);
    kestaprocs::tfigs_menu(7);
    gfx::test::clear_script();
    std::ifstream in("zzz.prn");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    // Copies: series 3, 7, ..., 23 of the second set are series 2, 9, 14, 21, 30, 37 of the first.
    const std::vector<std::pair<std::string, std::string>> copies = {
        {"ULC003  ", "          FAV002     1604 1912  309   1.00"},
        {"ULC007  ", "          FAV009     1623 1869  247   1.00"},
        {"ULC011  ", "          FAV014     1529 1639  111   1.00"},
        {"ULC015  ", "          FAV021     1467 1721  255   1.00"},
        {"ULC019  ", "          FAV030     1529 1824  296   1.00"},
        {"ULC023  ", "          FAV037     1654 1834  181   1.00"},
    };
    ASSERT_EQ(lines.size(), 24u + copies.size());
    std::size_t k = 0, c = 0;
    for (int b = 1; b <= 24; ++b) {
        ASSERT_LT(k, lines.size());
        if (b % 4 == 3) {
            EXPECT_EQ(lines[k], copies[c].first) << b;
            EXPECT_EQ(lines[k + 1], copies[c].second) << b;
            k += 2;
            ++c;
        } else {
            EXPECT_EQ(lines[k].substr(0, 3), "ULV") << b;
            ++k;
        }
    }
}

} // namespace

namespace {

// Season correlations on the demo sets, whose density follows July-August and ring width
// June-July temperatures: against Abisko the density table peaks at centre August, length 2, and
// the ring-width table at centre July, length 2.
TEST(TornDemoSeasons, PeaksWhereTheGeneratorPutThem) {
    testsupport::SetsRoot root;
    root.enter();
    testsupport::reset_all();
    kestaprocs::kesta_setup();
    testsupport::open_test_page();
    click_entry(56);
    for (int k = 0; k < 4; ++k)
        gfx::test::click(2800, 52);
    click_entry(1);
    kestaprocs::tfigs_menu(7);
    gfx::test::clear_script();
    // Table (m, l) of slot c against file f sits at num(20 f + m - 1, 20 c + l - 1); the browser
    // has left the slots alone since.
    auto peak = [](int c) {
        int best = -1000, bm = 0, bl = 0;
        for (int m = 1; m <= 12; ++m)
            for (int l = 1; l <= 8; ++l)
                if (detdata::num(20 + m - 1, 20 * c + l - 1) > best) {
                    best = detdata::num(20 + m - 1, 20 * c + l - 1);
                    bm = m;
                    bl = l;
                }
        return std::pair<int, int>(bm, bl);
    };
    EXPECT_EQ(peak(1), std::make_pair(7, 2)); // ring width
    EXPECT_EQ(peak(2), std::make_pair(8, 2)); // density
}

} // namespace

namespace {

// The U-curve histograms on the demo sets: both panels draw on a fixed count axis of 1 to 140,
// so each smoothed curve of slots 5 to 12 (ring widths 5-8, densities 9-12) must peak inside it,
// neither cut at the top nor flat at the bottom.
TEST(TornDemoUCurves, PeaksWithinTheFixedCountAxis) {
    testsupport::SetsRoot root;
    root.enter();
    testsupport::reset_all();
    kestaprocs::kesta_setup();
    testsupport::open_test_page();
    click_entry(50);
    for (int k = 0; k < 4; ++k)
        gfx::test::click(2800, 52);
    click_entry(1);
    kestaprocs::tfigs_menu(7);
    gfx::test::clear_script();
    for (int s = 5; s <= 12; ++s) {
        double peak = 0.0;
        for (int b = 1; b <= 1000; ++b)
            peak = std::max(peak, detdata::crn(b, s));
        EXPECT_LT(peak, 140.0) << "slot " << s;
        EXPECT_GT(peak, 60.0) << "slot " << s;
    }
}

} // namespace
