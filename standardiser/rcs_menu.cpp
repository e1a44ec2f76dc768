#include "standardiser/rcs_menu.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/fields.h"
#include "core/message.h"
#include "core/program.h"
#include "core/text.h"
#include "engine/rcs_curves.h"
#include "platform/gfx.h"
#include "series/file_data.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "series/warn.h"
#include "standardiser/disp_menu.h"
#include "standardiser/save_menu.h"
#include "standardiser/srcs_menu.h"
#include "standardiser/tree_menu.h"
#include "utils/graph.h"
#include "utils/list_file.h"
#include "utils/mouse.h"
#include "utils/options_file.h"
#include "utils/screens.h"
#include "utils/settings.h"
#include "utils/srcs_file.h"

namespace kestaprocs {

namespace menu {

int next_code(int code, int n) { return code >= n || code < 1 ? 1 : code + 1; }

void show_code(int k, const core::Vec1<std::string>& table, int code) {
    detdata::b(k).label = core::pad(detdata::label14(table, code), detdata::kLabel);
}

void show_number(int k, int value, int width) {
    detdata::b(k).label = core::pad(core::fmt_i(value, width), detdata::kLabel);
}

bool shared_option(int k) {
    using namespace detdata;
    switch (k) {
    case 1:
        if (itn == 1) {
            itn = 2;
            ind = 2;
        } else if (itn == 2) {
            itn = 3;
            ind = 1;
        } else {
            itn = 1;
            ind = 1;
        }
        show_code(3, indlab, ind);
        show_code(1, itnlab, itn);
        return true;
    case 2:
        poo = next_code(poo, 2);
        show_code(2, poolab, poo);
        return true;
    case 3:
        ind = next_code(ind, 2);
        show_code(3, indlab, ind);
        return true;
    case 4:
        krb = next_code(krb, 2);
        show_code(4, krblab, krb);
        return true;
    case 5:
        isb = next_code(isb, 2);
        show_code(5, isblab, isb);
        return true;
    case 6:
        jrb = next_code(jrb, 3);
        show_code(6, jrblab, jrb);
        return true;
    case 7:
        idb = next_code(idb, 2);
        show_code(7, idblab, idb);
        return true;
    case 8:
        sfo = next_code(sfo, 2);
        show_code(8, sfolab, sfo);
        b(20).on = sfo == 2 ? 1 : 0;
        return true;
    case 20:
        stand::typed_number(20, sfono, kSfIterationsLeast, kSfIterationsMost, "Signal-free iterations");
        show_number(20, sfono, 4);
        return true;
    default:
        return false;
    }
}

bool ignore_field() {
    using namespace detdata;
    const bool taken = stand::typed_number(21, ignor, 0, kIgnoreMost, "Ignore first", " rings");
    if (taken)
        ignok = 1; // the next rebuild reads the raw file again and trims it afresh
    show_number(21, ignor, 3);
    return taken;
}

bool shared_button(int k) {
    switch (k) {
    case 26:
        crcsutil::new_chron(0);
        return true;
    case 31:
        save_menu();
        return true;
    case 33:
        save_plot(1);
        return true;
    case 34:
        disp_menu();
        return true;
    default:
        return false;
    }
}

void save_plot(int kind) {
    const std::string file = crcsutil::plot_ps_file(kind);
    if (file.empty() || !stand::may_replace(file, "Save Plot") || !crcsutil::can_create(file))
        return;
    // Only a file that this drawing wrote whole (the plotting layer's word), changed and not
    // empty, is said to be saved. A write that failed leaves the earlier file as it was.
    const std::string before = stand::file_stamp(file);
    crcsutil::plot_ps(kind);
    std::error_code ec;
    const bool changed = stand::file_stamp(file) != before && std::filesystem::is_regular_file(file, ec);
    const bool written = gfx::file_written() && changed && std::filesystem::file_size(file, ec) > 0 && !ec;
    if (written)
        stand::note_saved(file);
    core::message(written               ? "Saved " + file
                  : gfx::file_written() ? file + " not written"
                                        : crcsutil::ps_saved_note(file));
}

void draw_screen(const std::function<void()>& options) {
    using namespace detdata;
    gfx::erase();
    crcsutil::plot_det();
    stand::mwrite(1);
    stand::mwrite(2);
    options();
    if (core::sylvor()) {
        // Sylvor: the captions together, then "Quit" and the data file by its list name.
        for (int m = 20; m <= 24; ++m)
            stand::mwrite(m);
        stand::but_draw(23, "");
        stand::name_draw(24, cf >= 1 && cf <= kListCap ? core::rtrim(cnam(cf)) : std::string());
    } else {
        stand::mwrite(20);
        stand::mwrite(21);
        stand::mwrite(22);
        stand::but_draw(23, "");
        stand::mwrite(23);
        stand::name_draw(24, "");
        stand::mwrite(24);
    }
    if (bred != 0)
        bhigh = 12;
    stand::but_draw(26, "");
    bhigh = 14;
}

void run(const std::function<void()>& draw, int last, const std::function<bool(int)>& option,
         const std::function<void(int)>& action, const std::function<bool()>& may_quit) {
    using namespace detdata;
    for (int pass = 1; pass <= 10000; ++pass) {
        draw();
        crcsutil::mouse_click(1, 1, last);
        const int k = mous;
        if (k == 23) {
            if (!may_quit || may_quit())
                return;
            continue;
        }
        // An option click marks the chronology out of date only when it changed an option: a
        // refused change, or a value typed again, leaves the mark as it was.
        const int was = bred;
        const bool opt = option(k);
        const OptionSet before = current_options();
        if (opt)
            bred = 1;
        action(k);
        if (opt && bred == 1 && current_options() == before)
            bred = was;
    }
}

} // namespace menu

namespace {

using namespace menu;

// The code of "Mean Single", the adjustment that needs untransformed ratios (Kesta 4, Sylvor 3).
int mean_single() { return core::sylvor() ? 3 : 4; }

void no_adjust() {
    detdata::gtr = 1;
    show_code(12, detdata::gtrlab, 1);
}

// The ring transform's age: the typed (or kept) age held inside the range where every curve
// group has 10 series; the transform is switched off when there is no such range.
void ring_transform_age(int n) {
    using namespace detdata;
    int lo = 0, hi = 0;
    stand::gtrrange(lo, hi);
    if (gtr != 2) {
        show_code(12, gtrlab, gtr);
        b(17).on = 0;
        return;
    }
    gtrno = std::max(std::min(n, hi), lo);
    show_number(17, gtrno, 4);
}

void curve_count_button() {
    using namespace detdata;
    if (src == 3) {
        src = 1;
        b(12).on = 0;
        for (int k : {1, 2, 3, 8, 9, 11, 20})
            b(k).on = 1;
        for (int k : {16, 17, 18, 35})
            b(k).on = 0;
    } else if (src == 2) {
        // Curves chosen per tree when the raw file has a curve file, else a single curve.
        std::error_code ec;
        const std::string file = crcsutil::srcs_file();
        if (!file.empty() && std::filesystem::is_regular_file(file, ec)) {
            crcsutil::read_srcs();
            for (int k : {1, 2, 3, 8, 9, 11, 16, 20, 35})
                b(k).on = 0;
            src = 3;
        } else {
            src = 1;
            for (int k : {12, 16, 17, 18, 35})
                b(k).on = 0;
        }
    } else {
        src = 2;
        for (int k : {12, 16, 18, 35})
            b(k).on = 1;
        b(17).on = gtr == 2 ? 1 : 0;
    }
    show_code(10, srclab, src);
}

void rcs_action(int k) {
    using namespace detdata;
    int n = 0;
    switch (k) {
    case 1:
        shared_option(1);
        if (itn == 2 && gtr == mean_single()) // two iterations, the first with indexing 2
            no_adjust();
        break;
    case 3:
        shared_option(3);
        if (ind == 2 && gtr == mean_single())
            no_adjust();
        break;
    case 9:
        rdt = next_code(rdt, 7);
        show_code(9, rdtlab, rdt);
        if (rdt == 6 && (rdtno < 5 || rdtno > 999))
            rdtno = 60;
        if (rdt == 7 && (rdtno < -999 || rdtno > -5))
            rdtno = -10;
        b(13).on = rdt > 5 ? 1 : 0;
        show_number(13, rdtno, 4);
        break;
    case 10:
        // Leaving "Multi RCS" loads the curve file or makes one curve of every tree; leaving
        // "Select RCS" drops its per-tree choice: both ask first about unsaved hand-made
        // assignments.
        if (src != 1 && !srcs_may_drop())
            break;
        curve_count_button();
        if (src != 2)
            srcs_dropped();
        break;
    case 11:
        trc = next_code(trc, 3);
        show_code(11, trclab, trc);
        break;
    case 12: {
        const int before = gtr;
        gtr = next_code(gtr, gtr_count());
        if (core::sylvor()) {
            // Sylvor: one curve allows no adjustment; a transform or residuals rule out "Mean Single".
            if (src == 1 || ((itn != 1 || ind != 1) && gtr == 3))
                gtr = 1;
        } else {
            if (src == 1 && (gtr == 2 || gtr == 4))
                gtr = 1;
            if ((itn == 2 || ind != 1) && gtr == 4)
                gtr = 1;
        }
        // The ring transform groups the trees afresh under "Multi RCS".
        if (gtr == 2 && src == 2 && !srcs_may_drop())
            gtr = before;
        show_code(12, gtrlab, gtr);
        b(17).on = gtr == 2 ? 1 : 0;
        if (gtr == 2 && gtr != before) {
            stand::multi_alloc();
            ring_transform_age(gtrno);
            if (src == 2)
                srcs_dropped();
        }
        break;
    }
    case 13:
        // Years with smoothing 6, a negative percentage of the curve's length with 7.
        if (rdt == 7)
            stand::typed_number(13, rdtno, -999, -5, "RCS spline", " % of length");
        else
            stand::typed_number(13, rdtno, rdt == 6 ? 5 : 1, rdt == 6 ? 999 : 0, "RCS spline stiffness",
                                " years");
        show_number(13, rdtno, 4);
        break;
    case 16:
        n = srcno;
        // 1 too, as the field shows it for a file of fewer than 80 series.
        if (stand::typed_number(16, n, 1, kCurvesMost, "RCS curves")) {
            // One curve per 40 series: a count the file cannot fill is lowered, and said.
            const int most = std::max(nc / 40, 1);
            srcno = std::min(n, most);
            show_number(16, srcno, 4);
            if (n > most) {
                rcs_draw(); // the screen with the lowered count under the message
                core::message(std::to_string(n) + " RCS curves need " + std::to_string(40 * n) +
                              " series (40 a curve); " + std::to_string(nc) + " series: " +
                              std::to_string(most) + (most == 1 ? " curve used" : " curves used"));
            }
        }
        show_number(16, srcno, 4);
        break;
    case 17: {
        // The ages that the ring transform can take: one outside is brought to the nearer end.
        int lo = 0, hi = 0;
        stand::gtrrange(lo, hi);
        n = gtrno;
        if (gtr != 2)
            ring_transform_age(gtrno); // no age qualifies: the field goes
        else if (stand::typed_number(17, n, lo, hi, "Ring transform age", "", stand::fit_low_wins))
            ring_transform_age(n);
        else
            show_number(17, gtrno, 4);
        break;
    }
    case 18:
        bfc = next_code(bfc, bfc_count());
        show_code(18, bfclab, bfc);
        break;
    case 19:
        tst = next_code(tst, core::sylvor() ? 7 : 4);
        show_code(19, tstlab, tst);
        break;
    case 21:
        // Kesta rebuilds at once; Sylvor leaves the trim to the next rebuild, as Kesta does when
        // the rebuild would drop hand-made curves the user has not yet been warned about.
        if (ignore_field() && !core::sylvor()) {
            if (src == 3 || srcs_may_drop(detdata::mtext(21))) {
                crcsutil::new_chron(0);
                if (src != 3)
                    srcs_dropped();
            } else {
                bred = 1;
            }
        }
        break;
    case 38:
        crcsutil::save_default("Save Params");
        break;
    case 24:
        if (!srcs_may_drop(detdata::mtext(24)))
            break;
        if (choose_file(true))
            srcs_dropped();
        break;
    case 26:
        // A rebuild under "Multi RCS" groups the trees afresh.
        if (src != 3 && !srcs_may_drop())
            break;
        shared_button(26);
        if (src != 3)
            srcs_dropped();
        break;
    case 35:
        srcs_menu();
        break;
    case 36:
        tree_menu();
        break;
    default:
        if (!shared_option(k))
            shared_button(k);
        break;
    }
}

} // namespace

void rcs_draw() {
    draw_screen([] {
        for (int k = 1; k <= 21; ++k)
            stand::field_draw(k); // option labels and counts kept inside Sylvor's narrower column
    });
    for (int k = 27; k <= 38; ++k)
        stand::but_draw(k, "");
}

void rcs_menu() {
    crcsutil::install_screens();
    if (!crcsutil::start_init())
        return;
    run(
        rcs_draw, 38, [](int k) { return k >= 1 && k <= (core::sylvor() ? 21 : 20); }, rcs_action,
        [] { return srcs_may_drop(); });
    srcs_dropped(); // the next entry reads the raw file afresh
}

} // namespace kestaprocs
