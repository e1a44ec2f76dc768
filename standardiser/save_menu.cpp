#include "standardiser/save_menu.h"

#include <algorithm>
#include <string>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/crn_write.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/sort.h"
#include "series/store.h"
#include "utils/mouse.h"

namespace kestaprocs {

namespace {

constexpr int kExit = 199, kFirst = 199, kLast = 224;
constexpr int kHelp = 4;
constexpr int kNameWidth = 20; // characters of a typed directory or name that name the file

void label(int k, const std::string& text) { detdata::b(k).label = core::pad(text, detdata::kLabel); }

// A directory or name typed into button k: fewer than three characters give `standard`, which
// the button then shows; else the first 20 characters of what the button shows.
void typed_name(int k, std::string& var, const std::string& standard) {
    stand::get_str(k);
    const std::string text = core::rtrim(detdata::b(k).label);
    if (text.size() < 3) {
        var = standard;
        label(k, standard);
    } else {
        var = core::rtrim(core::cut(text, kNameWidth));
    }
}

// Switches choice button k on (highlighted, "On") or off.
void switch_choice(int k) {
    auto& btn = detdata::b(k);
    btn.hi = btn.hi != 0 ? 0 : 1;
    label(k, btn.hi != 0 ? "On" : "Off");
}

void draw() {
    using namespace detdata;
    gfx::erase();
    for (int k = kFirst; k <= kLast; ++k) {
        if (k == 210 || b(k).on == 0)
            continue;
        stand::but_draw(k, "");
        stand::mwrite(k);
    }
    for (int m = 10; m <= 13; ++m)
        stand::mwrite(m);
    for (int k = 219; k <= 224; ++k)
        if (b(k).on != 0)
            stand::mwrite(k - 205);
}

void action(int k) {
    using namespace detdata;
    switch (k) {
    case 200:
        cft = cft == 1 ? 2 : 1;
        label(200, label14(cftlab, cft));
        mtext(12) = core::pad(cftext(cft), kLabel);
        break;
    case 201:
        append = append == 1 ? 0 : 1;
        label(201, append == 1 ? "Append" : "New File");
        break;
    case 202:
        typed_name(202, dirc, "work");
        break;
    case 203:
        typed_name(203, namc, "crns");
        break;
    case 204:
        stand::save_crn();
        break;
    case 205:
        rft = rft >= 1 && rft < 3 ? rft + 1 : 1;
        label(205, label14(rftlab, rft));
        break;
    case 206:
        stand::save_data();
        break;
    case 207:
        typed_name(207, dirr, "work");
        break;
    case 208:
        typed_name(208, namr, "rawdata");
        break;
    case 209: {
        // Kesta offers the first six sorts ("Last Year" only in Sylvor).
        const int sorts = core::sylvor() ? 7 : 6;
        tst = tst >= 1 && tst < sorts ? tst + 1 : 1;
        label(209, label14(tstlab, tst));
        stand::tree_sort();
        break;
    }
    default:
        if (k >= 211 && k <= 224)
            switch_choice(k);
        break;
    }
}

} // namespace

void save_menu() {
    using namespace detdata;
    label(209, label14(tstlab, tst));
    const bool rcs = idt == -2;
    for (int k = 211; k <= 214; ++k)
        b(k).on = rcs ? 1 : 0;
    b(218).on = rcs && src > 1 ? 1 : 0;
    if (b(218).on == 0) {
        b(218).hi = 0;
        label(218, "Off");
    }
    b(221).on = sfo == 2 ? 1 : 0;
    b(224).on = jrb > 1 ? 1 : 0;
    for (int pass = 1; pass <= 10000; ++pass) {
        draw();
        crcsutil::mouse_click(kHelp, kFirst, kLast);
        if (mous == kExit)
            return;
        action(mous);
    }
}

} // namespace kestaprocs
