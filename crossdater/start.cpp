#include "crossdater/start.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/leftovers.h"
#include "core/message.h"
#include "core/program.h"
#include "core/stop.h"
#include "core/text.h"
#include "crossdater/correlate.h"
#include "crossdater/files.h"
#include "crossdater/list.h"
#include "crossdater/reports.h"
#include "crossdater/screen.h"
#include "crossdater/store.h"
#include "crossdater/tables.h"
#include "crossdater/transform.h"
#include "crossdater/writers.h"
#include "platform/gfx.h"
#include "platform/session.h"
#include "series/drawing.h"
#include "series/screen.h"
#include "series/warn.h"

namespace vimoutil {

std::string number_label(int v) { return core::pad(core::fmt_i(v, 5), vimodata::kLabel); }

namespace {

// The ids of the cores whose working copies hold a change not saved back.
std::string changed_copies() {
    using namespace vimodata;
    std::string ids;
    if (tr1ok != 0 && tr1 >= 1 && tr1 <= nc)
        ids = core::trim(nam(tr1));
    if (tr2ok != 0 && tr2 >= 1 && tr2 <= nc)
        ids += (ids.empty() ? "" : " and ") + core::trim(nam(tr2));
    return ids;
}

} // namespace

std::string warning_text(int what) {
    using namespace vimodata;
    const std::string copies = changed_copies();
    switch (what) {
    case kWarnQuit:
        return "Unsaved changes: Save Raw, or click Quit again to drop them";
    case kWarnChoose:
    case kWarnExit:
    case kWarnCorChoose:
        return "Unsaved change to " + copies + ": " + (what == kWarnCorChoose ? "Exit, " : "") +
               "Save Change, or click " +
               (what == kWarnChoose ? "Choose Cores"
                : what == kWarnExit ? "Exit Menu"
                                    : "Choose") +
               " again to drop it";
    case kWarnClose:
        // The close drops both a changed copy and the raw edits: both named, in one warning.
        if (!copies.empty() && unsaved != 0)
            return "Unsaved change to " + copies +
                   " and unsaved changes: Save Change and Save Raw, or close the window again to drop them";
        if (!copies.empty())
            return "Unsaved change to " + copies + ": Save Change, or close the window again to drop it";
        return "Unsaved changes: Save Raw, or close the window again to drop them";
    default:
        return what < 0 ? "Unsaved changes: Cancel and Save Raw, or click the file again to drop them" : "";
    }
}

bool may_drop(int what) {
    using namespace vimodata;
    const bool copies = what == kWarnChoose || what == kWarnExit || what == kWarnCorChoose;
    if (copies ? tr1ok == 0 && tr2ok == 0 : unsaved == 0)
        return true;
    if (!stand::warn_once("vimo " + std::to_string(what), warning_text(what)))
        return false;
    // Agreed: the copies' changes go now, so that no later warning (a close in the choose menu)
    // names them.
    if (copies)
        tr1ok = tr2ok = 0;
    return true;
}

bool close_guard() {
    using namespace vimodata;
    const bool copies = tr1ok != 0 || tr2ok != 0;
    return stand::close_once(unsaved == 0 && !copies ? std::string() : warning_text(kWarnClose));
}

void init_start() {
    using namespace vimodata;
    sl = 100;
    scx = 2500.0 / sl;
    scy = -1400.0 / 30;
    ins = 0;
    seg = 50;
    olap = 25;
    sccc = 0;
    jpr = 11;
    ss = 32;
    chok = 1;
    logon = aron = splineon = 1;
    lineon = indon = 1;
    b(97).label = number_label(ss);
    b(98).label = number_label(jpr);
    b(31).label = number_label(sl);
    b(99).label = number_label(seg);
    b(100).label = number_label(olap);
    read_list();
    check_files();
    say_crn_ids();
    show_crns();
}

} // namespace vimoutil

namespace vimoprocs {

namespace {

constexpr int kFirst = 94, kLast = 115;
constexpr int kCancel = 103;       // the chronology list's way back to the start menu
constexpr int kRawName = 21;       // message: the file Save Raw writes
constexpr int kRightMargin = 2940; // page units: texts of the menu end before it
constexpr int kStartPasses = 10000;
// The chronology list: rows 46 units from y 240, three columns of 2500 / 3 units from x 200.
constexpr int kListX = 200, kListY = 240, kStartRowH = 46, kStartRows = 30, kStartCols = 3,
              kStartColW = 2500 / kStartCols;

// Highlight and shown flags of buttons 94 to 115 while the chronology list is open.
struct StartSaved {
    int hi[kLast - kFirst + 1] = {};
    int on[kLast - kFirst + 1] = {};
};

void draw_menu() {
    using namespace vimodata;
    using vimoutil::but_draw;
    using vimoutil::mwrite;
    for (int k = kFirst; k <= kLast; ++k) {
        if (b(k).on == 0)
            continue;
        if (k >= 94 && k <= 100) {
            but_draw(k);
            const int label_of[7] = {22, 23, 24, 25, 26, 27, 28};
            mwrite(label_of[k - 94]);
            mwrite(11);
            mwrite(6);
        } else if (k == 101) {
            stand::name_draw(vimoutil::kit(), k, ""); // a long listed path shows its end
            for (int m = 1; m <= 5; ++m)
                mwrite(m);
        } else if (k == 102) {
            but_draw(k);
            mwrite(30);
        } else if (k == 104) {
            mwrite(29);
            vimoutil::ch_disp(kStartCols, nfil, cnam);
            if (nfil > kStartCols * kStartRows) { // loaded, but the grid has no cell for them
                gfx::setclr(15);
                gfx::messag("Files " + std::to_string(kStartCols * kStartRows + 1) + " to " +
                                std::to_string(nfil) +
                                " of Vimo.fil cannot be chosen here: move them into its first " +
                                std::to_string(kStartCols * kStartRows) + " lines to choose them",
                            kListX, kListY + kStartRows * kStartRowH + 20);
            }
        } else if (k >= 105 && k <= 110) {
            but_draw(k);
            mwrite(k - 72);
        } else if (k == 111) {
            but_draw(k);
            for (int m : {20, 31, 32})
                mwrite(m);
            // The saved-series name of a listed path can be long: its end (the file's own name)
            // in the room from the message's box to the page's right margin.
            const auto& box = madd(kRawName);
            gfx::setclr(15);
            const stand::LabelHeight label_height;
            gfx::messag(stand::fit_end(mtext(kRawName), kRightMargin - box.x1), box.x1, box.y1 + 15);
        } else {
            but_draw(k);
        }
    }
}

// " Yes" or " No" after switching an option.
void start_toggle(int k, int& option) {
    option = option != 0 ? 0 : 1;
    vimodata::b(k).label = core::pad(option != 0 ? " Yes" : " No", vimodata::kLabel);
}

// The longest segment any comparison can use: the most years two series of the store share
// (the cores and chronologies of slots 1 .. nd), 12000 while the store holds no pair.
int longest_common() {
    using namespace vimodata;
    if (nd < 2)
        return kYears;
    std::vector<int> slots;
    for (int k = 1; k <= nd; ++k)
        slots.push_back(k);
    // Longest first: a pair shares no more years than its shorter series has.
    std::sort(slots.begin(), slots.end(), [](int i, int j) { return yr(i) > yr(j); });
    int best = 0;
    for (auto p = slots.begin(); p != slots.end(); ++p)
        for (auto q = p + 1; q != slots.end() && yr(*q) > best; ++q)
            best = std::max(best, std::min(ly(*p), ly(*q)) - std::max(fy(*p), fy(*q)) + 1);
    return std::min(best, kYears);
}

// Typed integer into button k: taken when Enter ends it and it lies in lo .. hi, else said,
// naming the field that set the bound missed (`lo_set`, `hi_set`: "above the Overlap 25").
void start_typed(int k, int& option, int lo, int hi, const char* what, const char* unit,
                 const std::string& lo_set = "", const std::string& hi_set = "") {
    vimoutil::typed_number(k, option, lo, hi, what, unit, lo_set, hi_set);
    vimodata::b(k).label = vimoutil::number_label(option);
}

// The names of the files the savers write, as they will write them: Save Raw the saved-series
// name of the file the cores came from in every layout, Save Crn "Index.prn" or "Column.prn".
void output_names() {
    using namespace vimodata;
    if (nfil >= 1 && cf >= 1)
        mtext(21) = core::pad(vimoutil::raw_output(), kLabel);
    const std::string crn = core::rtrim(mlab(b(115).hi != 0 ? 5 : 4));
    mtext(32) = core::pad(crn, kLabel);
    mtext(35) = core::pad("Save crn: " + crn, kLabel);
}

// One chosen button of a group: its highlight on, the others' off, and its output name shown.
void choose(int k, int from, int to) {
    using namespace vimodata;
    for (int j = from; j <= to; ++j)
        b(j).hi = 0;
    b(k).hi = 1;
    output_names();
}

bool have_file() {
    if (vimodata::nfil >= 1)
        return true;
    vimoutil::out_err("No usable file in Vimo.fil");
    return false;
}

// Cores belong to a raw file: the current file must not be an index file.
bool have_cores() {
    if (!have_file())
        return false;
    if (vimodata::rftype(vimodata::cf) != 4)
        return true;
    vimoutil::out_err(core::rtrim(vimodata::cnam(vimodata::cf)) +
                      " is an index file: its cores are not loaded");
    return false;
}

// Save Raw writes the cores in the store. An index file current leaves there the cores of the
// raw file loaded last, with any corrections made since: they are written under the name message
// 21 shows, so that no correction is kept from its file. Refused only when no cores are loaded.
bool have_cores_to_save() {
    if (!have_file())
        return false;
    if (vimodata::rftype(vimodata::cf) != 4 || vimodata::nc >= 1)
        return true;
    return have_cores();
}

// The cores transformed again with the options shown (Spline, AR, Logs, the cut off and the order
// may have changed since), and the chronology of their file rebuilt from them: the current
// file's, or with an index file current the raw file's the cores were read from.
void transform_as_shown() {
    using namespace vimodata;
    int from = rftype(cf) != 4 ? cf : 0;
    for (int j = 1; j <= nfil && from == 0; ++j)
        if (rftype(j) != 4 && core::rtrim(cnam(j)) == vimoutil::work_source())
            from = j;
    if (from == 0 || nc < 1)
        return;
    const int current = cf;
    cf = from;
    vimoutil::data_man2();
    cf = current;
    vimoutil::show_crns();
}

// Entry of the chronology list under the pointer (0 when the pointer is outside the cells).
int list_entry() {
    const int col = (vimodata::msx - kListX) / kStartColW, row = (vimodata::msy - kListY) / kStartRowH;
    if (vimodata::msx < kListX || vimodata::msy < kListY || col >= kStartCols || row >= kStartRows)
        return 0;
    return kStartRows * col + row + 1;
}

void open_list(StartSaved& saved) {
    using namespace vimodata;
    for (int k = kFirst; k <= kLast; ++k) {
        saved.hi[k - kFirst] = b(k).hi;
        saved.on[k - kFirst] = b(k).on;
        b(k).hi = b(k).on = 0;
    }
    for (int k : {102, kCancel, 104})
        b(k).hi = b(k).on = 1;
}

// The start menu's buttons as they were before the list opened.
void close_list(const StartSaved& saved) {
    using namespace vimodata;
    for (int k = kFirst; k <= kLast; ++k) {
        b(k).hi = saved.hi[k - kFirst];
        b(k).on = saved.on[k - kFirst];
    }
}

void pick(const StartSaved& saved) {
    using namespace vimodata;
    const int e = list_entry();
    if (e < 1 || e > nfil || rawok(e) == 0)
        return;
    // An index file leaves the cores as they are: nothing to drop.
    if (rftype(e) != 4 && !vimoutil::may_drop(-e))
        return; // the list stays open for the second click
    const int before = cf;
    cf = e;
    if (!vimoutil::init_raw(rftype(cf)))
        cf = before; // refused: the store is as it was and the previous file stays current
    else if (rftype(cf) != 4)
        unsaved = 0; // the cores are the file's again (an index file leaves them as they were)
    output_names();
    vimoutil::show_crns();
    close_list(saved);
}

} // namespace

void start_menu() {
    using namespace vimodata;
    vimoutil::init_start();
    core::say_leftovers("."); // what saves cut short here left
    output_names();
    StartSaved saved;
    for (int pass = 1; pass <= kStartPasses; ++pass) {
        gfx::erase();
        draw_menu();
        gfx::sendbf();
        vimoutil::mouse_click(kFirst, kLast);
        switch (mous) {
        case 94:
            start_toggle(94, splineon);
            break;
        case 95:
            start_toggle(95, aron);
            break;
        case 96:
            start_toggle(96, logon);
            break;
        case 97:
            start_typed(97, ss, 3, 999, "Spline cut off", " years");
            break;
        case 98:
            start_typed(98, jpr, 1, 11, "AR model order", "");
            break;
        case 99: {
            // With a pair in the store the most years two series share bound the segment, said.
            const vimoutil::Bounds s =
                vimoutil::segment_bounds(olap, longest_common(), nd >= 2 ? "two series share at most" : "");
            start_typed(99, seg, s.lo, s.hi, "Segment", " years", s.lo_set, s.hi_set);
            break;
        }
        case 100:
            start_typed(100, olap, 1, seg - 1, "Overlap", " years", "",
                        "below the Segment " + std::to_string(seg));
            break;
        case 101:
            if (have_file())
                open_list(saved);
            break;
        case 102:
            if (vimoutil::may_drop(vimoutil::kWarnQuit))
                return;
            break;
        case kCancel:
            close_list(saved);
            break;
        case 104:
            pick(saved);
            break;
        case 105:
            if (!have_file())
                break;
            if (nd < 2) {
                vimoutil::out_err("Crossdating needs two series");
                break;
            }
            transform_as_shown();
            if (cross_screen)
                cross_screen();
            // The summary lines from the cores as the screen left them.
            if (rftype(cf) != 4)
                vimoutil::data_man2();
            vimoutil::show_crns();
            sccc = 0;
            chc(1) = cf;
            chs = 1;
            break;
        case 106:
            if (have_cores_to_save())
                vimoutil::write_raw();
            break;
        case 107:
            if (!have_file())
                break;
            if (rftype(cf) != 4) // an index file's chronology is written as read
                vimoutil::data_man2();
            vimoutil::write_ind();
            break;
        case 108:
            if (have_cores()) {
                vimoutil::data_man2();
                vimoutil::stats_rep();
            }
            break;
        case 109:
            if (have_cores()) {
                vimoutil::data_man2();
                vimoutil::cor_report();
            }
            break;
        case 110:
            if (trw_import)
                trw_import();
            break;
        case 111:
        case 112:
        case 113:
            choose(mous, 111, 113);
            break;
        case 114:
        case 115:
            choose(mous, 114, 115);
            break;
        default:
            break;
        }
    }
}

int vimo() {
    core::set_program(core::Program::vimo);
    vimoutil::install_displays();
    return gfx::run_window([] {
        gfx::metafl("XWIN");
        gfx::setpag("DA4L");
        gfx::scrmod("REVERS");
        gfx::disini();
        gfx::set_close_guard(vimoutil::close_guard); // the close button asks as Quit does
        gfx::winmod("NONE");                         // Quit closes the window at once
        gfx::csrmod("READ", "POS");
        gfx::setvlt("VGA");
        gfx::pagera();
        gfx::winfnt("Arial");
        gfx::simplx();
        stand::use_drawing_defaults();
        set_up_graph();
        start_menu();
    });
}

} // namespace vimoprocs
