#include "standardiser/browser.h"

#include <string>
#include <utility>

#include "core/program.h"
#include "core/text.h"
#include "figures/tornetrask/vantle.h"
#include "platform/gfx.h"
#include "reports/rfigs.h"
#include "series/drawing.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "standardiser/tree_menu.h"
#include "utils/list_file.h"
#include "utils/mouse.h"
#include "utils/user_state.h"
#include "utils/utils_data.h"

namespace kestaprocs {

namespace {

constexpr int kGrid = 271, kContinue = 272, kFile = 273;
constexpr int kRows = 30, kCols = 3, kRowH = 50, kEntries = 90;

// The current file's name as its button shows it: a path wider than the button keeps its end,
// which names the file, behind "...".
std::string file_label(const std::string& name) {
    const detdata::Button& btn = detdata::b(kFile);
    return stand::fit_end(name, btn.x2 - btn.x1 - 2 * stand::kit().label_dx);
}

// Whether the entries run so far left the list, the current file, the options or the series in
// store other than the user's, or more chronologies in the bank than the user's menus take: then
// the user's state is put back (the current file read and standardised again) before the next
// entry.
bool left_user_state(const crcsutil::UserState& user) {
    using namespace detdata;
    if (lnam != user.lnam || nfil != user.nfil || cf != user.cf || b(24).label != user.file_label ||
        icf > kBankLimit)
        return true;
    for (int i = 1; i <= static_cast<int>(cnam.size()); ++i)
        if (cnam(i) != user.cnam(i) || wnam(i) != user.wnam(i))
            return true;
    return current_options() != user.options || crcsutil::keep_raw() != user.raw;
}

// The browser's passes; `user` follows the user's choice of file.
void browse(const FigureSet* set, crcsutil::UserState& user) {
    using namespace detdata;
    sccc = 1;
    int current = 3;
    chs = 1;
    b(kContinue).on = 0;
    int previous = current;

    for (int pass = 1; pass <= 1000; ++pass) {
        gfx::erase();
        stand::mwrite(kGrid);
        chc(1) = current;
        if (set != nullptr)
            stand::ch_disp(kCols, kEntries, *set->labels, chs, chc, 1);
        // A set whose entries each start from the user's state works on the user's current file,
        // whatever the entry before left: the button names that one.
        const bool user_file = set != nullptr && set->user_each && user.cf >= 1 && user.cf <= user.nfil;
        stand::but_draw(kFile,
                        file_label(user_file ? core::rtrim(user.cnam(user.cf)) : crcsutil::current_file()));
        stand::mwrite(kFile);
        if (core::sylvor() && b(kContinue).on != 0)
            stand::but_draw(kContinue, "");
        crcsutil::mouse_click(7, kGrid, kFile);

        if (mous == kContinue && core::sylvor()) {
            return;
        } else if (mous == kFile) {
            choose_file(true);
            user = crcsutil::keep_user_state();
        } else if (mous == kGrid) {
            // The cell under the click, with the column width the grid is drawn with.
            const int width = (gright(1) - b(kGrid).x1) / kCols;
            const int column = (msx - b(kGrid).x1) / width;
            const int row = (msy - b(kGrid).y1) / kRowH;
            const int n = kRows * column + row + 1;
            if (n == 1)
                return;
            if (n >= 2 && n <= kEntries) {
                const int was_current = current, was_previous = previous;
                previous = current;
                current = n;
                if (set != nullptr) {
                    // "Save this plot" draws the previous entry's figure from what that entry left.
                    if (set->user_each && n != 2 && left_user_state(user))
                        crcsutil::restore_user_state(user);
                    // Every entry but "Save this plot" starts from the drawing defaults, not from
                    // what the entry before it left (labels hidden, ticks off, other digits).
                    if (n != 2)
                        stand::use_drawing_defaults();
                    crcsutil::data.figure_asked = false;
                    set->dispatch(current, previous);
                    // A save that asked before replacing a file of an earlier run: the click
                    // counts for nothing, so that the next click on "Save this plot" answers the
                    // question for the same figure.
                    if (std::exchange(crcsutil::data.figure_asked, false)) {
                        current = was_current;
                        previous = was_previous;
                    }
                }
            }
        }
    }
}

} // namespace

void browse_set(const FigureSet* set) {
    crcsutil::UserState user = crcsutil::keep_user_state();
    browse(set, user);
    crcsutil::restore_user_state(user);
    // The menus' screens draw from the defaults too, not from what the last entry left.
    stand::use_drawing_defaults();
}

void tfigs_menu(int set) {
    // The reports read the user's list and current file: each starts from them.
    static const FigureSet reports{&rfigs::rfnam, rfigs::rf_plot, true},
        tornetrask{&vantle::vtnam, vantle::vantlev};
    browse_set(set == 2 ? &reports : set == 7 ? &tornetrask : nullptr);
}

} // namespace kestaprocs
