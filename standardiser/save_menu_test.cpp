// The save menu driven on the test page over a fixture list of 80 synthetic series with a pith
// file: the chronology file in both formats, new and appended, read back; typed directories and
// names; the series files and the pith file in every raw layout and in the chosen sort order,
// read back with the raw readers; which choices each method offers; the menu opened from the
// RCS and curve-fit menus.
#include "standardiser/save_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/message.h"
#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/sort.h"
#include "series/store.h"
#include "series/warn.h"
#include "standardiser/rcs_menu.h"
#include "standardiser/tables.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/kesta_menu.h"
#include "testing/kesta_setup.h"
#include "testing/layout_check.h"
#include "utils/index_file.h"
#include "utils/list_file.h"
#include "utils/options_file.h"
#include "utils/screens.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

constexpr int kSaveMenuSeries = 80;

// Lines of a text file.
std::vector<std::string> lines_of(const fs::path& p) {
    std::istringstream in(fixtures::slurp(p));
    std::vector<std::string> v;
    for (std::string line; std::getline(in, line);)
        v.push_back(line);
    return v;
}

class Save : public testsupport::KestaMenuTest {
  protected:
    Save() : KestaMenuTest("save") {}
    void SetUp() override {
        KestaMenuTest::SetUp();
        // Names out of alphabetical order, pith years before the first rings.
        std::string rwl, pth;
        for (int i = 1; i <= kSaveMenuSeries; ++i) {
            std::vector<int> v;
            const int n = 40 + i % 30;
            for (int j = 1; j <= n; ++j)
                v.push_back(80 + static_cast<int>(250 * std::exp(-j / 25.0)) + (i * 37 + j * 11) % 40);
            const std::string name = fixtures::fmt("S%03d", (i * 37) % 100);
            const int first = 1850 + (i * 7) % 40;
            rwl += fixtures::tucson(name, first, v, 999);
            pth += fixtures::pith_line(name, first - 1 - i % 5, 0.1 * (i % 4 + 1));
        }
        fixtures::write_file("site.rwl", rwl);
        fixtures::write_file("site.pth", pth);
        fixtures::write_file("ars.fil", "site.rwl\n");
        fs::create_directory("work");
        lnam = "ars.fil";
        // What the menu says, through core's message hook (no key wait).
        core::set_message_display([this](const std::string& t) { said.push_back(t); });
    }
    void TearDown() override {
        core::set_message_display({});
        KestaMenuTest::TearDown();
    }
    // Runs the save menu over the queued clicks, closed by "Exit".
    static void run_save() {
        click(199);
        kestaprocs::save_menu();
        EXPECT_EQ(gfx::test::pending(), 0);
    }
    // Types `keys` into button k (a directory or name field) in one pass of the menu.
    static void type_into(int k, const std::string& keys) {
        click(k);
        gfx::test::keys(keys);
        run_save();
    }
    std::vector<std::string> said;
};

// The saves that replace files of an earlier run they name by default: the choices switched on
// first, the button, the files, the question and the question asked afresh where a file was
// written since it was asked.
struct Replaced {
    const char* what;
    std::vector<int> setup;
    int button;
    std::vector<std::string> files;
    std::string ask, afresh;
};

const std::vector<Replaced>& replaced_cases() {
    static const std::vector<Replaced> cases = {
        {"Save RAW",
         {219},
         206,
         {"work/rawdata.rww", "work/rawdata.pth"},
         "work/rawdata.rww, work/rawdata.pth exist (not written in this run): click Save RAW again to "
         "replace them",
         "work/rawdata.rww, work/rawdata.pth exist (not written in this run), changed since you were asked: "
         "click Save RAW again to replace them"},
        {"Save CRN, New File",
         {215, 201},
         204,
         {"work/crns.crn"},
         "work/crns.crn exists (not written in this run): click Save CRN again to replace it",
         "work/crns.crn exists (not written in this run), changed since you were asked: click Save CRN "
         "again to replace it"},
    };
    return cases;
}

// Files of an earlier run that a save names by default are replaced only by the same button
// clicked again at once: the first click asks and leaves them byte for byte, a click elsewhere
// between lets the question lapse, the second click replaces them, and a file this run wrote is
// replaced without a question. An appended chronology replaces nothing and is not asked about.
TEST_F(Save, EarlierRunsFilesAreReplacedOnlyAtTheSameClickAgain) {
    load();
    for (const Replaced& c : replaced_cases()) {
        SCOPED_TRACE(c.what);
        for (const std::string& f : c.files)
            fixtures::write_file(f, "earlier\n");
        testsupport::Heard heard;
        for (int k : c.setup)
            click(k);
        click(c.button);
        gfx::test::click(100, 1000); // a click on no button: the question lapses
        click(c.button);
        run_save();
        EXPECT_EQ(heard.said(), std::vector<std::string>(2, c.ask));
        for (const std::string& f : c.files)
            EXPECT_EQ(fixtures::slurp(f), "earlier\n") << f;
        heard.clear();
        click(c.button);
        click(c.button); // replaced
        click(c.button); // written in this run: no question
        run_save();
        ASSERT_EQ(heard.said().size(), 1 + 2 * c.files.size());
        EXPECT_EQ(heard.said().front(), c.ask);
        for (const std::string& f : c.files)
            EXPECT_NE(fixtures::slurp(f), "earlier\n") << f;
    }
    // Appended to: nothing replaced, nothing asked.
    testsupport::Heard heard;
    stand::reset_warnings(); // a new run: crns.crn is an earlier run's

    click(201); // "Append"
    click(204);
    run_save();
    ASSERT_EQ(heard.said().size(), 2u); // the block's name told apart from the one it repeats
    EXPECT_EQ(heard.said().back().rfind("Saved work/crns.crn", 0), 0u);
}

// A file written between the question and the second click (another window's chronology
// appended, another program's series file) is not replaced by that click: it is asked about
// afresh, saying so, and the click after that replaces it.
TEST_F(Save, AFileWrittenBetweenTheTwoClicksIsAskedAboutAfresh) {
    load();
    for (const Replaced& c : replaced_cases()) {
        SCOPED_TRACE(c.what);
        for (const std::string& f : c.files)
            fixtures::write_file(f, "earlier\n");
        testsupport::Heard heard;
        for (int k : c.setup)
            click(k);
        click(c.button);
        click(c.button); // after the other window's write: asked afresh
        click(c.button); // asked again at once: replaced
        // Another window writes the first file once the question is on the screen.
        bool written = false;
        gfx::test::on_wait([&] {
            if (!written && heard.said().size() == 1) {
                fixtures::write_file(c.files.front(), "earlier\nanother window's\n");
                written = true;
            }
        });
        run_save();
        gfx::test::on_wait({});
        ASSERT_EQ(heard.said().size(), 2 + c.files.size());
        EXPECT_EQ(heard.said()[0], c.ask);
        EXPECT_EQ(heard.said()[1], c.afresh);
        for (const std::string& f : c.files)
            EXPECT_EQ(fixtures::slurp(f).find("earlier"), std::string::npos) << f;
    }
}

TEST_F(Save, TucsonChronologyNewAndAppendedReadsBack) {
    load();
    click(211); // mean RCS curve
    click(215); // chronology
    click(204);
    click(204); // appended
    run_save();
    EXPECT_EQ(label(211), "On");
    EXPECT_EQ(b(215).hi, 1);
    ASSERT_TRUE(fs::exists("work/crns.crn"));
    icf = 0;
    crcsutil::read_index("work/crns.crn");
    ASSERT_EQ(icf, 4);
    // Blocks in choice order: the curve by age from age sfy(12), then the chronology by year.
    for (int s : {1, 3}) {
        EXPECT_EQ(cfy(s), sfy(12)) << s;
        EXPECT_EQ(cly(s), sly(12)) << s;
        for (int a = sfy(12); a <= sly(12); ++a)
            ASSERT_NEAR(crn(a - sfy(12) + 1, s), mval(a, 12), 0.0005 + 1e-9) << s << " age " << a;
    }
    for (int s : {2, 4}) {
        EXPECT_EQ(cfy(s), xfy) << s;
        EXPECT_EQ(cly(s), xly) << s;
        for (int i = 1; i <= xyr; ++i) {
            ASSERT_NEAR(crn(i, s), xcrn(i, 12), 0.0005 + 1e-9) << s << " row " << i;
            ASSERT_EQ(num(i, s), xnum(i, 12)) << s << " row " << i;
        }
    }

    // "New File": the save replaces what was there; the label stays inside its button.
    click(201);
    click(204);
    testsupport::LayoutCheck layout;
    run_save();
    layout.expect_none();
    EXPECT_EQ(append, 0);
    EXPECT_EQ(label(201), "New File");
    icf = 0;
    crcsutil::read_index("work/crns.crn");
    EXPECT_EQ(icf, 2);
    click(201);
    run_save();
    EXPECT_EQ(append, 1);
    EXPECT_EQ(label(201), "Append");
}

TEST_F(Save, ColumnChronologyNewAndAppended) {
    load();
    click(200);
    click(215);
    click(217); // smoothed chronology
    click(204);
    run_save();
    EXPECT_EQ(cft, 2);
    EXPECT_EQ(label(200), "Column Format");
    EXPECT_EQ(core::rtrim(mtext(12)), ".col");
    EXPECT_NE(gfx::test::find_text(".col"), nullptr);
    ASSERT_TRUE(fs::exists("work/crns.col"));
    EXPECT_FALSE(fs::exists("work/crns.crn"));
    // Three header lines, the heading, then one row a year: year, depth, chronology, smoothed.
    auto rows = lines_of("work/crns.col");
    ASSERT_EQ(static_cast<int>(rows.size()), 4 + xyr);
    EXPECT_EQ(rows[3], "  Year  num    STD CRNsmo");
    for (int i = 1; i <= xyr; ++i) {
        std::istringstream r(rows[static_cast<std::size_t>(3 + i)]);
        int year = 0, depth = 0;
        double value = 0, smooth = 0;
        r >> year >> depth >> value >> smooth;
        ASSERT_EQ(year, xfy + i - 1);
        ASSERT_EQ(depth, xnum(i, 12));
        ASSERT_NEAR(value, xcrn(i, 12), 0.0005 + 1e-9);
        ASSERT_NEAR(smooth, xcsm(i, 12), 0.0005 + 1e-9);
    }

    click(204); // appended: a second table after the first
    run_save();
    rows = lines_of("work/crns.col");
    EXPECT_EQ(static_cast<int>(rows.size()), 2 * (4 + xyr));
    EXPECT_EQ(rows[static_cast<std::size_t>(4 + xyr + 3)], "  Year  num    STD CRNsmo");

    click(200); // back to Tucson
    run_save();
    EXPECT_EQ(cft, 1);
    EXPECT_EQ(label(200), "Tucson CRN");
    EXPECT_EQ(core::rtrim(mtext(12)), ".crn");
}

// "Save CRN" twice in a row appends the same file again, in both formats, and leaves the
// list's names and the message text as they were.
TEST_F(Save, SavingTwiceWritesTheSameHeaders) {
    load();
    const std::string entry = cnam(cf), name = wnam(cf);
    mess = "kept";
    click(kestaprocs::kRcsMean);
    click(kestaprocs::kChron);
    // Tucson blocks carry the series code in the name; the column file the short name alone.
    const struct {
        const char* file;
        const char* head;
        const char* renamed;
    } cases[] = {{"work/crns.crn", "site.RCM", "site.RCM_2"}, {"work/crns.col", "site.rwl", "site.rwl"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        if (std::string_view(c.file).ends_with(".col"))
            click(kestaprocs::kCrnFormat);
        click(kestaprocs::kSaveCrn);
        click(kestaprocs::kSaveCrn);
        run_save();
        const auto l = lines_of(c.file);
        ASSERT_EQ(l.size() % 2, 0u);
        const std::size_t half = l.size() / 2;
        ASSERT_GT(half, 3u);
        // The blocks saved again in a chronology file hold names of their own ("_2").
        const std::string blanks(20, ' ');
        for (std::size_t i = 0; i < half; ++i) {
            const bool title = c.renamed != std::string(c.head) && l[i].rfind(blanks, 0) == 0;
            EXPECT_EQ(l[half + i], title ? blanks + core::pad(core::rtrim(l[i].substr(20)) + "_2", 20) : l[i])
                << i;
        }
        EXPECT_EQ(l[0], blanks + core::pad(c.head, 20));
        EXPECT_EQ(l[half], blanks + core::pad(c.renamed, 20));
        EXPECT_EQ(cnam(cf), entry);
        EXPECT_EQ(wnam(cf), name);
        EXPECT_EQ(mess, "kept");
    }
}

TEST_F(Save, TypedDirectoriesAndNames) {
    load();
    struct Case {
        int k;
        std::string keys;
        const std::string* var;
        std::string want, shown;
    };
    const std::vector<Case> cases = {
        {203, "mychron\r", &namc, "mychron", "mychron"},
        {203, "a\r", &namc, "mychron", "mychron"}, // fewer than two keys: kept
        {203, "ab\r", &namc, "crns", "crns"},      // fewer than three characters: the default
        {202, "ab\r", &dirc, "work", "work"},
        {208, "xy\r", &namr, "rawdata", "rawdata"},
        {207, "zz\r", &dirr, "work", "work"},
        {208, "trees\r", &namr, "trees", "trees"},
        {207, "outdir\r", &dirr, "outdir", "outdir"},
        {203, "abcdefghijklmnopqrstuvwxy\r", &namc, "abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
        {202, "outdir\r", &dirc, "outdir", "outdir"},
    };
    for (const Case& c : cases) {
        click(c.k);
        gfx::test::keys(c.keys);
        run_save();
        EXPECT_EQ(*c.var, c.want) << c.k << " " << c.keys;
        EXPECT_EQ(label(c.k), c.shown) << c.k << " " << c.keys;
    }
    // A name refused or cut is said; the field shows the name the files get, inside its box.
    EXPECT_EQ(said,
              (std::vector<std::string>{"File name \"ab\" too short (3 characters at least): crns used",
                                        "File name \"xy\" too short (3 characters at least): rawdata used",
                                        "File name cut to 20 characters: abcdefghijklmnopqrst"}));
    const auto& name = b(203);
    const gfx::test::Text* shown = nullptr;
    for (const auto& t : gfx::test::texts())
        if (t.x > name.x1 && t.x < name.x2 && t.y > name.y1 && t.y < name.y2)
            shown = &t;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(core::rtrim(shown->text), "abcdefghijklmnopqrst");
    const gfx::test::Frame ink = gfx::test::extent(*shown);
    EXPECT_GE(ink.l, name.x1);
    EXPECT_LE(ink.r, name.x2);
    // The files go where the fields say, named by the first 20 characters.
    fs::create_directory("outdir");
    click(215);
    click(204);
    click(219);
    click(206);
    run_save();
    EXPECT_TRUE(fs::exists("outdir/abcdefghijklmnopqrst.crn"));
    EXPECT_TRUE(fs::exists("outdir/trees.rww"));
    EXPECT_TRUE(fs::exists("outdir/trees.pth"));
}

// A decade line of a Tucson chronology file: the site code, the year and ten value/depth pairs
// (values from `v` on, depth 5).
std::string decade_line(const std::string& site, int year, int v) {
    std::string line = fixtures::fmt("%-6s%4d", site.c_str(), year);
    for (int i = 0; i < 10; ++i)
        line += fixtures::fmt("%4d%3d", v + i, 5);
    return line;
}

// An appended save says where its blocks stand, numbered as the comparison tools read the file
// (a chronology without title lines, a blank line and CRLF line ends of another program's file
// included), and keeps the number of the chronology by year for them; a new file says nothing
// more.
TEST_F(Save, AppendedSaveSaysWhereItsChronologiesStand) {
    load();
    std::string earlier = std::string(20, ' ') + "Other site\r\nline two\r\nline three\r\n";
    for (int y : {1900, 1910})
        earlier += decade_line("OTH", y, 900) + "\r\n";
    earlier += "\r\n" + decade_line("BARE", 1950, 1000) + "\r\n";
    fixtures::write_file("work/crns.crn", earlier);
    const std::string std_years = fixtures::fmt("STD %d-%d", xfy, xly);
    const std::string rcm_ages = fixtures::fmt("RCM ages %d-%d", sfy(12), sly(12));

    click(kestaprocs::kChron);
    click(kestaprocs::kSaveCrn);
    run_save();
    EXPECT_EQ(stand::file_data.saved_chron, 3);
    click(kestaprocs::kRcsMean);
    click(kestaprocs::kSaveCrn);
    run_save();
    EXPECT_EQ(stand::file_data.saved_chron, 5); // the curve by age first, then the chronology
    EXPECT_EQ(said,
              (std::vector<std::string>{"Saved work/crns.crn: " + std_years + ", appended as chronology 3",
                                        "work/crns.crn - chronology names that would repeat made unique: "
                                        "site.STD as site.STD_2",
                                        "Saved work/crns.crn: " + rcm_ages + ", " + std_years +
                                            ", appended as chronologies 4 to 5"}));
    icf = 0;
    crcsutil::read_index("work/crns.crn");
    ASSERT_EQ(icf, 5);
    for (int s : {3, 5})
        EXPECT_EQ(cfy(s), xfy) << s;
    EXPECT_EQ(cfy(4), sfy(12));

    // New File: the save stands alone; a column file appended says no number.
    click(kestaprocs::kCrnAppend);
    click(kestaprocs::kSaveCrn);
    click(kestaprocs::kCrnAppend);
    click(kestaprocs::kCrnFormat);
    click(kestaprocs::kSaveCrn);
    click(kestaprocs::kSaveCrn);
    said.clear();
    run_save();
    EXPECT_EQ(stand::file_data.saved_chron, 2);
    EXPECT_EQ(said, (std::vector<std::string>{"Saved work/crns.crn: " + rcm_ages + ", " + std_years,
                                              "Saved work/crns.col: " + rcm_ages + ", " + std_years,
                                              "Saved work/crns.col: " + rcm_ages + ", " + std_years +
                                                  ", appended"}));
}

// The blocks of the earlier file are counted under every line end of another program's file.
TEST_F(Save, AppendedSaveCountsTheBlocksUnderEveryLineEnd) {
    load();
    const std::string std_years = fixtures::fmt("STD %d-%d", xfy, xly);
    click(kestaprocs::kChron);
    for (const std::string eol : {"\r", "\r\r\n", "\n"}) {
        std::string earlier =
            std::string(20, ' ') + "Other site" + eol + "line two" + eol + "line three" + eol;
        for (int y : {1900, 1910})
            earlier += decade_line("OTH", y, 900) + eol;
        earlier += eol + decade_line("BARE", 1950, 1000) + eol;
        fixtures::write_file("work/crns.crn", earlier);
        click(kestaprocs::kSaveCrn);
        run_save();
    }
    EXPECT_EQ(said, std::vector<std::string>(3, "Saved work/crns.crn: " + std_years +
                                                    ", appended as chronology 3"));
}

// Each chronology item alone is saved as its own block with its code, holding its series, and
// told: none is taken for "nothing chosen".
TEST_F(Save, EachChronologyItemAloneIsWritten) {
    load();
    click(kestaprocs::kCrnAppend); // New File
    run_save();
    const struct {
        int k;
        const char* code;
        const core::Mat1<double>* m;
    } items[] = {{211, "RCM", &mval}, {212, "RCS", &msmo}, {213, "RCD", &mssd}, {214, "RCE", &mserr},
                 {215, "STD", &xcrn}, {216, "CSD", &xcsd}, {217, "CSM", &xcsm}};
    for (const auto& it : items) {
        SCOPED_TRACE(it.code);
        const bool age = it.k <= kestaprocs::kRcsErr;
        said.clear();
        click(it.k);
        click(kestaprocs::kSaveCrn);
        click(it.k);
        run_save();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0], "Saved work/crns.crn: " + std::string(it.code) + " " +
                               (age ? fixtures::fmt("ages %d-%d", sfy(12), sly(12))
                                    : fixtures::fmt("%d-%d", xfy, xly)));
        const auto l = lines_of("work/crns.crn");
        ASSERT_GT(l.size(), 3u);
        for (std::size_t i = 3; i < l.size(); ++i)
            ASSERT_TRUE(core::rtrim(l[i]).ends_with(std::string("  ") + it.code)) << l[i];
        icf = 0;
        crcsutil::read_index("work/crns.crn");
        ASSERT_EQ(icf, 1);
        const int first = age ? sfy(12) : 1;
        EXPECT_EQ(cfy(1), age ? sfy(12) : xfy);
        for (int r = 1; r <= cyr(1); ++r)
            if (num(r, 1) > 0) {
                ASSERT_NEAR(crn(r, 1), (*it.m)(first + r - 1, 12), 0.0005 + 1e-9) << r;
            }
    }
}

// The first calculation smooths the chronology with the stiffness the display field shows, so a
// "Calc CRN" with nothing changed leaves the smoothed chronology as it was: two "Smooth
// Chronology" saves around it give the same file.
TEST_F(Save, ACalcCrnWithNothingChangedSavesTheSameSmoothChronology) {
    load();
    EXPECT_EQ(cdsp, kSmoothStiffness);
    EXPECT_EQ(label(85), "  40");
    click(kestaprocs::kCrnAppend); // New File
    run_save();
    click(kestaprocs::kChronSmooth);
    click(kestaprocs::kSaveCrn);
    run_save();
    const std::string first = fixtures::slurp("work/crns.crn");
    ASSERT_FALSE(first.empty());
    fs::rename("work/crns.crn", "first.crn");
    ASSERT_TRUE(crcsutil::new_chron(0));
    click(kestaprocs::kSaveCrn);
    run_save();
    EXPECT_EQ(fixtures::slurp("work/crns.crn"), first);
    EXPECT_EQ(cdsp, kSmoothStiffness);
}

// A save writes what was calculated under the options its file names: with an option changed
// since the calculation ("Calc CRN" marked) "Save CRN" and a save of calculated series refuse
// with "Calc CRN first" and open no file, while the measurements alone are saved; after "Calc
// CRN" the save holds the chronology of the options on the buttons.
TEST_F(Save, OptionsChangedSinceTheCalculationAreCalculatedFirst) {
    const struct {
        const char* what;
        bool curve_fit;
        int option;
        const char* code;
    } cases[] = {
        {"residual chosen after a standard chronology", false, 6, "RES"},
        {"no RCS smoothing after a smoothed curve", false, 9, "STD"},
        {"a spline after the negative exponential", true, 49, "STD"},
    };
    const std::string refused =
        "Calc CRN first: the options were changed since the chronology was calculated";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("work");
        fs::create_directory("work");
        for (int k : {kestaprocs::kChron, kestaprocs::kTreeMeas, 223}) {
            b(k).hi = 0;
            b(k).label = core::pad("Off", kLabel);
        }
        if (c.curve_fit)
            load();
        click(c.option);
        click(31); // Save Data
        click(kestaprocs::kChron);
        click(kestaprocs::kSaveCrn);
        click(223); // indices
        click(kestaprocs::kSaveRaw);
        click(223);
        click(kestaprocs::kTreeMeas);
        click(kestaprocs::kSaveRaw);
        click(kestaprocs::kSaveExit);
        click(26); // Calc CRN
        click(31);
        click(kestaprocs::kSaveCrn);
        click(kestaprocs::kSaveExit);
        click(23);
        said.clear();
        c.curve_fit ? kestaprocs::detrend_menu() : kestaprocs::rcs_menu();
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(said, (std::vector<std::string>{
                            refused, refused, "Saved work/rawdata.rww: 80 series",
                            "Saved work/rawdata.pth: 80 series",
                            fixtures::fmt("Saved work/crns.crn: %s %d-%d", c.code, xfy, xly)}));
        EXPECT_FALSE(fs::exists("work/rawdata.ind"));
        icf = 0;
        crcsutil::read_index("work/crns.crn");
        ASSERT_EQ(icf, 1);
        for (int i = 1; i <= xyr; ++i)
            ASSERT_NEAR(crn(i, 1), xcrn(i, 12), 0.0005 + 1e-9) << i;
    }
}

// In a folder without the save directories: typed nested directories are made on the first
// save, each file written is told with where it went, and the files read back.
TEST_F(Save, MissingDirectoriesAreMadeAndEachFileIsTold) {
    load();
    fs::remove_all("work");
    type_into(202, "work/crns\r");
    type_into(203, "gp_rcs\r");
    type_into(207, "out/raw/deep/\r"); // a trailing "/" names the same directory
    click(215);
    click(204);
    click(219);
    click(223);
    click(206);
    run_save();
    const std::string std_years = fixtures::fmt("STD %d-%d", xfy, xly);
    EXPECT_EQ(said, (std::vector<std::string>{"Saved work/crns/gp_rcs.crn: " + std_years,
                                              "Saved out/raw/deep/rawdata.rww: 80 series",
                                              "Saved out/raw/deep/rawdata.ind: 80 series",
                                              "Saved out/raw/deep/rawdata.pth: 80 series"}));
    icf = 0;
    crcsutil::read_index("work/crns/gp_rcs.crn");
    ASSERT_EQ(icf, 1);
    EXPECT_EQ(cfy(1), xfy);
    EXPECT_EQ(cly(1), xly);
    const std::vector<std::string> rww = lines_of("out/raw/deep/rawdata.rww");
    ASSERT_FALSE(rww.empty());
    EXPECT_EQ(rww.front().rfind(core::rtrim(nam(tre(1))), 0), 0u);
    EXPECT_EQ(lines_of("out/raw/deep/rawdata.pth").size(), static_cast<std::size_t>(kSaveMenuSeries));
}

// "." and "./" are the working directory; a typed absolute path of 100 characters is taken
// whole and made; fewer than two keys keep the directory, two other characters the default.
TEST_F(Save, TypedDirectoryForms) {
    load();
    std::string abs = (fs::current_path() / "long").string();
    while (abs.size() < 100)
        abs += abs.size() % 10 == 9 && abs.size() < 99 ? '/' : 'x';
    ASSERT_EQ(abs.size(), 100u);
    ASSERT_FALSE(fs::exists(abs));
    struct Case {
        std::string keys, dir, file;
    };
    const std::vector<Case> cases = {
        {".\r", ".", "crns.crn"},
        {"./\r", "./", "crns.crn"},
        {abs + "\r", abs, abs + "/crns.crn"},
        {"x\r", abs, abs + "/crns.crn"}, // one key: kept
        {"ab\r", "work", "work/crns.crn"},
        {"sub/reX\bal\r", "sub/real", "sub/real/crns.crn"}, // BackSpace takes back the X
        {"other\x1b", "sub/real", "sub/real/crns.crn"},     // Escape: as it was
    };
    click(215);
    run_save();
    for (const Case& c : cases) {
        said.clear();
        type_into(202, c.keys);
        EXPECT_EQ(dirc, c.dir) << c.keys;
        EXPECT_EQ(label(202), c.dir) << c.keys;
        click(204);
        run_save();
        EXPECT_EQ(said, std::vector<std::string>{"Saved " + c.file + fixtures::fmt(": STD %d-%d", xfy, xly)})
            << c.keys;
        icf = 0;
        crcsutil::read_index(c.file);
        EXPECT_EQ(icf, 1) << c.keys;
        fs::remove(c.file);
    }
    EXPECT_TRUE(fs::is_directory(abs));
}

// The options file keeps no save directory: a long one is used for the run and leaves the
// file as it is with the standard "work".
TEST_F(Save, LongDirectoryLeavesTheOptionsFileAsItIs) {
    crcsutil::write_default();
    const std::string with_work = fixtures::slurp(crcsutil::kDefaultFile);
    const std::string dir = "saves/" + std::string(90, 'd');
    type_into(207, dir + "\r");
    ASSERT_EQ(dirr, dir);
    crcsutil::write_default();
    EXPECT_EQ(fixtures::slurp(crcsutil::kDefaultFile), with_work);
}

// A directory that cannot be made (a file stands in its path): the error box names it, nothing
// is written and no "Saved" is said.
TEST_F(Save, DirectoryThatCannotBeMadeIsReported) {
    load();
    std::vector<std::string> errors;
    core::set_io_error_display([&](std::string_view label, std::string_view name, int status) {
        errors.push_back(std::string(label) + std::string(name) + " " + std::to_string(status));
        return true;
    });
    fixtures::write_file("blocker", "a file\n");
    type_into(202, "blocker/sub\r");
    type_into(207, "blocker/sub\r");
    click(215);
    click(204);
    click(219);
    click(206);
    run_save();
    core::set_io_error_display({});
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& e : errors)
        EXPECT_EQ(e.rfind("Make directory blocker/sub ", 0), 0u) << e;
    EXPECT_TRUE(said.empty());
    EXPECT_FALSE(fs::exists("blocker/sub"));
}

TEST_F(Save, SeriesFilesInSortOrderReadBackInEveryLayout) {
    for (int layout = 1; layout <= 3; ++layout) {
        kestaprocs::kesta_setup();
        load();
        ASSERT_EQ(tst, 4);
        click(209); // "Tree Name"
        for (int i = 1; i < layout; ++i)
            click(205);
        click(219); // measurements, with the pith file
        click(223); // indices
        click(206);
        run_save();
        ASSERT_EQ(rft, layout);
        EXPECT_EQ(label(205), rftlab(layout));
        EXPECT_EQ(tst, 5);
        EXPECT_EQ(label(209), "Tree Name");
        for (const char* f : {"work/rawdata.rww", "work/rawdata.ind", "work/rawdata.pth"})
            ASSERT_TRUE(fs::exists(f)) << f << " layout " << layout;
        for (const char* f : {"work/rawdata.trn", "work/rawdata.sfm", "work/rawdata.crv", "work/rawdata.res"})
            EXPECT_FALSE(fs::exists(f)) << f;

        // What was saved, in name order.
        struct Tree {
            std::string name;
            int first, pith;
            std::vector<double> widths, indices;
        };
        std::vector<Tree> want;
        for (int k = 1; k <= nc; ++k) {
            const int s = tre(k);
            Tree t{nam(s), fy(s), pth(s), {}, {}};
            for (int j = 1; j <= yr(s); ++j) {
                t.widths.push_back(x(ring_pos(s, j)));
                t.indices.push_back(dx(ring_pos(s, j)));
            }
            want.push_back(t);
        }
        for (std::size_t k = 1; k < want.size(); ++k)
            ASSERT_LT(want[k - 1].name, want[k].name);

        // Thousandths; Tucson files write 999 (the end marker of hundredths files) as 998,
        // compact files may be in hundredths.
        const double tol = (layout == 1 ? 0.0015 : layout == 3 ? 0.005 : 0.0005) + 1e-9;
        nc = 0;
        ASSERT_TRUE(stand::read_rft("work/rawdata.rww")) << layout;
        ASSERT_EQ(nc, kSaveMenuSeries);
        for (int i = 1; i <= nc; ++i) {
            const Tree& t = want[static_cast<std::size_t>(i - 1)];
            ASSERT_EQ(nam(i), t.name) << layout;
            ASSERT_EQ(fy(i), t.first);
            ASSERT_EQ(pth(i), t.pith) << t.name;
            ASSERT_EQ(yr(i), static_cast<int>(t.widths.size()));
            for (int j = 1; j <= yr(i); ++j)
                ASSERT_NEAR(x(ring_pos(i, j)), t.widths[static_cast<std::size_t>(j - 1)], tol);
        }
        nc = 0;
        ASSERT_TRUE(stand::read_rft("work/rawdata.ind")) << layout;
        ASSERT_EQ(nc, kSaveMenuSeries);
        for (int i = 1; i <= nc; ++i) {
            const Tree& t = want[static_cast<std::size_t>(i - 1)];
            ASSERT_EQ(nam(i), t.name);
            for (int j = 1; j <= yr(i); ++j)
                ASSERT_NEAR(x(ring_pos(i, j)), t.indices[static_cast<std::size_t>(j - 1)], tol) << layout;
        }
        for (const auto& f : fs::directory_iterator("work"))
            fs::remove(f.path());
    }
}

TEST_F(Save, NoSeriesChosenWritesNoSeriesFile) {
    load();
    click(206);
    run_save();
    EXPECT_TRUE(fs::is_empty("work"));
    // Signal-free RCS with a standard chronology: the AR indices are not offered.
    EXPECT_EQ(said, std::vector<std::string>{"Nothing chosen: turn on \"Tree Measurments\" or others"});
}

// "Save CRN" with no item on opens no file: a missing file is not made, an earlier chronology
// is neither emptied (New File) nor touched (Append), and the message says what to turn on by
// the screen's caption; "Save Multiple Series" alone chooses nothing. The message, with its key
// prompt, stays on the page.
TEST_F(Save, NoChronologyItemChosenOpensNoFile) {
    load();
    struct Case {
        const char* what;
        bool existing, append;
        int method, curves;
    };
    const Case cases[] = {
        {"no file yet", false, true, -2, 1},
        {"earlier file, New File", true, false, -2, 1},
        {"earlier file, Append, several curves", true, true, -2, 3},
        {"curve fit", true, false, 2, 1},
    };
    const std::string earlier = "an earlier chronology\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("work/crns.crn");
        if (c.existing)
            fixtures::write_file("work/crns.crn", earlier);
        idt = c.method;
        src = c.curves;
        append = c.append ? 1 : 0;
        if (c.curves > 1)
            click(kestaprocs::kMultiSeries);
        click(kestaprocs::kSaveCrn);
        said.clear();
        run_save();
        EXPECT_EQ(said, std::vector<std::string>{"Nothing chosen: turn on \"Chronology\" or others"});
        if (c.existing)
            EXPECT_EQ(fixtures::slurp("work/crns.crn"), earlier);
        else
            EXPECT_FALSE(fs::exists("work/crns.crn"));
        EXPECT_FALSE(fs::exists("work/crns.col"));
        b(kestaprocs::kMultiSeries).hi = 0;
    }

    // Both messages as the programs show them, on the strip with the key prompt, in RCS mode
    // (the most choices offered).
    idt = -2;
    src = 1;
    stand::install_displays();
    testsupport::LayoutCheck layout;
    click(kestaprocs::kSaveCrn);
    gfx::test::keys("x");
    click(kestaprocs::kSaveRaw);
    gfx::test::keys("x");
    run_save();
    layout.expect_none();
    EXPECT_EQ(layout.take_messages(),
              (std::vector<std::string>{"Nothing chosen: turn on \"Chronology\" or others",
                                        "Nothing chosen: turn on \"Tree Measurments\" or others"}));
}

// Choices the screen does not offer keep their On state but are not written: RCS curves chosen
// in an RCS save are not written by a curve-fit save, nor hidden AR indices by a standard run.
TEST_F(Save, HiddenChoicesAreNotWritten) {
    load();
    click(kestaprocs::kRcsMean);
    click(kestaprocs::kRcsSmooth);
    click(kestaprocs::kChron);
    click(kestaprocs::kSaveCrn);
    run_save();
    icf = 0;
    crcsutil::read_index("work/crns.crn");
    ASSERT_EQ(icf, 3);

    // A curve fit, standard chronology; AR indices chosen in an earlier residual run.
    idt = 2;
    jrb = 1;
    crcsutil::new_chron(0);
    b(kestaprocs::kTreeArInd).hi = 1;
    b(kestaprocs::kTreeArInd).label = core::pad("On", kLabel);
    click(kestaprocs::kCrnAppend); // New File
    click(kestaprocs::kSaveCrn);
    click(kestaprocs::kTreeMeas);
    click(kestaprocs::kSaveRaw);
    said.clear();
    run_save();
    icf = 0;
    crcsutil::read_index("work/crns.crn");
    EXPECT_EQ(icf, 1);
    EXPECT_EQ(cfy(1), xfy);
    EXPECT_EQ(cly(1), xly);
    EXPECT_EQ(said, (std::vector<std::string>{fixtures::fmt("Saved work/crns.crn: STD %d-%d", xfy, xly),
                                              "Saved work/rawdata.rww: 80 series",
                                              "Saved work/rawdata.pth: 80 series"}));
    EXPECT_FALSE(fs::exists("work/rawdata.res"));
    // Kept for when they are offered again.
    for (int k : {kestaprocs::kRcsMean, kestaprocs::kRcsSmooth, kestaprocs::kTreeArInd}) {
        EXPECT_EQ(b(k).hi, 1) << k;
        EXPECT_EQ(label(k), "On") << k;
    }
}

TEST_F(Save, ChoicesFollowTheMethod) {
    load();
    // RCS, one curve, signal-free on, standard chronology.
    b(218).hi = 1;
    b(218).label = core::pad("On", kLabel);
    run_save();
    for (int k : {211, 212, 213, 214, 221})
        EXPECT_EQ(b(k).on, 1) << k;
    for (int k : {218, 224})
        EXPECT_EQ(b(k).on, 0) << k;
    EXPECT_EQ(b(218).hi, 0); // switched off while hidden
    EXPECT_NE(gfx::test::find_text("Mean RCS curve"), nullptr);
    EXPECT_NE(gfx::test::find_text(".sfm"), nullptr);
    EXPECT_EQ(gfx::test::find_text("Save Multiple Series"), nullptr);
    EXPECT_EQ(gfx::test::find_text(".res"), nullptr);

    // Several curves: the multiple-series choice is offered.
    src = 2;
    click(218);
    run_save();
    EXPECT_EQ(b(218).on, 1);
    EXPECT_EQ(b(218).hi, 1);

    // A curve fit without signal-free, ARS chronology: a hidden choice keeps its state and
    // cannot be clicked.
    idt = 2;
    sfo = 1;
    jrb = 3;
    b(212).hi = 1;
    click(212);
    click(221);
    click(224);
    run_save();
    for (int k : {211, 212, 213, 214, 218, 221})
        EXPECT_EQ(b(k).on, 0) << k;
    EXPECT_EQ(b(212).hi, 1);
    EXPECT_EQ(b(221).hi, 0);
    EXPECT_EQ(b(224).on, 1);
    EXPECT_EQ(b(224).hi, 1);
    EXPECT_EQ(gfx::test::find_text("Mean RCS curve"), nullptr);
    EXPECT_NE(gfx::test::find_text("Tree AR Indices"), nullptr);
}

TEST_F(Save, SortCycleAndResort) {
    load();
    tst = 5;
    click(209);
    run_save();
    EXPECT_EQ(tst, 6);
    EXPECT_EQ(label(209), "Pith Year");
    for (int k = 2; k <= nc; ++k)
        ASSERT_LE(pth(tre(k - 1)), pth(tre(k)));
    click(209); // Kesta offers six sorts
    run_save();
    EXPECT_EQ(tst, 1);
    EXPECT_EQ(label(209), "Not Sorted");
    for (int k = 1; k <= nc; ++k)
        ASSERT_EQ(tre(k), k);

    core::set_program(core::Program::sylvor);
    tst = 6;
    click(209);
    click(209);
    run_save();
    EXPECT_EQ(tst, 1); // through "Last Year"
    tst = 6;
    click(209);
    run_save();
    EXPECT_EQ(tst, 7);
    EXPECT_EQ(label(209), "Last Year");
}

TEST_F(Save, OpenedFromBothDetrendingMenus) {
    // RCS menu: "Save Data", the chronology on, "Save CRN", "Exit", "Quit".
    click(31);
    click(215);
    click(204);
    click(199);
    click(23);
    kestaprocs::rcs_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    ASSERT_TRUE(fs::exists("work/crns.crn"));
    icf = 0;
    crcsutil::read_index("work/crns.crn");
    EXPECT_EQ(icf, 1);

    // Curve-fit menu: its chronology, as a column file.
    fs::remove("work/crns.crn");
    crcsutil::start_init();
    click(31);
    click(200);
    click(204);
    click(199);
    click(23);
    kestaprocs::detrend_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_TRUE(fs::exists("work/crns.col"));
    EXPECT_EQ(b(211).on, 0); // no RCS curve items for a curve fit
}

} // namespace
