// The signal-free RCS curve file: its name, the layout written (a hand-worked file), round trips
// at the limits (11 curves, every class of the curve arrays, both curve kinds), and files that
// fail to read: each changes nothing, with its message, or stops before anything changed.
#include "utils/srcs_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/program.h"
#include "core/stop.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/file_limit.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/kesta_setup.h"

namespace {

using namespace detdata;
using testsupport::lines_of;

class SrcsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        core::set_program(core::Program::kesta);
        work_.enter("srcs");
        testsupport::reset_all();
        testsupport::open_test_page();
        cnam(1) = "site.rwl";
        nfil = 1;
        cf = 1;
    }
    void TearDown() override {
        gfx::test::clear_script();
        core::set_program(core::Program::kesta);
        work_.leave();
    }

    // Four trees, two age curves and the all-series curve over classes 1 to 4; the values
    // are chosen so that their thousandths are exact or halves.
    static void small_selection() {
        const char* names[] = {"A1", "TREE02", "TREE03", "LONGNAME0012"};
        const int build[] = {1, 0, 2, 1}, det[] = {1, 2, 2, 1};
        for (int i = 0; i < 4; ++i) {
            testsupport::append_series(names[i], 1900, 10);
            trr(i + 1) = build[i];
            trm(i + 1) = det[i];
        }
        srcno = 2;
        itn = 2;
        rdt = 3;
        ind = 2;
        sfo = 1;
        poo = 2;
        trc = 1;
        src = 3;
        sfy(1) = 1, sly(1) = 3, sfy(2) = 2, sly(2) = 4, sfy(12) = 1, sly(12) = 4;
        const double v[4][3] = {{0.12345, 0, 1.25}, {2.0625, 0.5, 1.0}, {1.5, 0.75, 1.0}, {0, 0.25, 0.25}};
        const int n[4][3] = {{7, 0, 7}, {5, 3, 8}, {2, 3, 5}, {0, 1, 1}};
        for (int c = 1; c <= 4; ++c)
            for (int k = 0; k < 3; ++k) {
                msmo(c, k == 2 ? 12 : k + 1) = v[c - 1][k];
                mcnt(c, k == 2 ? 12 : k + 1) = n[c - 1][k];
            }
    }

    // What a read may change.
    struct State {
        std::vector<int> codes, build, det, first, last, counts;
        std::vector<double> smooth;
        std::string label1;
        bool operator==(const State&) const = default;
    };
    static State state() {
        State s;
        s.codes = {srcno, itn, rdt, ind, sfo, poo, trc, src};
        for (int i = 1; i <= nc; ++i) {
            s.build.push_back(trr(i));
            s.det.push_back(trm(i));
        }
        for (int g = 1; g <= kCols; ++g) {
            s.first.push_back(sfy(g));
            s.last.push_back(sly(g));
            s.first.push_back(dfy(g));
            s.last.push_back(dly(g));
            for (int c = 1; c <= 8; ++c) {
                s.smooth.push_back(msmo(c, g));
                s.smooth.push_back(mval(c, g));
                s.smooth.push_back(mssd(c, g));
                s.smooth.push_back(dsmo(c, g));
                s.counts.push_back(mcnt(c, g));
                s.counts.push_back(mok(c, g));
                s.counts.push_back(dcnt(c, g));
            }
        }
        s.label1 = b(1).label;
        return s;
    }
    // Everything a read may change set to other values.
    static void scramble() {
        srcno = 5;
        itn = rdt = ind = sfo = poo = trc = 3;
        for (int i = 1; i <= nc; ++i)
            trr(i) = trm(i) = 4;
        sfy.fill(9);
        sly.fill(9);
        for (int g = 1; g <= kCols; ++g)
            for (int c = 1; c <= 8; ++c) {
                msmo(c, g) = mval(c, g) = mssd(c, g) = mserr(c, g) = 9.5;
                mcnt(c, g) = mok(c, g) = 9;
            }
        b(1).label = "scrambled";
    }
    static void rewrite(const std::vector<std::string>& lines) {
        std::string s;
        for (const auto& l : lines)
            s += l + "\n";
        fixtures::write_file("site.src", s);
    }
    testsupport::WorkDir work_;
};

TEST_F(SrcsFile, NameFromTheRawFileName) {
    const std::string x55(55, 'x'), y60(60, 'y'), z57(57, 'z');
    struct Case {
        std::string raw, want;
    };
    for (const Case& c : std::vector<Case>{
             {"site.rwl", "site.src"},
             {"abcdef", "abcdef.src"},   // no "." at all: the whole name
             {"a.bcdef", "a.bcdef.src"}, // "." at the second character only
             {"ab.c", "ab.src"},         // "." at the third character
             {"../raw/site", "../raw/site.src"},
             {"./x.y.rwl", "./x.y.src"}, // the last "."
             {x55 + ".rwl", x55 + ".src"},
             {z57 + ".ab", z57 + ".sr"},  // cut to 60 characters
             {z57 + ".sr", z57 + ".src"}, // the cut would be the raw file itself
             {y60, y60 + ".src"},         // likewise
             {y60.substr(0, 58), y60.substr(0, 58) + ".s"},
         }) {
        cnam(1) = c.raw;
        EXPECT_EQ(crcsutil::srcs_file(), c.want) << c.raw;
    }
    cf = 0; // no list read yet: no curve file, nothing written or read
    EXPECT_EQ(crcsutil::srcs_file(), "");
    EXPECT_FALSE(crcsutil::write_srcs());
    EXPECT_FALSE(crcsutil::read_srcs());
}

TEST_F(SrcsFile, WritesTheLayout) {
    small_selection();
    ASSERT_TRUE(crcsutil::write_srcs());
    const std::vector<std::string> want = {
        " 2  Number of RCS curves",
        " 2  Transform - BAI",
        " 3  RCS smoothing Option",
        " 2  Ratios/Differences",
        " 1  Signal Free on/off",
        " 2  Use/not Pith Offset",
        " 1  RCS Curve Type",
        "Tree        Build  Detrend",
        "              RCS  Tree",
        "A1             1   1",
        "TREE02         0   2",
        "TREE03         2   2",
        "LONGNAME0012   1   1",
        "Smoothed SRCS Curve Values and Counts",
        core::pad("Curve  RCS  1  RCS  2 One RCS", 122),
        "Start       1       2       1",
        "End         3       4       4",
        "    1   123   7     0   0  1250   7",
        "    2  2063   5   500   3  1000   8",
        "    3  1500   2   750   3  1000   5",
        "    4     0   0   250   1   250   1",
    };
    EXPECT_EQ(lines_of("site.src"), want);
}

// Save SRCS cut short by a full disk (the file-size limit) leaves the earlier curve file byte
// for byte, says it is kept and returns false (the assignments stay unsaved); then it writes.
TEST_F(SrcsFile, ACutSaveKeepsTheEarlierFile) {
    small_selection();
    fixtures::write_file("site.src", "an earlier run's curves\n");
    testsupport::Heard heard;
    gfx::test::keys("  ");
    {
        const testsupport::FileSizeLimit limit(100);
        EXPECT_FALSE(crcsutil::write_srcs());
    }
    EXPECT_EQ(lines_of("site.src"), std::vector<std::string>{"an earlier run's curves"});
    ASSERT_FALSE(heard.said().empty());
    EXPECT_EQ(heard.said().back(), "site.src: the earlier file is kept");
    EXPECT_TRUE(crcsutil::write_srcs());
    EXPECT_EQ(lines_of("site.src").size(), 21u);
}

TEST_F(SrcsFile, ReadsBackWhatItWrote) {
    small_selection();
    mssd(2, 1) = 0.4;
    ASSERT_TRUE(crcsutil::write_srcs());
    State before = state();
    scramble();
    ASSERT_TRUE(crcsutil::read_srcs());
    EXPECT_EQ(gfx::test::pending(), 0);

    EXPECT_EQ((std::vector<int>{srcno, itn, rdt, ind, sfo, poo, trc, src}),
              (std::vector<int>{2, 2, 3, 2, 1, 2, 1, 3}));
    EXPECT_EQ(core::rtrim(b(1).label), "Adaptive Power");
    EXPECT_EQ(core::rtrim(b(11).label), "Age RCS");
    EXPECT_EQ(b(16).label.substr(0, 4), "   2");
    EXPECT_EQ(state().build, before.build);
    EXPECT_EQ(state().det, before.det);
    EXPECT_DOUBLE_EQ(msmo(1, 1), 0.123); // three decimals kept
    EXPECT_DOUBLE_EQ(msmo(2, 1), 2.063);
    EXPECT_DOUBLE_EQ(msmo(4, 2), 0.25);
    EXPECT_EQ(mcnt(2, 12), 8);
    EXPECT_EQ((std::vector<int>{sfy(1), sly(1), sfy(2), sly(2), sfy(12), sly(12)}),
              (std::vector<int>{1, 3, 2, 4, 1, 4}));
    // The raw curve is the smoothed one, the flags follow the counts, the spreads and the
    // curves above srcno are empty, and classes past the last are cleared.
    for (int g = 1; g <= kCols; ++g)
        for (int c = 1; c <= 8; ++c) {
            EXPECT_EQ(mval(c, g), msmo(c, g));
            EXPECT_EQ(mok(c, g), mcnt(c, g) > 0 ? 1 : 0);
            EXPECT_EQ(mssd(c, g), 0.0);
            if ((g > 2 && g < 12) || c > 4) {
                EXPECT_TRUE(msmo(c, g) == 0.0 && mcnt(c, g) == 0) << c << " " << g;
            }
        }
    EXPECT_EQ(sly(5), 0);
}

// Eleven curves over every class the arrays hold, by radius class and by age: class lines of
// 12 pairs and 125 characters, every value and count back as written.
TEST_F(SrcsFile, ElevenCurvesOverEveryClass) {
    for (int kind : {2, 3}) {
        testsupport::reset_all();
        cnam(1) = "site.rwl";
        nfil = cf = 1;
        const int cap = max_classes();
        for (int i = 1; i <= 30; ++i) {
            testsupport::append_series(fixtures::fmt("S%03d", i), 1800, 5);
            trm(i) = i % 11 + 1;
            trr(i) = i % 3 == 0 ? 0 : trm(i);
        }
        srcno = 11;
        itn = rdt = ind = sfo = poo = 1;
        trc = kind;
        core::Mat1<double>& smo = kind == 2 ? dsmo : msmo;
        core::Mat1<int>& cnt = kind == 2 ? dcnt : mcnt;
        core::Vec1<int>& first = kind == 2 ? dfy : sfy;
        core::Vec1<int>& last = kind == 2 ? dly : sly;
        for (int g = 1; g <= kCols; ++g) {
            first(g) = g;
            last(g) = g == 12 ? cap : cap - g;
            for (int c = 1; c <= last(g); ++c) {
                smo(c, g) = ((c * 37 + g * 101) % 99999) / 1000.0;
                cnt(c, g) = (c + g) % 5000;
            }
        }
        const State written = state();
        const core::Mat1<double> values = smo;
        ASSERT_TRUE(crcsutil::write_srcs());
        const auto lines = lines_of("site.src");
        ASSERT_EQ(lines.size(), 9u + 30 + 4 + cap);
        EXPECT_EQ(lines.back().size(), 125u);
        EXPECT_EQ(lines.back().substr(0, 5), fixtures::fmt("%5d", cap));

        scramble();
        ASSERT_TRUE(crcsutil::read_srcs()) << kind;
        EXPECT_EQ(trc, kind);
        EXPECT_EQ(srcno, 11);
        EXPECT_EQ(state().build, written.build);
        EXPECT_EQ(state().det, written.det);
        for (int g = 1; g <= kCols; ++g) {
            EXPECT_EQ(first(g), g);
            EXPECT_EQ(last(g), g == 12 ? cap : cap - g);
        }
        for (int c = 1; c <= cap; c += 7)
            for (int g : {1, 6, 11, 12}) {
                ASSERT_EQ(cnt(c, g), c <= last(g) ? (c + g) % 5000 : 0) << c << " " << g;
                ASSERT_NEAR(smo(c, g), c <= last(g) ? values(c, g) : 0.0, 1e-12) << c << " " << g;
            }
    }
}

// A one-curve selection is written with count 1 and read back.
TEST_F(SrcsFile, OneCurveReadsBack) {
    small_selection();
    srcno = 1;
    trm(2) = trm(3) = trr(3) = 1;
    ASSERT_TRUE(crcsutil::write_srcs());
    EXPECT_EQ(lines_of("site.src")[0], " 1  Number of RCS curves");
    scramble();
    EXPECT_TRUE(crcsutil::read_srcs());
    EXPECT_EQ(srcno, 1);
    EXPECT_EQ(trm(3), 1);
}

// A file that does not read, or does not fit the store, changes nothing: not the options read
// before the failing line, nor the trees read before it, nor "Select RCS".
TEST_F(SrcsFile, AFailedReadChangesNothing) {
    small_selection();
    ASSERT_TRUE(crcsutil::write_srcs());
    const auto good = lines_of("site.src");
    scramble();
    src = 3;
    const State before = state();

    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> spoil;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"trees in another order", [](auto& l) { std::swap(l[10], l[11]); },
         "SRCS TREE03 loaded tree TREE02      "},
        {"a tree the store lacks", [](auto& l) { l[11] = "TREE09         2   2"; },
         "SRCS TREE09 loaded tree TREE03      "},
        {"detrended by curve 0", [](auto& l) { l[10] = "TREE02         0   0"; },
         "SRCS Invalid RCS no TREE02      "},
        {"building curve 3 of 2", [](auto& l) { l[11] = "TREE03         3   2"; },
         "SRCS Invalid RCS no TREE03      "},
        {"an option line that is no number", [](auto& l) { l[2] = "ab  RCS smoothing Option"; },
         "Read1 site.src fail err =    22: Invalid argument"},
        {"a tree line that is no number", [](auto& l) { l[9] = "A1             x   1"; },
         "Read3 site.src fail err =    22: Invalid argument"},
        {"a missing class line", [](auto& l) { l.pop_back(); },
         "Read4 site.src fail err =    -1: end of file"},
        {"a value too wide for its field", [](auto& l) { l[18].replace(5, 6, "******"); },
         "Read4 site.src fail err =    22: Invalid argument"},
        {"no End line", [](auto& l) { l[16] = "Stop        3       4       4"; },
         "Read2 site.src fail err =    22: Invalid argument"},
        {"a last class beyond the arrays", [](auto& l) { l[16] = "End         3       4    4501"; },
         "SRCS class    4501 outside 0 to 4500"},
        {"a negative first class", [](auto& l) { l[15] = "Start      -1       2       1"; },
         "SRCS class      -1 outside 0 to 4500"},
        {"ends after the trees", [](auto& l) { l.resize(13); },
         "Read2 site.src fail err =    -1: end of file"},
    };
    for (const Case& c : cases) {
        auto lines = good;
        c.spoil(lines);
        rewrite(lines);
        gfx::test::enable();
        gfx::test::keys(" ");
        EXPECT_FALSE(crcsutil::read_srcs()) << c.what;
        EXPECT_EQ(gfx::test::pending(), 0) << c.what;
        EXPECT_NE(
            gfx::test::find_text(c.message + (c.message.starts_with("Read") ? "" : " - hit key to continue")),
            nullptr)
            << c.what;
        EXPECT_TRUE(state() == before) << c.what;
    }

    std::filesystem::remove("site.src");
    gfx::test::enable();
    gfx::test::keys(" ");
    EXPECT_FALSE(crcsutil::read_srcs());
    EXPECT_NE(gfx::test::find_text("'site.src' - Does not exist - hit key to continue"), nullptr);
    EXPECT_TRUE(state() == before);
}

// The curve file reader says what went wrong through core's hooks, drawing nothing itself.
TEST_F(SrcsFile, FailuresAreSaidThroughTheHooks) {
    small_selection();
    ASSERT_TRUE(crcsutil::write_srcs());
    const auto good = lines_of("site.src");
    auto lines = good;
    lines[10] = "TREE02         0   0";
    rewrite(lines);
    testsupport::HookLog log;
    EXPECT_FALSE(crcsutil::read_srcs());
    lines = good;
    lines[9] = "A1       \xff\xfe\x01 x   1";
    rewrite(lines);
    EXPECT_FALSE(crcsutil::read_srcs());
    EXPECT_EQ(log.said, (std::vector<std::string>{"SRCS Invalid RCS no TREE02      ",
                                                  "Read3site.src fail err =    22"}));
    EXPECT_TRUE(gfx::test::texts().empty());
}

// An invalid option code, or a class line out of sequence, refuses the file after its message,
// with nothing changed; the program goes on.
TEST_F(SrcsFile, InvalidCodesRefuseTheFileBeforeAnyChange) {
    small_selection();
    ASSERT_TRUE(crcsutil::write_srcs());
    const auto good = lines_of("site.src");
    scramble();
    const State before = state();
    struct Case {
        int line;
        std::string text, message;
    };
    for (const Case& c : std::vector<Case>{
             {0, "12  Number of RCS curves", "Invalid RCS count  12"},
             {0, "    Number of RCS curves", "Invalid RCS count   0"},
             {1, " 4  Transform - BAI", "ITN invalid  4"},
             {2, " 8  RCS smoothing Option", "RDT invalid  8"},
             {3, " 0  Ratios/Differences", "IND invalid  0"},
             {4, " 3  Signal Free on/off", "SFO invalid  3"},
             {5, "-1  Use/not Pith Offset", "POO invalid -1"},
             {6, " 4  RCS Curve Type", "TRC invalid  4"},
             {18, "    3  2063   5   500   3  1000   8", "Years wrong     3    2"},
         }) {
        auto lines = good;
        lines[static_cast<std::size_t>(c.line)] = c.text;
        rewrite(lines);
        gfx::erase();
        gfx::test::keys(" ");
        EXPECT_FALSE(crcsutil::read_srcs()) << c.message;
        EXPECT_EQ(gfx::test::pending(), 0) << c.message;
        EXPECT_NE(gfx::test::find_text(c.message + " - hit key to continue"), nullptr) << c.message;
        EXPECT_TRUE(state() == before) << c.message;
    }
}

} // namespace
