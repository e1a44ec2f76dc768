#include "standardiser/browser.h"

#include <string>

#include "figures/tornetrask/vantle.h"
#include "platform/gfx.h"
#include "reports/rfigs.h"
#include "series/screen.h"
#include "series/store.h"
#include "standardiser/tree_menu.h"
#include "utils/mouse.h"
#include "utils/user_state.h"

namespace kestaprocs {

namespace {

constexpr int kGrid = 271, kContinue = 272, kFile = 273;
constexpr int kRows = 30, kCols = 3, kRowH = 50;

// The current list entry's name; empty before a list file has been read.
std::string current_name() {
    using namespace detdata;
    return cf >= 1 && cf <= nfil ? cnam(cf) : std::string();
}

// The browser's passes; `user` follows the user's choice of file.
void browse(int set, crcsutil::UserState& user) {
    using namespace detdata;
    sccc = 1;
    int current = 3;
    chs = 1;
    b(kContinue).on = 0;
    int previous = current;
    const core::Vec1<std::string>* labels = set == 2 ? &rfigs::rfnam : set == 7 ? &vantle::vtnam : nullptr;

    for (int pass = 1; pass <= 1000; ++pass) {
        gfx::erase();
        stand::mwrite(kGrid);
        chc(1) = current;
        if (labels != nullptr)
            stand::ch_disp(kCols, rfigs::kEntries, *labels, chs, chc, 1);
        stand::but_draw(kFile, current_name());
        stand::mwrite(kFile);
        crcsutil::mouse_click(7, kGrid, kFile);

        if (mous == kFile) {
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
            if (n >= 2 && n <= rfigs::kEntries) {
                previous = current;
                current = n;
                if (set == 2)
                    rfigs::rf_plot(current, previous);
                else if (set == 7)
                    vantle::vantlev(current, previous);
            }
        }
    }
}

} // namespace

void tfigs_menu(int set) {
    crcsutil::UserState user = crcsutil::keep_user_state();
    browse(set, user);
    crcsutil::restore_user_state(user);
}

} // namespace kestaprocs
