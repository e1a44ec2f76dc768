// Kesta's typical request on real measurement files, end to end, as a researcher clicks it: a
// list file naming four real files of three layouts is typed in, gp.rwl is chosen in the file
// grid, the RCS menu runs with several curves asked for (signal-free iteration is on from the
// first start's options), "Calc CRN",
// the display menu's chronology years, "Save Plot", the save menu writes the chronology as a
// Tucson chronology and as a column file into the save directory, which it makes; back in the start menu the
// curve-fit menu takes ca533.rwl from its file grid, a 32-year spline, "Calc CRN", and the chronology is
// appended to the Tucson file; "Quit". The same road runs on the test page and in a real window under Xvfb.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/text.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "standardiser/start.h"
#include "testing/kesta_setup.h"
#include "testing/layout_check.h"
#include "testing/workdir.h"
#include "testing/xvfb.h"
#include "utils/index_file.h"
#include "utils/settings.h"

namespace {

namespace fs = std::filesystem;
using testsupport::xvfb::read_file;

// One user action: a click at a page position, then (when given) typed text ended by Return.
struct Step {
    int x, y;
    const char* keys;
    const char* what;
};

const std::vector<Step> road = {
    {800, 142, "real.fil", "the list-file name"},
    {1500, 1000, nullptr, "an empty spot (a message of the engine, if one shows)"},
    {1000, 200, nullptr, "the current file: the file grid"},
    {300, 262, nullptr, "entry 2, gp.rwl"},
    {2140, 52, nullptr, "Exit"},
    {2700, 352, nullptr, "RCS Detrend"},
    {1500, 1900, nullptr, "an empty spot"},
    {2710, 722, nullptr, "Multi RCS"},
    {2912, 722, "2", "the number of curves"},
    {1500, 1900, nullptr, "an empty spot: the message that 58 series give one curve"},
    {190, 437, nullptr, "Calc CRN"},
    {1500, 1900, nullptr, "an empty spot"},
    {190, 677, nullptr, "Display Opt"},
    {580, 1062, "1600", "the chronology's first year"},
    {2820, 52, nullptr, "Exit"},
    {190, 597, nullptr, "Save Plot"},
    {1500, 1900, nullptr, "an empty spot: the message Saved detrend.eps acknowledged"},
    {190, 517, nullptr, "Save Data"},
    {660, 562, nullptr, "Chronology on"},
    {2340, 822, nullptr, "Save CRN: work/ made, work/crns.crn"},
    {1500, 1900, nullptr, "an empty spot: the message Saved work/crns.crn acknowledged"},
    {1440, 552, nullptr, "Column Format"},
    {2340, 822, nullptr, "Save CRN: work/crns.col"},
    {1500, 1900, nullptr, "an empty spot: the message Saved work/crns.col acknowledged"},
    {2670, 52, nullptr, "Exit"},
    {2760, 52, nullptr, "Quit: the start menu"},
    {2700, 292, nullptr, "Curve-fit Detrend"},
    {1500, 1900, nullptr, "an empty spot"},
    {1850, 52, nullptr, "the current file: the file grid"},
    {300, 212, nullptr, "entry 1, ca533.rwl"},
    {2140, 52, nullptr, "Exit"},
    {1500, 1900, nullptr, "an empty spot"},
    {2710, 1562, nullptr, "Splin 50% Var"},
    {2912, 1562, "32", "32 years"},
    {190, 437, nullptr, "Calc CRN"},
    {1500, 1900, nullptr, "an empty spot"},
    {190, 517, nullptr, "Save Data"},
    {2340, 822, nullptr, "Save CRN: appended to work/crns.crn"},
    {1500, 1900, nullptr, "an empty spot: the message Saved work/crns.crn acknowledged"},
    {2670, 52, nullptr, "Exit"},
    {2760, 52, nullptr, "Quit: the start menu"},
    {1500, 1000, nullptr, "an empty spot"},
    {2700, 52, nullptr, "Quit"},
};

// The demo directory with the real files and a list file naming four of them; without the
// save directory work/, which the first save makes.
void lay_out(const fs::path& dir) {
    fs::copy(fs::path(TR_SOURCE_DIR) / "demo", dir, fs::copy_options::recursive);
    fs::remove_all(dir / "work");
    const fs::path real = fs::path(TR_SOURCE_DIR) / ".." / "shared" / "data" / "real";
    for (const char* f : {"ca533.rwl", "gp.rwl", "gp.pth", "DOEL1.fh", "twyn01_compact.rwm"})
        fs::copy_file(real / f, dir / f, fs::copy_options::overwrite_existing);
    std::ofstream(dir / "real.fil") << "ca533.rwl\ngp.rwl\nDOEL1.fh\ntwyn01_compact.rwm\n";
}

// The files the road writes, checked the same way after either run.
void check_outputs(const fs::path& dir) {
    EXPECT_TRUE(fs::exists(dir / "RCSdefault.fil"));
    const fs::path eps = dir / "detrend.eps";
    ASSERT_TRUE(fs::exists(eps));
    EXPECT_EQ(read_file(eps).rfind("%!PS-Adobe-3.0 EPSF", 0), 0u);

    // Two chronologies in the Tucson file: gp.rwl by RCS, then ca533.rwl by the spline.
    const fs::path crn = dir / "work" / "crns.crn";
    ASSERT_TRUE(fs::exists(crn));
    const std::string text = read_file(crn);
    const auto second = text.find("ca533");
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(text.find("RCS method"), second);
    EXPECT_LT(text.find("Sig Free On(10)"), second);
    EXPECT_GT(text.find("32yr Spline"), second);
    testsupport::reset_all();
    crcsutil::read_index(crn.string());
    ASSERT_EQ(detdata::icf, 2);
    EXPECT_EQ(detdata::cfy(1), 1570);
    EXPECT_EQ(detdata::cly(1), 1990);
    EXPECT_EQ(detdata::cfy(2), 626);
    EXPECT_EQ(detdata::cly(2), 1983);
    for (int s = 1; s <= 2; ++s) {
        double sum = 0.0;
        for (int p = 1; p <= detdata::cyr(s); ++p)
            sum += detdata::crn(p, s);
        EXPECT_NEAR(sum / detdata::cyr(s), 1.0, 0.1) << "chronology " << s;
    }

    // The column file: one row a year of gp.rwl's chronology, first year 1570.
    const std::string col = read_file(dir / "work" / "crns.col");
    EXPECT_NE(col.find("1570"), std::string::npos);
    EXPECT_NE(col.find("1990"), std::string::npos);
}

class KestaRoad : public ::testing::Test {
  protected:
    void SetUp() override {
        work_.enter("kesta_road");
        testsupport::reset_all();
        gfx::test::enable();
    }
    void TearDown() override {
        gfx::test::clear_script();
        work_.leave();
    }
    testsupport::WorkDir work_;
};

TEST_F(KestaRoad, OnTheTestPage) {
    lay_out(fs::current_path());
    for (const Step& s : road) {
        gfx::test::click(s.x, s.y);
        if (s.keys != nullptr)
            gfx::test::keys(std::string(s.keys) + "\r");
    }
    testsupport::LayoutCheck layout; // every screen of the road
    EXPECT_EQ(kestaprocs::kesta(), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
    layout.expect_none();
    // The state the road leaves: ca533.rwl current, the spline's options read back from the
    // options file, which the RCS menu left with its own.
    EXPECT_EQ(detdata::cf, 1);
    EXPECT_EQ(detdata::nc, 34);
    // Several curves on 58 series: at most one curve per 40 series.
    EXPECT_EQ(detdata::srcno, 1);
    check_outputs(fs::current_path());
}

TEST_F(KestaRoad, InARealWindow) {
    if (const std::string why = testsupport::xvfb::missing_tools(); !why.empty())
        GTEST_SKIP() << why;
    const fs::path kesta = fs::path(TR_BINARY_DIR) / "kesta";
    if (!fs::exists(kesta))
        GTEST_SKIP() << "kesta not built";
    gfx::test::enable(false);
    const fs::path out = fs::temp_directory_path() / ("kesta_road_" + std::to_string(getpid()));
    const fs::path work = out / "work";
    std::string script = testsupport::xvfb::prelude("kesta");
    for (const Step& s : road) {
        script += "at " + std::to_string(s.x) + " " + std::to_string(s.y) + "  # " + s.what + "\n";
        if (s.keys != nullptr)
            script += std::string("type_keys ") + s.keys + "\n";
    }
    script += testsupport::xvfb::epilogue;
    ASSERT_TRUE(testsupport::xvfb::run_in_work(script, kesta, out, 240, lay_out));
    EXPECT_EQ(read_file(out / "status"), "0\n") << read_file(out / "stderr");
    check_outputs(work);
    EXPECT_TRUE(testsupport::xvfb::renders(work / "detrend.eps", out / "detrend.png"));
    EXPECT_EQ(read_file(out / "stderr"), "");
    std::error_code ec;
    fs::remove_all(out, ec);
}

} // namespace
