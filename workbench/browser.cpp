#include "workbench/browser.h"

#include <string>

#include "figures/tornetrask/vantle.h"
#include "platform/gfx.h"
#include "reports/rfigs.h"
#include "series/screen.h"
#include "series/store.h"
#include "standardiser/tree_menu.h"
#include "utils/mouse.h"
#include "utils/user_state.h"
#include "workbench/figsets.h"

namespace zibprocs {

namespace {

constexpr int kGrid = 271, kContinue = 272, kFile = 273;
constexpr int kRows = 30, kCols = 3, kRowH = 50, kEntries = 90;

// A figure set: its labels and its dispatcher.
struct Set {
    const core::Vec1<std::string>* labels;
    void (*dispatch)(int, int);
};

const Set* set_of(int set) {
    static const Set sets[] = {
        {&rfigs::rfnam, rfigs::rf_plot}, {&plot::plnam, plot::pl_plot},  {&yamal1::y1nam, yamal1::yam1v},
        {&yamal2::y2nam, yamal2::yam2v}, {&odds::odnam, odds::oddsv},    {&vantle::vtnam, vantle::vantlev},
        {&nat98::natnam, nat98::nat98s}, {&china::chnam, china::chinav}, {&scand::scnam, scand::scandv},
    };
    return set >= 1 && set <= 9 ? &sets[set - 1] : nullptr;
}

// The current list entry's name; empty before a list file has been read.
std::string current_name() {
    using namespace detdata;
    return cf >= 1 && cf <= nfil ? cnam(cf) : std::string();
}

// The browser's passes; `user` follows the user's choice of file.
void browse(int set, crcsutil::UserState& user) {
    using namespace detdata;
    const Set* s = set_of(set);
    sccc = 1;
    int current = 3;
    chs = 1;
    b(kContinue).on = 0;
    int previous = current;

    for (int pass = 1; pass <= 1000; ++pass) {
        gfx::erase();
        stand::mwrite(kGrid);
        chc(1) = current;
        if (s != nullptr)
            stand::ch_disp(kCols, kEntries, *s->labels, chs, chc, 1);
        stand::but_draw(kFile, current_name());
        stand::mwrite(kFile);
        if (b(kContinue).on != 0)
            stand::but_draw(kContinue, "");
        crcsutil::mouse_click(7, kGrid, kFile);

        if (mous == kContinue) {
            return;
        } else if (mous == kFile) {
            kestaprocs::choose_file(true);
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
                previous = current;
                current = n;
                if (s != nullptr)
                    s->dispatch(current, previous);
            }
        }
    }
}

} // namespace

void fill_set_labels() {
    plot::plot_val();
    scand::scand_val();
    odds::odds_val();
    vantle::vantle_val();
    nat98::nat98_val();
    yamal1::yam1_val();
    yamal2::yam2_val();
    rfigs::rfig_val();
    china::china_val();
}

void tfigs_menu(int set) {
    crcsutil::UserState user = crcsutil::keep_user_state();
    browse(set, user);
    crcsutil::restore_user_state(user);
}

} // namespace zibprocs
