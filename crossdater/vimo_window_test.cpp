// Vimo in a real window under Xvfb: started in a copy of the demo directory, driven with
// xdotool through the start menu (options, the list, output types, the four savers, Quit; the
// files it wrote read back) and through the crossdating screen and its correlation menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/text.h"
#include "crossdater/choose.h"
#include "crossdater/crossdate.h"
#include "crossdater/readers.h"
#include "crossdater/start.h"
#include "crossdater/store.h"
#include "crossdater/trw.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/heard.h"
#include "testing/vimo_setup.h"
#include "testing/xvfb.h"

namespace fs = std::filesystem;

namespace {

using testsupport::xvfb::read_file;

// Runs inside xvfb-run: starts vimo in the work directory, waits for its window, then clicks at
// page positions (scaled to pixels) and types, as a user would, each once the program waits for
// it (the road follows), and waits for the program to end.
const std::string prelude = testsupport::xvfb::prelude("vimo");

const char* const epilogue = testsupport::xvfb::epilogue;

// Through the start menu: options, the list, output types, the four savers, Quit.
const char* const start_road = R"SH(at 920 560    # spline off
at 920 860    # segment length: 6, 9, BackSpace, 0 and Return give 60
key 6
key 9
key BackSpace
type_keys 0
at 880 110    # the chronology list
at 400 306    # its second entry
at 2140 1470  # Heidel
at 2165 1570  # Column
at 2370 290   # Save Raw
key space     # each saver says what it wrote
at 2370 350   # Save Crn
key space
at 2370 440   # Stats Rep
key space
at 2370 500   # Corr Rep
key space
at 2320 50    # Quit
)SH";

// Through the crossdating screen and the correlation menu; the shifted top core is written
// back, and the file saved after Quit warned of the unsaved change, so the road leaves a trace.
const char* const cross_road = R"SH(at 2370 172   # Crossdate
at 1020 52    # scroll 10>
at 850 127    # top series 1 >
at 2570 127   # Save Change
at 1960 202   # Correlate
at 2780 922   # Best Fit
at 2780 1132  # Exit
at 1980 52    # Exit Menu
at 2320 50    # Quit: the saved change is not in a file yet, so it warns
at 2370 290   # Save Raw
key space     # what it saved, with the count of missing rings written as -9990
at 2320 50    # Quit
)SH";

// The whole road, in page units: gp.rwl of the real files picked, its first core crossdated
// against the file's chronology with one ring deleted and saved back, the correlation menu, the
// edit table (a typed width), a mean core of the first two cores, then every saver, both
// reports, the ring-measuring import and Quit. Used in the window and in the test mode.
struct VimoStep {
    int x, y;
    const char* keys; // typed after the click (Enter as \r), or null
    int answers = 0;  // message boxes answered with a key after it
};
constexpr VimoStep kRoad[] = {
    {880, 110, nullptr},     // the chronology list
    {400, 539, nullptr},     // entry 7, gp.rwl
    {2370, 172, nullptr},    // Crossdate
    {2000, 127, nullptr},    // Choose Cores
    {1000, 112, nullptr},    // clear the bottom
    {1000, 446, nullptr},    // entry 65: gp.rwl's chronology
    {2825, 82, nullptr},     // Exit
    {1460, 172, nullptr},    // Delete
    {1450, 520, nullptr},    // a year of the top core
    {1910, 127, nullptr},    // OK
    {2570, 127, nullptr},    // Save Change
    {1960, 202, nullptr},    // Correlate
    {2780, 1132, nullptr},   // Exit
    {2000, 127, nullptr},    // Choose Cores
    {2825, 412, nullptr},    // Edit Core
    {2825, 172, nullptr},    // Ok - Do it: the edit table of core 1
    {575, 343, "1500\r"},    // row 3: 1.500 mm
    {2840, 112, nullptr},    // Exit
    {2825, 352, nullptr},    // Mean Core: nothing chosen yet
    {220, 260, nullptr},     // core 1
    {220, 307, nullptr},     // core 2
    {2825, 172, nullptr},    // Ok - Do it: the line that says the mean was made needs no key
    {2825, 82, nullptr},     // Exit
    {1980, 52, nullptr},     // Exit Menu
    {2370, 292, nullptr, 1}, // Save Raw (Tucson), and what it saved
    {2370, 352, nullptr, 1}, // Save Crn (Index)
    {2370, 442, nullptr, 1}, // Stats Rep
    {2370, 502, nullptr, 1}, // Corr Rep
    {2370, 562, nullptr, 1}, // Read TRW
    {2320, 52, nullptr},     // Quit
};
// Move Core on gp.rwl holding a misfiled core: CAM011, taken out of ca533.rwl, stands first in
// gp.rwl. The core is moved home to ca533.rwl and gp.rwl saved without it.
constexpr VimoStep kMoveRoad[] = {
    {880, 110, nullptr},     // the chronology list
    {400, 539, nullptr},     // entry 7, gp.rwl
    {2370, 172, nullptr},    // Crossdate
    {2000, 127, nullptr},    // Choose Cores
    {2825, 472, nullptr},    // Move Core: the first other raw file as destination, no core chosen
    {520, 112, nullptr},     // Cores: none to move, the destination stays
    {220, 260, nullptr},     // entry 1: CAM011
    {934, 446, nullptr},     // entry 65: ca533.rwl's chronology (59 cores before it), the destination
    {2825, 172, nullptr},    // Ok - Do it: the line that confirms the move needs no key
    {2825, 232, nullptr},    // Pick Cores: a pair for the crossdating screen
    {2825, 82, nullptr},     // Exit
    {1980, 52, nullptr},     // Exit Menu
    {2370, 292, nullptr, 1}, // Save Raw: gp.RWW, and what it saved
    {2320, 52, nullptr},     // Quit
};
// gp.rwl with a planted duplicate core, 01AX, last (core 59, list entry 59): its first core
// shifted three years on the crossdating screen, whose Exit Menu and Choose Cores warn until
// the shift is saved back; only 01AX clicked in Delete mode and deleted, only one core clicked
// in Mean mode and refused; then Save Raw and Quit.
const char* const keep_road = R"SH(key space
key space
key space
at 880 110    # the chronology list
at 400 539    # entry 7, gp.rwl
at 2370 172   # Crossdate
at 850 127    # top series 1 >
at 850 127
at 850 127
at 1980 52    # Exit Menu: the shift is not saved back, so it warns and the screen stays
at 2000 127   # Choose Cores: warns again
at 2570 127   # Save Change
at 2000 127   # Choose Cores
at 2825 292   # Delete Core: nothing chosen
at 577 1566   # entry 59, 01AX
at 2825 172   # Ok - Do it
at 2825 352   # Mean Core: nothing chosen
at 220 307    # entry 2, 01B
at 2825 172   # Ok - Do it
key space     # "Need more than one core"
at 2825 82    # Exit
at 1980 52    # Exit Menu
at 2370 292   # Save Raw: gp.RWW
key space     # what it saved
at 2320 52    # Quit
)SH";

// The window's close button: with a shift not saved back, then with the file not saved, the
// first close warns and the window stays; a second close ends Vimo without saving. Between
// them, the chronology list warns of the unsaved file and Cancel leads back.
std::string close_road() {
    return "close_window() {\n    window\n    \"" + (fs::path(TR_BINARY_DIR) / "wmclose").string() +
           "\" \"$w\"\n    sent=$((sent + 1))\n}\n" + R"SH(key space
key space
key space
at 880 110    # the chronology list
at 400 539    # entry 7, gp.rwl
at 2370 172   # Crossdate
at 850 127    # top series 1 >
close_window  # warned: the shift is not saved back
at 2570 127   # Save Change
at 1980 52    # Exit Menu
at 880 110    # the chronology list
at 400 539    # gp.rwl again: warned, the list stays
at 2320 112   # Cancel
close_window  # warned: the file is not saved
close_window  # ends
)SH";
}

// Appends a copy of gp.rwl's first core under the id 01AX.
void plant_duplicate_core(const fs::path& work) {
    std::string dup;
    for (const auto& l : vimotest::lines_of((work / "gp.rwl").string()))
        if (l.rfind("01A ", 0) == 0)
            dup += "01AX" + l.substr(4) + "\n";
    ASSERT_FALSE(dup.empty());
    std::ofstream(work / "gp.rwl", std::ios::binary | std::ios::app) << dup;
}

constexpr const char* kRealFiles[] = {"DOEL1.fh", "ca533.rwl", "gp.rwl", "twyn01_compact.rwm"};
// Loading shows one message for each of DOEL1.fh's three mean-curve blocks it skips.
constexpr int kStartMessages = 3;

// A copy of demo/ in `work` whose "Vimo.fil" also names the real files (copied beside it).
void demo_with_real_files(const fs::path& work) {
    fs::create_directories(work);
    for (const auto& e : fs::directory_iterator(fs::path(TR_SOURCE_DIR) / "demo"))
        if (e.is_regular_file())
            fs::copy(e.path(), work / e.path().filename());
    std::ofstream list(work / "Vimo.fil", std::ios::app);
    for (const char* f : kRealFiles) {
        fs::copy(fs::path(TR_SOURCE_DIR) / ".." / "shared" / "data" / "real" / f, work / f);
        // The user's working copy: writable, as the shared originals are not.
        fs::permissions(work / f, fs::perms::owner_write, fs::perm_options::add);
        list << f << "\n";
    }
}

// Plants the misfile of kMoveRoad in `work`: CAM011's lines moved from ca533.rwl to the head
// of gp.rwl.
void plant_misfiled_core(const fs::path& work) {
    std::string cam, rest;
    for (const auto& l : vimotest::lines_of((work / "ca533.rwl").string()))
        (l.rfind("CAM011 ", 0) == 0 ? cam : rest) += l + "\n";
    ASSERT_FALSE(cam.empty());
    std::ofstream(work / "ca533.rwl", std::ios::binary) << rest;
    const std::string gp = read_file(work / "gp.rwl");
    std::ofstream(work / "gp.rwl", std::ios::binary) << cam << gp;
}

// A raw file's series: ids, first years and widths (0.001 mm).
struct RawSeries {
    std::vector<std::string> ids;
    std::vector<int> first;
    std::vector<std::vector<long>> rings;
    bool operator==(const RawSeries&) const = default;
};

RawSeries raw_series(const fs::path& file) {
    RawSeries r;
    vimodata::reset();
    vimotest::list_one(file.string());
    vimoutil::find_rftyp();
    EXPECT_TRUE(vimoutil::read_raw()) << file;
    for (int k = 1; k <= vimodata::nc; ++k) {
        r.ids.push_back(vimodata::nam(k));
        r.first.push_back(vimodata::fy(k));
        std::vector<long> w;
        for (int j = 1; j <= vimodata::yr(k); ++j)
            w.push_back(std::lround(vimodata::x(vimodata::ring_pos(k, j)) * 1000.0));
        r.rings.push_back(w);
    }
    return r;
}

// After kMoveRoad: gp.RWW holds gp.rwl's own cores as the real file has them, and ca533.rwl all
// of its cores again, CAM011 last.
void check_move_files(const fs::path& work) {
    const fs::path real = fs::path(TR_SOURCE_DIR) / ".." / "shared" / "data" / "real";
    EXPECT_EQ(raw_series(work / "gp.RWW"), raw_series(real / "gp.rwl"));
    RawSeries want = raw_series(real / "ca533.rwl");
    ASSERT_FALSE(want.ids.empty());
    ASSERT_EQ(core::rtrim(want.ids.front()), "CAM011");
    std::rotate(want.ids.begin(), want.ids.begin() + 1, want.ids.end());
    std::rotate(want.first.begin(), want.first.begin() + 1, want.first.end());
    std::rotate(want.rings.begin(), want.rings.begin() + 1, want.rings.end());
    EXPECT_EQ(raw_series(work / "ca533.rwl"), want);
}

// The files the road wrote, read back (the saved series also by Kesta's reader).
void check_road_files(const fs::path& work) {
    for (const char* f : {"gp.RWW", "Index.prn", "Stats.prn", "Corr.prn", "Edit.raw", "trwjoin.rwl"})
        EXPECT_TRUE(fs::exists(work / f)) << f;
    vimodata::reset();
    vimotest::list_one((work / "gp.rwl").string());
    vimoutil::find_rftyp();
    ASSERT_TRUE(vimoutil::read_raw());
    const int rings = vimodata::yr(1);
    vimodata::reset();
    vimotest::list_one((work / "gp.RWW").string());
    vimoutil::find_rftyp();
    ASSERT_EQ(vimodata::rftype(1), 3);
    ASSERT_TRUE(vimoutil::read_raw());
    const int n = vimodata::nc;
    EXPECT_EQ(n, 59); // 58 cores and the mean core
    EXPECT_EQ(vimodata::nam(n), "01AM    ");
    EXPECT_EQ(vimodata::yr(1), rings - 1); // the deleted ring
    int typed = 0;                         // the typed width
    for (int j = 1; j <= vimodata::yr(1); ++j)
        typed += vimodata::x(vimodata::ring_pos(1, j)) == 1.5 ? 1 : 0;
    EXPECT_GE(typed, 1);
    detdata::reset_store();
    ASSERT_TRUE(stand::read_rft((work / "gp.RWW").string()));
    EXPECT_EQ(detdata::nc, n);
    // The chronology and the joined measuring files.
    vimodata::reset();
    vimotest::list_one((work / "Index.prn").string());
    vimoutil::find_rftyp();
    ASSERT_EQ(vimodata::rftype(1), 4);
    ASSERT_TRUE(vimoutil::read_ind());
    EXPECT_GT(vimodata::cyr(1), 400);
    vimodata::reset();
    vimotest::list_one((work / "trwjoin.rwl").string());
    vimoutil::find_rftyp();
    ASSERT_TRUE(vimoutil::read_raw());
    EXPECT_EQ(vimodata::nc, 3);
}

// The road in the test mode: the program as vimo_main sets it up, driven by the script.
class VimoRoad : public vimotest::VimoTest {};

TEST_F(VimoRoad, WholeRoadInTestMode) {
    dir.enter("vimoroad");
    const fs::path work = fs::current_path();
    demo_with_real_files(work);
    vimoprocs::cross_screen = vimoprocs::cross_menu;
    vimoprocs::choose_screen = [] { vimoprocs::choose(); };
    vimoprocs::trw_import = [] { vimoutil::read_trw(); };
    gfx::test::clear_script();
    vimotest::answer(kStartMessages);
    testsupport::Heard heard;
    for (const auto& s : kRoad) {
        gfx::test::click(s.x, s.y);
        if (s.keys != nullptr)
            gfx::test::keys(s.keys);
        vimotest::answer(s.answers);
    }
    EXPECT_EQ(vimoprocs::vimo(), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
    // Past the loading, only what the savers and the import wrote is said.
    const auto& said = heard.said();
    ASSERT_GE(said.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(said.end() - 5, said.end()),
              (std::vector<std::string>{"Saved 59 series to gp.RWW (Tucson)",
                                        "Saved the chronology of gp.rwl to Index.prn: 1570 to 1990",
                                        "Saved Stats.prn: statistics of 59 cores of gp.rwl",
                                        "Saved Corr.prn: correlations with the chronology of gp.rwl",
                                        "Imported 3 series into trwjoin.rwl"}));
    vimoprocs::cross_screen = nullptr;
    vimoprocs::choose_screen = nullptr;
    vimoprocs::trw_import = nullptr;
    check_road_files(work);
}

TEST_F(VimoRoad, MoveCoreRoadInTestMode) {
    dir.enter("vimomoveroad");
    const fs::path work = fs::current_path();
    demo_with_real_files(work);
    plant_misfiled_core(work);
    vimoprocs::cross_screen = vimoprocs::cross_menu;
    vimoprocs::choose_screen = [] { vimoprocs::choose(); };
    testsupport::Heard heard;
    gfx::test::clear_script();
    vimotest::answer(kStartMessages);
    for (const auto& s : kMoveRoad) {
        gfx::test::click(s.x, s.y);
        vimotest::answer(s.answers);
    }
    EXPECT_EQ(vimoprocs::vimo(), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
    vimoprocs::cross_screen = nullptr;
    vimoprocs::choose_screen = nullptr;
    std::vector<std::string> moved; // what the confirming line said
    for (const auto& t : heard.said())
        if (t.rfind("Move", 0) == 0)
            moved.push_back(t);
    EXPECT_EQ(moved, std::vector<std::string>{
                         "Moved CAM011 to ca533.rwl; gp.RWW holds the rest, gp.rwl is unchanged"});
    check_move_files(work);
}

// A road as the lines of the drive script.
template <std::size_t N> std::string road_script(const VimoStep (&road)[N]) {
    std::string r;
    for (int i = 0; i < kStartMessages; ++i)
        r += "key space\n";
    for (const auto& s : road) {
        r += "at " + std::to_string(s.x) + " " + std::to_string(s.y) + "\n";
        if (s.keys != nullptr) {
            r += "type_keys " + core::rtrim(std::string(s.keys).substr(0, std::string(s.keys).size() - 1)) +
                 "\n";
        }
        for (int i = 0; i < s.answers; ++i)
            r += "key space\n";
    }
    return r;
}

class VimoWindow : public vimotest::VimoTest {
  protected:
    void SetUp() override {
        VimoTest::SetUp();
        if (const std::string why = testsupport::xvfb::missing_tools(); !why.empty())
            GTEST_SKIP() << why;
        if (!fs::exists(vimo_))
            GTEST_SKIP() << "vimo not built";
        fs::create_directories(out_);
    }
    void TearDown() override {
        VimoTest::TearDown();
        std::error_code ec;
        fs::remove_all(out_, ec);
    }

    ::testing::AssertionResult run(const std::string& road, bool real_files = false,
                                   void (*plant)(const fs::path&) = nullptr) {
        return testsupport::xvfb::run_in_work(
            prelude + road + epilogue, vimo_, out_, 120, [&](const fs::path& work) {
                if (real_files)
                    demo_with_real_files(work);
                else
                    for (const auto& e : fs::directory_iterator(fs::path(TR_SOURCE_DIR) / "demo"))
                        fs::copy(e.path(), work / e.path().filename());
                if (plant != nullptr)
                    plant(work);
            });
    }

    // Reads a file of the work directory with Vimo's readers into the store as list entry 1.
    static int load(const fs::path& p) {
        vimodata::reset();
        vimotest::list_one(p.string());
        vimoutil::find_rftyp();
        const int t = vimodata::rftype(1);
        const bool ok = t == 1   ? vimoutil::read_heidel()
                        : t == 2 ? vimoutil::read_compact()
                                 : vimoutil::read_raw();
        return ok ? t : 0;
    }

    fs::path vimo_ = fs::path(TR_BINARY_DIR) / "vimo";
    fs::path out_ = fs::temp_directory_path() / ("vimo_window_" + std::to_string(getpid()));
    fs::path work_ = out_ / "work";
};

TEST_F(VimoWindow, StartMenuRoadWritesItsFilesAndQuits) {
    ASSERT_TRUE(run(start_road));
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    for (const char* f : {"site2.RWW", "Column.prn", "Stats.prn", "Corr.prn"})
        EXPECT_TRUE(fs::exists(work_ / f)) << f;

    // The saved series are the second raw file's, in the Heidelberg layout.
    ASSERT_EQ(load(work_ / "site2.fh"), 1);
    const int n = vimodata::nc;
    std::vector<std::string> ids;
    std::vector<int> first;
    std::vector<double> w(vimodata::x.begin(), vimodata::x.begin() + vimodata::ad(n + 1) - 1);
    for (int i = 1; i <= n; ++i) {
        ids.push_back(vimodata::nam(i));
        first.push_back(vimodata::fy(i));
    }
    ASSERT_EQ(load(work_ / "site2.RWW"), 1);
    ASSERT_EQ(vimodata::nc, n);
    for (int i = 1; i <= n; ++i) {
        EXPECT_EQ(vimodata::nam(i), ids[static_cast<std::size_t>(i - 1)]);
        EXPECT_EQ(vimodata::fy(i), first[static_cast<std::size_t>(i - 1)]);
    }
    ASSERT_EQ(static_cast<std::size_t>(vimodata::ad(n + 1) - 1), w.size());
    for (std::size_t p = 0; p < w.size(); ++p)
        ASSERT_NEAR(vimodata::x(static_cast<int>(p) + 1), w[p], 1e-9) << p;

    // The chronology of site2.fh as a column table, and the reports of that file.
    const auto col = vimotest::lines_of((work_ / "Column.prn").string());
    ASSERT_GT(col.size(), 100u);
    EXPECT_EQ(core::rtrim(col[0]), "   Year  Value  Count  site2.fh");
    EXPECT_NE(read_file(work_ / "Stats.prn").find("site2.fh"), std::string::npos);
    EXPECT_NE(read_file(work_ / "Corr.prn").find("site2.fh"), std::string::npos);
    // Segments of the typed length (the BackSpace took back the 9), 60 years.
    const auto corr = vimotest::lines_of((work_ / "Corr.prn").string());
    bool segments = false;
    for (std::size_t i = 0; i + 1 < corr.size() && !segments; ++i) {
        if (corr[i].rfind("Year     ", 0) == 0 && corr[i + 1].rfind("To       ", 0) == 0) {
            EXPECT_EQ(std::stoi(corr[i + 1].substr(9, 5)) - std::stoi(corr[i].substr(9, 5)), 59);
            segments = true;
        }
    }
    EXPECT_TRUE(segments);
    EXPECT_EQ(read_file(out_ / "stderr"), "");
}

TEST_F(VimoWindow, CrossdatingRoadReturnsToTheStartMenuAndQuits) {
    ASSERT_TRUE(run(cross_road));
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    EXPECT_EQ(read_file(out_ / "stderr"), "");

    // The first core of the first file, one year later; its rings and the other cores as read.
    ASSERT_EQ(load(work_ / "site1.rwl"), 3);
    const int n = vimodata::nc, first = vimodata::fy(1), rings = vimodata::ad(n + 1) - 1;
    std::vector<double> w(vimodata::x.begin(), vimodata::x.begin() + rings);
    std::vector<int> ok(vimodata::xok.begin(), vimodata::xok.begin() + rings), years;
    for (int i = 1; i <= n; ++i)
        years.push_back(vimodata::fy(i));
    ASSERT_EQ(load(work_ / "site1.RWW"), 3);
    ASSERT_EQ(vimodata::nc, n);
    EXPECT_EQ(vimodata::fy(1), first + 1);
    for (int i = 2; i <= n; ++i)
        EXPECT_EQ(vimodata::fy(i), years[static_cast<std::size_t>(i - 1)]);
    ASSERT_EQ(vimodata::ad(n + 1) - 1, rings);
    for (int p = 1; p <= rings; ++p) {
        const auto i = static_cast<std::size_t>(p - 1);
        ASSERT_EQ(vimodata::xok(p), ok[i]) << p;
        if (ok[i] == 1) { // a missing ring's estimate depends on the other cores' years
            ASSERT_NEAR(vimodata::x(p), w[i], 1e-9) << p;
        }
    }
}

TEST_F(VimoWindow, WholeRoadWithTheRealFiles) {
    ASSERT_TRUE(run(road_script(kRoad), true));
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    EXPECT_EQ(read_file(out_ / "stderr"), "");
    check_road_files(work_);
}

// Move Core in the window: the misfiled core goes home and both files are right after Save Raw.
TEST_F(VimoWindow, MoveCoreRoadWithARealFile) {
    ASSERT_TRUE(run(road_script(kMoveRoad), true, plant_misfiled_core));
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    EXPECT_EQ(read_file(out_ / "stderr"), "");
    check_move_files(work_);
}

// Delete and Mean act on the one core clicked, and a shift is kept through the warnings of
// Exit Menu and Choose Cores: gp.RWW is gp.rwl with its first core three years later.
TEST_F(VimoWindow, ChosenCoresOnlyAndAShiftKeptWithARealFile) {
    ASSERT_TRUE(run(keep_road, true, plant_duplicate_core));
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    EXPECT_EQ(read_file(out_ / "stderr"), "");
    const fs::path real = fs::path(TR_SOURCE_DIR) / ".." / "shared" / "data" / "real";
    RawSeries want = raw_series(real / "gp.rwl");
    ASSERT_EQ(want.ids.size(), 58u);
    want.first[0] += 3;
    EXPECT_EQ(raw_series(work_ / "gp.RWW"), want);
}

// The close button keeps the window while work is unsaved: the road runs on after each first
// close (a road cut short says so in its status), and the second close ends Vimo unsaved.
TEST_F(VimoWindow, CloseButtonWarnsBeforeDroppingUnsavedWork) {
    ASSERT_TRUE(fs::exists(fs::path(TR_BINARY_DIR) / "wmclose"));
    ASSERT_TRUE(run(close_road(), true));
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    EXPECT_EQ(read_file(out_ / "stderr"), "");
    EXPECT_FALSE(fs::exists(work_ / "gp.RWW"));
}

} // namespace
