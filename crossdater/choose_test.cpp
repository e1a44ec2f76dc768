// The choose menu: list clicks and paging, the modes and their choices, the mean core, deleting
// and moving cores (with the file they are appended to), and one run of the menu's loop.
#include "crossdater/choose.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/text.h"
#include "crossdater/copies.h"
#include "crossdater/crossdate.h"
#include "crossdater/readers.h"
#include "crossdater/start.h"
#include "crossdater/store.h"
#include "crossdater/tables.h"
#include "crossdater/transform.h"
#include "crossdater/writers.h"
#include "platform/gfx.h"
#include "series/warn.h"
#include "testing/file_limit.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/vimo_setup.h"

namespace {

using vimotest::add_core;
using vimotest::click_button;
using vimotest::lines_of;
using vimotest::messages;

std::vector<double> ramp(int n, double w0, double step = 0.01) {
    std::vector<double> v;
    for (int j = 0; j < n; ++j)
        v.push_back(w0 + step * (j % 17) + 0.003 * (j % 5));
    return v;
}

// The page's texts that hold `part`, trimmed.
std::vector<std::string> shown(const std::string& part) {
    std::vector<std::string> r;
    for (const auto& t : gfx::test::texts())
        if (t.text.find(part) != std::string::npos)
            r.push_back(core::trim(t.text));
    return r;
}

// Everything a core operation may change, for comparing the store before and after.
struct Snapshot {
    int nc, nd, chs;
    std::vector<std::string> nam;
    std::vector<int> fy, ly, yr, ad, xok, chc;
    std::vector<double> x, ax;
    static Snapshot take() {
        namespace v = vimodata;
        Snapshot s{v::nc, v::nd, v::chs, {}, {}, {}, {}, {}, {}, {}, {}, {}};
        for (int k = 1; k <= v::nd + 2; ++k) {
            s.nam.push_back(v::nam(k));
            s.fy.push_back(v::fy(k));
            s.ly.push_back(v::ly(k));
            s.yr.push_back(v::yr(k));
            s.ad.push_back(v::ad(k));
        }
        for (int p = 1; p < v::ad(v::nd + 3); ++p) {
            s.x.push_back(v::x(p));
            s.ax.push_back(v::ax(p));
            s.xok.push_back(v::xok(p));
        }
        for (int i = 1; i <= v::chs; ++i)
            s.chc.push_back(v::chc(i));
        return s;
    }
    bool operator==(const Snapshot&) const = default;
};

class VimoChoose : public vimotest::VimoTest {
  protected:
    void SetUp() override {
        VimoTest::SetUp();
        dir.enter("vimochoose");
        vimoprocs::set_up_graph();
        vimoprocs::choose_screen = nullptr;
    }
    // The cores in store as the current raw file with its chronology, the pair 1 and 2 set up.
    static void loaded(const std::string& name = "site.rwl") {
        vimotest::raw_file(name);
        vimodata::tr1 = 1;
        vimodata::tr2 = 2;
        ASSERT_TRUE(vimoutil::set_chs());
    }
    // A click at list position pos (1 .. 210).
    static void list_at(int pos) {
        const int c = (pos - 1) / 30, r = (pos - 1) % 30;
        vimoutil::list_click(200 + 2500 * c / 7 + 20, 240 + 1400 * r / 30 + 20);
    }
    // A queued click at list position pos (1 .. 210), for the menu's loop.
    static void list_at_menu(int pos) {
        const int c = (pos - 1) / 30, r = (pos - 1) % 30;
        gfx::test::click(200 + 2500 * c / 7 + 20, 240 + 1400 * r / 30 + 20);
    }
    static void choice(std::vector<int> v) {
        vimodata::chs = static_cast<int>(v.size());
        for (int i = 1; i <= vimodata::chs; ++i)
            vimodata::chc(i) = v[static_cast<std::size_t>(i - 1)];
    }
    static std::vector<int> choice() {
        std::vector<int> v;
        for (int i = 1; i <= vimodata::chs; ++i)
            v.push_back(vimodata::chc(i));
        return v;
    }
};

TEST_F(VimoChoose, ListClicksPagingAndPick) {
    using namespace vimodata;
    for (int i = 1; i <= 250; ++i)
        add_core(vimotest::numbered("C", i), 1900, ramp(20, 1.0));
    vimoutil::set_mode(vimoutil::kPick);
    choice({0, 0});
    sccc = 180;
    list_at(1);
    EXPECT_EQ(choice(), (std::vector<int>{181, 0}));
    list_at(31); // second column, first row
    EXPECT_EQ(choice(), (std::vector<int>{181, 211}));
    list_at(1); // clears the top
    EXPECT_EQ(choice(), (std::vector<int>{0, 211}));
    list_at(100); // entry 280 is past nd
    EXPECT_EQ(choice(), (std::vector<int>{0, 211}));
    list_at(5);
    EXPECT_EQ(choice(), (std::vector<int>{185, 211}));
    list_at(7); // both set: a new pair begins with it, the bottom picked next
    EXPECT_EQ(choice(), (std::vector<int>{187, 0}));
    list_at(5);
    EXPECT_EQ(choice(), (std::vector<int>{187, 185}));

    sccc = 0;
    vimoutil::page(1);
    EXPECT_EQ(sccc, 40);
    vimoutil::page(1);
    EXPECT_EQ(sccc, 40);
    vimoutil::page(-1);
    EXPECT_EQ(sccc, 0);

    // Delete and Mean toggle; Edit takes one.
    vimoutil::set_mode(vimoutil::kDelete);
    choice({});
    list_at(3);
    list_at(7);
    list_at(9);
    list_at(7);
    EXPECT_EQ(choice(), (std::vector<int>{3, 9}));
    vimoutil::set_mode(vimoutil::kEdit);
    EXPECT_EQ(choice(), (std::vector<int>{3}));
    list_at(12);
    EXPECT_EQ(choice(), (std::vector<int>{12}));
}

TEST_F(VimoChoose, DefaultMeanNames) {
    using namespace vimodata;
    struct Case {
        const char* id;
        const char* name;
    } cases[] = {{"AB", "ABM     "},
                 {"A", "A M     "},
                 {"ABCDEFGH", "ABCDEFGM"},
                 {"ABCDEFG", "ABCDEFGM"},
                 {"ABC", "ABCM    "}};
    for (const auto& c : cases) {
        nam(1) = core::pad(c.id, kId);
        EXPECT_EQ(vimoutil::mean_name(1), c.name) << c.id;
    }
}

TEST_F(VimoChoose, MeanCoreAveragesTheOverlap) {
    using namespace vimodata;
    const auto a = ramp(51, 1.0), bw = ramp(61, 2.0, 0.02);
    add_core("AB", 1900, a);  // 1900-1950
    add_core("CD", 1940, bw); // 1940-2000
    add_core("EF", 1920, ramp(30, 0.5));
    loaded();
    const std::string chron = nam(nc + 1);
    vimoutil::set_mode(vimoutil::kMean);
    choice({1, 2});
    vimoutil::set_mode(vimoutil::kMean);
    EXPECT_EQ(mtext(16).substr(15, 8), "ABM     ");
    bool paired = false;
    ASSERT_EQ(unsaved, 0);
    ASSERT_TRUE(vimoutil::mean_create(paired));
    EXPECT_EQ(unsaved, 1); // the file on disk lacks the new core
    EXPECT_TRUE(paired);
    ASSERT_EQ(nc, 4);
    EXPECT_EQ(nd, 5);
    EXPECT_EQ(nam(4), "ABM     ");
    EXPECT_EQ(nam(5), chron);
    EXPECT_EQ(fy(4), 1900);
    EXPECT_EQ(ly(4), 2000);
    ASSERT_EQ(yr(4), 101);
    for (int y = 1900; y <= 2000; ++y) {
        const int p = ring_pos(4, y - 1900 + 1);
        double want = 0;
        if (y < 1940)
            want = a[static_cast<std::size_t>(y - 1900)];
        else if (y > 1950)
            want = bw[static_cast<std::size_t>(y - 1940)];
        else
            want = (a[static_cast<std::size_t>(y - 1900)] + bw[static_cast<std::size_t>(y - 1940)]) / 2;
        EXPECT_NEAR(x(p), want, 1e-12) << y;
        EXPECT_EQ(xok(p), 1);
    }
    EXPECT_TRUE(vimotest::packed());
    EXPECT_TRUE(vimoutil::copies_ready());
    EXPECT_EQ(cyr(1), 101); // the chronology was rebuilt over the new core too

    // A typed name of 2 to 8 characters names the next mean core.
    b(69).label = core::pad("MYMEAN", kLabel);
    choice({1, 3});
    ASSERT_TRUE(vimoutil::mean_create(paired));
    EXPECT_EQ(nam(5), "MYMEAN  ");
}

TEST_F(VimoChoose, MeanCoreRefusalsLeaveTheStore) {
    using namespace vimodata;
    add_core("AB", 1900, ramp(21, 1.0)); // 1900-1920
    add_core("CD", 1930, ramp(21, 1.2)); // 1930-1950
    loaded();
    choice({1, 2});
    const auto before = Snapshot::take();
    bool paired = false;
    vimotest::answer(3);
    EXPECT_FALSE(vimoutil::mean_create(paired));
    choice({1, nc + 1}); // one core and a chronology
    EXPECT_FALSE(vimoutil::mean_create(paired));
    choice({1, 2});
    const int keep = nd;
    nd = kSlots - 2; // no room for another slot and the two copies
    EXPECT_FALSE(vimoutil::mean_create(paired));
    nd = keep;
    EXPECT_EQ(messages(), (std::vector<std::string>{"Warning - trees do not overlap ?",
                                                    "Need more than one core", "Would be too many trees"}));
    EXPECT_TRUE(Snapshot::take() == before);
    EXPECT_EQ(unsaved, 0);
}

// A mean's id repeats no listed series': two means of one first core are ABM and ABM_2, a typed
// name of a core gets "_2"; the choice line and the confirmation name the id it gets and the
// name that was taken, and message 16 shows the default as the mean would get it.
TEST_F(VimoChoose, MeanIdsAreUnique) {
    using namespace vimodata;
    add_core("AB", 1900, ramp(51, 1.0));
    add_core("CD", 1940, ramp(61, 2.0));
    loaded();
    vimoutil::set_mode(vimoutil::kMean);
    const struct {
        const char* typed; // into button 69; "" none
        const char* id;
        const char* choice_line;
        const char* done;
    } cases[] = {
        {"", "ABM", "Mean of AB, CD as ABM", "Made ABM, the mean of AB, CD"},
        {"", "ABM_2", "Mean of AB, CD as ABM_2 (ABM is taken)",
         "Made ABM_2, the mean of AB, CD (ABM is taken)"},
        {"", "ABM_3", "Mean of AB, CD as ABM_3 (ABM is taken)",
         "Made ABM_3, the mean of AB, CD (ABM is taken)"},
        {"CD", "CD_2", "Mean of AB, CD as CD_2 (CD is taken)", "Made CD_2, the mean of AB, CD (CD is taken)"},
        {"ABCDEFGH", "ABCDEFGH", "Mean of AB, CD as ABCDEFGH", "Made ABCDEFGH, the mean of AB, CD"},
        {"ABCDEFGH", "ABCDEF_2", "Mean of AB, CD as ABCDEF_2 (ABCDEFGH is taken)",
         "Made ABCDEF_2, the mean of AB, CD (ABCDEFGH is taken)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        b(69).label = core::pad(c.typed, kLabel);
        choice({1, 2});
        vimoutil::set_mode(vimoutil::kMean);
        EXPECT_EQ(core::rtrim(mtext(16).substr(15, 8)), c.id); // the typed name when one is typed
        EXPECT_EQ(vimoutil::choice_text(), c.choice_line);
        EXPECT_EQ(vimoutil::done_text(), c.done);
        bool paired = false;
        ASSERT_TRUE(vimoutil::mean_create(paired));
        EXPECT_EQ(core::rtrim(nam(nc)), c.id); // the new mean is the last core
    }
}

// A typed Mean Name shows on the line beside the field at once; a name the mean cannot take
// (more than 8 characters) leaves the default name there.
TEST_F(VimoChoose, TheMeanNameLineFollowsTheTypedName) {
    using namespace vimodata;
    add_core("05A", 1900, ramp(51, 1.0));
    add_core("05B", 1940, ramp(61, 2.0));
    loaded();
    for (const std::string typed : {"ABM", "ABCDEFGHIJ"}) {
        SCOPED_TRACE(typed);
        b(69).label = core::pad("Mean Core", kLabel);
        gfx::test::clear_script();
        click_button(65);
        list_at_menu(1);
        click_button(69);
        gfx::test::keys(typed + "\r");
        EXPECT_THROW(vimoprocs::choose(), gfx::test::ScriptEnded);
        const std::string line = "Mean Tree Name " + (typed.size() <= 8 ? typed : "05AM");
        EXPECT_EQ(core::rtrim(mtext(16)), line);
        EXPECT_EQ(shown("Mean Tree Name"), std::vector<std::string>{line});
    }
}

// A mean refused ("Need more than one core") keeps the name typed for it: the next Ok makes the
// mean under that name, after which the button shows "Mean Core" again.
TEST_F(VimoChoose, ARefusedMeanKeepsTheTypedName) {
    using namespace vimodata;
    add_core("AB", 1900, ramp(51, 1.0));
    add_core("CD", 1940, ramp(61, 2.0));
    loaded();
    testsupport::Heard heard;
    gfx::test::clear_script();
    click_button(65);
    click_button(69);
    gfx::test::keys("MYMEAN\r");
    list_at_menu(1);
    click_button(62); // one core: refused
    vimotest::answer(1);
    list_at_menu(2);
    click_button(62);
    vimotest::answer(1);
    click_button(61);
    ASSERT_TRUE(vimoprocs::choose());
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{"Need more than one core", "Made MYMEAN, the mean of AB, CD"}));
    ASSERT_EQ(nc, 3);
    EXPECT_EQ(nam(3), "MYMEAN  ");
    EXPECT_EQ(core::rtrim(b(69).label), "Mean Core");
}

TEST_F(VimoChoose, DeleteRenumbersTheChoiceAndKeepsThePoolPacked) {
    using namespace vimodata;
    for (const char* id : {"A", "B", "C", "D", "E"})
        add_core(id, 1900, ramp(40 + id[0], 1.0));
    loaded();
    const auto e = std::vector<double>(&x(ad(5)), &x(ad(5)) + yr(5));
    vimoutil::set_mode(vimoutil::kDelete);
    choice({4, 1, 2});
    vimoutil::del_core();
    EXPECT_EQ(nc, 2);
    EXPECT_EQ(nd, 3);
    EXPECT_EQ(nam(1), "C       ");
    EXPECT_EQ(nam(2), "E       ");
    EXPECT_EQ(yr(2), 40 + 'E');
    for (int j = 1; j <= yr(2); ++j)
        EXPECT_EQ(x(ring_pos(2, j)), e[static_cast<std::size_t>(j - 1)]);
    EXPECT_EQ(chs, 0);
    EXPECT_TRUE(vimotest::packed());
    EXPECT_EQ(nam(3), vimoutil::crn_id("site.rwl"));
}

// Delete and Mean act on exactly the cores clicked in their mode (the pair is not taken along),
// name them above the list before Ok and say what was done after; the legend names the one
// colour of those modes. Leaving, the menu keeps the pair it was opened with.
TEST_F(VimoChoose, DeleteAndMeanActOnlyOnTheCoresClicked) {
    using namespace vimodata;
    struct Case {
        int mode;
        std::vector<int> clicks; // list positions
        const char* line;        // named before Ok
        std::vector<std::string> said, ids;
    };
    const Case cases[] = {
        {vimoutil::kDelete, {4}, "Delete 39B", {"Deleted 39B"}, {"01A", "01B", "10B"}},
        {vimoutil::kDelete, {3, 4}, "Delete 10B, 39B", {"Deleted 10B, 39B"}, {"01A", "01B"}},
        {vimoutil::kDelete,
         {},
         "Choose the cores to delete",
         {"Choose the cores to delete"},
         {"01A", "01B", "10B", "39B"}},
        {vimoutil::kMean,
         {3, 4},
         "Mean of 10B, 39B as 10BM",
         {"Made 10BM, the mean of 10B, 39B"},
         {"01A", "01B", "10B", "39B", "10BM"}},
        {vimoutil::kMean,
         {3},
         "Choose two or more cores to average",
         {"Need more than one core"},
         {"01A", "01B", "10B", "39B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto set_up = [&c] {
            vimodata::reset();
            vimoprocs::set_up_graph();
            for (const char* id : {"01A", "01B", "10B", "39B"})
                add_core(id, 1900, ramp(60, 1.0 + 0.1 * id[1]));
            loaded();
            gfx::test::clear_script();
            click_button(c.mode);
            for (int pos : c.clicks)
                list_at_menu(pos);
        };
        set_up();
        EXPECT_THROW(vimoprocs::choose(), gfx::test::ScriptEnded);
        EXPECT_EQ(shown(c.line), std::vector<std::string>{c.line});
        EXPECT_EQ(shown("Chosen"), std::vector<std::string>{"Chosen"});
        EXPECT_TRUE(shown("Top").empty());
        EXPECT_TRUE(shown("Bottom").empty());

        set_up();
        testsupport::Heard heard;
        click_button(62);
        vimotest::answer(1);
        click_button(61);
        EXPECT_TRUE(vimoprocs::choose());
        EXPECT_EQ(heard.said(), c.said);
        std::vector<std::string> ids;
        for (int k = 1; k <= nc; ++k)
            ids.push_back(core::trim(nam(k)));
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(core::trim(nam(tr1)), "01A");
        EXPECT_EQ(core::trim(nam(tr2)), "01B");
    }
}

// The menu opens with the crossdating pair chosen: the first click on another core starts a new
// pair (it is not lost), the next picks its bottom, and Ok leaves with that pair.
TEST_F(VimoChoose, TheFirstClickAfterEnteringStartsANewPair) {
    using namespace vimodata;
    for (const char* id : {"01A", "01B", "10B", "11A"})
        add_core(id, 1900, ramp(60, 1.0));
    loaded();
    gfx::test::clear_script();
    list_at_menu(3);
    list_at_menu(4);
    click_button(62);
    ASSERT_TRUE(vimoprocs::choose());
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(tr1, 3);
    EXPECT_EQ(tr2, 4);
}

// Every mode names what Ok acts on; Pick mode comes back to the pair it left.
TEST_F(VimoChoose, EveryModeNamesWhatOkActsOn) {
    using namespace vimodata;
    for (const char* id : {"01A", "01B", "10B"})
        add_core(id, 1900, ramp(60, 1.0));
    loaded();
    struct Case {
        std::vector<int> buttons;
        const char *line, *title;
    };
    const Case cases[] = {
        {{}, "Crossdate 01A (top) against 01B (bottom)", "Choose a Pair of Trees"},
        {{66}, "Edit 01A", "Choose a Tree"},
        {{64, 72}, "Choose the cores to delete", "Choose Several Trees"},
        {{64, 63}, "Crossdate 01A (top) against 01B (bottom)", "Choose a Pair of Trees"},
        {{66, 63}, "Crossdate 01A (top) against 01B (bottom)", "Choose a Pair of Trees"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        tr1 = 1;
        tr2 = 2;
        gfx::test::clear_script();
        for (int k : c.buttons)
            click_button(k);
        EXPECT_THROW(vimoprocs::choose(), gfx::test::ScriptEnded);
        EXPECT_EQ(shown(c.line), std::vector<std::string>{c.line});
        EXPECT_EQ(shown(c.title), std::vector<std::string>{c.title});
    }
}

std::string file_text(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class VimoMove : public VimoChoose {
  protected:
    void SetUp() override {
        VimoChoose::SetUp();
        using namespace vimodata;
        vimotest::write_file("other.rwl", "OTHER   1900   100   200   300   400   500   600   700   800   900"
                                          "  1000\nOTHER   1910   110-9999\n");
        add_core("A", 1901, ramp(30, 1.0));
        add_core("B", 1902, ramp(31, 1.5));
        add_core("C", 1903, ramp(32, 0.7));
        vimotest::list_one("site.rwl", 3);
        cnam(2) = core::pad("other.rwl", kLabel);
        rftype(2) = 3;
        rawok(2) = 1;
        cfy(2) = 1900;
        cyr(2) = cly(2) = 0;
        nfil = nraw = 2;
        vimoutil::std_crn();
        vimoutil::show_crns();
        tr1 = 1;
        tr2 = 2;
        ASSERT_TRUE(vimoutil::set_chs());
    }
    // Ok - Do it, the move's messages answered: whether the cores moved.
    static bool click_ok() {
        vimotest::answer(20);
        stand::action_came();
        const bool moved = vimoutil::move_core();
        gfx::test::clear_script();
        return moved;
    }
    // Moving core A to other.rwl, refused as `refused` cannot be opened (a file marked
    // read-only): the error names it, nothing is moved, the store and other.rwl stay as they were.
    void refused_move(const std::string& refused) {
        const std::string text = file_text("other.rwl");
        choice({1, 5});
        const auto before = Snapshot::take();
        vimotest::answer(2);
        testsupport::Heard heard;
        EXPECT_FALSE(vimoutil::move_core());
        EXPECT_EQ(heard.said(),
                  (std::vector<std::string>{
                      core::io_error_text("Open", refused, EACCES),
                      "other.rwl: nothing was moved; other.rwl and site.RWW are as they were"}));
        EXPECT_TRUE(Snapshot::take() == before);
        EXPECT_EQ(file_text("other.rwl"), text);
    }
};

TEST_F(VimoMove, TwoCoresAppendedAndRemoved) {
    using namespace vimodata;
    choice({3, 1, 2});
    vimoutil::set_mode(vimoutil::kMove); // the destination alone: no core of Pick mode comes along
    EXPECT_EQ(choice(), (std::vector<int>{5}));
    for (int pos : {3, 1, 2})
        list_at(pos); // the destination follows the cores
    EXPECT_EQ(choice(), (std::vector<int>{3, 1, 2, 5}));
    EXPECT_EQ(core::rtrim(mtext(19)), "Move C, A, B to other.rwl");
    list_at(2); // B leaves the choice
    EXPECT_EQ(choice(), (std::vector<int>{3, 1, 5}));
    EXPECT_EQ(core::rtrim(mtext(19)), "Move C, A to other.rwl");
    const auto c = std::vector<double>(&x(ad(3)), &x(ad(3)) + yr(3));
    vimotest::answer(1); // the line that confirms the move
    ASSERT_TRUE(vimoutil::move_core());
    EXPECT_EQ(nc, 1);
    EXPECT_EQ(nd, 3);
    EXPECT_EQ(nam(1), "B       ");
    EXPECT_TRUE(vimotest::packed());
    const auto lines = lines_of("other.rwl");
    ASSERT_EQ(lines.size(), 2u + 4u + 4u);
    EXPECT_EQ(lines[2].substr(0, 12), "C       1903");
    EXPECT_EQ(lines[6].substr(0, 12), "A       1901");

    // The file reads back: its first series and the two appended.
    cf = 2;
    vimoutil::find_rftyp();
    ASSERT_TRUE(vimoutil::read_raw());
    ASSERT_EQ(nc, 3);
    EXPECT_EQ(nam(2), "C       ");
    EXPECT_EQ(fy(2), 1903);
    EXPECT_EQ(yr(2), 32);
    for (int j = 1; j <= 32; ++j)
        EXPECT_NEAR(x(ring_pos(2, j)), c[static_cast<std::size_t>(j - 1)], 5e-4);
    EXPECT_EQ(nam(3), "A       ");
    EXPECT_EQ(yr(3), 30);

    // After the move the choice is empty: a list click puts the destination back first.
    cf = 1;
    choice({});
}

// Moving a core into a file that holds another version of it (its id with other years or rings)
// adds it beside that version: asked first, saying what each file will then hold, on its own or in
// the question over an earlier saved-series file. A core put back into the saved-series file while
// another listed file holds another version of it is said alike.
TEST_F(VimoMove, AnotherVersionOfACoreIsSaidWithWhatEachFileHolds) {
    using namespace vimodata;
    const std::string other = "OTHER   1900   100   200 -9999\n";
    const std::string moved_a =
        "other.rwl holds another A (1900-1901, 2 rings) than the one moved (1901-1930, 30 rings): other.rwl "
        "will hold both, the one moved under an id made unique, and site.RWW neither";
    const auto saved_series = [](std::vector<int> cores) { // site.RWW of an earlier run
        vimoutil::OutFile out;
        ASSERT_TRUE(out.open("site.RWW", false, "Open"));
        vimoutil::write_rrecs(cores, out, "site.RWW");
        out.close();
        vimotest::stamp_at("site.RWW", 2);
    };
    const vimotest::UtcZone utc;
    struct Case {
        const char* what;
        std::string destination; // other.rwl's text
        std::vector<int> rww;    // the cores site.RWW holds ({}: no such file)
        std::vector<int> cores;  // moved
        std::string asked;       // "" moved at once
    } const cases[] = {
        {"years differ, no saved-series file",
         other + "A       1900   100   200 -9999\n",
         {},
         {1},
         moved_a + ": click Ok - Do it again to move it"},
        {"same years, other rings",
         other + fixtures::tucson("A", 1901, std::vector<int>(30, 999), -9999),
         {},
         {1},
         "other.rwl holds another A (1901-1930, 30 rings, other rings) than the one moved (1901-1930, 30 "
         "rings): other.rwl will hold both, the one moved under an id made unique, and site.RWW neither: "
         "click Ok - Do it again to move it"},
        {"in the question over site.RWW",
         other + "A       1900   100   200 -9999\n",
         {1, 2, 3},
         {1},
         "site.RWW (not written in this run; 3 series, saved 2020-01-01 00:02; " + moved_a +
             ") exists: click Ok - Do it again to replace it"},
        {"put back",
         other + "A       1900   100   200 -9999\n",
         {2, 3},
         {3},
         "site.RWW (not written in this run; 2 series, saved 2020-01-01 00:02; replacing it puts back A, "
         "which "
         "it lacks; other.rwl holds another A (1900-1901, 2 rings) than the one put back (1901-1930, 30 "
         "rings): site.RWW will hold the one put back, other.rwl its own) exists: click Ok - Do it again to "
         "replace it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown(); // the store and the files afresh for each case
        SetUp();
        std::filesystem::remove("site.RWW");
        if (!c.rww.empty())
            saved_series(c.rww);
        vimotest::write_file("other.rwl", c.destination);
        std::vector<int> chosen = c.cores;
        chosen.push_back(5);
        choice(chosen);
        testsupport::Heard heard;
        ASSERT_FALSE(click_ok());
        EXPECT_EQ(heard.said(), std::vector<std::string>{c.asked});
        EXPECT_EQ(file_text("other.rwl"), c.destination);
        EXPECT_EQ(nc, 3);
        ASSERT_TRUE(click_ok()); // again at once: moved
        EXPECT_EQ(nc, 3 - static_cast<int>(c.cores.size()));
        EXPECT_EQ(file_text("other.rwl").substr(0, c.destination.size()), c.destination);
    }

    // A destination holding the core alike takes nothing and asks nothing.
    TearDown();
    SetUp();
    std::filesystem::remove("site.RWW");
    vimotest::write_file("other.rwl", other);
    choice({1, 5});
    ASSERT_TRUE(click_ok());
    const std::string with_a = file_text("other.rwl");
    vimodata::reset();
    SetUp();
    std::filesystem::remove("site.RWW");
    vimotest::write_file("other.rwl", with_a);
    choice({1, 5});
    testsupport::Heard heard;
    ASSERT_TRUE(click_ok());
    EXPECT_EQ(heard.said(), std::vector<std::string>{
                                "other.rwl holds A already with the same years and rings: not added again"});
    EXPECT_EQ(file_text("other.rwl"), with_a);
}

// The destination is held from before it is read for the question about another version until
// the move is in place: another save of it finds it locked while the question is asked, and a
// destination that changed between the question and the click that answers it is asked about
// afresh, from the text the move then writes on.
TEST_F(VimoMove, TheQuestionAndTheMoveSeeOneTextOfTheDestination) {
    using namespace vimodata;
    const auto locked = [] { // whether another save finds other.rwl held
        const int fd = ::open("other.rwl", O_RDWR | O_CLOEXEC);
        const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (fd >= 0)
            ::close(fd);
        return held;
    };
    // What is said, and whether other.rwl is held as it is said.
    std::vector<std::string> said;
    std::vector<bool> held_when_asked;
    core::set_message_listener([&](const std::string& t) {
        said.push_back(t);
        held_when_asked.push_back(locked());
    });
    const std::string first = "OTHER   1900   100   200 -9999\nA       1900   100   200 -9999\n";
    const std::string changed = "OTHER   1900   100   200 -9999\nA       1800   100   200   300 -9999\n";
    const auto asked = [](const std::string& years, int rings) {
        return "other.rwl holds another A (" + years + ", " + std::to_string(rings) +
               " rings) than the one moved (1901-1930, 30 rings): other.rwl will hold both, the one moved "
               "under an id made unique, and site.RWW neither: click Ok - Do it again to move it";
    };
    vimotest::write_file("other.rwl", first);
    choice({1, 5});
    ASSERT_FALSE(click_ok());
    EXPECT_EQ(said, std::vector<std::string>{asked("1900-1901", 2)});
    EXPECT_EQ(held_when_asked, std::vector<bool>{true});
    EXPECT_FALSE(locked());                     // given up with the question
    vimotest::write_file("other.rwl", changed); // another program's save meanwhile
    said.clear();
    ASSERT_FALSE(click_ok());
    EXPECT_EQ(said, std::vector<std::string>{asked("1800-1802", 3)});
    EXPECT_EQ(file_text("other.rwl"), changed);
    EXPECT_EQ(nc, 3);
    ASSERT_TRUE(click_ok());
    core::set_message_listener({});
    EXPECT_EQ(nc, 2);
    EXPECT_EQ(file_text("other.rwl").substr(0, changed.size()), changed);
    EXPECT_FALSE(locked());
}

// The same in the question over an earlier saved-series file: the other version the destination
// holds is part of that question, so a destination changed between the question and the click
// that answers it is asked about afresh there too.
TEST_F(VimoMove, TheQuestionOverTheSavedSeriesFileIsAskedAfreshForAChangedDestination) {
    using namespace vimodata;
    {
        vimoutil::OutFile out; // site.RWW of an earlier run, holding every core
        ASSERT_TRUE(out.open("site.RWW", false, "Open"));
        vimoutil::write_rrecs({1, 2, 3}, out, "site.RWW");
        out.close();
        vimotest::stamp_at("site.RWW", 2);
    }
    const std::string first = "OTHER   1900   100   200 -9999\nA       1900   100   200 -9999\n";
    const std::string changed = "OTHER   1900   100   200 -9999\nA       1800   100   200   300 -9999\n";
    const auto asked = [](const std::string& years, int rings) {
        return "site.RWW (not written in this run; 3 series, saved 2020-01-01 00:02; other.rwl holds another "
               "A (" +
               years + ", " + std::to_string(rings) +
               " rings) than the one moved (1901-1930, 30 rings): other.rwl will hold both, the one moved "
               "under "
               "an id made unique, and site.RWW neither) exists: click Ok - Do it again to replace it";
    };
    const vimotest::UtcZone utc;
    vimotest::write_file("other.rwl", first);
    choice({1, 5});
    testsupport::Heard heard;
    ASSERT_FALSE(click_ok());
    EXPECT_EQ(heard.said(), std::vector<std::string>{asked("1900-1901", 2)});
    vimotest::write_file("other.rwl", changed); // another program's save meanwhile
    ASSERT_FALSE(click_ok());
    EXPECT_EQ(heard.said(), (std::vector<std::string>{asked("1900-1901", 2), asked("1800-1802", 3)}));
    EXPECT_EQ(file_text("other.rwl"), changed);
    EXPECT_EQ(nc, 3);
    ASSERT_TRUE(click_ok()); // the same question answered: moved
    EXPECT_EQ(nc, 2);
    EXPECT_EQ(file_text("other.rwl").substr(0, changed.size()), changed);
}

// A core deleted in this run is called so in the question over an earlier saved-series file that
// holds it, not "not loaded", until the cores are read again.
TEST_F(VimoMove, ACoreDeletedInThisRunIsCalledDeleted) {
    using namespace vimodata;
    const vimotest::UtcZone utc;
    {
        vimoutil::OutFile out;
        ASSERT_TRUE(out.open("site.RWW", false, "Open"));
        vimoutil::write_rrecs({1, 2, 3}, out, "site.RWW");
        out.close();
    }
    vimotest::write_file("site.RWW",
                         file_text("site.RWW") + fixtures::tucson("OLD", 1900, {100, 200}, -9999));
    vimotest::stamp_at("site.RWW", 2);
    vimoutil::set_mode(vimoutil::kDelete);
    choice({2});
    vimoutil::del_core();
    EXPECT_EQ(vimoutil::replace_drops("site.RWW", {1, 2}), "replacing it loses OLD, not loaded; B, deleted");
    testsupport::Heard heard;
    vimotest::answer(20);
    stand::action_came();
    vimoutil::write_raw();
    gfx::test::clear_script();
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{
                  "site.RWW (not written in this run; 4 series, saved 2020-01-01 00:02; replacing "
                  "it loses OLD, not loaded; B, deleted) exists: click Save Raw again to replace it"});
    // Read again, B is no longer one deleted.
    cf = 2;
    vimoutil::find_rftyp();
    ASSERT_TRUE(vimoutil::read_raw());
    EXPECT_EQ(vimoutil::replace_drops("site.RWW", {1}),
              "replacing it loses A, B, C, OLD, not loaded; and puts back OTHER, which it lacks");
}

// A destination whose last line has no line end gets one before the records; a write that
// fails part-way (here the file-size limit) leaves the destination as it was and the core in
// place.
TEST_F(VimoMove, UnendedDestinationAndFailedWrite) {
    using namespace vimodata;
    const std::string unended = "OTHER   1900   100   200 -9999";
    vimotest::write_file("other.rwl", unended);
    choice({3, 1, 5});
    const auto before = Snapshot::take();
    vimotest::answer(2);
    bool moved = false;
    {
        // The first record fits, the rest does not.
        const testsupport::FileSizeLimit limit(unended.size() + 100);
        moved = vimoutil::move_core();
    }
    EXPECT_FALSE(moved);
    EXPECT_FALSE(messages().empty());
    EXPECT_EQ(lines_of("other.rwl"), std::vector<std::string>{unended});
    EXPECT_FALSE(std::filesystem::exists("other.rwl.part"));
    EXPECT_TRUE(Snapshot::take() == before);

    gfx::test::clear_script();
    choice({3, 5});
    vimotest::answer(1);
    ASSERT_TRUE(vimoutil::move_core());
    const auto lines = lines_of("other.rwl");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], unended);
    EXPECT_EQ(lines[1].substr(0, 12), "C       1903");
    cf = 2;
    vimoutil::find_rftyp();
    ASSERT_TRUE(vimoutil::read_raw());
    ASSERT_EQ(nc, 2);
    EXPECT_EQ(nam(1), "OTHER   ");
    EXPECT_EQ(yr(1), 2);
    EXPECT_EQ(nam(2), "C       ");
    EXPECT_EQ(yr(2), 32);
}

// A destination ending in blank lines (a line without a name ends a file for the reader) has
// them left out before the records, so the cores moved read back, under every line end; the
// records end their lines as the file does (CR LF or LF).
TEST_F(VimoMove, BlankLinesAtTheDestinationsEndAreLeftOut) {
    using namespace vimodata;
    const std::string record = "OTHER   1900   100   200 -9999";
    for (const std::string tail : {"\n\n", "\n   \n\n", "\r\n\r\n", "\r\r", " \r\n \t\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(tail));
        TearDown(); // the store and the files afresh for each case
        SetUp();
        vimotest::write_file("other.rwl", record + tail);
        choice({3, 5});
        vimotest::answer(1);
        ASSERT_TRUE(vimoutil::move_core());
        const auto lines = lines_of("other.rwl");
        ASSERT_EQ(lines.size(), 5u);
        const bool crlf = tail.find("\r\n") != std::string::npos;
        EXPECT_EQ(lines[0], record + (tail[0] == ' ' ? " " : "") + (crlf ? "\r" : ""));
        EXPECT_EQ(lines[1].substr(0, 12), "C       1903");
        for (const std::string& l : lines)
            EXPECT_EQ(l.back() == '\r', crlf) << l;
        cf = 2;
        vimoutil::find_rftyp();
        ASSERT_TRUE(vimoutil::read_raw());
        ASSERT_EQ(nc, 2);
        EXPECT_EQ(nam(2), "C       ");
        EXPECT_EQ(yr(2), 32);
    }
}

// No other mode's choice is what Move moves (the crossdating pair, the core to edit, the cores
// to delete or average): selecting Move chooses the destination alone, and Ok right away moves
// nothing.
TEST_F(VimoMove, MoveStartsWithNoCores) {
    using namespace vimodata;
    for (int mode : {vimoutil::kPick, vimoutil::kEdit, vimoutil::kDelete, vimoutil::kMean}) {
        SCOPED_TRACE(mode);
        vimoutil::set_mode(vimoutil::kPick);
        choice({1, 2});
        vimoutil::set_mode(mode);
        if (mode == vimoutil::kDelete || mode == vimoutil::kMean) {
            list_at(1);
            list_at(2);
            ASSERT_EQ(choice(), (std::vector<int>{1, 2}));
        }
        vimoutil::set_mode(vimoutil::kMove);
        EXPECT_EQ(choice(), (std::vector<int>{5}));
        EXPECT_EQ(core::rtrim(mtext(19)), "Choose the cores to move");
        EXPECT_EQ(vimoutil::done_text(), "");
    }
    // Through the menu as it opens with the pair chosen: Mean Core, two cores, Move Core, Ok,
    // Pick Cores, Move Core, Ok, Exit: nothing moves, and Ok says what it lacks.
    const auto before = lines_of("other.rwl");
    testsupport::Heard heard;
    gfx::test::clear_script();
    click_button(vimoutil::kMean);
    list_at_menu(1);
    list_at_menu(2);
    click_button(vimoutil::kMove);
    click_button(62);
    vimotest::answer(1);
    click_button(vimoutil::kPick);
    click_button(vimoutil::kMove);
    click_button(62);
    vimotest::answer(1);
    click_button(61);
    ASSERT_TRUE(vimoprocs::choose());
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{"Choose the cores to move", "Choose the cores to move"}));
    EXPECT_EQ(nc, 3);
    EXPECT_EQ(lines_of("other.rwl"), before);
}

TEST_F(VimoMove, ClickWithEmptyChoiceFindsTheDestination) {
    using namespace vimodata;
    cnam(3) = core::pad("i.crn", kLabel); // an index file listed third
    rftype(3) = 4;
    rawok(3) = 1;
    cfy(3) = 1900;
    nfil = 3;
    vimoutil::show_crns();
    ASSERT_EQ(nd, 6);
    vimoutil::set_mode(vimoutil::kMove);
    choice({});
    list_at(2);
    EXPECT_EQ(choice(), (std::vector<int>{2, 5})); // as selecting Move: the destination, then the click
    // The current file's own chronology and an index file's are no destination; the click
    // says why and the destination stays.
    testsupport::Heard heard;
    vimotest::answer(2);
    list_at(4);
    list_at(6);
    EXPECT_EQ(chc(chs), 5);
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{"site.rwl is the current file: its cores are the ones to "
                                        "move; choose another raw file",
                                        "i.crn is an index file: cores move only to a raw file"}));
}

TEST_F(VimoMove, UnwritableDestinationLosesNothing) {
    using namespace vimodata;
    std::filesystem::remove("other.rwl");
    std::filesystem::create_directory("other.rwl"); // cannot be opened for appending
    choice({1, 2, 5});
    const auto before = Snapshot::take();
    vimotest::answer(2);
    testsupport::Heard heard;
    EXPECT_FALSE(vimoutil::move_core());
    EXPECT_EQ(heard.said(), (std::vector<std::string>{
                                core::io_error_text("Open", "other.rwl", EISDIR),
                                "other.rwl: nothing was moved; other.rwl and site.RWW are as they were"}));
    EXPECT_TRUE(Snapshot::take() == before);
    EXPECT_FALSE(std::filesystem::exists("site.RWW"));
    // A destination that is gone: the same.
    std::filesystem::remove("other.rwl");
    vimotest::answer(1);
    EXPECT_FALSE(vimoutil::move_core());
    EXPECT_TRUE(Snapshot::take() == before);
}

// The destination is respected: a file marked read-only is refused (the error names it, and
// nothing is moved), a link stays a link and the file it leads to gets the cores, its mode is
// kept, and a user's own "other.rwl.part" is never touched.
TEST_F(VimoMove, TheDestinationFileIsRespected) {
    using namespace vimodata;
    namespace fs = std::filesystem;
    vimotest::write_file("other.rwl.part", "the user's own notes\n");
    fs::permissions("other.rwl", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    refused_move("other.rwl");
    EXPECT_FALSE(fs::exists("site.RWW"));

    // The same file behind a link, writable by its owner and group only.
    fs::create_directory("data");
    fs::rename("other.rwl", "data/other.rwl");
    fs::permissions("data/other.rwl", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("data/other.rwl", "other.rwl");
    gfx::test::clear_script();
    vimotest::answer(1);
    ASSERT_TRUE(vimoutil::move_core());
    EXPECT_TRUE(fs::is_symlink("other.rwl"));
    EXPECT_EQ(fs::status("data/other.rwl").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const auto lines = lines_of("data/other.rwl");
    ASSERT_EQ(lines.size(), 2u + 4u);
    EXPECT_EQ(lines[2].substr(0, 12), "A       1901");
    EXPECT_EQ(file_text("other.rwl.part"), "the user's own notes\n");
}

// A move writes both files at once: the destination gains the cores and the current file's
// saved-series file (what Save Raw writes) holds the cores left, so that no core is in both
// files after a Quit; when the second cannot be written, neither changes.
TEST_F(VimoMove, SourceAndDestinationAreWrittenTogether) {
    using namespace vimodata;
    namespace fs = std::filesystem;
    // site.RWW written by a save of this run, then marked read-only: the move cannot write it.
    vimotest::write_file("site.RWW", "earlier\n");
    stand::note_saved("site.RWW");
    fs::permissions("site.RWW", fs::perms::owner_read);
    unsaved = 1; // work in memory only
    refused_move("site.RWW");
    EXPECT_EQ(file_text("site.RWW"), "earlier\n");
    EXPECT_EQ(unsaved, 1);

    fs::permissions("site.RWW", fs::perms::owner_read | fs::perms::owner_write);
    gfx::test::clear_script();
    vimotest::answer(1);
    ASSERT_TRUE(vimoutil::move_core());
    EXPECT_EQ(unsaved, 0); // the file holds the cores left
    const auto moved = lines_of("other.rwl");
    ASSERT_EQ(moved.size(), 2u + 4u);
    EXPECT_EQ(moved[2].substr(0, 12), "A       1901");
    const auto left = lines_of("site.RWW");
    ASSERT_EQ(left.size(), 4u + 4u);
    EXPECT_EQ(left[0].substr(0, 12), "B       1902");
    EXPECT_EQ(left[4].substr(0, 12), "C       1903");
}

// A destination that is the current file itself or the file its cores are saved to (listed a
// second time) is refused: writing both would put the moved cores twice in one file, or lose them
// when the saved file replaced the destination's new text.
TEST_F(VimoMove, TheCurrentFilesOwnFilesAreNoDestination) {
    using namespace vimodata;
    const std::string text = file_text("other.rwl");
    vimotest::write_file("site.rwl", text);
    for (const std::string dest : {"site.RWW", "./site.RWW", "./site.rwl"}) {
        SCOPED_TRACE(dest);
        vimotest::write_file("site.RWW", text);
        stand::note_saved("site.RWW"); // written by a save of this run: no question first
        cnam(2) = core::pad(dest, kLabel);
        gfx::test::clear_script();
        choice({1, 5});
        const auto before = Snapshot::take();
        vimotest::answer(1);
        testsupport::Heard heard;
        EXPECT_FALSE(vimoutil::move_core());
        EXPECT_EQ(heard.said(), std::vector<std::string>{dest + ": nothing was moved; it holds the current "
                                                                "file's cores"});
        EXPECT_TRUE(Snapshot::take() == before);
        EXPECT_EQ(file_text("site.RWW"), text);
        EXPECT_EQ(file_text("site.rwl"), text);
    }
}

TEST_F(VimoMove, MenuNamesEveryCoreThatMovesAndConfirms) {
    using namespace vimodata;
    // Move mode opens with the destination alone, then the cores clicked (A, B): the screen names
    // both.
    gfx::test::clear_script();
    click_button(vimoutil::kMove);
    EXPECT_THROW(vimoprocs::choose(), gfx::test::ScriptEnded);
    EXPECT_EQ(shown("Move"), (std::vector<std::string>{"Move Core"}));
    EXPECT_EQ(shown("Choose"),
              (std::vector<std::string>{"Choose Several Trees", "Choose the cores to move"}));
    gfx::test::clear_script();
    click_button(vimoutil::kMove);
    list_at_menu(1);
    list_at_menu(2);
    EXPECT_THROW(vimoprocs::choose(), gfx::test::ScriptEnded);
    EXPECT_EQ(shown("Move"), (std::vector<std::string>{"Move Core", "Move A, B to other.rwl"}));
    EXPECT_EQ(shown("Cores"), (std::vector<std::string>{"Pick Cores", "Cores"}));
    EXPECT_EQ(shown("Into"), (std::vector<std::string>{"Into"}));
    EXPECT_TRUE(shown("Top").empty());
    EXPECT_TRUE(shown("Bottom").empty());

    // Ok moves exactly those two, says so, and keeps the destination for the next cores.
    testsupport::Heard heard;
    gfx::test::clear_script();
    click_button(vimoutil::kMove);
    list_at_menu(1);
    list_at_menu(2);
    click_button(62);
    EXPECT_THROW(vimoprocs::choose(), gfx::test::ScriptEnded); // in the wait for the next click
    const std::string moved = "Moved A, B to other.rwl; site.RWW holds the rest, site.rwl is unchanged";
    EXPECT_EQ(heard.said(), std::vector<std::string>{moved});
    // The confirmation stands over the screen as it is now (no key wait): the moved cores are gone
    // from the list.
    ASSERT_FALSE(vimotest::messages().empty());
    for (const std::string& m : vimotest::messages())
        EXPECT_EQ(m, moved);
    for (const auto& t : gfx::test::texts())
        EXPECT_TRUE(core::trim(t.text) != "A" && core::trim(t.text) != "B") << t.text;
    EXPECT_EQ(unsaved, 0); // the current file's saved series were written without them
    EXPECT_EQ(lines_of("site.RWW").size(), 4u);
    EXPECT_EQ(nc, 1);
    EXPECT_EQ(nam(1), "C       ");
    const auto lines = lines_of("other.rwl");
    ASSERT_EQ(lines.size(), 2u + 4u + 4u);
    EXPECT_EQ(lines[2].substr(0, 12), "A       1901");
    EXPECT_EQ(lines[6].substr(0, 12), "B       1902");
    EXPECT_EQ(choice(), (std::vector<int>{nc + 2}));
    EXPECT_EQ(shown("to move"), (std::vector<std::string>{"Choose the cores to move"}));
}

// After a move the menu leaves with the pair it came with, not with the destination. The line
// that confirms the move needs no key: the click after it acts on the menu.
TEST_F(VimoMove, LeavingAfterAMoveKeepsThePair) {
    using namespace vimodata;
    gfx::test::clear_script();
    click_button(vimoutil::kMove);
    click_button(72); // no core to move yet
    list_at_menu(3);  // C
    click_button(62);
    click_button(61);
    ASSERT_TRUE(vimoprocs::choose());
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(nc, 2);
    EXPECT_EQ(core::trim(nam(tr1)), "A");
    EXPECT_EQ(core::trim(nam(tr2)), "B");
}

// Buttons 72 and 73 above the list: in Move mode "Cores" drops the cores to move and keeps the
// destination, "Into" does nothing; in the other modes they clear the top and the bottom core.
TEST_F(VimoMove, ButtonsAboveTheListFollowTheMode) {
    using namespace vimodata;
    struct Case {
        int mode, button;
        std::vector<int> choice;
        const char* move_text; // message 19 after, when the mode is Move
    };
    const Case cases[] = {
        {vimoutil::kMove, 72, {5}, "Choose the cores to move"},
        {vimoutil::kMove, 73, {1, 2, 5}, "Move A, B to other.rwl"},
        {vimoutil::kPick, 72, {0, 2}, nullptr},
        {vimoutil::kPick, 73, {1, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.button));
        choice({1, 2});
        gfx::test::clear_script();
        click_button(c.mode);
        if (c.mode == vimoutil::kMove) { // the cores to move are clicked in Move mode
            list_at_menu(1);
            list_at_menu(2);
        }
        click_button(c.button);
        EXPECT_THROW(vimoprocs::choose(), gfx::test::ScriptEnded);
        EXPECT_EQ(choice(), c.choice);
        if (c.move_text != nullptr) {
            EXPECT_EQ(core::rtrim(mtext(19)), c.move_text);
        }
    }
}

TEST_F(VimoMove, MoveTextFollowsTheChoice) {
    using namespace vimodata;
    nam(1) = core::pad("LONGID01", kId);
    nam(2) = core::pad("LONGID02", kId);
    nam(3) = core::pad("LONGID03", kId);
    cnam(2) = core::pad("a/rather/long/folder/name/other.rwl", kLabel);
    const struct {
        std::vector<int> chc;
        const char* text;
    } cases[] = {
        {{1, 5}, "Move LONGID01 to a/rather/long/folder/name/other.rwl"},
        {{1, 2, 5}, "Move 2 cores to a/rather/long/folder/name/other.rwl"}, // the ids do not fit
        {{5}, "Choose the cores to move"},
        {{1, 4}, "No other raw file to move cores to"}, // 4 is the current file's own chronology
    };
    for (const auto& c : cases) {
        choice(c.chc);
        vimoutil::move_text();
        EXPECT_EQ(core::rtrim(mtext(19)), c.text);
    }
}

TEST_F(VimoChoose, MenuLoopMeanThenPickAndExit) {
    using namespace vimodata;
    add_core("AB", 1900, ramp(51, 1.0));
    add_core("CD", 1940, ramp(61, 2.0));
    loaded();
    gfx::test::clear_script();
    click_button(65); // Mean Core: nothing chosen yet
    const int c = 20, r0 = 240 + 1400 / 60;
    gfx::test::click(c + 200, r0 + 46); // core 2
    gfx::test::click(c + 200, r0);      // and core 1
    click_button(62);                   // Ok: mean core 3, named after core 2
    vimotest::answer(1);                // the line that says it was made
    click_button(63);                   // Pick: the pair set up after the mean, (1, 2), stays
    click_button(72);                   // clear the top
    gfx::test::click(c + 200, r0 + 92); // entry 3, the mean core
    click_button(61);                   // Exit
    ASSERT_TRUE(vimoprocs::choose());
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(nc, 3);
    EXPECT_EQ(nam(3), "CDM     ");
    EXPECT_EQ(core::rtrim(b(69).label), "Mean Core");
    EXPECT_EQ(tr1, 3);
    EXPECT_EQ(tr2, 2);
    EXPECT_TRUE(vimoutil::copies_ready());
    EXPECT_EQ(nam(nd + 1), nam(3));
}

TEST_F(VimoChoose, MenuStopsWhenNoPairIsLeft) {
    using namespace vimodata;
    add_core("AB", 1900, ramp(51, 1.0));
    loaded(); // one core and its chronology
    gfx::test::clear_script();
    click_button(64);                       // Delete Core
    gfx::test::click(220, 240 + 1400 / 60); // core 1
    click_button(62);
    vimotest::answer(1);
    click_button(61);
    EXPECT_FALSE(vimoprocs::choose());
    EXPECT_EQ(nc, 0);
    EXPECT_FALSE(vimoutil::copies_ready());
}

// A core moved into a file that holds it already, under its id with the same years and rings (a
// move made again the next day), is not added a second time as "_2": said with the file, and it
// leaves the current file as moved. In each layout; the other core moved is added.
TEST_F(VimoMove, ACoreTheDestinationHoldsAlikeIsSaidNotAddedAgain) {
    using namespace vimodata;
    using Record = void (*)(int, vimoutil::OutFile&);
    for (auto [type, record] :
         {std::pair<int, Record>{1, vimoutil::write_hrec}, std::pair<int, Record>{2, vimoutil::write_crec},
          std::pair<int, Record>{3, vimoutil::write_rrec}}) {
        SCOPED_TRACE(type);
        TearDown();
        SetUp();
        {
            vimoutil::OutFile out; // the destination holds core A as this writer writes it
            ASSERT_TRUE(out.open("other.rwl", false, "Open"));
            record(1, out);
            out.close();
        }
        rftype(2) = type;
        choice({1, 2, 5});
        testsupport::Heard heard;
        vimotest::answer(1);
        ASSERT_TRUE(vimoutil::move_core());
        EXPECT_EQ(heard.said(),
                  std::vector<std::string>{
                      "other.rwl holds A already with the same years and rings: not added again"});
        std::vector<std::string> ids;
        for (const auto& s : vimoutil::series_in("other.rwl"))
            ids.push_back(s.name);
        EXPECT_EQ(ids, (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(nc, 1);
        EXPECT_EQ(core::rtrim(nam(1)), "C");
    }
}

// The next day with the real files: gp.rwl's 05A, 01A and 01B were moved into ca533.rwl (CR LF),
// gp.RWW holds the rest, Vimo.fil is unchanged, so gp.rwl loads whole again. Move Core starts with
// nothing chosen; moving 01A and 01B again adds nothing to ca533.rwl (it holds them alike: said),
// and the question before gp.RWW is replaced says that 05A comes back into it while ca533.rwl
// holds it.
TEST_F(VimoChoose, TheNextDaysMoveWithTheRealFiles) {
    using namespace vimodata;
    namespace fs = std::filesystem;
    for (const char* f : {"gp.rwl", "ca533.rwl"}) {
        fs::copy_file(fs::path(TR_SOURCE_DIR "/../shared/data/real") / f, f);
        fs::permissions(f, fs::perms::owner_write, fs::perm_options::add);
    }
    vimotest::write_file("Vimo.fil", "gp.rwl\nca533.rwl\n");
    const auto load = [] {
        vimodata::reset();
        vimoprocs::set_up_graph();
        vimoutil::read_list();
        vimoutil::check_files();
        vimoutil::show_crns();
    };
    const auto slot = [](const char* id) {
        for (int k = 1; k <= nc; ++k)
            if (core::rtrim(nam(k)) == id)
                return k;
        return 0;
    };
    const auto move = [&](std::vector<const char*> ids) {
        vimoutil::set_mode(vimoutil::kPick);
        vimoutil::set_mode(vimoutil::kMove);
        EXPECT_EQ(choice(), std::vector<int>{nc + 2}); // ca533.rwl's chronology alone
        std::vector<int> c;
        for (const char* id : ids)
            c.push_back(slot(id));
        c.push_back(nc + 2);
        choice(c);
        stand::action_came(); // the click on Ok
        return vimoutil::move_core();
    };
    load();
    const int cores = nc;
    const std::string ca533 = file_text("ca533.rwl");
    vimotest::answer(1); // what was said of the move
    ASSERT_TRUE(move({"05A", "01A", "01B"}));
    const std::string moved = file_text("ca533.rwl");
    EXPECT_EQ(moved.substr(0, ca533.size()), ca533);
    // Every line ends as the file's own do.
    for (std::size_t at = moved.find('\n'); at != std::string::npos; at = moved.find('\n', at + 1))
        ASSERT_EQ(moved[at - 1], '\r') << at;
    vimotest::stamp_at("gp.rwl", 60);
    vimotest::stamp_at("gp.RWW", 120);

    const vimotest::UtcZone utc;
    testsupport::Heard heard;
    vimotest::answer(1); // the read's note
    load();
    ASSERT_EQ(nc, cores);
    vimotest::answer(1);
    EXPECT_FALSE(move({"01A", "01B"})); // asked first
    vimotest::answer(2);
    EXPECT_TRUE(move({"01A", "01B"}));
    EXPECT_EQ(
        heard.said(),
        (std::vector<std::string>{
            "gp.RWW (saved 2020-01-01 02:00) is later than gp.rwl: list gp.RWW in Vimo.fil to go on with "
            "the work saved there",
            "gp.RWW (not written in this run; " + std::to_string(cores - 3) +
                " series, saved 2020-01-01 02:00, later than gp.rwl; replacing it puts back 05A, which it "
                "lacks; ca533.rwl holds 05A) exists: click Ok - Do it again to replace it",
            "ca533.rwl holds 01A, 01B already with the same years and rings: not added again"}));
    EXPECT_EQ(file_text("ca533.rwl"), moved);
    EXPECT_EQ(nc, cores - 2);
}

// The day after corrections, as a user goes, in a folder of gp.rwl and ca533.rwl: one run re-dates
// 22B a year on and 40A a year back in the edit table and saves them (gp.RWW); the next run from
// the same Vimo.fil loads gp.rwl as it was. Save Raw names both corrections its file would lose.
// Moving 01A and 22B to ca533.rwl asks first: gp.RWW loses 40A's years, and 22B's years too, as
// 22B moves as it is in memory (01A moves alike: nothing lost); neither is called "not loaded".
TEST_F(VimoChoose, TheNextDaysMoveNamesTheCorrectionsItDrops) {
    using namespace vimodata;
    namespace fs = std::filesystem;
    for (const char* f : {"gp.rwl", "ca533.rwl"}) {
        fs::copy_file(fs::path(TR_SOURCE_DIR "/../shared/data/real") / f, f);
        fs::permissions(f, fs::perms::owner_write, fs::perm_options::add);
    }
    vimotest::write_file("Vimo.fil", "gp.rwl\nca533.rwl\n");
    vimoprocs::cross_screen = vimoprocs::cross_menu;
    vimoprocs::choose_screen = [] { vimoprocs::choose(); };
    struct Screens { // the screens attached for this test only
        ~Screens() { vimoprocs::cross_screen = nullptr, vimoprocs::choose_screen = nullptr; }
    } screens;
    // Vimo from its start over the queued script, which ends with Quit.
    const auto run = [](const std::function<void()>& script) {
        vimodata::reset();
        vimoprocs::set_up_graph(); // the boxes the script aims at
        gfx::test::clear_script();
        script();
        vimotest::click_button(102); // Quit
        EXPECT_EQ(vimoprocs::vimo(), 0);
        EXPECT_EQ(gfx::test::pending(), 0);
    };
    // gp.rwl's cores in list order: 01A is the first, 22B the 22nd, 40A the 55th.
    constexpr int k01A = 1, k22B = 22, k40A = 55;
    // Opens core k in the edit table from the choose menu in Edit mode, steps its years by
    // button `step` (122: -1, 123: +1) and leaves the table keeping the change.
    const auto redate = [](int k, int step) {
        list_at_menu(k);
        vimotest::click_button(62); // Ok - Do it: the edit table
        vimotest::click_button(step);
        vimotest::click_button(135); // Exit
    };
    const vimotest::UtcZone utc;
    testsupport::Heard heard;
    run([&] {
        vimotest::click_button(105); // Crossdate
        vimotest::click_button(28);  // Choose Cores
        vimotest::click_button(vimoutil::kEdit);
        redate(k22B, 123);
        redate(k40A, 122);
        vimotest::click_button(61);  // Exit the choose menu
        vimotest::click_button(29);  // back to the start menu
        vimotest::click_button(106); // Save Raw
        vimotest::answer(1);         // what it saved
    });
    ASSERT_EQ(heard.said(), std::vector<std::string>{"Saved 58 series to gp.RWW (Tucson)"});
    const std::string corrected = file_text("gp.RWW");
    // 22B from 1714 in place of 1713, 40A from 1573 in place of 1574.
    for (const char* line : {"\n22B     1714", "\n40A     1573"})
        EXPECT_NE(corrected.find(line), std::string::npos) << line;
    vimotest::stamp_at("gp.rwl", 60);
    vimotest::stamp_at("gp.RWW", 120);
    const std::string later =
        "gp.RWW (saved 2020-01-01 02:00) is later than gp.rwl: list gp.RWW in Vimo.fil to "
        "go on with the work saved there";
    const std::string held =
        "gp.RWW (not written in this run; 58 series, saved 2020-01-01 02:00, later than gp.rwl; ";

    // Save Raw of the next run, not clicked again: both corrections named, nothing written.
    heard.clear();
    run([] {
        vimotest::answer(1);         // the read's note
        vimotest::click_button(106); // Save Raw: asked
    });
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{later, held + "replacing it loses the years of 22B, 40A) "
                                                      "exists: click Save Raw again to replace it"}));
    EXPECT_EQ(file_text("gp.RWW"), corrected);

    // Move Core of the next run: asked, then done.
    heard.clear();
    const std::string ca533 = file_text("ca533.rwl");
    run([&] {
        vimotest::answer(1); // the read's note
        vimotest::click_button(105);
        vimotest::click_button(28);
        vimotest::click_button(vimoutil::kMove); // ca533.rwl's chronology, the destination alone
        list_at_menu(k01A);
        list_at_menu(k22B);
        vimotest::click_button(62); // Ok - Do it: asked
        vimotest::click_button(62); // again: moved
        vimotest::answer(1);
        vimotest::click_button(61);
        vimotest::click_button(29);
    });
    EXPECT_EQ(heard.said(), (std::vector<std::string>{
                                later,
                                held + "replacing it loses the years of 40A; the years of 22B, moved as in "
                                       "memory) exists: click Ok - Do it again to replace it",
                                "Moved 01A, 22B to ca533.rwl; gp.RWW holds the rest, gp.rwl is unchanged"}));
    // ca533.rwl gained 22B as gp.rwl holds it, from 1713.
    const std::string added = file_text("ca533.rwl").substr(ca533.size());
    EXPECT_NE(added.find("22B     1713"), std::string::npos) << added;
}

} // namespace

// Cores moved to a file that already holds their ids (or the id its reader makes for a block
// without a key, or the 8 characters it cuts a longer key to) are written under ids made unique
// against the file's own, said by name; the file's series keep theirs. The file reads back in
// Vimo with every name distinct and the moved widths unchanged, in each raw layout.
TEST_F(VimoMove, MovedIdsNeverRepeatTheDestinations) {
    using namespace vimodata;
    struct Case {
        int type; // rftype: 1 Heidelberg, 2 compact, 3 Tucson
        std::string text;
        const char *a, *c;              // the moved cores' ids
        std::vector<std::string> names; // read back
        std::string said;
    };
    const std::string heidel_values = "DateEnd=1901\nLength=2\nUnit=1/1000 mm\nDATA:Tree\n   100   200\n";
    const std::vector<Case> cases = {
        {3,
         "ABC01   1900   100   200 -9999\nABC01_2 1900   300 -9999\n",
         "ABC01",
         "C",
         {"ABC01", "ABC01_2", "ABC01_3", "C"},
         "ABC01 as ABC01_3"},
        {3,
         "STUVWXY_1900   300 -9999\nABCDEFG-1009   100   200 -9999\n",
         "ABCDEFG",
         "STUVWXY-",
         {"STUVWXY_", "ABCDEFG", "ABCDEF_2", "STUVWX_2"},
         "ABCDEFG as ABCDEF_2, STUVWXY- as STUVWX_2"},
        {3, "C       1900   100   200 -9999\n", "A", "B", {"C", "A", "B"}, ""},
        {1,
         "HEADER:\nKeyCode=ABC01XYZW\n" + heidel_values + "HEADER:\n" + heidel_values,
         "ABC01XYZ",
         "other_2",
         {"ABC01XYZ", "other_2", "ABC01X_2", "other__2"},
         "ABC01XYZ as ABC01X_2, other_2 as other__2"},
        {2,
         "       2=N    1900=I ABC01                                               (19F4.0)~\n"
         " 100 200\n",
         "ABC01",
         "C",
         {"ABC01", "ABC01_2", "C"},
         "ABC01 as ABC01_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TearDown(); // the store and the files afresh for each case
        SetUp();
        vimotest::write_file("other.rwl", c.text);
        rftype(2) = c.type;
        nam(1) = core::pad(c.a, kId);
        nam(3) = core::pad(c.c, kId);
        std::vector<std::vector<double>> moved;
        for (int k : {1, 3})
            moved.emplace_back(&x(ad(k)), &x(ad(k)) + yr(k));
        choice({1, 3, 5});
        vimotest::answer(20);
        testsupport::Heard heard;
        // A core whose id the file holds with other years or rings is asked about first.
        stand::action_came();
        const bool asked = !vimoutil::move_core();
        EXPECT_EQ(asked, !c.said.empty());
        if (asked) {
            stand::action_came(); // Ok again
            heard.clear();
            ASSERT_TRUE(vimoutil::move_core());
        }
        const std::vector<std::string> renamed =
            c.said.empty() ? std::vector<std::string>{}
                           : std::vector<std::string>{
                                 "other.rwl - ids that would repeat as written made unique: " + c.said};
        std::vector<std::string> said;
        for (const std::string& s : heard.said())
            if (s.find("made unique") != std::string::npos)
                said.push_back(s);
        EXPECT_EQ(said, renamed);

        cf = 2;
        vimoutil::find_rftyp();
        ASSERT_EQ(rftype(2), c.type);
        ASSERT_TRUE(c.type == 1   ? vimoutil::read_heidel()
                    : c.type == 2 ? vimoutil::read_compact()
                                  : vimoutil::read_raw());
        std::vector<std::string> names;
        for (int k = 1; k <= nc; ++k)
            names.push_back(core::rtrim(nam(k)));
        EXPECT_EQ(names, c.names);
        ASSERT_EQ(nc, static_cast<int>(c.names.size()));
        for (int m = 0; m < 2; ++m) {
            const int k = nc - 1 + m;
            const auto& w = moved[static_cast<std::size_t>(m)];
            ASSERT_EQ(yr(k), static_cast<int>(w.size()));
            for (int j = 1; j <= yr(k); ++j)
                EXPECT_NEAR(x(ring_pos(k, j)), w[static_cast<std::size_t>(j - 1)], 1e-9) << names[k - 1];
        }
    }

    // A move that fails (here the file-size limit) names no id made unique: nothing was written.
    TearDown();
    SetUp();
    const std::string text = "A       1900   100   200 -9999\n";
    vimotest::write_file("other.rwl", text);
    choice({1, 5});
    vimotest::answer(8);
    stand::action_came();
    EXPECT_FALSE(vimoutil::move_core()); // asked: the file holds another A
    testsupport::Heard heard;
    {
        const testsupport::FileSizeLimit limit(text.size() + 10);
        stand::action_came();
        EXPECT_FALSE(vimoutil::move_core());
    }
    for (const std::string& s : heard.said())
        EXPECT_EQ(s.find("made unique"), std::string::npos) << s;
    EXPECT_EQ(file_text("other.rwl"), text);
}
