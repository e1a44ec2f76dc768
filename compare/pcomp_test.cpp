#include "compare/pcomp.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "compare/chrondata.h"
#include "core/message.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/compare_setup.h"
#include "testing/file_limit.h"
#include "testing/fixtures.h"
#include "testing/store_setup.h"
#include "testing/workdir.h"
#include "utils/settings.h"

namespace {

using testsupport::add_met;
using testsupport::choose;

class PcompTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::reset_compare_data();
        core::set_message_display([this](const std::string& t) { shown.push_back(t); });
        wd.enter("pcomp");
    }
    void TearDown() override {
        core::set_message_display({});
        wd.leave();
    }
    static int add_crn(const std::string& name, int f, const std::vector<double>& v) {
        return testsupport::add_crn(name, f, v, 5);
    }
    std::vector<std::string> shown;
    testsupport::WorkDir wd;
};

std::vector<double> noise(std::mt19937& g, int n) {
    std::normal_distribution<double> d(0.0, 1.0);
    std::vector<double> v(static_cast<std::size_t>(n));
    for (auto& x : v)
        x = d(g);
    return v;
}

// Independent check: Eigen's self-adjoint solver, sorted decreasing, with the sign rule.
TEST_F(PcompTest, EigenDecompositionMatchesEigenOnRandomCorrelationMatrices) {
    std::mt19937 g(7);
    for (int n : {1, 2, 3, 7, 40, 150, 360}) {
        const int years = n + 20;
        Eigen::MatrixXd x(years, n);
        for (int j = 0; j < n; ++j) {
            auto v = noise(g, years);
            for (int t = 0; t < years; ++t)
                x(t, j) = v[static_cast<std::size_t>(t)] + (j > 0 ? 0.5 * x(t, j - 1) : 0.0);
        }
        Eigen::MatrixXd c = (x.rowwise() - x.colwise().mean()).matrix();
        c = c.transpose() * c;
        const Eigen::VectorXd sd = c.diagonal().cwiseSqrt();
        c = sd.asDiagonal().inverse() * c * sd.asDiagonal().inverse();
        core::Mat1<double> a(360, 360), z(360, 360);
        core::Vec1<double> d(360);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                a(i, j) = c(i - 1, j - 1);
        ASSERT_TRUE(chron::htdql(n, a, d, z));
        chron::gmas(z, n);
        Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> es(c);
        for (int k = 1; k <= n; ++k) {
            const int ek = n - k; // Eigen sorts increasing
            EXPECT_NEAR(d(k), es.eigenvalues()(ek), 1e-9) << n << " " << k;
            Eigen::VectorXd v = es.eigenvectors().col(ek);
            if (v.cwiseMax(0.0).squaredNorm() < v.cwiseMin(0.0).squaredNorm())
                v = -v;
            // Close eigenvalues leave the vectors ill-determined; compare only separated ones.
            const double gap = std::min(k > 1 ? d(k - 1) - d(k) : 1e9, k < n ? d(k) - d(k + 1) : 1e9);
            if (gap > 1e-4) {
                for (int i = 1; i <= n; ++i)
                    EXPECT_NEAR(z(i, k), v(i - 1), 1e-9) << n << " " << k << " " << i;
            }
        }
        EXPECT_EQ(a(1, 1), c(0, 0)); // the input is not changed
    }
}

// Independent of any solver: A z(k) = d(k) z(k), the columns orthonormal, d decreasing and
// summing to the trace, on a symmetric matrix with one row apart from the others.
TEST_F(PcompTest, EigenPairsSatisfyTheirDefinition) {
    constexpr int n = 5;
    core::Mat1<double> a(n, n), z(n, n);
    core::Vec1<double> d(n);
    const double v[n][n] = {
        {4, 1, 0, 0, 2}, {1, 3, 1, 0, 0}, {0, 1, 2, 0, 0}, {0, 0, 0, 2, 0}, {2, 0, 0, 0, 5}};
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            a(i, j) = v[i - 1][j - 1];
    ASSERT_TRUE(chron::htdql(n, a, d, z));
    double trace = 0.0;
    for (int k = 1; k <= n; ++k) {
        trace += d(k);
        if (k > 1) {
            EXPECT_GE(d(k - 1), d(k));
        }
        for (int i = 1; i <= n; ++i) {
            double az = 0.0;
            for (int j = 1; j <= n; ++j)
                az += a(i, j) * z(j, k);
            EXPECT_NEAR(az, d(k) * z(i, k), 1e-9) << k << " " << i;
        }
        for (int l = 1; l <= n; ++l) {
            double dot = 0.0;
            for (int i = 1; i <= n; ++i)
                dot += z(i, k) * z(i, l);
            EXPECT_NEAR(dot, k == l ? 1.0 : 0.0, 1e-9) << k << " " << l;
        }
    }
    EXPECT_NEAR(trace, 16.0, 1e-9);
    // Row 4 stands apart: 2 is an eigenvalue with the unit vector of row 4.
    int four = 0;
    for (int k = 1; k <= n; ++k)
        if (std::abs(std::abs(z(4, k)) - 1.0) < 1e-9)
            four = k;
    ASSERT_NE(four, 0);
    EXPECT_NEAR(d(four), 2.0, 1e-9);
}

TEST_F(PcompTest, SignRuleExamples) {
    struct Case {
        double a, b, ra, rb;
    };
    for (const Case& t : {Case{-0.6, -0.8, 0.6, 0.8}, Case{0.8, -0.6, 0.8, -0.6}, Case{0.6, -0.8, -0.6, 0.8},
                          Case{0.6, 0.8, 0.6, 0.8}}) {
        core::Mat1<double> w(2, 2);
        w(1, 1) = t.a;
        w(2, 1) = t.b;
        w(1, 2) = 1.0;
        chron::gmas(w, 2);
        EXPECT_DOUBLE_EQ(w(1, 1), t.ra);
        EXPECT_DOUBLE_EQ(w(2, 1), t.rb);
    }
}

TEST_F(PcompTest, TwoSeriesGiveOnePlusMinusRAndStoreScoreSeries) {
    std::mt19937 g(3);
    auto a = noise(g, 50), e = noise(g, 50);
    std::vector<double> b(50);
    for (std::size_t i = 0; i < 50; ++i)
        b[i] = a[i] + e[i];
    a[10] = -999.0; // a gap: year 1911 not used
    add_met("Tmean", 1901, a);
    add_met("Prec", 1891, b); // 1891-1940: common period 1901-1940
    choose({1, 2});
    detdata::botlin = 1;
    detdata::b(382).label = "Temp";
    chron::pc_calc(382);
    ASSERT_TRUE(shown.empty());
    EXPECT_EQ(chrondata::rgfy, 1901);
    EXPECT_EQ(chrondata::rgly, 1940);
    EXPECT_EQ(detdata::mcf, 4);
    EXPECT_EQ(detdata::mnam(3), "Temp01");
    EXPECT_EQ(detdata::mnam(4), "Temp02");
    // r over the 39 common years (independent computation)
    double ma = 0, mb = 0;
    int n = 0;
    for (int y = 1901; y <= 1940; ++y)
        if (y != 1911) {
            ma += a[static_cast<std::size_t>(y - 1901)];
            mb += b[static_cast<std::size_t>(y - 1891)];
            ++n;
        }
    ma /= n;
    mb /= n;
    double sab = 0, saa = 0, sbb = 0;
    for (int y = 1901; y <= 1940; ++y)
        if (y != 1911) {
            const double u = a[static_cast<std::size_t>(y - 1901)] - ma,
                         v = b[static_cast<std::size_t>(y - 1891)] - mb;
            sab += u * v;
            saa += u * u;
            sbb += v * v;
        }
    const double r = sab / std::sqrt(saa * sbb);
    EXPECT_EQ(n, 39);
    EXPECT_NEAR(chrondata::eval(1), 1 + r, 1e-12);
    EXPECT_NEAR(chrondata::eval(2), 1 - r, 1e-12);
    EXPECT_NEAR(chrondata::evec(1, 1), std::sqrt(0.5), 1e-12);
    EXPECT_EQ(detdata::mfy(3), 1901);
    EXPECT_EQ(detdata::myr(3), 40);
    EXPECT_EQ(detdata::okm(11, 3), 0);
    EXPECT_EQ(detdata::met(11, 3), -999.0);
    EXPECT_EQ(detdata::okm(12, 3), 1);
    // score of year 1912 from the standardised values
    const double s1912 = std::sqrt(0.5) * (chrondata::rgx(11, 1) + chrondata::rgx(11, 2));
    EXPECT_NEAR(detdata::met(12, 3), s1912, 1e-12);
    EXPECT_EQ(detdata::b(382).label, std::string(60, ' '));
    EXPECT_EQ(detdata::fm, 1891);
    EXPECT_EQ(detdata::lm, 1950);
}

// Series names alike in the report's 10 characters (Pinus_sylvestris_002 and _003) read apart
// by the "_2" rule in both tables, said once the report is appended.
TEST_F(PcompTest, ReportNamesAlikeInTenCharactersReadApart) {
    std::mt19937 g(9);
    for (const char* name : {"Pinus_sylvestris_002", "Pinus_sylvestris_003", "Picea_abies"})
        add_crn(name, 1901, noise(g, 40));
    choose({1, 2, 3});
    detdata::botlin = 0;
    detdata::journal = 1;
    chron::pc_calc(446);
    EXPECT_EQ(shown, std::vector<std::string>{"Journal.prn - names that would read alike made unique: "
                                              "Pinus_sylvestris_003 as Pinus_sy_2"});
    const auto l = testsupport::lines_of("Journal.prn");
    for (const char* title : {"EIGEN Vectors", "CORRELATION WITH PCs"}) {
        SCOPED_TRACE(title);
        const auto at = std::find(l.begin(), l.end(), title);
        ASSERT_GE(l.end() - at, 4);
        EXPECT_EQ((at + 1)->substr(0, 10), "Pinus_sylv");
        EXPECT_EQ((at + 2)->substr(0, 10), "Pinus_sy_2");
        EXPECT_EQ((at + 3)->substr(0, 10), "Picea_abie");
    }
}

// Three chronologies of which the third is the sum of the other two: the third component has
// eigenvalue 0 and no spread. The report gives no correlation with it (its scores are rounding
// noise) and says so by name; each series' squared correlations with the other two sum to 1.
TEST_F(PcompTest, AComponentOfEigenvalueZeroIsSaidToHaveNoSpread) {
    std::mt19937 g(5);
    const auto a = noise(g, 40), b = noise(g, 40);
    std::vector<double> c(40);
    for (std::size_t i = 0; i < 40; ++i)
        c[i] = a[i] + b[i];
    add_crn("A", 1901, a);
    add_crn("B", 1901, b);
    add_crn("C", 1901, c);
    choose({1, 2, 3});
    detdata::botlin = 0;
    detdata::journal = 1;
    chron::pc_calc(446);
    ASSERT_TRUE(shown.empty());
    EXPECT_NEAR(chrondata::eval(3), 0.0, 1e-12);
    const auto l = testsupport::lines_of("Journal.prn");
    const auto at = std::find(l.begin(), l.end(), "CORRELATION WITH PCs");
    ASSERT_NE(at, l.end());
    ASSERT_GE(l.end() - at, 5);
    for (int i = 1; i <= 3; ++i) {
        const std::string& row = *(at + i);
        SCOPED_TRACE(row);
        ASSERT_EQ(row.size(), 10u + 3 * 9);
        EXPECT_EQ(row.substr(10 + 2 * 9), "        -");
        double sum = 0.0;
        for (int k = 1; k <= 2; ++k) {
            const double r2 = std::stod(row.substr(10 + 9 * (k - 1), 9));
            EXPECT_NEAR(r2, chrondata::rga(i, k) * chrondata::rga(i, k), 0.0005);
            sum += chrondata::rga(i, k) * chrondata::rga(i, k);
        }
        EXPECT_NEAR(sum, 1.0, 1e-9);
    }
    EXPECT_EQ(*(at + 4), "PC03 has no spread (eigenvalue 0): no series correlates with it");
}

// Every component of a run gets a name of its own: the number fits the store's 20 characters,
// the stem cut for it and that said once.
TEST_F(PcompTest, NameStems) {
    struct Case {
        std::string field, first, second, said;
    };
    const std::string cut =
        "Principal components: the name {} cut to ABCDEFGHIJKLMNOPQR to hold the component numbers";
    for (const Case& t :
         {Case{"", "PC01", "PC02", ""}, Case{"X", "PC01", "PC02", ""}, Case{"Temp", "Temp01", "Temp02", ""},
          Case{"ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOPQR01", "ABCDEFGHIJKLMNOPQR02", ""},
          Case{"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOPQR01", "ABCDEFGHIJKLMNOPQR02",
               fmt::format(fmt::runtime(cut), "ABCDEFGHIJKLMNOPQRS")},
          Case{"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQR01", "ABCDEFGHIJKLMNOPQR02",
               fmt::format(fmt::runtime(cut), "ABCDEFGHIJKLMNOPQRST")}}) {
        testsupport::reset_data();
        shown.clear();
        core::set_message_display([this](const std::string& m) { shown.push_back(m); });
        std::mt19937 g(5);
        add_met("A", 1900, noise(g, 20));
        add_met("B", 1900, noise(g, 20));
        choose({1, 2});
        detdata::botlin = 1;
        detdata::b(382).label = t.field;
        chron::pc_calc(382);
        EXPECT_EQ(detdata::mnam(3), t.first) << t.field;
        EXPECT_EQ(detdata::mnam(4), t.second) << t.field;
        EXPECT_EQ(shown, t.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{t.said});
    }
}

// From component 100 on the number takes three digits; a run of more than 100 components
// names each apart from the others without a word, and names that repeat the store's are made
// unique and said together, not one by one.
TEST_F(PcompTest, HundredsOfComponentsKeepTheirNumbers) {
    std::mt19937 g(21);
    for (int i = 1; i <= 101; ++i)
        add_met(i == 1 ? "PC02" : i == 2 ? "PC100" : fmt::format("S{}", i), 1900, noise(g, 30));
    std::vector<int> all(101);
    for (int i = 0; i < 101; ++i)
        all[static_cast<std::size_t>(i)] = i + 1;
    choose(all);
    detdata::botlin = 1;
    shown.clear();
    chron::pc_calc(382);
    ASSERT_EQ(detdata::mcf, 202);
    EXPECT_EQ(detdata::mnam(102), "PC01");
    EXPECT_EQ(detdata::mnam(103), "PC02_2");
    EXPECT_EQ(detdata::mnam(200), "PC99");
    EXPECT_EQ(detdata::mnam(201), "PC100_2");
    EXPECT_EQ(detdata::mnam(202), "PC101");
    EXPECT_EQ(shown, std::vector<std::string>{
                         "Principal components: names that would repeat made unique: PC02 as PC02_2, "
                         "PC100 as PC100_2"});
}

TEST_F(PcompTest, RefusedRunsStoreNothing) {
    std::mt19937 g(9);
    add_met("A", 1900, {1.0, -999.0, 3.0, -999.0});
    add_met("B", 1900, {-999.0, 2.0, 3.0, 4.0});
    add_met("C", 1900, {5.0, 5.0, 5.0, 5.0});
    add_met("D", 1900, noise(g, 4));
    add_met("E", 1900, {5.0, 5.0 + 1e-13, 5.0, 5.0 - 1e-13});
    detdata::botlin = 1;
    choose({1, 2}); // one common year
    chron::pc_calc(382);
    choose({3, 4}); // no spread
    chron::pc_calc(382);
    choose({4, 5}); // equal up to rounding: no spread either
    chron::pc_calc(382);
    EXPECT_EQ(shown.back(), "Principal components: series E has no spread");
    detdata::mcf = 359; // no room for 2 more
    chron::pc_calc(382);
    EXPECT_EQ(shown.size(), 4u);
    EXPECT_EQ(detdata::mcf, 359);
}

// Components stand beside their sources: a run that does not fit says how many series it can
// take now and what makes room, and stores nothing.
TEST_F(PcompTest, NoRoomSaysHowManySeriesARunTakes) {
    std::mt19937 g(5);
    const struct {
        int kind, count, chosen;
        std::string said;
    } cases[] = {
        {0, 120, 120,
         "Principal components: 120 series chosen, each giving a component stored beside them; the store "
         "holds 120 of its 120 series, so a run takes at most 0 now: make room with \"Delete\" (\"Save "
         "Files\" keeps them first)"},
        {0, 117, 4,
         "Principal components: 4 series chosen, each giving a component stored beside them; the store "
         "holds 117 of its 120 series, so a run takes at most 3 now: choose fewer, or make room with "
         "\"Delete\" (\"Save Files\" keeps them first)"},
        {1, 359, 3,
         "Principal components: 3 series chosen, each giving a component stored beside them; the store "
         "holds 359 of its 360 series, so a run takes at most 1 now: make room with \"Delete File\" "
         "(\"Save Files\" keeps them first)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        detdata::icf = detdata::mcf = 0;
        for (int i = 1; i <= c.count; ++i)
            c.kind == 1 ? add_met("S", 1900, noise(g, 5)) : add_crn("S", 1900, noise(g, 5));
        std::vector<int> all(static_cast<std::size_t>(c.chosen));
        for (int i = 0; i < c.chosen; ++i)
            all[static_cast<std::size_t>(i)] = i + 1;
        choose(all);
        detdata::botlin = c.kind;
        shown.clear();
        chron::pc_calc(c.kind == 1 ? 382 : 446);
        EXPECT_EQ(shown, std::vector<std::string>{c.said});
        EXPECT_EQ(c.kind == 1 ? detdata::mcf : detdata::icf, c.count);
    }
}

TEST_F(PcompTest, JournalBlocksOfTen) {
    std::mt19937 g(11);
    for (int i = 1; i <= 11; ++i)
        add_crn("Site" + std::to_string(i), 1800, noise(g, 60));
    std::vector<int> c;
    for (int i = 1; i <= 11; ++i)
        c.push_back(i);
    choose(c);
    detdata::botlin = 0;
    detdata::journal = 1;
    chron::pc_calc(446);
    ASSERT_TRUE(shown.empty());
    EXPECT_EQ(detdata::icf, 22);
    EXPECT_EQ(detdata::wnam(12), "PC01");
    const auto l = testsupport::lines_of("Journal.prn");
    // blank, title, then per block: names, 3 value lines, blank, title, 11 rows, blank, title, 11 rows
    ASSERT_EQ(l.size(), 2u + 2u * (1 + 3 + 2 + 11 + 2 + 11));
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[1], "PRINCIPLE COMPONENT REPORT");
    EXPECT_EQ(l[2], std::string(10, ' ') + " PC01    " + " PC02    " + " PC03    " + " PC04    " +
                        " PC05    " + " PC06    " + " PC07    " + " PC08    " + " PC09    " + " PC10    ");
    char ev[16];
    std::snprintf(ev, sizeof ev, "%9.3f", chrondata::eval(1));
    EXPECT_EQ(l[3].substr(0, 19), std::string("EIGEN Val ") + ev);
    EXPECT_EQ(l[32], std::string(10, ' ') + " PC11    ");
    EXPECT_EQ(l[35], "CUM % Var     1.000");
    // bank: squared correlations, no second name line
    EXPECT_EQ(l[20], "CORRELATION WITH PCs");
    EXPECT_EQ(l[21].substr(0, 10), "Site1     ");
    const double r11 = chrondata::rga(1, 1);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%9.3f", r11 * r11);
    EXPECT_EQ(l[21].substr(10, 9), buf);
}

// The report goes onto a journal whose last line has no line end after that line's end; an
// append cut short (a full disk) leaves the journal byte for byte and says so; a journal that
// is a folder is said and nothing else changes. The components are stored all the same.
TEST_F(PcompTest, JournalAppendWholeOrNotAtAll) {
    std::mt19937 g(7);
    add_crn("A", 1901, noise(g, 30));
    add_crn("B", 1901, noise(g, 30));
    detdata::botlin = 0;
    detdata::journal = 1;
    fixtures::write_file("Journal.prn", "earlier");
    {
        const testsupport::FileSizeLimit limit(100);
        choose({1, 2});
        detdata::b(446).label = "PA"; // a stem of its own: no renames said
        chron::pc_calc(446);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"'Journal.prn' - write failed",
                                               "Journal.prn: the earlier file is kept"}));
    EXPECT_EQ(fixtures::slurp("Journal.prn"), "earlier");
    EXPECT_EQ(detdata::icf, 4);
    shown.clear();
    choose({1, 2});
    detdata::b(446).label = "PB";
    chron::pc_calc(446);
    EXPECT_TRUE(shown.empty());
    const auto l = testsupport::lines_of("Journal.prn");
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[0], "earlier");
    EXPECT_EQ(l[1], "");
    EXPECT_EQ(l[2], "PRINCIPLE COMPONENT REPORT");
    std::filesystem::remove("Journal.prn");
    std::filesystem::create_directory("Journal.prn");
    choose({1, 2});
    detdata::b(446).label = "PD";
    chron::pc_calc(446);
    EXPECT_EQ(shown, std::vector<std::string>{"'Journal.prn' - cannot be opened"});
    EXPECT_EQ(detdata::icf, 8);
}

} // namespace
