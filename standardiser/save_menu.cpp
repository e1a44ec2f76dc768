#include "standardiser/save_menu.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/message.h"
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

constexpr int kFirst = kSaveExit, kLast = kTreeArInd;
constexpr int kSaveMenuHelp = 4;
constexpr int kNameWidth = 20;  // characters of a typed name that name the file
constexpr int kPathWidth = 120; // characters of a typed directory

void save_menu_label(int k, const std::string& text) {
    detdata::b(k).label = core::pad(text, detdata::kLabel);
}

// A name typed into button k: fewer than three characters give `standard`, a longer name its
// first 20 characters; the button shows the name the files get, and a name refused or cut is
// said. Fewer than two keys or Escape leave the field and the name as they were.
void typed_name(int k, std::string& var, const std::string& standard) {
    const std::string old = detdata::b(k).label;
    stand::get_str(k);
    if (detdata::b(k).label == old)
        return;
    const std::string text = core::rtrim(detdata::b(k).label);
    if (text.size() < 3) {
        var = standard;
        save_menu_label(k, standard);
        core::message("File name \"" + text + "\" too short (3 characters at least): " + standard + " used");
    } else if (text.size() > static_cast<std::size_t>(kNameWidth)) {
        var = core::rtrim(core::cut(text, kNameWidth));
        save_menu_label(k, var);
        core::message("File name cut to " + std::to_string(kNameWidth) + " characters: " + var);
    } else {
        var = text;
    }
}

// A directory typed into button k, up to 120 characters ended by Enter (an absolute path does
// not fit the 60 of a typed name); BackSpace and Escape as in every typed field. Fewer than two
// keys keep the old directory; "." and "./" are the working directory; any other text of fewer
// than three characters gives `standard`, which the button then shows.
void typed_dir(int k, std::string& var, const std::string& standard) {
    auto& btn = detdata::b(k);
    const std::string old = btn.label;
    stand::Kit kit = stand::kit();
    kit.name_keys = kPathWidth;
    kit.keep_below = 0;
    stand::get_str(kit, k);
    if (btn.label == old) // Escape: the field and the directory as they were
        return;
    const std::string t = core::rtrim(btn.label);
    if (t.empty() || (t.size() == 1 && t != ".")) {
        btn.label = old;
        stand::but_draw(k, "");
        return;
    }
    if (t.size() < 3 && t != "." && t != "./") {
        var = standard;
        save_menu_label(k, standard);
        return;
    }
    var = t;
    btn.label = t.size() > static_cast<std::size_t>(detdata::kLabel) ? t : core::pad(t, detdata::kLabel);
}

// Switches choice button k on (highlighted, "On") or off.
void switch_choice(int k) {
    auto& btn = detdata::b(k);
    btn.hi = btn.hi != 0 ? 0 : 1;
    save_menu_label(k, btn.hi != 0 ? "On" : "Off");
}

// Whether choice k is on and offered on the current screen: a choice hidden for this method or
// chronology type keeps its state for when it is offered again, but what it names was not
// computed for the current file, so it is not written.
bool chosen(int k) { return detdata::b(k).on != 0 && detdata::b(k).hi != 0; }

// What to turn on when none of the choices first..last is chosen, by the screen's caption of
// `named` when it is offered, else of the first offered choice ("Save Multiple Series" only
// widens the others). With its key prompt it ends on the strip's line before the file
// extensions, which the screen writes from x 1880.
std::string nothing_chosen(int first, int last, int named) {
    int k = named;
    for (int j = first; j <= last && detdata::b(k).on == 0; ++j)
        if (j != kMultiSeries)
            k = j;
    return "Nothing chosen: turn on \"" + core::rtrim(detdata::mtext(k)) + "\" or others";
}

// The chronology save that the buttons and fields choose, for the current list entry.
stand::CrnSave crn_choice() {
    using namespace detdata;
    auto on = [](int k) { return chosen(k); };
    stand::CrnSave c;
    c.dir = dirc;
    c.stem = namc;
    c.column = cft != 1;
    c.append = append == 1;
    c.entry = cnam(cf);
    c.rcs_mean = on(kRcsMean), c.rcs_smooth = on(kRcsSmooth), c.rcs_sd = on(kRcsSd), c.rcs_err = on(kRcsErr);
    c.chron = on(kChron), c.chron_sd = on(kChronSd), c.chron_smooth = on(kChronSmooth);
    c.groups = on(kMultiSeries);
    return c;
}

// The series save that the buttons choose.
stand::DataSave data_choice() {
    stand::DataSave d;
    for (int k = kTreeMeas; k <= kTreeArInd; ++k)
        d.sets[k - kTreeMeas] = chosen(k);
    return d;
}

// Whether the results were calculated under other options than the buttons show ("Calc CRN"
// marked): a save would write them under the labels of the options now chosen. Said when so.
bool out_of_date() {
    if (detdata::bred == 0)
        return false;
    core::message("Calc CRN first: the options were changed since the chronology was calculated");
    return true;
}

// "Save CRN": nothing is opened (an existing file is neither emptied nor touched) when no
// item of the chronology file is chosen, the message naming what to turn on, or when the
// chronology is out of date.
void save_chronology() {
    const stand::CrnSave c = crn_choice();
    if (!(c.rcs_mean || c.rcs_smooth || c.rcs_sd || c.rcs_err || c.chron || c.chron_sd || c.chron_smooth)) {
        core::message(nothing_chosen(kRcsMean, kMultiSeries, kChron));
        return;
    }
    if (out_of_date())
        return;
    stand::save_crn(c);
}

// "Save RAW": likewise for the series files; the measurements alone (with their pith file) do
// not depend on the options and are saved whenever chosen.
void save_series() {
    const stand::DataSave d = data_choice();
    if (std::none_of(std::begin(d.sets), std::end(d.sets), [](bool on) { return on; })) {
        core::message(nothing_chosen(kTreeMeas, kTreeArInd, kTreeMeas));
        return;
    }
    if (std::any_of(std::begin(d.sets) + 1, std::end(d.sets), [](bool on) { return on; }) && out_of_date())
        return;
    stand::save_data(d);
}

void save_menu_draw() {
    using namespace detdata;
    gfx::erase();
    for (int k = kFirst; k <= kLast; ++k) {
        if (k == 210 || b(k).on == 0)
            continue;
        if (k == kCrnDir || k == kRawDir)
            stand::name_draw(k, ""); // a long directory shows its end inside its box
        else if (k == kCrnName || k == kRawName)
            stand::field_draw(k); // a name shown whole (smaller if need be), as typed
        else
            stand::but_draw(k, "");
        stand::mwrite(k);
    }
    for (int m = 10; m <= 13; ++m)
        stand::mwrite(m);
    for (int k = kTreeMeas; k <= kTreeArInd; ++k)
        if (b(k).on != 0)
            stand::mwrite(k - 205); // the extension messages 14 to 19
}

void save_menu_action(int k) {
    using namespace detdata;
    switch (k) {
    case kCrnFormat:
        cft = cft == 1 ? 2 : 1;
        save_menu_label(kCrnFormat, label14(cftlab, cft));
        mtext(12) = core::pad(cftext(cft), kLabel);
        break;
    case kCrnAppend:
        append = append == 1 ? 0 : 1;
        save_menu_label(kCrnAppend, append == 1 ? "Append" : "New File");
        break;
    case kCrnDir:
        typed_dir(kCrnDir, dirc, "work");
        break;
    case kCrnName:
        typed_name(kCrnName, namc, "crns");
        break;
    case kSaveCrn:
        save_chronology();
        break;
    case kRawFormat:
        rft = rft >= 1 && rft < 3 ? rft + 1 : 1;
        save_menu_label(kRawFormat, label14(rftlab, rft));
        break;
    case kSaveRaw:
        save_series();
        break;
    case kRawDir:
        typed_dir(kRawDir, dirr, "work");
        break;
    case kRawName:
        typed_name(kRawName, namr, "rawdata");
        break;
    case kTreeSort: {
        // Kesta offers the first six sorts ("Last Year" only in Sylvor).
        const int sorts = core::sylvor() ? 7 : 6;
        tst = tst >= 1 && tst < sorts ? tst + 1 : 1;
        save_menu_label(kTreeSort, label14(tstlab, tst));
        stand::tree_sort();
        break;
    }
    default:
        if (k >= kRcsMean && k <= kTreeArInd)
            switch_choice(k);
        break;
    }
}

} // namespace

void save_menu() {
    using namespace detdata;
    save_menu_label(kTreeSort, label14(tstlab, tst));
    const bool rcs = idt == -2;
    for (int k = kRcsMean; k <= kRcsErr; ++k)
        b(k).on = rcs ? 1 : 0;
    b(kMultiSeries).on = rcs && src > 1 ? 1 : 0;
    if (b(kMultiSeries).on == 0) {
        b(kMultiSeries).hi = 0;
        save_menu_label(kMultiSeries, "Off");
    }
    b(kSigFreeMeas).on = sfo == 2 ? 1 : 0;
    b(kTreeArInd).on = jrb > 1 ? 1 : 0;
    for (int pass = 1; pass <= 10000; ++pass) {
        save_menu_draw();
        crcsutil::mouse_click(kSaveMenuHelp, kFirst, kLast);
        if (mous == kSaveExit)
            return;
        save_menu_action(mous);
    }
}

} // namespace kestaprocs
