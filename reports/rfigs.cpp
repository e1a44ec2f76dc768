#include "reports/rfigs.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/fields.h"
#include "core/message.h"
#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "reports/adjust.h"
#include "reports/batch.h"
#include "reports/eps_report.h"
#include "reports/listings.h"
#include "reports/mean_tree.h"
#include "reports/missing.h"
#include "reports/pith.h"
#include "reports/raw_stats.h"
#include "reports/tree_figure.h"
#include "series/file_data.h"
#include "series/screen.h"
#include "series/warn.h"
#include "utils/figure_note.h"
#include "utils/graph.h"
#include "utils/mouse.h"
#include "utils/utils_data.h"

namespace rfigs {

namespace {

constexpr int kContinue = 272;
// Entry 2's label: the button a question about replacing its file names.
constexpr const char* kSaveLabel = "(2) Save this plot";

// Entries that carry a text; every other entry shows its number alone.
struct Label {
    int n;
    const char* text;
};
const Label kLabels[] = {
    {1, "(1) Exit Figures Menu"},          {2, kSaveLabel},
    {3, "(3) Create CRNs (crns.fil)"},     {4, "(4) Mean tree   (mean.fil)"},
    {5, "(5) Raw Data Stats (ars.fil)"},   {6, "(6) Missing Ring Rep (ars.fil)"},
    {7, "(7) Save Missing rings (cf)"},    {9, "(9) Trees to CRN format (cf)"},
    {10, "(10) CRN to cols (crns.crn)"},   {13, "(13) All trees fy (ars.fil)"},
    {14, "(14) All trees name (ars.fil)"}, {15, "(15) Trees by start (ars.fil)"},
    {16, "(16) Trees by end (ars.fil)"},   {18, "(18) Pith Offset Report (cf)"},
    {20, "(20) ARSTAN pith (ars.fil)"},    {22, "(22) Join All Sites (ars.fil)"},
    {29, "(29) MXD Adjust (ars.fil)"},     {30, "(30) TRW Adjust (ars.fil)"},
};
const Label kSylvorLabels[] = {
    {26, "(26) EPS Rep 2 RCS (ars.fil)"},
    {27, "(27) EPS Rep 1 RCS (ars.fil)"},
};

// What an entry runs: its report, export or study with its argument, then its drawing routine
// (the figure that "Save this plot" draws again). Entries 3-7, 9, 10, 13, 14, 18, 20 and 22 are
// reports and exports, 15 and 16 the tree distribution figure, 29 and 30 the set adjustment,
// and in Sylvor 26 and 27 the RBar and EPS report; each is bound here with its routine.
struct Binding {
    int entry;
    void (*run)(int);
    int arg;
    void (*draw)();
    bool sylvor_only = false;
};
const std::vector<Binding> kBindings = {
    {3, [](int) { crns_save(); }, 0, nullptr},
    {4, [](int) { mean_tree(); }, 0, nullptr},
    {5, [](int) { raw_stats(); }, 0, nullptr},
    {6, [](int) { miss_report(); }, 0, nullptr},
    {7, [](int) { save_missing(); }, 0, nullptr},
    {9, [](int) { tree_crn(); }, 0, nullptr},
    {10, column_crn, 1, nullptr},
    {13, [](int) { list_corey(); }, 0, nullptr},
    {14, [](int) { list_coren(); }, 0, nullptr},
    {15, kktree, 1, kktreed},
    {16, kktree, 2, kktreed},
    {18, [](int) { pith_year(); }, 0, nullptr},
    {20, [](int) { arstan_pith(); }, 0, nullptr},
    {22, [](int) { all_sites(); }, 0, nullptr},
    {29, adjust_mxd, 1, adjust_mxdd},
    {30, adjust_mxd, 2, adjust_mxdd},
    {26, eps_prep, 1, eps_prep2d, true},
    {27, eps_prep, 2, eps_prep2d, true},
};

const Binding* bound(int entry) {
    for (const Binding& b : kBindings)
        if (b.entry == entry && (!b.sylvor_only || core::sylvor()))
            return &b;
    return nullptr;
}

// Shows button 272 and waits for a click on it, at most 50 clicks.
void wait_continue() {
    detdata::b(kContinue).on = 1;
    for (int i = 1; i <= 50; ++i) {
        stand::but_draw(kContinue, "");
        crcsutil::mouse_click(crcsutil::kContinueHelp, kContinue, kContinue);
        if (detdata::mous == kContinue)
            break;
    }
    detdata::b(kContinue).on = 0;
}

} // namespace

void rfig_val() {
    for (int n = 1; n <= kEntries; ++n)
        rfnam(n) = core::pad(fmt::format("({})", n), kLabelWidth);
    for (const Label& l : kLabels)
        rfnam(l.n) = core::pad(l.text, kLabelWidth);
    if (core::sylvor())
        for (const Label& l : kSylvorLabels)
            rfnam(l.n) = core::pad(l.text, kLabelWidth);
}

void rf_plot(int cur, int prev) {
    // The entry hands on the drawing settings it started from (the EPS output's heights, what a
    // figure changes).
    const gfx::Settings started = gfx::settings();
    gfx::erase();
    if (cur == 2) {
        detdata::figm = core::pad("rfigs/rfig0", 16);
        crcsutil::save_figure(prev, 11, kSaveLabel, [&] {
            const long long before = gfx::drawn();
            if (const Binding* b = bound(prev); b != nullptr && b->draw != nullptr)
                b->draw();
            // A page without a figure holds the entry's line, as on the screen.
            if (gfx::drawn() == before)
                crcsutil::show_note(crcsutil::saved_note(prev, data.last == prev, data.note));
        });
        if (crcsutil::data.figure_asked) {
            // The question stays on the strip for the browser's next click: no wait of its own.
            gfx::restore(started);
            return;
        }
    } else {
        // A report or an export draws no figure: the page says so and names what it wrote.
        stand::file_data.written.clear();
        stand::file_data.read.clear();
        core::mark_heard();
        const Binding* b = bound(cur);
        if (b != nullptr && b->run != nullptr) {
            // The files the entry writes are one save: a failure among them is said once.
            rawfmt::OneSave save;
            b->run(b->arg);
        }
        if (!stand::warn_data.named.empty()) {
            // It asks before replacing an earlier run's file: the question stays on the strip for
            // the browser's next click, no wait of its own.
            gfx::restore(started);
            return;
        }
        const long long before = gfx::drawn();
        if (b != nullptr && b->draw != nullptr)
            b->draw();
        data.last = cur;
        data.note = gfx::drawn() == before
                        ? crcsutil::no_figure_line(cur, stand::file_data.written, core::first_heard())
                        : "";
        if (!data.note.empty())
            crcsutil::show_note(data.note);
    }
    gfx::restore(started);
    wait_continue();
}

} // namespace rfigs
