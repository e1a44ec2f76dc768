#include "standardiser/disp_menu.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/mouse.h"
#include "utils/options_file.h"
#include "utils/settings.h"
#include "utils/utils_data.h"

namespace kestaprocs {

namespace {

constexpr int kSave = 66, kExit = 67, kMode = 190;
constexpr int kHelp = 3;

void label(int k, const std::string& text) { detdata::b(k).label = core::pad(text, detdata::kLabel); }

// Field k shows v right-aligned in `width` characters, asterisks when it does not fit.
void field(int k, int v, int width) { label(k, core::fmt_i(v, width, core::Ovf::stars)); }

// A typed value into field k, taken into `var` when lo <= v <= hi, else said with the range under
// the field's caption (message k) by the rule of every typed number; the field then shows `var`.
// Returns whether the typed value was taken.
bool range_field(int k, int& var, int lo, int hi, int width, std::string_view unit = "") {
    const bool taken = stand::typed_number(k, var, lo, hi, core::rtrim(detdata::mtext(k)), unit);
    field(k, var, width);
    return taken;
}

// The series of the current tree, 0 when there is none.
int current_tree() {
    using namespace detdata;
    if (cc < 1 || cc > nc)
        return 0;
    const int s = tre(cc);
    return s >= 1 && s <= nc ? s : 0;
}

// Switches line record r on or off; every button that shows the record says so.
void switch_line(int r) {
    using namespace detdata;
    lins(r).on = !lins(r).on;
    const std::string text = lins(r).on ? "On" : "Off";
    if (r <= 14)
        label(r + 66, text);
    label(r + 86, text);
}

// Gives line record r the chosen thickness, line type and colour.
void style_line(int r) {
    using namespace detdata;
    lins(r).thickness = lth;
    lins(r).style = lst;
    lins(r).colour = lcol(std::clamp(lco, 1, lcol.size()));
}

// The smoothed final chronology (column 12 of xcsm) from column 12 of xcrn at stiffness cdsp,
// over the years with data.
void smooth_chronology() {
    using namespace detdata;
    const int years = std::min(xyr, kYearCap);
    if (years < 1)
        return;
    for (int p = 1; p <= years; ++p)
        xcsm(p, 12) = xcrn(p, 12);
    stand::spline_miss(years, core::Span1<const double>::column(xcrn, 12, years), cdsp,
                       core::Span1<double>::column(xcsm, 12, years),
                       core::Span1<const int>::column(cok, 12, years));
}

void disp_menu_draw() {
    using namespace detdata;
    gfx::erase();
    stand::but_draw(kSave, "");
    for (int k = kExit; k <= 87; ++k) {
        stand::but_draw(k, "");
        stand::mwrite(k);
    }
    for (int k = 88; k <= 100; ++k)
        crcsutil::but_draw3(k);
    if (src > 1) {
        for (int m : {102, 103, 106, 107, 110, 111})
            stand::mwrite(m);
        const int last = 100 + 4 * std::clamp(srcno, 0, 11);
        for (int k = 101; k <= last; ++k) {
            crcsutil::but_draw3(k);
            crcsutil::but_draw3(k + 44);
        }
        for (int k = 101; k <= last; k += 4) {
            stand::mwrite(k);
            stand::mwrite(k + 44);
        }
    }
    stand::but_draw(kMode, "");
    stand::mwrite(kMode);
    if (oocol == 0) {
        for (int k = 191; k <= 193; ++k) {
            crcsutil::but_draw2(k);
            stand::mwrite(k);
        }
        stand::mwrite(30);
    }
    for (int m = 26; m <= 29; ++m)
        stand::mwrite(m);
}

void disp_menu_action(int k) {
    using namespace detdata;
    const int tree = current_tree();
    switch (k) {
    case kSave:
        crcsutil::save_default("Save as Default");
        return;
    case 81:
        range_field(81, rdfy, 0, rdly - 10, 4);
        return;
    case 82:
        // The last age (or radius class) of the all-series curve.
        range_field(82, rdly, rdfy + 10, trc == 2 ? dly(12) : sly(12), 4);
        return;
    case 83:
        range_field(83, cdfy, xfy, cdly - 10, 5);
        return;
    case 84:
        range_field(84, cdly, cdfy + 10, xly, 4);
        return;
    case 85:
        crcsutil::type_stiffness(85, core::rtrim(detdata::mtext(85)));
        field(85, cdsp, 4);
        smooth_chronology();
        return;
    case 86:
        // Without a current tree no year is taken.
        range_field(86, tdfy, tree > 0 ? fy(tree) : INT_MAX, tdly - 10, 5);
        return;
    case 87:
        range_field(87, tdly, tdfy + 10, tree > 0 ? ly(tree) : INT_MIN, 5);
        return;
    case kMode:
        oocol = oocol == 1 ? 0 : 1;
        label(kMode, oocol == 1 ? "Turn Buttons on/off" : "Change Line Style");
        return;
    case 191:
        lth = lth >= 8 || lth < 1 ? 1 : lth + 1;
        return;
    case 192:
        lst = lst >= 6 || lst < 0 ? 0 : lst + 1;
        return;
    case 193:
        lco = lco >= 16 || lco < 1 ? 1 : lco + 1;
        return;
    default:
        break;
    }
    if (k >= 68 && k <= 80)
        switch_line(k - 66);
    else if (k >= 88 && k <= 188 && oocol == 1)
        switch_line(k - 86);
    else if (k >= 88 && k <= 188)
        style_line(k - 86);
}

} // namespace

void disp_menu() {
    using namespace detdata;
    b(kSave).on = idt == -2 ? 1 : 0;
    label(kMode, "Turn Buttons on/off");
    oocol = 1;
    lth = 1;
    lst = 1;
    lco = 1;
    for (int pass = 1; pass <= 10000; ++pass) {
        disp_menu_draw();
        crcsutil::mouse_click(kHelp, kSave, 193);
        if (mous == kExit)
            return;
        disp_menu_action(mous);
    }
}

} // namespace kestaprocs
