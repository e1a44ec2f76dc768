/*
 * Runs the band-filter study over four regional chronologies and draws two figures of four stacked
 * panels from its result. The study leaves everything in the shared store: the chronologies in
 * slots 1 to 4, their band series in higher slots, and the names in the label arrays. It sets
 * data.bands_study to 30 as its last step, and both figures return at once on any other value, so
 * the study has to finish before either can draw. The figures compute no statistics; they pick
 * slots by panel and chronology number and add their own panel texts.
 */
#include "figures/yamal1/filter_trees.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/common/tree_bands.h"
#include "figures/common/yamalia.h"
#include "figures/yamal1/climate_bands.h"
#include "figures/yamal1/yamal1.h"
#include "platform/gfx.h"
#include "series/crn_write.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace yamal1 {

namespace {

using namespace detdata;

constexpr int kFrom = 900, kTo = 2006; // the figures' years
// Index k - 1 belongs to slot k, here and in kColour, so both arrays must keep the slot order.
const char* const kFilterTreesNames[4] = {"Yamal TRW", "Polar TRW", "Polar MXD", "Yamalia TRW"};
const int kColour[4] = {9, 12, 11, 2};

// Tops 410 apart with this height of 400 leave a gap of 10 between panels: 180 to 580, then 590 to
// 990, and so on. Captions are placed relative to these globals.
void filter_trees_box(int t) {
    grl = 240;
    grr = 2400;
    grt = t;
    grb = t + 400;
}

} // namespace

void py_cols2(int n) { study::py_cols2(n); }

void py_cols() {
    // Cleared first, so a run that ends early leaves both figures switched off instead of drawing
    // half-filled slots.
    data.bands_study = 0;
    for (int k = 1; k <= 4; ++k)
        study::set_label(k, kFilterTreesNames[k - 1]);
    if (!yamalia_chrons([] { py_cols2(4); }))
        return;
    py_cols2(4);

    // Slots 1 to 4 still hold the unfiltered normal-distribution chronologies. The file is
    // replaced by Yamalia, the others appended; the user's append setting is kept.
    const int user_append = append;
    // Slot 4 has to come first: its pass replaces the file, and slots written before it would be
    // lost.
    for (int k : {4, 1, 2, 3}) {
        append = k == 4 ? 0 : 1;
        cf = k;
        stand::write_index("YamPol.crn");
    }
    append = user_append;
    study::write_py_chrons();
    idb = 1;
    data.bands_study = 30;
}

void py_colsd() {
    if (data.bands_study != 30)
        return;
    const char* titles[4] = {"a) All Frequencies", "b) 15-yr High Pass", "c) 100-15yr Band Pass",
                             "d) 100-yr Low Pass"};
    for (int j = 1; j <= 4; ++j)
        study::set_path(30 + j, titles[j - 1]);
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    gfx::name("z-score", "Y");
    gfx::ticks(0, "XY");
    for (int j = 1; j <= 4; ++j) {
        filter_trees_box(180 + 410 * (j - 1));
        if (j == 4) {
            gfx::labels("FLOAT", "X");
            gfx::name("Calendar Year", "X");
        }
        crcsutil::zibbox(kFrom, kTo, -1.9, 1.9);
        study::panel_grid(j <= 2 ? 1 : 4);
        for (int k = 1; k <= 3; ++k) {
            // Panel j reads slots 4j + 1 to 4j + 3, so panel 2 draws 9, 10 and 11; 4j + 4, the
            // Yamalia series, is left out.
            const int s = 4 * j + k;
            gfx::setclr(kColour[k - 1]);
            int from = 0, to = 0;
            // The band slots share slot k's year axis, so its span gives their rows; a chronology
            // with no row in the figure's years is skipped.
            if (study::rows_in(cfy(k), std::min(cyr(k), kYearCap), kFrom, kTo, from, to))
                study::rows_line(cfy(k), from, to, core::Span1<const double>(crn.column(s), kYearCap),
                                 core::Span1<const int>(okc.column(s), kYearCap));
            if (j == 1)
                gfx::messag(core::pad(wnam(k), 20), grl + 100 + 500 * (k - 1), grt - 45);
        }
        // The band's title beside its panel, right of the frame: inside it the z-scores fill
        // the fixed range.
        gfx::setclr(15);
        gfx::linwid(1);
        gfx::messag(core::rtrim(cnam(30 + j)), grr + 20, grt + 30);
        gfx::endgrf();
    }
    // Axis settings outlast a figure, so those changed above are set again for the next one.
    gfx::labels("FLOAT", "Y");
    gfx::ticks(5, "Y");
    gfx::ticks(10, "X");
}

void py_sits2d() {
    if (data.bands_study != 30)
        return;
    const char* bands[4] = {"All Frequencies", "15-yr High Pass", "100-15yr Band Pass", "100-yr Low Pass"};
    const char* letters[4] = {"a)", "b)", "c)", "d)"};
    for (int j = 1; j <= 4; ++j) {
        study::set_label(30 + j, bands[j - 1]);
        study::set_label(40 + j, letters[j - 1]);
    }
    gfx::labels("NONE", "XY");
    gfx::name("", "X");
    gfx::ticks(0, "XY");
    for (int j = 1; j <= 4; ++j) {
        filter_trees_box(180 + 410 * (j - 1));
        if (j == 4) {
            gfx::labels("FLOAT", "X");
            gfx::name("Calendar Year", "X");
        }
        gfx::name(core::pad(wnam(30 + j), 20), "Y");
        // The four chronologies are centred on 0, 2, 4 and 6, which gives each a strip one unit
        // either side within -1 to 7.
        crcsutil::zibbox(kFrom, kTo, -1.0, 7.0);
        study::panel_grid(1);
        if (j == 1) {
            gfx::setclr(15);
            gfx::messag("Two Standard Errors", grl + 20, grt - 45);
            for (int k = 1; k <= 4; ++k) {
                gfx::setclr(kColour[k - 1]);
                gfx::messag(core::pad(wnam(k), 20), grl + 200 + 400 * k, grt - 45);
            }
        }
        gfx::linwid(4);
        for (int k = 1; k <= 4; ++k) {
            // Panel 1 reads slots 21 to 24, panel 4 slots 33 to 36.
            const int s = 4 * j + 16 + k;
            const double o = 2.0 * (k - 1);
            gfx::setclr(kColour[k - 1]);
            int from = 0, to = 0;
            if (!study::rows_in(cfy(k), std::min(cyr(k), kYearCap), kFrom, kTo, from, to))
                continue;
            for (int r = from; r <= to; ++r) {
                const double year = cfy(k) + r - 1;
                // One upright bar a year, symmetric about the centre: a value of 0.25 for
                // chronology 3 runs from 4.25 down to 3.75. Values above 1 reach into the
                // neighbouring strip.
                gfx::rline(year, o + crn(r, s), year, o - crn(r, s));
            }
        }
        gfx::setclr(15);
        gfx::linwid(1);
        gfx::messag(core::pad(wnam(40 + j), 20), grl + 20, grt + 100);
        gfx::endgrf();
    }
    gfx::labels("FLOAT", "Y");
    gfx::ticks(5, "Y");
    gfx::ticks(10, "X");
}

} // namespace yamal1
