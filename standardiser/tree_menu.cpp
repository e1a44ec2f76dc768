/*
 * Runs two click-driven screens over the shared detdata state and supplies the page and sort
 * arithmetic they need. Each loop redraws, waits for a click that arrives in mous, changes the
 * state and goes round again, so a change shows on the next drawing. The tree screen moves cc, a
 * position in the sort order that becomes a series number only through tre. The name grid writes
 * cf or cc directly and pages with sccc. The file choice wraps the grid with a reread and puts the
 * earlier file back when the rebuild fails.
 */
#include "standardiser/tree_menu.h"
#include <algorithm>
#include <string>

#include "core/fields.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/sort.h"
#include "series/store.h"
#include "standardiser/disp_menu.h"
#include "standardiser/rcs_menu.h"
#include "utils/graph.h"
#include "utils/list_file.h"
#include "utils/mouse.h"
#include "utils/options_file.h"
#include "utils/screens.h"
#include "utils/settings.h"

namespace kestaprocs {

namespace grid {

namespace {
constexpr int kTreeMenuRows = 30;
int cells(int ncol) { return kTreeMenuRows * ncol; }
} // namespace

int first_shown(int cur, int n, int ncol) {
    // Integer division counts the full columns before cur. For cur 400 of 500 in seven columns, 13
    // - 2 = 11 is capped at 16 - 6 = 10, giving position 301, which the last-page limit 500 - 210
    // + 1 lowers to 291.
    const int column =
        std::min(std::max(cur / kTreeMenuRows - 2, 0), std::max(n / kTreeMenuRows - (ncol - 1), 0));
    return std::min(kTreeMenuRows * column + 1, std::max(n - cells(ncol) + 1, 1));
}

bool more_after(int first, int n, int ncol) { return first + cells(ncol) - 1 < n; }

int prev_page(int first, int ncol) { return std::max(first - (cells(ncol) - kTreeMenuRows), 1); }

int next_page(int first, int n, int ncol) {
    // The inner limit fills the last page: from 181 of 500 in seven columns, 361 is cut to 291.
    // The outer one keeps 1 when the list is shorter than a page.
    return std::max(std::min(first + cells(ncol) - kTreeMenuRows, n - cells(ncol) + 1), 1);
}

int pick(int ncol, int first, int n) {
    const int cell = stand::ch_cell(ncol, detdata::msx, detdata::msy);
    if (cell < 0)
        return 0;
    // Cells count from 0, so the first cell is position first itself. Blank cells after the last
    // name give p > n and pick nothing.
    const int p = first + cell;
    return p >= 1 && p <= n ? p : 0;
}

} // namespace grid

namespace trees {

int current() {
    using namespace detdata;
    // cc is checked before it indexes tre, and the series number found there is checked before
    // callers index fy, ly or nam with it.
    if (cc < 1 || cc > nc)
        return 0;
    const int t = tre(cc);
    return t >= 1 && t <= nc ? t : 0;
}

void show_years() {
    using namespace detdata;
    const int t = current();
    tdfy = t > 0 ? fy(t) : 0;
    tdly = t > 0 ? ly(t) : 0;
    b(86).label = core::pad(core::fmt_i(tdfy, 5), kLabel);
    b(87).label = core::pad(core::fmt_i(tdly, 5), kLabel);
}

void next_sort() {
    using namespace detdata;
    // Code 7 or anything out of range goes to 1. tst must change before tree_sort, which orders by
    // it; cc is not set here, so the same position may now hold another tree.
    tst = tst >= 7 || tst < 1 ? 1 : tst + 1;
    const std::string label = core::pad(label14(tstlab, tst), kLabel);
    for (int k : {19, 55, 209, 235})
        b(k).label = label;
    stand::tree_sort();
}

} // namespace trees

namespace {

// mouse_click takes the first and last number of a run, so the buttons of one screen must stay
// consecutive.
constexpr int kTreeMenuSort = 55, kTreeMenuPrevious = 56, kTreeMenuNext = 57, kTreeMenuName = 58,
              kTreeMenuExit = 59, kSavePlot = 60, kDisplay = 61;
constexpr int kTreeMenuGrid = 264, kListExit = 265, kTreeMenuPrevPage = 266, kTreeMenuNextPage = 267;

// The current tree's name in 12 characters; blank without a tree.
std::string tree_name() {
    const int t = trees::current();
    return t > 0 ? core::pad(detdata::nam(t), 12) : std::string();
}

void draw_tree_menu() {
    using namespace detdata;
    // Set before the drawing, since a button that is off is neither shown nor clickable. With a
    // single tree both are off.
    b(kTreeMenuPrevious).on = cc > 1 ? 1 : 0;
    b(kTreeMenuNext).on = cc < nc ? 1 : 0;
    gfx::erase();
    crcsutil::plot_core();
    stand::mwrite(9);
    stand::mwrite(56);
    stand::but_draw(kTreeMenuSort, core::pad(label14(tstlab, tst), kLabel));
    stand::mwrite(55);
    stand::but_draw(kTreeMenuPrevious, "");
    stand::but_draw(kTreeMenuNext, "");
    stand::but_draw(kTreeMenuName, tree_name());
    stand::mwrite(7);
    stand::but_draw(kTreeMenuExit, "");
    stand::mwrite(8);
    stand::but_draw(kSavePlot, "");
    stand::but_draw(kDisplay, "");
}

} // namespace

void tree_menu() {
    using namespace detdata;
    crcsutil::install_screens();
    cc = 1;
    sccc = 1;
    // The file's name, its end when it is wider than its box (1600 to 2200).
    const Box& m = madd(56);
    mtext(56) =
        core::pad(stand::fit_end(cf >= 1 && cf <= nfil ? cnam(cf) : std::string(), m.x2 - m.x1), kLabel);
    // The order must exist before the first drawing, which looks up tre(1) for the name.
    stand::tree_sort();

    for (int pass = 1; pass <= 10000; ++pass) {
        draw_tree_menu();
        crcsutil::mouse_click(2, kTreeMenuSort, kDisplay);
        switch (mous) {
        case kTreeMenuExit:
            return;
        case kTreeMenuSort:
            trees::next_sort();
            break;
        case kTreeMenuPrevious:
            if (cc >= 2)
                --cc;
            break;
        case kTreeMenuNext:
            if (cc < nc)
                ++cc;
            break;
        case kTreeMenuName:
            name_menu(2);
            break;
        case kSavePlot:
            menu::save_plot(2);
            break;
        case kDisplay:
            disp_menu();
            break;
        default:
            break;
        }
        // Runs after every action except Exit, because stepping, sorting and picking can all
        // change the tree at cc.
        trees::show_years();
    }
}

bool name_menu(int kind) {
    using namespace detdata;
    const bool files = kind == 1;
    const int ncol = files ? 3 : 7;
    const int n = files ? nfil : nc;
    // Paging is needed only when the list overflows one page, that is from 91 files or 211 trees.
    const bool pages = grid::more_after(1, n, ncol);
    sccc = files ? 1 : grid::first_shown(cc, n, ncol);
    bool picked = false;

    for (int pass = 1; pass <= 10000; ++pass) {
        // The page buttons can be chosen only while they are drawn.
        b(kTreeMenuPrevPage).on = pages && sccc > 1 ? 1 : 0;
        b(kTreeMenuNextPage).on = pages && grid::more_after(sccc, n, ncol) ? 1 : 0;
        gfx::erase();
        chc(1) = files ? cf : cc;
        chs = 1;
        if (files)
            stand::ch_disp(ncol, n, cnam, chs, chc, 1);
        else
            stand::ch_disp(ncol, n, nam, chs, chc, 2);
        stand::mwrite(4);
        stand::mwrite(5);
        stand::but_draw(kListExit, "");
        stand::but_draw(kTreeMenuPrevPage, "");
        stand::but_draw(kTreeMenuNextPage, "");
        crcsutil::mouse_click(6, kTreeMenuGrid, kTreeMenuNextPage);

        if (mous == kListExit)
            break;
        if (mous == kTreeMenuPrevPage) {
            sccc = grid::prev_page(sccc, ncol);
        } else if (mous == kTreeMenuNextPage) {
            sccc = grid::next_page(sccc, n, ncol);
        } else if (mous == kTreeMenuGrid) {
            const int p = grid::pick(ncol, sccc, n);
            if (p > 0 && files) {
                // A click does not close the grid; a later click replaces this choice, and the
                // last one stands at Exit.
                cf = p;
                picked = true;
                const std::string entry = core::rtrim(cnam(p));
                const std::size_t len = entry.size();
                // Keeps the end of a long path, where the file name is: of 42 characters the first
                // 22 are dropped.
                b(24).label = core::pad(len > 20 ? entry.substr(len - 20) : entry, kLabel);
            } else if (p > 0) {
                cc = p;
            }
        }
    }
    // The flags live in the shared button table, so they are cleared rather than left set after
    // the grid closes.
    b(kTreeMenuPrevPage).on = 0;
    b(kTreeMenuNextPage).on = 0;
    if (files)
        sccc = 1;
    return picked;
}

bool choose_file(bool options) {
    using namespace detdata;
    // Both are saved before the grid opens, because a click there overwrites them at once.
    const int before = cf;
    const std::string label = b(24).label;
    // Exit with no file clicked leaves the store, the options and the chronology as they are.
    if (!name_menu(1))
        return false;
    // Comes before new_chron so that the rebuild works with the options just read.
    if (options)
        crcsutil::read_default();
    if (!crcsutil::new_chron(1)) {
        // Puts the entry and its label back together, so the button names the file that cf points
        // to.
        cf = before;
        b(24).label = label;
        return false;
    }
    return true;
}

} // namespace kestaprocs
