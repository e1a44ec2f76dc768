/*
 * Runs a click loop in which the user gives trees their detrending curve, one at a time on the
 * tree screen or by clicking them in a paged grid. Both loops redraw, wait for a click and then
 * act on the button number left in mous; they share the current position cc and the build choice
 * trrok. Tree changes go through set_curves, which raises two flags: unsaved, which makes actions
 * that would drop the work warn first, and held, which keeps the choices at the next entry. Saving
 * lowers the first flag alone, dropping lowers both.
 */
#include "standardiser/srcs_menu.h"

#include <string>
#include <string_view>

#include "core/text.h"
#include "platform/gfx.h"
#include "series/crn_write.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "series/warn.h"
#include "standardiser/tree_menu.h"
#include "utils/list_file.h"
#include "utils/mouse.h"
#include "utils/screens.h"
#include "utils/srcs_file.h"
#include "utils/utils_data.h"

namespace kestaprocs {

namespace {

// The curve buttons must stay consecutive: curve s sits on button 242 + s, and clicks are turned
// back into curves by subtraction. Drawing also walks the whole run from kPrevious to kAsDet.
constexpr int kSort = 235, kPrevious = 236, kNext = 237, kName = 238, kSrcsMenuExit = 239,
              kSrcsMenuSave = 240, kLoad = 241, kCalc = 242, kFirstDet = 243, kLastDet = 253, kAsDet = 254;
constexpr int kSrcsMenuGrid = 255, kGridExit = 256, kPrevPage = 257, kNextPage = 258;
constexpr int kSrcsMenuCols = 3;

// Messages 243-248: the options the selection was made under; "DET  k" shown for k <= srcno.
void show_selection_options() {
    using namespace detdata;
    // The two arrays are matched by position, so a table and its code must keep the same index;
    // that index also picks the message, 243 for itn up to 248 for trc.
    const core::Vec1<std::string>* tables[6] = {&itnlab, &rdtlab, &indlab, &sfolab, &poolab, &trclab};
    const int codes[6] = {itn, rdt, ind, sfo, poo, trc};
    for (int j = 0; j < 6; ++j)
        mtext(243 + j) = core::pad(label14(*tables[j], codes[j]), kLabel);
    // With srcno 3, buttons 243 to 245 are on and 246 to 253 are off, so this has to run again
    // whenever srcno may have changed.
    for (int k = 1; k <= kLastDet - kFirstDet + 1; ++k)
        b(kFirstDet + k - 1).on = k <= srcno ? 1 : 0;
}

// Curve button 242 + s highlighted alone.
void highlight_curve(int s) {
    // With s = 0 the match would be button 242, outside the loop, so no curve is highlighted.
    for (int k = kFirstDet; k <= kLastDet; ++k)
        detdata::b(k).hi = k == kFirstDet - 1 + s ? 1 : 0;
}

// Tree t detrended by curve s, building curve `build` (0 none): a change is work to save.
void set_curves(int t, int s, int build) {
    using namespace detdata;
    // Choosing what the tree already has marks nothing, so such a click causes no later warning.
    if (trm(t) != s || trr(t) != build) {
        crcsutil::data.srcs_unsaved = true;
        crcsutil::data.srcs_held = true;
    }
    trm(t) = s;
    trr(t) = build;
}

// Tree t detrended by curve s; it builds s too when trrok is 2 ("As DET"), else none.
void assign(int t, int s) { set_curves(t, s, detdata::trrok == 2 ? s : 0); }

void draw_selection(int t) {
    using namespace detdata;
    gfx::erase();
    crcsutil::plot_core();
    for (int m : {239, 236, 254})
        stand::mwrite(m);
    for (int m = 243; m <= 250; ++m)
        stand::mwrite(m);
    stand::but_draw(kSort, core::pad(label14(tstlab, tst), kLabel));
    stand::mwrite(235);
    for (int k = kPrevious; k <= kAsDet; ++k) {
        if (k == kName) {
            // Without a current tree the button gets an empty caption, since nam has no entry to
            // read for t = 0.
            stand::but_draw(kName, t > 0 ? core::pad(nam(t), 12) : std::string());
            stand::mwrite(237);
        } else if (k == kSrcsMenuExit) {
            stand::but_draw(kSrcsMenuExit, "");
            stand::mwrite(238);
        } else if (k == kAsDet) {
            stand::but_draw(kAsDet, core::pad(label14(trrlab, trrok), kLabel));
        } else {
            stand::but_draw(k, "");
        }
    }
}

} // namespace

bool srcs_unsaved() { return crcsutil::data.srcs_unsaved; }

std::string srcs_warning(std::string_view again) {
    if (!srcs_unsaved())
        return "";
    return "Unsaved RCS curve assignments: Save SRCS, or " + std::string(again) + " again to drop them";
}

bool srcs_may_drop(std::string_view field) {
    if (!srcs_unsaved())
        return true;
    // The button number keys the warning, so a click on a different button does not count as the
    // confirming one. The name comes from the field caption, then the button's own label, then
    // "it"; the range check guards the label lookup.
    const int k = detdata::mous;
    std::string name = core::trim(field);
    if (name.empty() && k >= 1 && k <= detdata::b.size())
        name = core::trim(detdata::b(k).label);
    return stand::warn_once("RCS button " + std::to_string(k),
                            srcs_warning("click " + (name.empty() ? std::string("it") : name)));
}

void srcs_dropped() {
    crcsutil::data.srcs_unsaved = false;
    crcsutil::data.srcs_held = false;
}

bool srcs_may_close() { return stand::close_once(srcs_warning(stand::kCloseAction)); }

void srcs_menu() {
    using namespace detdata;
    crcsutil::install_screens();
    // Choices made here before stay until an action that drops them (after its warning).
    if (src != 3 && !crcsutil::data.srcs_held)
        for (int i = 1; i <= nc; ++i)
            trr(i) = trm(i);
    // cc is a position in the sort order, not a tree number, so each entry begins with the first
    // tree in that order.
    cc = 1;
    sccc = 1;
    mtext(236) = core::pad(cf >= 1 && cf <= nfil ? cnam(cf) : std::string(), kLabel);
    show_selection_options();

    for (int pass = 1; pass <= 10000; ++pass) {
        const int t = trees::current();
        // Derived from the tree on each pass, so the caption and the next curve click follow the
        // tree now shown, not the one before it.
        trrok = t > 0 && trr(t) != 0 ? 2 : 1;
        highlight_curve(t > 0 ? trm(t) : 0);
        b(kPrevious).on = cc > 1 ? 1 : 0;
        b(kNext).on = cc < nc ? 1 : 0;
        draw_selection(t);
        crcsutil::mouse_click(crcsutil::kSrcsHelp, kSort, kAsDet);

        const int k = mous;
        if (k == kSrcsMenuExit)
            return;
        if (k == kSort) {
            trees::next_sort();
        } else if (k == kPrevious) {
            if (cc > 1)
                --cc;
        } else if (k == kNext) {
            if (cc < nc)
                ++cc;
        } else if (k == kName) {
            name_menu3();
        } else if (k == kSrcsMenuSave) {
            const std::string file = crcsutil::srcs_file();
            // The file the assignments were read from is theirs: written back without asking.
            // Saved, the choices stay as they are: only nothing of them is unsaved any more.
            if (stand::may_replace(file, "Save SRCS", crcsutil::data.srcs_read) && crcsutil::write_srcs()) {
                crcsutil::data.srcs_unsaved = false;
                stand::tell_saved(file, "the RCS curves of " + std::to_string(nc) +
                                            (nc == 1 ? " tree (" : " trees (") + std::to_string(srcno) +
                                            (srcno == 1 ? " curve)" : " curves)"));
            }
        } else if (k == kLoad) {
            // A loaded file may bring other options and another number of curves.
            if (srcs_may_drop() && crcsutil::read_srcs()) {
                show_selection_options();
                // The order matters: srcs_dropped clears both flags, so held has to be set after
                // it or the next entry would reset trr to trm.
                srcs_dropped();
                crcsutil::data.srcs_held = true; // the loaded choices stay as hand work does
            }
        } else if (k == kCalc) {
            // Under "Multi RCS" the rebuild groups the trees afresh.
            if (src == 3 || srcs_may_drop()) {
                crcsutil::new_chron(0);
                // With src 3 the flags are left alone, so unsaved choices still warn after the
                // rebuild.
                if (src != 3)
                    srcs_dropped();
            }
        } else if (k >= kFirstDet && k <= kLastDet && t > 0) {
            // assign reads trrok as set from this tree, so changing the curve keeps whether the
            // tree builds one: a tree with trm 1 and trr 0 clicked on button 245 gets trm 3 and
            // trr 0.
            assign(t, k - kFirstDet + 1);
        } else if (k == kAsDet && t > 0) {
            trrok = trrok == 1 ? 2 : 1;
            set_curves(t, trm(t), trrok == 2 ? trm(t) : 0);
        }
        trees::show_years();
    }
}

void name_menu3() {
    using namespace detdata;
    const bool pages = grid::more_after(1, nc, kSrcsMenuCols);
    sccc = grid::first_shown(cc, nc, kSrcsMenuCols);
    const int t = trees::current();
    // The chosen curve starts as the current tree's own, or 1 without a tree. Unlike in srcs_menu,
    // s and trrok are not derived again on later passes, so they stay as chosen while several
    // trees are clicked.
    int s = t > 0 ? trm(t) : 1;

    for (int pass = 1; pass <= 10000; ++pass) {
        highlight_curve(s);
        // The page buttons can be chosen only while they are drawn.
        b(kPrevPage).on = pages && sccc > 1 ? 1 : 0;
        b(kNextPage).on = pages && grid::more_after(sccc, nc, kSrcsMenuCols) ? 1 : 0;
        gfx::erase();
        chc(1) = cc;
        chs = 1;
        stand::ch_disp(kSrcsMenuCols, nc, nam, chs, chc, 3);
        for (int m = 243; m <= 250; ++m)
            stand::mwrite(m);
        for (int m = 254; m <= 257; ++m)
            stand::mwrite(m);
        for (int k = kFirstDet; k <= kLastDet; ++k)
            stand::but_draw(k, "");
        stand::but_draw(kAsDet, core::pad(label14(trrlab, trrok), kLabel));
        stand::but_draw(kGridExit, "");
        stand::but_draw(kPrevPage, "");
        stand::but_draw(kNextPage, "");
        crcsutil::mouse_click(5, kFirstDet, kNextPage);

        const int k = mous;
        if (k == kGridExit)
            break;
        // Choosing a curve or toggling the build choice alters no tree here; both take effect at
        // the next click on a tree.
        if (k >= kFirstDet && k <= kLastDet) {
            s = k - kFirstDet + 1;
        } else if (k == kAsDet) {
            trrok = trrok == 1 ? 2 : 1;
        } else if (k == kSrcsMenuGrid) {
            // pick gives a position in the sort order, which tre turns into the tree number; a
            // result of 0 changes nothing. cc moves too, so srcs_menu resumes on the last tree
            // clicked.
            const int p = grid::pick(kSrcsMenuCols, sccc, nc);
            if (p > 0) {
                cc = p;
                assign(tre(p), s);
            }
        } else if (k == kPrevPage) {
            // Paging moves the first position shown and leaves cc where it was. With 120 trees,
            // the page after 1 to 90 shows 31 to 120.
            sccc = grid::prev_page(sccc, kSrcsMenuCols);
        } else if (k == kNextPage) {
            sccc = grid::next_page(sccc, nc, kSrcsMenuCols);
        }
    }
    // The paging buttons belong to the grid alone, so they are switched off however the loop
    // ended.
    b(kPrevPage).on = 0;
    b(kNextPage).on = 0;
}

} // namespace kestaprocs
