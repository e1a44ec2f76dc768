// Loading Vimo's list: reading "Vimo.fil", keeping and loading the usable files, dropping the
// refused ones, the chronology pseudo-series and the summary of the current file; the demo
// directory and its help file.
#include "crossdater/list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/stop.h"
#include "core/text.h"
#include "crossdater/start.h"
#include "crossdater/store.h"
#include "crossdater/tables.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/layout_check.h"
#include "testing/vimo_setup.h"

namespace {

using fixtures::fmt;
using vimotest::messages;
using vimotest::write_file;

// A Tucson raw file of `cores` series of n rings from `first` (0.001 mm), widths varying by year
// and by core so that correlations are defined.
std::string site(const std::string& prefix, int cores, int first, int n) {
    std::string out;
    for (int c = 1; c <= cores; ++c) {
        std::vector<int> v;
        for (int j = 0; j < n; ++j) {
            const int year = first + j;
            v.push_back(1000 + static_cast<int>(400 * std::sin(0.9 * year) + 150 * std::cos(2.3 * year * c) +
                                                5 * (n - j)));
        }
        out += fixtures::tucson(prefix + std::to_string(c), first, v, -9999);
    }
    return out;
}

// A Tucson index file: values (file units, 9990 absent) and depths from `first`, the positions
// before `first` in its decade and after the last value filled with 9990 and depth 0.
std::string index_file(const std::string& code, int first, const std::vector<int>& v,
                       const std::vector<int>& d) {
    const int lead = ((first % 10) + 10) % 10;
    std::vector<int> vv(static_cast<std::size_t>(lead), 9990), dd(static_cast<std::size_t>(lead), 0);
    vv.insert(vv.end(), v.begin(), v.end());
    dd.insert(dd.end(), d.begin(), d.end());
    while (vv.size() % 10 != 0) {
        vv.push_back(9990);
        dd.push_back(0);
    }
    std::string out;
    for (std::size_t l = 0; l < vv.size() / 10; ++l) {
        const int year = l == 0 ? first : first - lead + 10 * static_cast<int>(l);
        std::string line = fmt("%-6.6s%4d", code.c_str(), year);
        for (std::size_t s = 0; s < 10; ++s)
            line += fmt("%4d%3d", vv[10 * l + s], dd[10 * l + s]);
        out += line + "  IND\n";
    }
    return out;
}

// Two Heidelberg series spanning 12001 years, -10000 to 2000.
const std::string kLong = fixtures::heidel("LONG1", -10000, std::vector<int>(10, 500), "1/1000 mm") +
                          fixtures::heidel("LONG2", 1991, std::vector<int>(10, 500), "1/1000 mm");

class VimoList : public vimotest::VimoTest {
  protected:
    void SetUp() override {
        VimoTest::SetUp();
        dir.enter("vimolist");
        vimoprocs::set_up_graph();
    }
    // Writes the files and the list, then loads as the start does.
    void load(const std::map<std::string, std::string>& files, const std::vector<std::string>& list) {
        for (const auto& [name, text] : files)
            write_file(name, text);
        std::string l;
        for (const auto& n : list)
            l += n + "\n";
        write_file("Vimo.fil", l);
        vimoutil::read_list();
        vimoutil::check_files();
        vimoutil::show_crns();
    }
};

// The store after a load: cores and pseudo-series packed in the pool, each pseudo-series the
// chronology of its entry with its rings flagged by sample depth.
void expect_packed() {
    using namespace vimodata;
    EXPECT_EQ(nd, nc + nfil);
    EXPECT_EQ(ad(1), 1);
    for (int i = 1; i <= nd; ++i) {
        ASSERT_EQ(ad(i + 1) - ad(i), yr(i)) << "slot " << i;
        EXPECT_EQ(ly(i), fy(i) + yr(i) - 1) << "slot " << i;
    }
    for (int k = 1; k <= nfil; ++k) {
        const int d = nc + k;
        EXPECT_EQ(fy(d), cfy(k));
        ASSERT_EQ(yr(d), cyr(k));
        EXPECT_EQ(nam(d), vimoutil::crn_id(cnam(k)));
        for (int j = 1; j <= yr(d); ++j) {
            EXPECT_EQ(ax(ring_pos(d, j)), crn(j, k));
            EXPECT_EQ(xok(ring_pos(d, j)), num(j, k) > 0 ? 1 : 0);
        }
    }
}

TEST_F(VimoList, LoadingCases) {
    using namespace vimodata;
    const std::string sa = site("A", 3, 1901, 80), sb = site("B", 2, 1890, 70);
    struct Case {
        std::string title;
        std::map<std::string, std::string> files;
        std::vector<std::string> list;
        int nfil, nraw, nc;
        std::string current;  // name of entry 1 (the current file)
        std::string message1; // years of the current chronology
        int boxes;            // message boxes shown while loading
        int b67;              // "Move Core" shown
    };
    const std::vector<Case> cases = {
        {"missing, unrecognised, two raw",
         {{"a.rwl", sa}, {"b.rwl", sb}, {"junk.txt", "hello\nworld\n"}},
         {"gone.rwl", "junk.txt", "a.rwl", "b.rwl"},
         2,
         2,
         3,
         "a.rwl",
         "Years  1901 to  1980",
         2, // the listing waits: "File type unknown junk.txt ...", "1 listed file cannot be used"
         1},
        {"index file first",
         {{"i.crn", index_file("ICRN", 1953, {1000, 1100, 900}, {3, 4, 5})}, {"b.rwl", sb}},
         {"i.crn", "b.rwl"},
         2,
         1,
         2,
         "i.crn",
         "Years  1953 to  1955",
         0,
         0},
        {"one raw file", {{"a.rwl", sa}}, {"a.rwl"}, 1, 1, 3, "a.rwl", "Years  1901 to  1980", 0, 0},
        // 12001 years: read, but its chronology is refused; the file loaded before it stays.
        {"a span of 12001 years dropped",
         {{"long.fh", kLong}, {"a.rwl", sa}},
         {"long.fh", "a.rwl"},
         1,
         1,
         3,
         "a.rwl",
         "Years  1901 to  1980",
         1,
         0},
        {"no usable file", {{"junk.txt", "x\n"}}, {"junk.txt", "none.rwl"}, 0, 0, 0, "", "", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        vimodata::reset();
        vimoprocs::set_up_graph();
        gfx::erase();
        vimotest::answer(5);
        load(c.files, c.list);
        EXPECT_EQ(nfil, c.nfil);
        EXPECT_EQ(nraw, c.nraw);
        EXPECT_EQ(nc, c.nc);
        EXPECT_EQ(cf, 1);
        EXPECT_EQ(static_cast<int>(messages().size()), c.boxes);
        EXPECT_EQ(core::rtrim(b(101).label), c.current);
        EXPECT_EQ(core::rtrim(mtext(1)), c.message1);
        EXPECT_EQ(mtext(3), core::pad("Number of cores  " + core::fmt_i(c.nc, 5), 60));
        EXPECT_EQ(b(67).on, c.b67);
        expect_packed();
        if (c.nfil > 0) {
            EXPECT_EQ(chc(1), 1);
            EXPECT_EQ(chs, 1);
        }
        gfx::test::clear_script();
    }
}

TEST_F(VimoList, RefusedFileLeavesTheCoresAndBankOfTheOthers) {
    using namespace vimodata;
    // b.rwl loads first (last to first), then the long file is refused after its cores were read:
    // the store holds b's cores again and b's chronology moves to entry 1.
    write_file("b.rwl", site("B", 2, 1890, 70));
    write_file("long.fh", kLong);
    write_file("Vimo.fil", "long.fh\nb.rwl\n");
    vimotest::answer(1);
    vimoutil::read_list();
    vimoutil::check_files();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].substr(0, 25), "Chronology too long, max=");
    EXPECT_EQ(nfil, 1);
    EXPECT_EQ(core::rtrim(cnam(1)), "b.rwl");
    EXPECT_EQ(nc, 2);
    EXPECT_EQ(core::rtrim(nam(1)), "B1");
    EXPECT_EQ(fy(1), 1890);
    EXPECT_EQ(cfy(1), 1890);
    EXPECT_EQ(cyr(1), 70);
    EXPECT_GT(num(1, 1), 0);
}

// Two listed files of one stem share one saved-series file: the note that it holds later work
// goes with the file it was saved from (the one whose series it holds), not with the other.
TEST_F(VimoList, TheLaterSavedSeriesNoteNamesItsOwnSource) {
    const vimotest::UtcZone utc;
    std::vector<int> v;
    for (int j = 0; j < 60; ++j)
        v.push_back(800 + 37 * (j % 7) + 11 * (j % 5));
    const std::string rwl = site("R", 2, 1890, 60);
    const std::string fh_as_tucson =
        fixtures::tucson("H1", 1890, v, -9999) + fixtures::tucson("H2", 1890, v, -9999);
    for (const auto& [rww, source] : {std::pair{rwl, "names.rwl"}, std::pair{fh_as_tucson, "names.fh"}}) {
        SCOPED_TRACE(source);
        vimodata::reset();
        vimoprocs::set_up_graph();
        write_file("names.rwl", rwl);
        write_file("names.fh", fixtures::heidel("H1", 1890, v, "1/1000 mm") +
                                   fixtures::heidel("H2", 1890, v, "1/1000 mm"));
        write_file("names.RWW", rww);
        write_file("Vimo.fil", "names.rwl\nnames.fh\n");
        vimotest::stamp_at("names.rwl", 60);
        vimotest::stamp_at("names.fh", 60);
        vimotest::stamp_at("names.RWW", 24 * 60 + 10 * 60 + 30);
        testsupport::Heard heard;
        gfx::test::clear_script();
        vimotest::answer(1);
        vimoutil::read_list();
        vimoutil::check_files();
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(heard.said(),
                  std::vector<std::string>{"names.RWW (saved 2020-01-02 10:30) is later than " +
                                           std::string(source) +
                                           ": list names.RWW in Vimo.fil to go on with the work "
                                           "saved there"});
    }
}

TEST_F(VimoList, ListReadsAtMost100NamesAndShowsEachWithItsType) {
    std::string l;
    for (int i = 1; i <= 120; ++i)
        l += vimotest::numbered("file", i) + ".rwl\n";
    write_file("Vimo.fil", l);
    write_file("file2.rwl", site("A", 1, 1900, 30));
    write_file("file3.rwl", "not a data file\n");
    auto at = [](int x, int y) {
        for (const auto& t : gfx::test::texts())
            if (t.x == x && t.y == y)
                return core::rtrim(t.text);
        return std::string("(none)");
    };
    // The first page: 33 rows from y 260, 39 apart, the last ending above the message strip; it
    // lists files that cannot be used, so it waits for a key before the next page.
    EXPECT_THROW(vimoutil::read_list(), gfx::test::ScriptEnded);
    EXPECT_EQ(at(200, 260), "file1.rwl");
    EXPECT_EQ(at(920, 260), "File does not exist");
    EXPECT_EQ(at(920, 299), "Tuscon Raw");
    EXPECT_EQ(at(920, 338), "Format not recognised");
    EXPECT_EQ(at(200, 260 + 39 * 32), "file33.rwl");
    EXPECT_EQ(vimotest::messages(),
              std::vector<std::string>{"File type unknown file3.rwl (tried Tucson, compact, Heidelberg)"});
    for (const auto& t : gfx::test::texts())
        if (t.x == 200 || t.x == 920)
            EXPECT_LT(gfx::test::extent(t).b, 1550) << t.text;

    // The whole list: four pages (33, 33, 33 and 1 rows), each held by a key (the first by two:
    // the file of no known layout, then the others); every page keeps its texts apart and on
    // the page.
    gfx::erase();
    gfx::test::clear_script();
    vimotest::answer(5);
    testsupport::LayoutCheck check;
    const testsupport::Heard heard;
    vimoutil::read_list();
    check.expect_none();
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{"File type unknown file3.rwl (tried Tucson, compact, Heidelberg)",
                                        "31 listed files cannot be used", "33 listed files cannot be used",
                                        "33 listed files cannot be used", "1 listed file cannot be used"}));
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(vimodata::nfil, 100);
    EXPECT_EQ(core::rtrim(vimodata::cnam(100)), "file100.rwl");
    EXPECT_EQ(vimodata::rawok(2), 1);
    EXPECT_EQ(vimodata::rftype(2), 3);
    EXPECT_EQ(vimodata::rftype(3), 5);
    EXPECT_EQ(at(200, 260), "file100.rwl");
}

// The layout stands at x 920 beside a name that ends before it, and clear of a longer name.
TEST_F(VimoList, LayoutStandsClearOfALongName) {
    const std::string fits(30, 'a'), longest(60, 'b'), longer = std::string(31, 'c') + ".rwl";
    write_file("Vimo.fil", fits + ".rwl\n" + longest + "\n" + longer + "\n");
    for (const std::string& f : {fits + ".rwl", longest, longer})
        write_file(f, site("A", 1, 1900, 30));
    testsupport::LayoutCheck check;
    vimoutil::read_list();
    check.expect_none();
    std::vector<int> xs;
    for (const auto& t : gfx::test::texts())
        if (core::trim(t.text) == "Tuscon Raw")
            xs.push_back(t.x);
    EXPECT_EQ(xs, (std::vector<int>{920, 1460, 1460}));
}

TEST_F(VimoList, UnusableFilesStayListedWithTheirReasonUntilAKey) {
    write_file("Vimo.fil", "nothere.rwl\nempty.rwl\nnotes.txt\nb.rwl\n");
    write_file("empty.rwl", "\n  \n");
    write_file("notes.txt", "not a data file\n");
    write_file("b.rwl", site("B", 2, 1890, 70));
    auto at = [](int x, int y) {
        for (const auto& t : gfx::test::texts())
            if (t.x == x && t.y == y)
                return core::rtrim(t.text);
        return std::string("(none)");
    };
    // Without a key the listing is what the window shows while it waits.
    EXPECT_THROW(vimoutil::read_list(), gfx::test::ScriptEnded);
    const char* const rows[4][2] = {{"nothere.rwl", "File does not exist"},
                                    {"empty.rwl", "empty file"},
                                    {"notes.txt", "Format not recognised"},
                                    {"b.rwl", "Tuscon Raw"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(at(200, 260 + 39 * i), rows[i][0]);
        EXPECT_EQ(at(920, 260 + 39 * i), rows[i][1]);
    }
    EXPECT_EQ(messages(),
              std::vector<std::string>{"File type unknown notes.txt (tried Tucson, compact, Heidelberg)"});
    for (const auto& t : gfx::test::texts())
        EXPECT_EQ(t.text.find("fail err"), std::string::npos) << t.text;
    // Two keys go on (the file of no known layout, then the two others): only the raw file loads.
    gfx::erase();
    vimotest::answer(2);
    vimoutil::read_list();
    vimoutil::check_files();
    EXPECT_EQ(vimodata::nfil, 1);
    EXPECT_EQ(core::rtrim(vimodata::cnam(1)), "b.rwl");
    EXPECT_EQ(gfx::test::pending(), 0);
}

// A listed file that cannot be opened (a folder of that name) is said by its error box and
// counted with the files that cannot be used; its layout is not said to be unknown.
TEST_F(VimoList, AListedFileThatCannotBeOpenedIsNoFileOfUnknownLayout) {
    write_file("Vimo.fil", "sub.rwl\nb.rwl\n");
    std::filesystem::create_directory("sub.rwl");
    write_file("b.rwl", site("B", 2, 1890, 70));
    vimotest::answer(2);
    const testsupport::Heard heard;
    vimoutil::read_list();
    EXPECT_EQ(heard.said(), (std::vector<std::string>{"Open sub.rwl fail err =    21: Is a directory",
                                                      "1 listed file cannot be used"}));
    bool shown = false;
    for (const auto& t : gfx::test::texts())
        shown = shown || (t.x == 920 && t.y == 260 && core::rtrim(t.text) == "File cannot be read");
    EXPECT_TRUE(shown);
    vimoutil::check_files();
    EXPECT_EQ(vimodata::nfil, 1);
    EXPECT_EQ(core::rtrim(vimodata::cnam(1)), "b.rwl");
}

TEST_F(VimoList, MissingOrUnreadableListIsSaidAndVimoStartsWithoutFiles) {
    vimotest::answer(1);
    vimoutil::read_list();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Vimo.fil does not exist");
    EXPECT_EQ(vimodata::nfil, 0);
    // The program goes on to its start menu, whose menus say there is no file; Quit ends it
    // with status 0.
    vimotest::answer(1);
    gfx::test::click(2370, 170); // Crossdate: the script ends at the message's key wait
    EXPECT_THROW(vimoprocs::vimo(), gfx::test::ScriptEnded);
    EXPECT_EQ(messages(), std::vector<std::string>{"No usable file in Vimo.fil"});
    vimotest::answer(1);
    gfx::test::click(2320, 50); // Quit
    EXPECT_EQ(vimoprocs::vimo(), 0);

    // A list that cannot be opened (a folder of that name): its error box, no files.
    std::filesystem::create_directory("Vimo.fil");
    vimotest::answer(1);
    vimoutil::read_list();
    EXPECT_EQ(vimodata::nfil, 0);
}

TEST_F(VimoList, PseudoSeriesNames) {
    struct Case {
        const char *listed, *id;
    };
    for (const Case c :
         {Case{"data/site12.rwl", "site12"}, Case{"..\\old\\abcdefghijk.raw", "abcdefgh"}, Case{"abcd", ""},
          Case{"ab", ""}, Case{"plain.rwl", "plain"}, Case{"d/x/abc.rwl", "abc"}, Case{"d/x/ab.c", ""}}) {
        EXPECT_EQ(vimoutil::crn_id(c.listed), core::pad(c.id, 8)) << c.listed;
    }
}

// Chronology ids that would repeat (one name in two folders, names alike in their first 8
// characters) are made unique in list order, the first keeping its id, and said once with the
// listed names; a file listed again keeps the id it had.
TEST_F(VimoList, ChronologyIdsNeverRepeat) {
    using namespace vimodata;
    const char* listed[] = {"a/site.rwl",     "b/site.rwl", "siteABCDE1.rwl",
                            "siteABCDE2.rwl", "b/site.rwl", "other.rwl"};
    nfil = 6;
    for (int i = 1; i <= nfil; ++i) {
        cnam(i) = core::pad(listed[i - 1], kLabel);
        cfy(i) = 1900;
        cyr(i) = 0;
    }
    vimotest::answer(2);
    testsupport::Heard heard;
    vimoutil::say_crn_ids();
    vimoutil::show_crns();
    std::vector<std::string> ids;
    for (int d = nc + 1; d <= nd; ++d)
        ids.push_back(core::rtrim(nam(d)));
    EXPECT_EQ(ids, (std::vector<std::string>{"site", "site_2", "siteABCD", "siteAB_2", "site_2", "other"}));
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{"Chronology ids that would repeat made unique: b/site.rwl "
                                        "as site_2, siteABCDE2.rwl as siteAB_2"}));
}

TEST_F(VimoList, DepthZeroGivesAnInvalidRing) {
    using namespace vimodata;
    write_file("i.crn", index_file("ICRN", 1995, {1000, 9990, 1200, 800}, {4, 0, 5, 6}));
    write_file("a.rwl", site("A", 2, 1950, 60));
    write_file("Vimo.fil", "a.rwl\ni.crn\n");
    vimoutil::read_list();
    vimoutil::check_files();
    vimoutil::show_crns();
    ASSERT_EQ(nfil, 2);
    const int d = nc + 2;
    ASSERT_EQ(yr(d), 4);
    EXPECT_EQ(fy(d), 1995);
    const int want[4] = {1, 0, 1, 1};
    for (int j = 1; j <= 4; ++j)
        EXPECT_EQ(xok(ring_pos(d, j)), want[j - 1]) << j;
    EXPECT_DOUBLE_EQ(ax(ring_pos(d, 3)), 1.2);
    expect_packed();
}

TEST_F(VimoList, FullPoolLeavesTheChronologiesEmptyWithOneMessage) {
    using namespace vimodata;
    // Cores fill the pool to its last position: no chronology fits after them.
    nfil = 2;
    cnam(1) = core::pad("a.rwl", 60);
    cnam(2) = core::pad("b.rwl", 60);
    cfy(1) = cfy(2) = 1900;
    cyr(1) = cyr(2) = 10;
    cly(1) = cly(2) = 1909;
    nc = 1;
    fy(1) = 1;
    yr(1) = kPool;
    ly(1) = kPool;
    ad(2) = kPool + 1;
    cf = 1;
    vimotest::answer(1);
    vimoutil::show_crns();
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(nd, 3);
    EXPECT_EQ(yr(2), 0);
    EXPECT_EQ(yr(3), 0);
    EXPECT_EQ(ad(4), kPool + 1);
}

// ---- the demo directory

namespace fs = std::filesystem;

TEST_F(VimoList, DemoLoadsEveryListedFile) {
    using namespace vimodata;
    for (const auto& e : fs::directory_iterator(fs::path(TR_SOURCE_DIR) / "demo"))
        fs::copy(e.path(), fs::current_path() / e.path().filename());
    vimoutil::read_list();
    vimoutil::check_files();
    vimoutil::show_crns();
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(nfil, 4);
    EXPECT_EQ(nraw, 3);
    const int types[4] = {3, 1, 2, 4};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(rftype(k), types[k - 1]) << k;
        EXPECT_GT(cyr(k), 100) << k;
    }
    EXPECT_EQ(nc, 24);
    // The common signal shows in the summary.
    EXPECT_GT(std::stod(mtext(5).substr(18, 6)), 0.2);
    expect_packed();
}

TEST(VimoDemoHelp, RecordsForEveryStartButtonAndMessage) {
    std::ifstream in(fs::path(TR_SOURCE_DIR) / "demo" / "Help.prn");
    std::string line;
    ASSERT_TRUE(std::getline(in, line) && std::getline(in, line));
    std::set<int> buttons, msgs;
    bool general = false, end = false;
    while (!end && std::getline(in, line)) {
        const int mark = core::int_field(line, 1, 2), b = core::int_field(line, 3, 4),
                  m = core::int_field(line, 7, 4), n = core::int_field(line, 11, 4);
        ASSERT_GT(core::rtrim(core::sub(line, 15, 80)).size(), 0u) << line;
        end = mark == 0;
        // The record for "nothing under the pointer" must come before any other with message 0.
        if (!end && m == 0 && b == 0)
            general = buttons.empty();
        if (b != 0)
            buttons.insert(b);
        if (m != 0)
            msgs.insert(m);
        ASSERT_LE(n, 8) << line; // as many lines as the help box holds
        for (int t = 0; t < n; ++t) {
            ASSERT_TRUE(std::getline(in, line));
            EXPECT_LE(line.size(), 80u);
        }
    }
    EXPECT_TRUE(end);
    EXPECT_TRUE(general);
    for (int k = 94; k <= 115; ++k)
        EXPECT_EQ(buttons.count(k), 1u) << k;
    for (int k = 20; k <= 37; ++k)
        EXPECT_EQ(msgs.count(k), 1u) << k;
}

} // namespace
