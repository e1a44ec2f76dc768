// Figures of the TTHH chronology variants: stacked panels over 1601-2000 of chronologies with the
// sample counts of one slot as bars behind them. Curves are drawn thick where more than 5 series
// stand behind a year, thin where fewer, not where none; plain curves ignore counts.
#include <string>
#include <vector>

#include "core/array.h"
#include "core/text.h"
#include "figures/common/panel.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/common.h"
#include "figures/scand/tthh/tthh.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace scand {

namespace {

using namespace detdata;

constexpr int kFirstYear = 1601, kLastYear = 2000;
constexpr int kVariantsThick = 5;

struct VariantsCurve {
    int colour, slot;
};
struct Text {
    const char* text;   // nullptr: list name 40 (60 characters)
    int colour, dx, dy; // from grl, grt
};
struct Panel {
    int top, bottom;
    double ylow, yhigh;
    int bars; // slot whose counts stand behind the panel, 0 none
    std::vector<VariantsCurve> curves;
    std::vector<Text> texts;
};

// The bars of slot s from its position of 1601 (plot_trees when floor is 0).
void bars(int s, int floor) {
    const int n = std::min(cyr(s), kYearCap);
    const int j0 = tthh::from_1601(s);
    if (n < j0)
        return;
    const core::Span1<const int> c(&num(j0, s), n - j0 + 1);
    if (floor > 0)
        stand::plot_treesq(n - j0 + 1, c, floor);
    else
        stand::plot_trees(n - j0 + 1, c);
}

// One panel by the common procedure: box, bars, axis texts, frame and grid, then the caller's
// curves, the texts, the colour back to 15 and the end of the graph.
template <class Curves>
void variants_panel(const Panel& p, bool last, int grl0, int grr0, int floor, Curves draw_curves) {
    grl = grl0;
    grr = grr0;
    grt = p.top;
    grb = p.bottom;
    if (p.bars != 0)
        bars(p.bars, floor);
    gfx::name("Index Values", "Y");
    gfx::name(last ? "Calendar Year" : "", "X");
    gfx::labels(last ? "FLOAT" : "NONE", "X");
    crcsutil::zibbox(kFirstYear, kLastYear, p.ylow, p.yhigh);
    study::panel_grid(1);
    draw_curves();
    for (const Text& t : p.texts) {
        gfx::setclr(t.colour);
        gfx::messag(t.text != nullptr ? std::string(t.text) : core::pad(cnam(40), 60), grl + t.dx,
                    grt + t.dy);
    }
    gfx::setclr(15);
    gfx::endgrf();
}

void thickthin_curves(const Panel& p) {
    for (const VariantsCurve& c : p.curves) {
        gfx::setclr(c.colour);
        tthh::slot_thickthin(c.slot, tthh::from_1601(c.slot), kVariantsThick);
    }
}

} // namespace

void ttexample4d() {
    if (data.tthh_ready != TthhReady::variants4)
        return;
    // The panel texts 12 below the frame's top: clear of the grid line at 1.5, 52 below it.
    const Panel panels[] = {
        {150,
         460,
         0.5,
         1.7,
         1,
         {{15, 1}, {9, 2}, {12, 3}},
         {{"Full count", 8, 1000, 12},
          {"a) NEXP Chronology", 15, 50, 12},
          {"Horizontal detrend", 9, 650, -40},
          {"Sloping detrend", 12, 1300, -40},
          {nullptr, 15, 5, -40}}},
        {470,
         780,
         0.5,
         1.7,
         2,
         {{15, 7}, {9, 8}, {12, 9}},
         {{"Horizontal count", 8, 1000, 12}, {"b) NEXP Update Chronology", 15, 50, 12}}},
        {790,
         1100,
         0.5,
         1.7,
         3,
         {{15, 10}, {9, 11}, {12, 12}},
         {{"Sloping count", 8, 1000, 12}, {"c) NEXP Original Chronology", 15, 50, 12}}},
    };
    for (const Panel& p : panels)
        variants_panel(p, false, 200, 2000, 99, [&] { thickthin_curves(p); });
    // Panel d: slot 50 over slot 1's years, then slot 1, both plain.
    const Panel d = {1110,
                     1420,
                     0.5,
                     1.7,
                     0,
                     {},
                     {{"Mean-Adjusted NEXP Chronology", 11, 600, 12}, {"d) NEXP Chronology", 15, 50, 12}}};
    variants_panel(d, true, 200, 2000, 99, [] {
        gfx::setclr(11);
        tthh::plain(50, cfy(1), tthh::from_1601(1), cyr(1));
        gfx::setclr(15);
        tthh::slot_plain(1, tthh::from_1601(1));
    });
}

void ttexampled() {
    if (data.tthh_ready != TthhReady::variants)
        return;
    const Panel panels[] = {
        {150,
         420,
         0.5,
         1.99,
         5,
         {{9, 5}, {12, 2}},
         {{"SF Horizontal Count", 8, 1000, 25},
          {"Signal-Free Chronologies", 9, 1200, -40},
          {"NEXP Chronologies", 12, 650, -40},
          {nullptr, 15, 20, -40},
          {"a) Horizontal Detrend", 15, 50, 25}}},
        {430,
         700,
         0.5,
         1.6,
         6,
         {{9, 6}, {12, 3}},
         {{"SF Sloping Count", 8, 1000, 25}, {"b) Sloping Detrend", 15, 50, 25}}},
        {710,
         980,
         0.5,
         1.6,
         7,
         {{12, 7}, {9, 13}},
         {{"Update Count", 8, 1000, 25}, {"c) Update Chronology", 15, 50, 25}}},
        {990,
         1260,
         0.5,
         1.6,
         10,
         {{12, 10}, {9, 16}},
         {{"Original Count", 8, 1000, 25}, {"d) Original Chronology", 15, 50, 25}}},
    };
    for (const Panel& p : panels)
        variants_panel(p, false, 200, 2000, 49, [&] { thickthin_curves(p); });
    // Panel e: slot 51 plain, slots 1 and 4 by their counts, all over slot 4's years.
    const Panel e = {1270,
                     1540,
                     0.501,
                     1.6,
                     0,
                     {},
                     {{"20th Century weighted chronology", 11, 800, 25}, {"e) Full Chronology", 15, 50, 25}}};
    variants_panel(e, true, 200, 2000, 49, [] {
        const int j0 = tthh::from_1601(4);
        gfx::setclr(11);
        tthh::plain(51, cfy(4), j0, cyr(4));
        gfx::setclr(12);
        tthh::slot_thickthin(1, j0, kVariantsThick);
        gfx::setclr(9);
        tthh::slot_thickthin(4, j0, kVariantsThick);
    });
}

void ttexample3d() {
    if (data.tthh_ready != TthhReady::variants4)
        return;
    // The count legends beside their frames (2200 wide), where study::text_beside writes, clear
    // of the count areas they name.
    constexpr int kBesideDx = 2200 + 120;
    const Panel panels[] = {
        {140,
         460,
         0.5,
         2.2,
         4,
         {{15, 4}, {9, 5}, {12, 6}},
         {{"Sig-Free Chronology", 15, 5, 50},
          {"Horizontal detrend", 9, 880, -40},
          {"Sloping detrend", 12, 1540, -40},
          {"All Trees", 7, kBesideDx, 100}}},
        {470,
         790,
         0.58,
         2.2,
         5,
         {{15, 13}, {9, 14}, {12, 15}},
         {{"Sig-Free Recent Chronology", 15, 5, 50}, {"Horizontal trees", 7, kBesideDx, 100}}},
        {800,
         1190,
         0.5,
         2.2,
         6,
         {{15, 16}, {9, 17}, {12, 18}},
         {{"Sig-Free Original Chronology", 15, 5, 50}, {"Sloping trees", 7, kBesideDx, 100}}},
    };
    for (int i = 0; i < 3; ++i) {
        const Panel& p = panels[i];
        variants_panel(p, i == 2, 200, 2400, 0, [&] {
            for (const VariantsCurve& c : p.curves) {
                gfx::setclr(c.colour);
                tthh::slot_plain(c.slot, 1);
            }
        });
    }
}

} // namespace scand
