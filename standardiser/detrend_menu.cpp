#include <algorithm>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/sort.h"
#include "series/store.h"
#include "standardiser/rcs_menu.h"
#include "standardiser/tree_menu.h"
#include "utils/graph.h"
#include "utils/list_file.h"
#include "utils/mouse.h"
#include "utils/options_file.h"
#include "utils/screens.h"

namespace kestaprocs {

namespace {

using namespace menu;

constexpr int kFirstCurve = 41, kLastCurve = 50;

// Makes curve button k the one in force (highlighted alone).
void choose_curve(int k) {
    using namespace detdata;
    for (int c = kFirstCurve; c <= kLastCurve; ++c)
        b(c).hi = c == k ? 1 : 0;
    b(51).on = k == 49 ? 1 : 0;
    b(52).on = k == 50 ? 1 : 0;
}

void draw() {
    using namespace detdata;
    b(56).on = cc > 1 ? 1 : 0;
    b(57).on = cc < nc ? 1 : 0;
    draw_screen([] { // option labels and counts kept inside Sylvor's narrower column
        for (int k = 1; k <= 8; ++k)
            stand::field_draw(k);
        for (int k : {12, 19, 20, 21})
            stand::field_draw(k);
    });
    stand::but_draw(31, "");
    stand::but_draw(33, "");
    stand::but_draw(34, ""); // "Display Opt", shown in Sylvor only
    for (int k = kFirstCurve; k <= kLastCurve; ++k)
        stand::but_draw(k, "");
    // The stiffness fields: five characters in a 95-unit box at the page's right edge.
    stand::field_draw(51);
    stand::field_draw(52);
    stand::mwrite(41);
    stand::but_draw(56, "");
    stand::but_draw(57, "");
    if (b(58).on != 0) {
        const int s = nc >= 1 && cc >= 1 && cc <= nc ? tre(cc) : 0;
        stand::but_draw(58, s >= 1 && s <= nc ? core::pad(nam(s), 12) : std::string());
        stand::mwrite(7);
    }
}

void action(int k) {
    using namespace detdata;
    if (k >= kFirstCurve && k <= 48) {
        choose_curve(k);
        idt = k - kFirstCurve;
        return;
    }
    switch (k) {
    case 12:
        gtr = gtr == 1 ? 3 : 1;
        show_code(12, gtrlab, gtr);
        break;
    case 19:
        tst = next_code(tst, 7);
        show_code(19, tstlab, tst);
        stand::tree_sort();
        break;
    case 21:
        ignore_field();
        break;
    case 49:
        choose_curve(49);
        idt = idtsl;
        break;
    case 50:
        choose_curve(50);
        idt = idtsn;
        break;
    // The fields are shown only while their curve is the one chosen: idt is that curve's. They
    // take the splines the engine fits; Sylvor's stop one short of either end.
    case 51:
        stand::typed_number(51, idtsl, kSplineYearsLeast, kSplineYearsMost - (core::sylvor() ? 1 : 0),
                            "Spline stiffness", " years");
        idt = idtsl;
        show_number(51, idtsl, 5);
        break;
    case 52:
        stand::typed_number(52, idtsn, kSplinePercentLeast + (core::sylvor() ? 1 : 0), kSplinePercentMost,
                            "Spline stiffness", " %");
        idt = idtsn;
        show_number(52, idtsn, 5);
        break;
    case 56:
        if (cc > 1)
            --cc;
        break;
    case 57:
        if (cc < nc)
            ++cc;
        break;
    case 24:
        choose_file(false);
        break;
    case 58:
        name_menu(2);
        break;
    default:
        if (!shared_option(k))
            shared_button(k); // 34 "Display Opt" is shown in Sylvor only
        break;
    }
}

} // namespace

void detrend_menu() {
    using namespace detdata;
    crcsutil::install_screens();
    idt = 2;
    gtr = 1;
    show_code(12, gtrlab, 1);
    for (int k : {17, 51, 52})
        b(k).on = 0;
    choose_curve(idt + kFirstCurve);
    if (!core::sylvor())
        b(34).on = 0;
    b(38).on = 0;
    crcsutil::det_default();
    show_code(1, itnlab, itn);
    show_code(2, poolab, poo);
    show_code(3, indlab, ind);
    show_code(4, krblab, krb);
    show_code(5, isblab, isb);
    show_code(6, jrblab, jrb);
    show_code(7, idblab, idb);
    show_code(8, sfolab, sfo);
    show_code(12, gtrlab, gtr);
    show_code(19, tstlab, tst);
    show_number(20, sfono, 4);
    b(20).on = sfo == 2 ? 1 : 0;
    show_number(21, ignor, 3);
    show_number(51, idtsl, 5);
    show_number(52, idtsn, 5);
    crcsutil::new_chron(0);
    run(
        draw, 58,
        [](int k) { return (k >= 1 && k <= (core::sylvor() ? 21 : 20)) || (k >= kFirstCurve && k <= 52); },
        action);
    b(34).on = 1;
    b(38).on = 1;
}

} // namespace kestaprocs
