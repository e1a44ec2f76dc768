#include "workbench/browser.h"

#include <string>

#include "figures/china/chinav.h"
#include "figures/nat98/nat98.h"
#include "figures/odds/odds.h"
#include "figures/plot/plot.h"
#include "figures/polar_urals_uncertainty/yamal2.h"
#include "figures/scand/scand.h"
#include "figures/tornetrask/vantle.h"
#include "figures/yamal1/yamal1.h"
#include "reports/rfigs.h"
#include "standardiser/browser.h"

namespace zibprocs {

namespace {

const kestaprocs::FigureSet* set_of(int set) {
    // The raw-data reports, Plot1 and Yamal2 (whose bootstraps 12 and 22 work on the current
    // file) read the user's list and current file: each entry starts from them.
    static const kestaprocs::FigureSet sets[] = {
        {&rfigs::rfnam, rfigs::rf_plot, true}, {&plot::plnam, plot::pl_plot, true},
        {&yamal1::y1nam, yamal1::yam1v},       {&yamal2::y2nam, yamal2::yam2v, true},
        {&odds::odnam, odds::oddsv},           {&vantle::vtnam, vantle::vantlev},
        {&nat98::natnam, nat98::nat98s},       {&china::chnam, china::chinav},
        {&scand::scnam, scand::scandv},
    };
    return set >= 1 && set <= 9 ? &sets[set - 1] : nullptr;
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

void tfigs_menu(int set) { kestaprocs::browse_set(set_of(set)); }

} // namespace zibprocs
