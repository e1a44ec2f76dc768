// Sets 3 ("Yamal1") and 5 ("Odds") whole through Sylvor's figure-set browser on a copy of the
// demo tree: every entry from 2 to 90 in order, each in a visit of its own (the entry, Continue,
// "Save this plot", Continue, entry 1 to leave), so that what an entry writes is told apart from
// what the entries before it wrote. Each visit uses every click (no message wait but the expected
// ones), hides "Continue" again, writes the entry's figure and its other files, and leaves finite
// numbers in the files it wrote and in the chronology slots; each drawn figure renders, and every
// other entry's save is the empty page, so that an entry bound later is noticed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "figures/odds/odds.h"
#include "figures/yamal1/yamal1.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/browser_page.h"
#include "testing/eps_box.h"
#include "testing/heard.h"
#include "testing/kesta_setup.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"
#include "testing/workdir.h"
#include "testing/xvfb.h"
#include "workbench/browser.h"
#include "workbench/tables.h"

namespace {

namespace fs = std::filesystem;

// One set's run: its label table, the labelled entries that write reports only (every other
// labelled entry draws a figure on "Save this plot", every unlabelled one saves the empty page),
// the entries that show messages waiting for a click before their Continue (how many), and the
// files besides its figure that each entry writes, named from the working directory.
struct SetRun {
    int set;
    const core::Vec1<std::string>* labels;
    const char* eps; // figure name before the entry's two digits
    std::set<int> reports;
    std::map<int, int> waits;
    std::map<int, std::vector<std::string>> files;
    std::map<int, std::vector<std::string>> said; // the messages the entry itself shows
    // The texts the set's documented layouts place so; null: the layout is not checked.
    const std::vector<testsupport::LayoutAllowance>* layout = nullptr;

    bool draws(int n) const {
        char number[8];
        std::snprintf(number, sizeof number, "(%2d)", n);
        return n >= 3 && core::rtrim((*labels)(n)) != number && !reports.contains(n);
    }
};

// The files under the root R, named from R, with their sizes and times; the rendered images
// (R/png) aside.
using Snapshot = std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>>;

Snapshot snapshot(const fs::path& root) {
    Snapshot s;
    const std::size_t from = root.native().size() + 1;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && !e.path().native().starts_with((root / "png/").native()))
            s[e.path().native().substr(from)] = {e.file_size(), e.last_write_time()};
    return s;
}

// The files created or changed between two snapshots, named from the working directory R/a/b.
std::vector<fs::path> written(const Snapshot& before, const Snapshot& after) {
    std::vector<fs::path> w;
    for (const auto& [name, stamp] : after)
        if (auto it = before.find(name); it == before.end() || it->second != stamp)
            w.push_back(fs::path(name).lexically_relative("a/b"));
    return w;
}

// The first word of a file that is a not-a-number or an infinity as printf writes them; empty
// when there is none. Words are parted by blanks as a stream reads them; each such word holds an
// "n", so only those are looked at (a figure's file holds many thousand words).
std::string non_finite(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(fs::file_size(file)), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    constexpr const char* kBlanks = " \t\n\v\f\r";
    for (std::size_t b = text.find_first_not_of(kBlanks); b != std::string::npos;) {
        const std::size_t e = std::min(text.find_first_of(kBlanks, b), text.size());
        const std::string_view word = std::string_view(text).substr(b, e - b);
        b = text.find_first_not_of(kBlanks, e);
        if (word.find_first_of("nN") == std::string_view::npos)
            continue;
        std::string w;
        for (char c : word)
            if (c != ',' && c != '(' && c != ')' && c != '[' && c != ']')
                w += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string bare = !w.empty() && (w[0] == '-' || w[0] == '+') ? w.substr(1) : w;
        if (bare.starts_with("nan") || bare == "inf" || bare == "infinity")
            return std::string(word);
    }
    return {};
}

std::string eps_name(const SetRun& run, int n) {
    char name[40];
    std::snprintf(name, sizeof name, "%s%02d.eps", run.eps, n);
    return name;
}

// The first chronology slot value that is not finite, as "slot s row r"; empty when none.
std::string non_finite_slot() {
    using namespace detdata;
    for (int s = 1; s <= kSlots; ++s)
        for (int r = 1; r <= std::min(cyr(s), kYearCap); ++r)
            if (!std::isfinite(crn(r, s)))
                return "slot " + std::to_string(s) + " row " + std::to_string(r);
    return {};
}

// Entry n of the set run again up to its Continue: the messages it showed and whether it got
// there, for the report of an entry whose visit went wrong.
std::string probe(const SetRun& run, int n, testsupport::Heard& heard) {
    heard.clear();
    testsupport::click_entry(n);
    for (int k = 0; k < (run.waits.contains(n) ? run.waits.at(n) : 0); ++k)
        testsupport::click_continue();
    try {
        zibprocs::tfigs_menu(run.set);
    } catch (const gfx::test::ScriptEnded&) {
    }
    gfx::test::clear_script();
    std::string r = detdata::b(272).on != 0 ? "reached its Continue" : "waited before its Continue";
    for (const auto& m : heard.said())
        r += "; message \"" + m + "\"";
    detdata::b(272).on = 0;
    return r;
}

void run_set(const SetRun& run) {
    testsupport::SetsRoot root;
    root.enter();
    testsupport::open_browser();
    stand::axis_settings(20); // the axis settings of Sylvor's start-up, kept by its screen
    const fs::path png = root.root() / "png";
    fs::create_directories(png);
    Snapshot before = snapshot(root.root());
    // Checks the layout of every screen; what each entry's visit says is heard where it is said.
    testsupport::LayoutCheck watch(run.layout != nullptr ? *run.layout
                                                         : std::vector<testsupport::LayoutAllowance>{});
    testsupport::Heard heard;
    for (int n = 2; n <= 90; ++n) {
        SCOPED_TRACE("entry " + std::to_string(n));
        watch.where("set " + std::to_string(run.set) + " entry " + std::to_string(n));
        heard.clear();
        testsupport::click_entry(n);
        for (int k = 0; k < (run.waits.contains(n) ? run.waits.at(n) : 0); ++k)
            testsupport::click_continue();
        testsupport::click_continue();
        testsupport::click_entry(2);
        testsupport::click_continue();
        testsupport::click_entry(1);
        bool ended = false;
        try {
            zibprocs::tfigs_menu(run.set);
        } catch (const gfx::test::ScriptEnded&) {
            ended = true;
        }
        EXPECT_FALSE(ended) << "the visit waited for more clicks";
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(detdata::b(272).on, 0); // "Continue" hidden again
        detdata::b(272).on = 0;
        gfx::test::clear_script();
        std::vector<std::string> want = run.said.contains(n) ? run.said.at(n) : std::vector<std::string>{};
        EXPECT_EQ(heard.said(), want);

        const Snapshot after = snapshot(root.root());
        const std::vector<fs::path> files = written(before, after);
        before = after;
        auto wrote = [&](const fs::path& f) {
            return std::find(files.begin(), files.end(), f) != files.end();
        };
        const fs::path eps = eps_name(run, n);
        if (ended || !wrote(eps)) {
            ADD_FAILURE() << eps << (wrote(eps) ? "" : " not saved") << ": the entry "
                          << probe(run, n, heard);
            continue;
        }
        if (run.files.contains(n)) {
            for (const auto& f : run.files.at(n))
                EXPECT_TRUE(wrote(f)) << f;
        }
        for (const auto& f : files)
            EXPECT_EQ(non_finite(f), "") << f;
        EXPECT_EQ(non_finite_slot(), "");
        // A page without a figure holds the entry's one line.
        const bool empty = !testsupport::eps_figure(eps);
        if (run.draws(n)) {
            EXPECT_FALSE(empty) << eps << " is the empty page";
            EXPECT_TRUE(testsupport::xvfb::renders(eps, png / "figure.png"));
        } else {
            EXPECT_TRUE(empty) << "an unlabelled entry or a report draws";
        }
    }
    if (run.layout != nullptr)
        watch.expect_none();
    core::set_program(core::Program::kesta);
}

// Set 3's pages hold every text in its place: no allowances.
const std::vector<testsupport::LayoutAllowance> kYamalLayout = {};

// Set 3: the climate data reports 48 and 55 draw nothing.
TEST(SylvorWholeSets, YamalEveryEntry) {
    run_set({3,
             &yamal1::y1nam,
             "yamal/ym1",
             {48, 55},
             {},
             {{6, {"Fig5.col"}},
              {10, {"zzz.prn"}},
              {25, {"zzz.prn"}},
              {26, {"zzz.prn"}},
              {30, {"PY_Chrons.prn", "YamPol.crn"}},
              {43, {"zzz.prn"}},
              {48, {"PY_Clim.prn", "../../raw/yam/clim/AdjvT67.5N67.5E.dat"}},
              {49, {"zzz.prn"}},
              {52, {"zzz.prn"}},
              {53, {"zzz.prn"}},
              {54, {"ClimVar.prn", "PY_Clim.dat"}},
              {55, {"climate.prn"}},
              {56, {"zzz.prn"}},
              {60, {"PY_Chrons.prn", "YamPol.crn"}},
              {62, {"zzz.prn"}},
              {64, {"zzz.prn"}},
              {68, {"zzz.prn"}},
              {69, {"zzz.prn"}},
              {70, {"zzz.prn"}},
              {71, {"zzz.prn"}},
              {72, {"zzz.prn"}},
              {75, {"zzz.prn"}},
              {76, {"zzz.prn"}},
              {78, {"YamalTRW2013.crn"}},
              {79, {"PolarTRW2013.crn"}},
              {80, {"PolarMXD2013.crn"}},
              {81, {"zzz.prn"}},
              {83, {"zzz.prn"}}},
             {},
             &kYamalLayout});
}

// Set 5: two figures and the table of entry 20.
TEST(SylvorWholeSets, OddsEveryEntry) {
    run_set({5, &odds::odnam, "other/oth", {20}, {}, {{20, {"zzz.prn"}}}, {}});
}

// The scan finds the first non-finite word as printf writes it, whatever blanks part the words
// and whatever brackets or commas hold it; words with an "n" that are numbers' neighbours are not.
TEST(SylvorWholeSets, NonFiniteScanFindsTheFirstSuchWord) {
    testsupport::WorkDir w("nonfinite");
    const std::pair<std::string, std::string> cases[] = {
        {"1.0 2.5\n3 -1e5\n", ""},
        {"none info 5\n", ""},
        {"", ""},
        {"12 nan 3", "nan"},
        {"1 inf nan", "inf"},
        {"(-inf, 2)", "(-inf,"},
        {"x\t-NaN(0x1)\r\n", "-NaN(0x1)"},
        {"1\vInfinity", "Infinity"},
        {"[+INF]", "[+INF]"},
    };
    for (const auto& [text, first] : cases) {
        std::ofstream("f.prn", std::ios::binary) << text;
        EXPECT_EQ(non_finite("f.prn"), first) << testing::PrintToString(text);
    }
}

} // namespace
