// Sets 1 (reports) and 2 (site studies) whole through Sylvor's figure-set browser on the demo data
// set, as Sylvor starts (the demo list "ars.fil" read and the screen set up by the start-up):
// every entry from 2 to 90 in order, each followed by "Continue" and by "Save this plot". The
// layout of every screen shown is checked (no two texts meet, none leaves its box, panel or the
// page), the messages are those the demo data call for, and the entries that draw save figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/program.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "series/warn.h"
#include "testing/browser_page.h"
#include "testing/eps_box.h"
#include "testing/heard.h"
#include "testing/layout_check.h"
#include "testing/sets_root.h"
#include "workbench/browser.h"
#include "workbench/start.h"

namespace {

using testsupport::LayoutAllowance;

// One set's run: its figure names and the entries that draw, the clicks that entries wait for
// on screens of their own before their message boxes and "Continue", the messages each entry
// says (one click each), and per entry the texts that the set's documented layouts place so.
struct WholeSetVisit {
    int set;
    const char* eps;       // the saved figures' names before the entry's two digits
    std::set<int> figures; // the entries that draw on the demo data
    std::map<int, std::vector<std::pair<int, int>>> clicks;
    std::map<int, std::vector<std::string>> said;
    std::map<int, std::vector<LayoutAllowance>> layout;
};

// Each entry in a browser visit of its own (the entry, its clicks, Continue, "Save this plot",
// Continue, entry 1 to leave), so that an entry that waits for more is told apart.
void visit_whole_set(const WholeSetVisit& v) {
    testsupport::SetsRoot root;
    root.enter();
    testsupport::open_browser();
    detdata::lnam = "ars.fil";
    ASSERT_TRUE(zibprocs::start_initt());
    // The demo's crns.crn stands for the one Create CRNs wrote earlier in this run: replaced
    // without a question (the question itself is pinned with the reports' own tests).
    stand::note_saved("crns.crn");
    testsupport::Heard heard;
    for (int n = 2; n <= 90; ++n) {
        SCOPED_TRACE("entry " + std::to_string(n));
        testsupport::LayoutCheck layout(v.layout.contains(n) ? v.layout.at(n)
                                                             : std::vector<LayoutAllowance>{});
        const std::string entry = "set " + std::to_string(v.set) + " entry " + std::to_string(n);
        const std::vector<std::string> said = v.said.contains(n) ? v.said.at(n) : std::vector<std::string>{};
        layout.mark(entry);
        testsupport::click_entry(n);
        if (v.clicks.contains(n))
            for (const auto& [x, y] : v.clicks.at(n))
                gfx::test::click(x, y);
        for (std::size_t k = 0; k < said.size(); ++k)
            testsupport::click_continue();
        testsupport::click_continue();
        layout.mark(entry + ", saved");
        testsupport::click_entry(2);
        testsupport::click_continue();
        testsupport::click_entry(1);
        EXPECT_NO_THROW(zibprocs::tfigs_menu(v.set));
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(detdata::b(272).on, 0);
        detdata::b(272).on = 0;
        gfx::test::clear_script();
        EXPECT_EQ(heard.said(), said);
        heard.clear();
        layout.expect_none();
        if (v.figures.contains(n)) {
            char eps[40];
            std::snprintf(eps, sizeof eps, "%s%02d.eps", v.eps, n);
            EXPECT_TRUE(testsupport::eps_figure(eps)) << eps << ": the figure whose layout was checked";
        }
    }
    core::set_program(core::Program::kesta);
}

TEST(SylvorWholeSetVisit, ReportsSet) {
    visit_whole_set({1, "rfigs/rfig", {15, 16, 26, 27, 29, 30}, {}, {}, {}});
}

TEST(SylvorWholeSetVisit, SiteStudiesSet) {
    std::map<int, std::vector<std::pair<int, int>>> clicks;
    for (int n : {22, 23, 24, 26, 27, 28, 29})
        clicks[n] = {{700, 800}}; // the grid screen's "Write Grid data", on its first box
    clicks[25] = {{2800, 52}};    // the half-degree grid screen's "Quit"
    // The demo list's first file has no tree metadata or site parameters beside it (entries 8
    // and 18 say which list holds them); the demo data hold no station file at the absolute path
    // of entry 72; entries 77 and 78 write site codes cut to 5 columns; entry 81 shows the boxes
    // of its climate file one by one; entry 82's reconstructions keep their fields apart with
    // fewer decimals.
    const std::map<int, std::vector<std::string>> said = {
        {8,
         {"Choose the list plot1.fil and its file 2 on the main menu first", "'torn.dat' - Does not exist"}},
        {22, {"No Data this Grid"}},
        {18,
         {"Choose the list plot1.fil and its file 1 on the main menu first", "'torn.raw' - Does not exist",
          "Site data missing - study ended"}},
        {72, {"'/local/u417/raw/bbb/clim/DelinghaHom.prn' - Does not exist"}},
        // The reconstructions from before -999 keep 5 columns of their site codes.
        {77,
         {"Orlk2002.crn - site codes cut to 5 characters, column 6 holding the sign of years before -999: "
          "torn.r "
          "as torn."}},
        {78,
         {"Vantle2002.crn - site codes cut to 5 characters, column 6 holding the sign of years before -999: "
          "Vantle as Vantl"}},
        {81,
         {"tmp box 30N50N            tmp.90E110E                  19901995",
          "pre box 30N50N            pre.90E110E                  19901995",
          "cld box 30N50N            cld.90E110E                  19901995"}},
        // Reconstructed values as wide as their field keep a blank before them, a decimal fewer.
        {82, {"../../raw/bbb/clim/recons.ind - values written with fewer decimals to fit their fields: 614"}},
    };
    // Every entry's screens pass the layout check without allowances.
    const std::map<int, std::vector<LayoutAllowance>> layout;
    const std::set<int> figures = {10, 11, 12, 13, 15, 16, 31, 32, 33, 34, 35,
                                   36, 42, 61, 62, 65, 66, 68, 88, 89, 90};
    visit_whole_set({2, "Plot/Plot", figures, clicks, said, layout});
}

} // namespace
